/*
 * Checks a copy of a database image on a second thread. The constructor copies the stream before
 * it returns and hands the copy to run, which opens it as an in-memory database and stores the
 * result in m_outcome. That field has no lock: the caller sees it through wait, which joins the
 * thread first.
 */
#include "storage/SqlImageCheck.h"

#include "storage/KVTStreams.h"

#include <sqlite3.h>

#include <cstdint>

CSqlImageCheck::CSqlImageCheck(const CKVTStream &stream) {
    // A request for 0 bytes would return a null pointer and look like lack of memory, so at least
    // 1 byte is asked for.
    const std::int64_t size = stream.size();
    // SQLite frees the copy when the check's connection closes.
    auto *image = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(size > 0 ? size : 1)));
    if (!image) {
        m_outcome = {SQLITE_NOMEM, QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM))};
        return;
    }
    if (size > 0 && stream.read(reinterpret_cast<char *>(image), size, 0) != size) {
        sqlite3_free(image);
        m_outcome = {SQLITE_IOERR, QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR))};
        return;
    }
    m_thread = std::thread([this, image, size] {
        // Nothing may leave the thread: running out of memory there is a failed check.
        try {
            run(image, size);
        } catch (...) {
            m_outcome = {SQLITE_NOMEM, QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM))};
        }
    });
}

CSqlImageCheck::~CSqlImageCheck() {
    // Destroying a joinable std::thread ends the program, and the thread still writes to this
    // object.
    if (m_thread.joinable())
        m_thread.join();
}

const CSqlImageCheck::Outcome &CSqlImageCheck::wait() {
    if (m_thread.joinable())
        m_thread.join();
    return m_outcome;
}

void CSqlImageCheck::run(unsigned char *image, long long size) {
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // With FREEONCLOSE SQLite frees the image even when sqlite3_deserialize fails; freeing it here
    // is left for a failed open, where SQLite never received it.
    if (rc == SQLITE_OK)
        rc = sqlite3_deserialize(db, "main", image, size, size,
                                 SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    else
        sqlite3_free(image);
    sqlite3_stmt *statement = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1);", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            const QString result = QString::fromUtf8(text, sqlite3_column_bytes(statement, 0));
            // A damaged image gives its first problem instead of "ok".
            m_outcome = result == QLatin1String("ok") ? Outcome{} : Outcome{SQLITE_CORRUPT, result};
        } else if (rc == SQLITE_DONE) {
            m_outcome = {SQLITE_CORRUPT, QString()};
        }
    }
    // The message belongs to the connection, so it is copied before the close.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        m_outcome = {rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

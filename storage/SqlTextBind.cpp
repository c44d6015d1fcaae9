#include "storage/SqlTextBind.h"

#include <QStringEncoder>

#include <sqlite3.h>

#include <cstdint>

namespace {

// From this length on the text is encoded here.
constexpr qsizetype kLongText = 64 * 1024;

// The UTF-8 length of text as QStringEncoder writes it: a lone surrogate becomes U+FFFD.
std::int64_t utf8Length(const QString &text) {
    std::int64_t length = 0;
    const qsizetype size = text.size();
    const QChar *at = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = at[i].unicode();
        if (c < 0x80) {
            length += 1;
        } else if (c < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(at[i + 1].unicode())) {
            length += 4;
            ++i;
        } else {
            length += 3;
        }
    }
    return length;
}

}  // namespace

int bindSqlText(sqlite3_stmt *stmt, int index, const QString &text) {
    if (text.isNull())
        return sqlite3_bind_null(stmt, index);
    if (text.isEmpty())  // most of a new task's texts: nothing to copy or convert
        return sqlite3_bind_text(stmt, index, "", 0, SQLITE_STATIC);
    if (text.size() < kLongText)
        return sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    const std::int64_t length = utf8Length(text);
    auto *buffer = static_cast<char *>(sqlite3_malloc64(sqlite3_uint64(length) + 1));
    if (!buffer)
        return SQLITE_NOMEM;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char *end = encoder.appendToBuffer(buffer, text);
    *end = '\0';
    // SQLite frees the buffer when it is done with it, also when the bind fails.
    return sqlite3_bind_text64(stmt, index, buffer, sqlite3_uint64(end - buffer), sqlite3_free, SQLITE_UTF8);
}

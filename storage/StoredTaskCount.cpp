#include "storage/StoredTaskCount.h"

#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"
#include "storage/KVTStreamFile.h"
#include "storage/KVTStreams.h"
#include "storage/MemVfs.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"
#include "storage/StoredProjectRow.h"

#include <QStringList>

#include <sqlite3.h>

#include <exception>
#include <memory>

namespace {

// The first column of every row of sql, as text; throws CSqlException when a step fails.
QStringList firstColumn(sqlite3 *db, const QString &sql) {
    CSqlQueryPtr query = CHeapComObject<CSqlQuery>::Create(sql, db, nullptr);
    query->execute();
    QStringList values;
    while (query->next())
        values << query->value(0).toString();
    return values;
}

std::optional<qint64> countInImage(sqlite3 *db) {
    // The file is outside input: no schema object of its own may call functions with side effects.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (firstColumn(db, QStringLiteral("PRAGMA integrity_check(1);")) != QStringList{QStringLiteral("ok")})
        return std::nullopt;
    const QStringList tables = firstColumn(db, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table';"));
    for (const QString &table : CSqlStorage::GetSchemaTables())
        if (!tables.contains(table, Qt::CaseInsensitive))
            return std::nullopt;
    // Every row but the project's is a task of the loaded plan, whatever number the file stored
    // for it: opening the document gives a task without a sound number one. The project's row is
    // the one opening takes as the project's, also when it is stored on another row than its own.
    CSqlQueryPtr tasks = CHeapComObject<CSqlQuery>::Create(
        QStringLiteral("SELECT COUNT(*) FROM main.Tasks WHERE ID IS NOT (%1);").arg(storedProjectRowSql(QStringLiteral("main.Tasks"))),
        db, nullptr);
    tasks->execute();
    return tasks->next() ? tasks->int64At(0) : 0;
}

}  // namespace

std::optional<qint64> storedNumberedTaskCount(const QString &path) {
    CKVTStreamFile container;
    if (!container.Open(path))
        return std::nullopt;
    const int version = container.GetVersion();
    if (version < 1 || version > CSqlStorage::kCurrentVersion)
        return std::nullopt;
    auto *stream = dynamic_cast<CKVTStreamDatabase *>(container.FindStream(CSqlStorage::kDatabaseStream));
    if (!stream)
        return std::nullopt;
    // Documents are always written with a rollback journal (bytes 18 and 19 of the image are 1).
    char modes[2] = {0, 0};
    if (stream->size() < 100 || stream->read(modes, 2, 18) != 2 || modes[0] != 1 || modes[1] != 1)
        return std::nullopt;
    const std::unique_ptr<MemoryDatabase> database = openMemoryDatabase(stream, true);
    if (database->openResult != SQLITE_OK)
        return std::nullopt;
    try {
        return countInImage(database->db);
    } catch (const std::exception &) {
        return std::nullopt;  // said by the open that follows
    }
}

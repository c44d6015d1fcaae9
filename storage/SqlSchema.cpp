// Schema work of CSqlStorage: creating a new database, the initial data, upgrades of older
// containers, and replacing whatever triggers and views an opened file carries with the
// schema's own.

#include "storage/SqlStorage.h"

#include "storage/SqlException.h"
#include "storage/SqlLog.h"
#include "storage/SqlQuery.h"
#include "storage/SqlResources.h"

#include <QFile>
#include <QUrl>
#include <QStringList>

#include <vector>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcSql, "kvt.storage.sql", QtWarningMsg)

QString readSqlResource(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CSqlException(0, QStringLiteral("Missing SQL resource %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

namespace {

// Type, name and CREATE statement of every schema object the schema script declares itself
// (automatic indexes have no statement), in script order. Taken once from a scratch database that
// ran the script.
struct SchemaObject {
    QString type;
    QString name;
    QString sql;
};

const std::vector<SchemaObject> &scratchSchemaObjects() {
    static const std::vector<SchemaObject> objects = [] {
        std::vector<SchemaObject> result;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
            const QByteArray schema = readSqlResource(QStringLiteral(":/KVT/SQL/Database.sql")).toUtf8();
            if (sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
                sqlite3_stmt *stmt = nullptr;
                sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid;",
                                   -1, &stmt, nullptr);
                const auto text = [&stmt](int column) {
                    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
                };
                while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
                    result.push_back({text(0), text(1), text(2)});
                sqlite3_finalize(stmt);
            }
        }
        sqlite3_close(db);
        return result;
    }();
    return objects;
}

// "DROP TRIGGER IF EXISTS x;" + the CREATE statement, for every trigger of the schema script, in
// script order.
const QString &schemaTriggerScript() {
    static const QString script = [] {
        QString result;
        for (const SchemaObject &object : scratchSchemaObjects())
            if (object.type == QLatin1String("trigger"))
                result += QStringLiteral("DROP TRIGGER IF EXISTS \"%1\";\n%2;\n").arg(object.name, object.sql);
        return result;
    }();
    return script;
}

QString quotedIdentifier(const QString &name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

void CSqlStorage::ConfigureConnection() {
    // The file is outside input: no schema object of its own may call functions with side
    // effects, and the schema cannot be written directly.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    RunScript(QStringLiteral("PRAGMA trusted_schema = OFF;"
                             "PRAGMA recursive_triggers = ON;"
                             "PRAGMA journal_mode = MEMORY;"
                             "PRAGMA locking_mode = EXCLUSIVE;"
                             "PRAGMA synchronous = OFF;"
                             "PRAGMA temp_store = MEMORY;"
                             "PRAGMA foreign_keys = OFF;"));
}

void CSqlStorage::CreateDatabase() {
    RunScript(QStringLiteral("PRAGMA encoding = \"UTF-8\";"));
    RunScript(readSqlResource(QStringLiteral(":/KVT/SQL/Database.sql")));
    CreateUndoTable();
    CreateUndoTriggers(GetSchemaTables());
}

void CSqlStorage::FillDefaultData() { RunScript(readSqlResource(QStringLiteral(":/KVT/SQL/DatabaseData.sql"))); }

QStringList CSqlStorage::DropTriggersAndViews() {
    QStringList drops;
    QStringList views;
    {
        CSqlQueryPtr query = GetQuery(QStringLiteral("SELECT type, name FROM main.sqlite_master "
                                                     "WHERE type IN ('trigger', 'view');"));
        query->execute();
        while (query->next()) {
            const bool view = query->value(0).toString() == QLatin1String("view");
            const QString name = query->value(1).toString();
            if (view)
                views << name;
            drops << QStringLiteral("DROP %1 IF EXISTS %2;")
                         .arg(view ? QStringLiteral("VIEW") : QStringLiteral("TRIGGER"), quotedIdentifier(name));
        }
    }
    if (!drops.isEmpty())
        RunScript(drops.join(QLatin1Char('\n')));
    return views;
}

QString CSqlStorage::DamagedFileMessage(const QString &problem) {
    return tr("The file is damaged and cannot be opened: %1").arg(problem);
}

QString CSqlStorage::DamagedFileMessage(const QString &problem, const QString &details) {
    const QString words = DamagedFileMessage(problem);
    return details.isEmpty() ? words : words + QStringLiteral("\nDetails: ") + details;
}

QString CSqlStorage::DamagedSqliteMessage(const QString &sqliteText) {
    if (sqliteText.startsWith(QLatin1String("malformed database schema")))
        return DamagedFileMessage(tr("the description of its tables cannot be read."), sqliteText);
    return DamagedFileMessage(tr("its database fails the integrity check."), sqliteText);
}

QString CSqlStorage::TableInWords(const QString &table) {
    static const struct {
        const char *table, *words;
    } names[] = {{"Tasks", QT_TR_NOOP("the tasks")},
                 {"Tasks_Attributes", QT_TR_NOOP("the tasks' outline and view settings")},
                 {"Tasks_Linkage", QT_TR_NOOP("the task links")},
                 {"Resources", QT_TR_NOOP("the resources")},
                 {"Assignments", QT_TR_NOOP("the assignments")},
                 {"Calendars", QT_TR_NOOP("the calendars")},
                 {"Projects", QT_TR_NOOP("the project")},
                 {"Resource_Rate_Groups", QT_TR_NOOP("the rate tables")},
                 {"Resource_Rates", QT_TR_NOOP("the rates")},
                 {"Time_Phased", QT_TR_NOOP("the work by day")},
                 {"Actual_Overtime_Work", QT_TR_NOOP("the overtime work done")},
                 {"Issues", QT_TR_NOOP("the issues")}};
    for (const auto &name : names)
        if (table.compare(QLatin1String(name.table), Qt::CaseInsensitive) == 0)
            return tr(name.words);
    QString words = table.toLower();
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    return tr("the %1").arg(words);
}

void CSqlStorage::RefuseBareSqliteFile(const QString &path) {
    // Read only and unchanged: the file's own schema runs nothing while its table names are read.
    sqlite3 *db = nullptr;
    QStringList tables;
    const QByteArray uri = QByteArrayLiteral("file:") + QUrl::fromLocalFile(path).path(QUrl::FullyEncoded).toUtf8() +
                           QByteArrayLiteral("?mode=ro&immutable=1");
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table';", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    if (tables.contains(QStringLiteral("Projects"), Qt::CaseInsensitive) &&
        tables.contains(QStringLiteral("Tasks"), Qt::CaseInsensitive))
        throw CSqlException(0, tr("Old KVT format is not supported yet"));
    throw CSqlException(0, tr("The file is an SQLite database, not a Kavetra project: it holds no tasks or project.") +
                               QStringLiteral("\nDetails: ") +
                               (tables.isEmpty() ? QStringLiteral("no table could be read from the database.")
                                                 : QStringLiteral("the database has no Projects and Tasks tables.")));
}

void CSqlStorage::CheckDatabaseImage() {
    // The full check, not the quick one: the quick check leaves out whether the indexes agree with
    // their tables, and a lookup through a damaged index finds the wrong rows. One problem is
    // enough to refuse the file; the first one found is the one reported.
    CSqlQueryPtr query = GetQuery(QStringLiteral("PRAGMA integrity_check(1);"));
    query->execute();
    const QString result = query->next() ? query->value(0).toString() : QString();
    if (result != QLatin1String("ok"))
        throw CSqlException(SQLITE_CORRUPT, result);
}

void CSqlStorage::CheckSchemaTables(const QStringList &droppedViews) {
    QStringList present;
    {
        CSqlQueryPtr query = GetQuery(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table';"));
        query->execute();
        while (query->next())
            present << query->value(0).toString();
    }
    for (const QString &table : GetSchemaTables()) {
        if (present.contains(table, Qt::CaseInsensitive))
            continue;
        if (droppedViews.contains(table, Qt::CaseInsensitive))
            throw CSqlException(0, DamagedFileMessage(tr("%1 is a view, not a table.").arg(table)));
        throw CSqlException(0, DamagedFileMessage(tr("the table %1 is missing.").arg(table)));
    }
}

void CSqlStorage::CreateSchemaTriggers() { RunScript(schemaTriggerScript()); }

void CSqlStorage::CreateSchemaIndexes() {
    // One read of the schema table when the file has them all. A name the file already uses for
    // something else is left alone: the file still opens, its deletes are only slower.
    QStringList present;
    {
        CSqlQueryPtr query = GetQuery(QStringLiteral("SELECT name FROM main.sqlite_master;"));
        query->execute();
        while (query->next())
            present << query->value(0).toString();
    }
    QString script;
    for (const SchemaObject &object : scratchSchemaObjects())
        if (object.type == QLatin1String("index") && !present.contains(object.name, Qt::CaseInsensitive))
            script += object.sql + QStringLiteral(";\n");
    // Only the image in memory changes: the file gets the indexes when it is saved next.
    if (!script.isEmpty())
        RunScript(script);
}

void CSqlStorage::UpgradeDatabase() {
    const int version = m_container.GetVersion();
    // A file of an older version that already has a column (written by a program between the
    // versions, or its version number changed since) keeps it: adding it again would fail.
    const auto addColumn = [this](const QString &table, const QString &column, const QString &type) {
        CSqlQueryPtr columns = GetQuery(QStringLiteral("PRAGMA table_info(%1);").arg(table));
        while (columns->next())
            if (columns->value(QStringLiteral("name")).toString().compare(column, Qt::CaseInsensitive) == 0)
                return;
        RunScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3; ").arg(table, column, type));
    };
    if (version == 1) {
        addColumn(QStringLiteral("Tasks"), QStringLiteral("Overtime_Work"), QStringLiteral("integer NOT NULL DEFAULT 0"));
        addColumn(QStringLiteral("Assignments"), QStringLiteral("Overtime_Work"), QStringLiteral("integer NOT NULL DEFAULT 0"));
        bool hasActualDates = false;
        {
            CSqlQueryPtr columns = GetQuery(QStringLiteral("PRAGMA table_info(%1);").arg(QStringLiteral("Tasks")));
            while (columns->next()) {
                const QString name = columns->value(QStringLiteral("name")).toString();
                if (name == QLatin1String("Actual_Start") || name == QLatin1String("Actual_Finish"))
                    hasActualDates = true;
            }
        }
        if (!hasActualDates) {
            RunScript(QStringLiteral("ALTER TABLE Tasks ADD COLUMN Actual_Start timestamp NOT NULL DEFAULT 0; "));
            RunScript(QStringLiteral("ALTER TABLE Tasks ADD COLUMN Actual_Finish timestamp NOT NULL DEFAULT 0; "));
        }
    }
    if (version >= 1 && version <= 2) {
        RunScript(QStringLiteral(
            "CREATE TRIGGER fkdc_Actual_Overtime_Work_Assignment_ID_Assignments_ID BEFORE DELETE ON Assignments FOR EACH ROW\n"
            "BEGIN\n\tDELETE FROM Actual_Overtime_Work WHERE Assignment_ID = OLD.ID;\nEND;\n"
            "CREATE TRIGGER Assignments_bu_fk_Resources_Actual_Overtime_Work BEFORE UPDATE OF Resource_ID ON Assignments FOR EACH ROW\n"
            "BEGIN\n\tDELETE FROM Actual_Overtime_Work WHERE Assignment_ID = OLD.ID;\nEND;\n"
            "CREATE TABLE IF NOT EXISTS Actual_Overtime_Work (\n"
            "\tID integer PRIMARY KEY AUTOINCREMENT NOT NULL,\n"
            "\tAssignment_ID integer NOT NULL,\n"
            "\tstart timestamp,\n"
            "\tfinish timestamp,\n"
            "\tLoad integer NOT NULL DEFAULT 0,\n"
            "\tUnits real,\n"
            "\tFOREIGN KEY (Assignment_ID) REFERENCES Assignments(ID)\n"
            ");"));
    }
    if (version >= 1 && version <= 3) {
        addColumn(QStringLiteral("Tasks"), QStringLiteral("External_ID"), QStringLiteral("integer DEFAULT 0"));
        addColumn(QStringLiteral("Tasks"), QStringLiteral("External_Path"), QStringLiteral("text"));
    }
    if (version >= 1 && version <= 4) {
        addColumn(QStringLiteral("Resources"), QStringLiteral("External_ID"), QStringLiteral("integer DEFAULT 0"));
        addColumn(QStringLiteral("Resources"), QStringLiteral("External_Path"), QStringLiteral("text"));
    }
    // Where the work done of a task in progress ended when working time last changed: files of
    // this version written before it was kept lack it (it stays NULL, nothing recorded).
    // A file without the table is refused by the schema check that follows.
    bool hasTasks = false;
    {
        CSqlQueryPtr columns = GetQuery(QStringLiteral("PRAGMA table_info(Tasks);"));
        hasTasks = columns->next();
    }
    if (hasTasks)
        addColumn(QStringLiteral("Tasks"), QStringLiteral("Actual_Stop"), QStringLiteral("timestamp"));
    if (version < kCurrentVersion)
        m_container.SetVersion(kCurrentVersion);
}

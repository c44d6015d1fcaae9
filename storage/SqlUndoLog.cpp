// The undo log of CSqlStorage: the log table, the undo triggers generated per table from
// ":/KVT/SQL/UndoFunctional.sql", and the replay of logged ranges for rollback, undo and redo.

#include "storage/SqlStorage.h"

#include "storage/SqlException.h"
#include "storage/SqlLog.h"
#include "storage/SqlQuery.h"
#include "storage/SqlResources.h"

#include <QRegularExpression>

namespace {

// The part of the template between "-- {BEGIN_x}" and "-- {END_x}".
QString templateSection(const QString &marker) {
    static const QString text = readSqlResource(QStringLiteral(":/KVT/SQL/UndoFunctional.sql"));
    const QRegularExpression re(QStringLiteral("--\\s*\\{BEGIN_%1\\}(.*)--\\s*\\{END_%1\\}").arg(marker),
                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = re.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Column names are spliced into trigger text: only plain identifiers are accepted.
bool isPlainIdentifier(const QString &name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

}  // namespace

void CSqlStorage::CreateUndoTable() {
    QString script = templateSection(QStringLiteral("UNDO_TABLE"));
    script.replace(QStringLiteral("{undo_table_name}"), kUndoTableName);
    RunScript(script);
}

QStringList CSqlStorage::GetSchemaTables() {
    static const QStringList tables = [] {
        const QString schema = readSqlResource(QStringLiteral(":/KVT/SQL/Database.sql"));
        const QRegularExpression re(QStringLiteral("CREATE TABLE [\"|']?(([\\w]+)[.])?([\\w]+)[\"|']?"));
        QStringList names;
        auto it = re.globalMatch(schema);
        while (it.hasNext())
            names << it.next().captured(3);
        return names;
    }();
    return tables;
}

void CSqlStorage::CreateUndoTriggers(const QStringList &tableNames) {
    if (tableNames.isEmpty())
        return;
    const QString section = templateSection(QStringLiteral("UNDO_TRIGGERS"));
    QString script;
    for (const QString &table : tableNames) {
        CSqlQueryPtr columns = GetQuery(QStringLiteral("PRAGMA table_info(%1);").arg(table));
        QString updateFields, deleteFields1, deleteFields2;
        bool anyNonId = false;
        while (columns->next()) {
            const QString column = columns->value(QStringLiteral("name")).toString();
            if (!isPlainIdentifier(column))
                throw CSqlException(0, QStringLiteral("Invalid column name %1 in table %2.").arg(column, table));
            if (column != QLatin1String("ID")) {
                updateFields += QStringLiteral("%1%2='||quote(old.%2)||'")
                                    .arg(anyNonId ? QStringLiteral(",") : QString(), column);
                anyNonId = true;
            }
            deleteFields1 += QStringLiteral(",%1").arg(column);
            deleteFields2 += QStringLiteral(",'||quote(old.%1)||'").arg(column);
        }
        if (!anyNonId)
            continue;
        script += DropUndoTriggersScript(table);
        QString triggers = section;
        triggers.replace(QStringLiteral("{undo_table_name}"), kUndoTableName)
            .replace(QStringLiteral("{table_name}"), table)
            .replace(QStringLiteral("{update_fields}"), updateFields)
            .replace(QStringLiteral("{delete_fields1}"), deleteFields1)
            .replace(QStringLiteral("{delete_fields2}"), deleteFields2);
        script += triggers;
    }
    RunScript(script);
}

QString CSqlStorage::DropUndoTriggersScript(const QString &table) {
    QString script;
    for (const char *kind : {"i", "u", "d"})
        script += QStringLiteral("DROP TRIGGER IF EXISTS _%1_%2_undo_trigger;\n").arg(table, QLatin1String(kind));
    return script;
}

void CSqlStorage::RebuildUndoLog() {
    try {
        RunScript(QStringLiteral("DROP TABLE %1").arg(kUndoTableName));
    } catch (const CSqlException &) {
        // A file saved without a log has nothing to drop.
    }
    CreateUndoTable();
    CreateUndoTriggers(GetSchemaTables());
}

void CSqlStorage::UpdateNextUndoID() {
    m_trimPoint = SelectInt(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM main.%1;").arg(kUndoTableName), true);
}

void CSqlStorage::TrimUndoLog() {
    // Without a trim point nothing is known to be unowned: never delete from 0 on.
    if (m_trimPoint > 0)
        RunScript(QStringLiteral("DELETE FROM main.%1 WHERE ID >= %2;").arg(kUndoTableName).arg(m_trimPoint));
    m_trimPoint = 0;
}

void CSqlStorage::ReplayUndoRange(TransactionID range) {
    CSqlQueryPtr query = GetQuery(QStringLiteral("SELECT Sql FROM main.%1 WHERE ID >= %2 AND ID <= %3 ORDER BY ID DESC;")
                                      .arg(kUndoTableName).arg(range.first).arg(range.second));
    const bool failed = m_failed;
    m_failed = false;  // rollback runs whatever the transaction state
    QString script;
    try {
        query->execute();
        while (query->next())
            script += query->value(0).toString();
    } catch (...) {
        m_failed = failed;
        throw;
    }
    m_failed = failed;
    query.reset();
    if (script.isEmpty())
        return;
    // A replay is all or nothing: a failing statement leaves the database as it was.
    RunScript(QStringLiteral("SAVEPOINT kvt_replay;"));
    try {
        RunScript(script);
    } catch (...) {
        RunScript(QStringLiteral("ROLLBACK TO kvt_replay; RELEASE kvt_replay;"));
        throw;
    }
    RunScript(QStringLiteral("RELEASE kvt_replay;"));
}

TransactionID CSqlStorage::UndoRange(TransactionID undoRange, TransactionID redoRange, bool emitModified) {
    const bool first = redoRange == TransactionID(0, 0);
    if (first) {
        redoRange.first = SelectInt(QStringLiteral("SELECT COALESCE(MAX(ID) + 1, 0) FROM main.%1;").arg(kUndoTableName), true);
        TrimUndoLog();
    }
    try {
        ReplayUndoRange(undoRange);
    } catch (...) {
        if (first) {
            try {
                UpdateNextUndoID();
            } catch (const CSqlException &) {
            }
        }
        throw;
    }
    if (first) {
        UpdateNextUndoID();
        redoRange.second = SelectInt(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM main.%1;").arg(kUndoTableName), true);
    }
    m_currentTransaction = redoRange;
    if (emitModified)
        EmitOnStorageModified();
    return redoRange;
}

void CSqlStorage::RedoRange(TransactionID undoRange, TransactionID redoRange, bool emitModified) {
    if (redoRange.first != 0 && redoRange.second != 0) {
        ReplayUndoRange(redoRange);
        m_currentTransaction = undoRange;
    }
    if (emitModified)
        EmitOnStorageModified();
}

void CSqlStorage::DeleteUndoRange(TransactionID undoRange, TransactionID redoRange) {
    QString script;
    for (const TransactionID &range : {undoRange, redoRange}) {
        if (range.first != 0 && range.second != 0)
            script += QStringLiteral("DELETE FROM main.%1 WHERE ID >= %2 AND ID <= %3;")
                          .arg(kUndoTableName).arg(range.first).arg(range.second);
    }
    if (!script.isEmpty())
        RunScript(script);
}

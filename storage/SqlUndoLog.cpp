// The undo log of CSqlStorage: the log table, the undo triggers generated per table from
// ":/KVT/SQL/UndoFunctional.sql", and the replay of logged ranges for rollback, undo and redo.

#include "storage/SqlStorage.h"

#include "platform/ProgressReport.h"
#include "storage/SqlException.h"
#include "storage/SqlLog.h"
#include "storage/SqlQuery.h"
#include "storage/SqlReplayInserts.h"
#include "storage/SqlReplayRunner.h"
#include "storage/SqlResources.h"

#include <QPair>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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
                throw CSqlException(0, DamagedFileMessage(tr("the table of %1 has a column whose name Kavetra never writes.")
                                                              .arg(TableInWords(table)),
                                                          QStringLiteral("Invalid column name %1 in table %2.").arg(column, table)));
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

void CSqlStorage::DropUnownedUndoRows() {
    // The rows from the trim point on were logged outside any undo step: the view settings a
    // window stores before each save, the statements an undo or a redo replayed. No step can run
    // them, so they go. The trim point stays where it is: the log's ids only grow.
    if (m_trimPoint <= 0 || !m_transactionStack.empty() || IsBulkWrite())
        return;
    RunScript(QStringLiteral("DELETE FROM main.%1 WHERE ID >= %2;").arg(kUndoTableName).arg(m_trimPoint));
}

namespace {

// One statement of a replay: the logged text, or for a row the range inserted the table and row
// to delete (the text would only say "DELETE FROM <table> WHERE rowid=<row>;").
struct ReplayStep {
    QString sql;    // empty for a deletion by row
    QString table;
    qint64 row = 0;
    bool skipped = false;  // an update left out after all
};

// A key of one column that holds the ID (the rowid) of a row of table.
using RowReference = CSqlStorage::RowReference;

// Of the progress an undo or redo reports, the part its replay covers; the reload of the model
// that the change notice runs takes the rest.
constexpr double kReplayShare = 0.8;
// Statements a replay runs between two looks whether its progress grew.
constexpr std::int64_t kStepsPerReport = 256;

// Reads the key columns of rows of one table as they are now: the rows each refers to.
class CurrentReferences {
public:
    CurrentReferences(sqlite3 *db, const QString &table, const QList<RowReference> &keys) : m_keys(keys) {
        QStringList columns;
        for (const RowReference &key : keys)
            columns << key.column;
        const QByteArray sql =
            QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?1;").arg(columns.join(QLatin1Char(',')), table).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            m_statement = nullptr;
    }
    ~CurrentReferences() { sqlite3_finalize(m_statement); }
    CurrentReferences(const CurrentReferences &) = delete;
    CurrentReferences &operator=(const CurrentReferences &) = delete;

    // Calls onReference(table, row) for each row the row refers to; false when the row is not
    // there or a key holds something other than a row number (nothing is then known).
    template <class OnReference>
    bool read(qint64 row, OnReference onReference) {
        if (!m_statement)
            return false;
        sqlite3_bind_int64(m_statement, 1, row);
        bool known = sqlite3_step(m_statement) == SQLITE_ROW;
        for (int i = 0; known && i < m_keys.size(); ++i) {
            const int type = sqlite3_column_type(m_statement, i);
            if (type == SQLITE_INTEGER)
                onReference(m_keys[i].table, sqlite3_column_int64(m_statement, i));
            else
                known = type == SQLITE_NULL;
        }
        sqlite3_reset(m_statement);
        return known;
    }

private:
    QList<RowReference> m_keys;
    sqlite3_stmt *m_statement = nullptr;
};

}  // namespace

const QHash<QString, QSet<QString>> &CSqlStorage::ReferencedTables() {
    const int version = SelectInt(QStringLiteral("PRAGMA schema_version;"), true);
    if (version == m_referencedSchemaVersion)
        return m_referencedTables;
    // The tables whose ID column is their integer primary key, the rowid the log names rows by.
    QSet<QString> keyedByRowid;
    for (const QString &table : GetSchemaTables()) {
        CSqlQueryPtr columns = GetQuery(QStringLiteral("PRAGMA table_info(%1);").arg(table));
        columns->execute();
        int keys = 0;
        bool idKey = false;
        while (columns->next()) {
            if (columns->value(QStringLiteral("pk")).toInt() == 0)
                continue;
            ++keys;
            idKey = columns->value(QStringLiteral("name")).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
                    columns->value(QStringLiteral("type")).toString().compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0;
        }
        if (keys == 1 && idKey)
            keyedByRowid.insert(table);
    }
    QHash<QString, QSet<QString>> direct;
    QHash<QString, QList<RowReference>> rowReferences;
    QSet<QString> otherKeys;
    for (const QString &table : GetSchemaTables()) {
        CSqlQueryPtr keys = GetQuery(QStringLiteral("PRAGMA foreign_key_list(%1);").arg(table));
        keys->execute();
        while (keys->next()) {
            const QString referenced = keys->value(QStringLiteral("table")).toString();
            const QString column = keys->value(QStringLiteral("from")).toString();
            direct[table].insert(referenced);
            if (keys->value(QStringLiteral("seq")).toInt() != 0 ||
                keys->value(QStringLiteral("to")).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 ||
                !keyedByRowid.contains(referenced) || !isPlainIdentifier(column))
                otherKeys.insert(table);
            else
                rowReferences[table].append({column, referenced});
        }
    }
    // A key of several columns lists its first column at seq 0 too: the table is left out whole.
    for (const QString &table : std::as_const(otherKeys))
        rowReferences.remove(table);
    QHash<QString, QSet<QString>> closure;
    for (auto it = direct.cbegin(); it != direct.cend(); ++it) {
        QSet<QString> reached;
        QStringList open(it.value().cbegin(), it.value().cend());
        while (!open.isEmpty()) {
            const QString next = open.takeLast();
            if (reached.contains(next))
                continue;
            reached.insert(next);
            for (const QString &further : direct.value(next))
                open.append(further);
        }
        closure.insert(it.key(), reached);
    }
    m_referencedTables = std::move(closure);
    m_rowReferences = std::move(rowReferences);
    m_referencedSchemaVersion = version;
    return m_referencedTables;
}

void CSqlStorage::ReplayUndoRange(TransactionID range) {
    CSqlQueryPtr query =
        GetQuery(QStringLiteral("SELECT Sql, TableName, RowID, ModificationType FROM main.%1 WHERE ID >= %2 AND ID <= %3 "
                                "ORDER BY ID;")
                     .arg(kUndoTableName).arg(range.first).arg(range.second));
    const bool failed = m_failed;
    m_failed = false;  // rollback runs whatever the transaction state
    // The statements oldest first. An update of a row that the range itself inserted (and has not
    // deleted since) is left out when nothing replayed between it and the row's own deletion can
    // read the row: the deletion then takes the row away whatever it holds. What could read it is
    // a deletion of a row its table refers to (a trigger deleting the rows that refer to a deleted
    // one looks at their reference columns), so an insert of such a row in between keeps the
    // update, unless the row as it is now refers to no row the range inserted after it: then it
    // never refers to a row deleted before it, and all its updates are left out. A paste of many
    // objects writes each new row field by field, or whole rows first and their updates after,
    // and replaying every field of a row about to go cost most of its undo.
    std::vector<ReplayStep> steps;
    QHash<QPair<QString, qint64>, qsizetype> inserted;  // rows inserted and still there -> at
    // Rows inserted whose updates are kept for now -> where they were inserted and the steps.
    QHash<QPair<QString, qint64>, QPair<qsizetype, std::vector<std::size_t>>> kept;
    bool deletesByText = false;  // some inserted row goes by its logged text
    try {
        const QHash<QString, QSet<QString>> &references = ReferencedTables();
        query->execute();
        QHash<QString, qsizetype> lastInsert;  // table -> its latest insert
        for (qsizetype at = 0; query->next(); ++at) {
            const int type = query->value(3).toInt();
            const QString table = query->value(1).toString();
            const qint64 row = query->value(2).toLongLong();
            const QPair<QString, qint64> key(table, row);
            if (type == SQL_MODIFICATION_INSERT && isPlainIdentifier(table)) {
                inserted.insert(key, at);
                lastInsert.insert(table, at);
                kept.remove(key);
                steps.push_back({QString(), table, row});
                continue;
            }
            if (type == SQL_MODIFICATION_INSERT) {
                deletesByText = true;
            } else if (type == SQL_MODIFICATION_DELETE) {
                inserted.remove(key);
                kept.remove(key);
            } else if (type == SQL_MODIFICATION_UPDATE) {
                const auto insert = inserted.constFind(key);
                if (insert != inserted.cend()) {
                    bool readable = false;
                    for (const QString &referenced : references.value(table))
                        readable = readable || lastInsert.value(referenced, -1) > *insert;
                    if (!readable)
                        continue;
                    auto &entry = kept[key];
                    entry.first = *insert;
                    entry.second.push_back(steps.size());
                }
            }
            steps.push_back({query->value(0).toString(), QString(), 0});
        }
    } catch (...) {
        m_failed = failed;
        throw;
    }
    m_failed = failed;
    query.reset();
    if (!deletesByText) {
        QHash<QString, std::shared_ptr<CurrentReferences>> readers;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            const QString &table = it.key().first;
            const auto keys = m_rowReferences.constFind(table);
            if (keys == m_rowReferences.cend())
                continue;  // a key of another kind: nothing is known
            std::shared_ptr<CurrentReferences> &reader = readers[table];
            if (!reader)
                reader = std::make_shared<CurrentReferences>(m_db, table, *keys);
            const qsizetype insertedAt = it.value().first;
            bool later = false;
            const bool known = reader->read(it.key().second, [&](const QString &referenced, qint64 row) {
                later = later || inserted.value(QPair<QString, qint64>(referenced, row), -1) > insertedAt;
            });
            if (known && !later)
                for (const std::size_t step : it.value().second)
                    steps[step].skipped = true;
        }
    }
    if (steps.empty())
        return;
    // A replay is all or nothing: a failing statement leaves the database as it was. Neighbouring
    // logged texts run as one script; a long run of rows put back, as few statements of many rows.
    RunScript(QStringLiteral("SAVEPOINT kvt_replay;"));
    try {
        CSqlReplayRunner runner(m_db, m_referencedTables, m_rowReferences);
        CSqlReplayInserts inserts(m_referencedTables);  // the current run of rows put back
        QString script;
        std::vector<CSqlReplayRunner::Deletion> deletions;  // the current run of deletions by row
        const bool reporting = kvt::platform::progressWanted();
        const auto total = std::int64_t(steps.size());
        std::int64_t done = 0;
        for (auto step = steps.crbegin(); step != steps.crend(); ++step) {
            if (reporting && ++done % kStepsPerReport == 0)
                kvt::platform::reportProgress(done, total);
            if (step->skipped)
                continue;
            if (!step->sql.isEmpty()) {
                if (!deletions.empty())
                    runner.deleteRun(std::exchange(deletions, {}));
                if (!inserts.add(step->sql)) {
                    script += inserts.takeScript();
                    script += step->sql;
                }
                continue;
            }
            script += inserts.takeScript();
            if (!script.isEmpty())
                RunScript(std::exchange(script, QString()));
            deletions.emplace_back(step->table, step->row);
        }
        if (!deletions.empty())
            runner.deleteRun(deletions);
        script += inserts.takeScript();
        if (!script.isEmpty())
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
        const kvt::platform::CProgressSpan replay(0, kReplayShare);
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
        const kvt::platform::CProgressSpan replay(0, kReplayShare);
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

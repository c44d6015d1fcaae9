// Reference checks of CSqlStorage set aside while bulk writing: the schema's BEFORE INSERT triggers
// check each new row's references one row at a time, which costs a bulk write more than the row
// itself; the same checks run once over all the rows written meanwhile instead.

#include "storage/SqlStorage.h"

#include "storage/SqlException.h"
#include "storage/SqlQuery.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <stdexcept>

namespace {

// The shape of the schema's reference checks on insert: a trigger that raises one message when a
// condition over the new row holds. A trigger of any other shape stays in place.
const QRegularExpression &referenceCheckShape() {
    static const QRegularExpression shape(
        QStringLiteral("^\\s*CREATE\\s+TRIGGER\\s+\\w+\\s+BEFORE\\s+INSERT\\s+ON\\s+\\w+\\s+FOR\\s+EACH\\s+ROW\\s+"
                       "(?:WHEN\\s+(.*?)\\s+)?BEGIN\\s+SELECT\\s+RAISE\\s*\\(\\s*ABORT\\s*,\\s*'([^']*)'\\s*\\)\\s+"
                       "WHERE\\s+(.*?)\\s*;\\s*END\\s*;?\\s*$"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    return shape;
}

// The query that finds a row written since lastRowId for which the check raises, or nothing. The
// usual check, "(SELECT C FROM P WHERE C = NEW.X) IS NULL", becomes a join, which finds the missing
// rows a few times faster than one look-up a row; any other check runs as it stands.
QString failingRowQuery(const QString &table, qint64 lastRowId, const QString &condition, const QString &failure) {
    static const QRegularExpression missingRow(
        QStringLiteral("^\\(\\s*SELECT\\s+(\\w+)\\s+FROM\\s+(\\w+)\\s+WHERE\\s+(\\w+)\\s*=\\s*NEW\\.(\\w+)\\s*\\)\\s+"
                       "IS\\s+NULL$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString when = condition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(condition);
    const QRegularExpressionMatch match = missingRow.match(failure.trimmed());
    if (match.hasMatch() && match.captured(1).compare(match.captured(3), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT 1 FROM main.%1 AS NEW LEFT JOIN main.%2 AS referenced ON referenced.%3 = NEW.%4 "
                              "WHERE NEW.rowid > %5%6 AND referenced.%3 IS NULL LIMIT 1;")
            .arg(table, match.captured(2), match.captured(1), match.captured(4))
            .arg(lastRowId)
            .arg(when);
    return QStringLiteral("SELECT 1 FROM main.%1 AS NEW WHERE NEW.rowid > %2%3 AND (%4) LIMIT 1;")
        .arg(table)
        .arg(lastRowId)
        .arg(when, failure);
}

}  // namespace

void CSqlStorage::SuspendReferenceChecks(const QStringList &tables) {
    if (!IsBulkWrite())
        throw std::logic_error("CSqlStorage::SuspendReferenceChecks() outside a bulk write");
    for (const QString &table : tables) {
        if (!GetSchemaTables().contains(table))
            throw std::invalid_argument("CSqlStorage::SuspendReferenceChecks(): not a table of the schema");
        if (m_suspendedChecks.count(table))
            throw std::logic_error("CSqlStorage::SuspendReferenceChecks(): the checks are already suspended");
    }
    for (const QString &table : tables) {
        SuspendedChecks suspended;
        QStringList names;
        {
            CSqlQueryPtr query = GetQuery(QStringLiteral(
                "SELECT name, sql FROM main.sqlite_master WHERE type = 'trigger' AND tbl_name = :Table ORDER BY name;"));
            query->bindValue(QStringLiteral(":Table"), table);
            query->execute();
            while (query->next()) {
                const QString sql = query->value(1).toString();
                const QRegularExpressionMatch match = referenceCheckShape().match(sql);
                if (!match.hasMatch())
                    continue;
                names << query->value(0).toString();
                suspended.checks.push_back({sql, match.captured(1), match.captured(3), match.captured(2)});
            }
        }
        suspended.lastRowId = SelectInt(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM main.%1;").arg(table));
        QString script;
        for (const QString &name : std::as_const(names))
            script += QStringLiteral("DROP TRIGGER main.\"%1\";\n").arg(name);
        if (!script.isEmpty())
            RunScript(script);
        m_suspendedChecks.emplace(table, std::move(suspended));
    }
}

void CSqlStorage::ResumeReferenceChecks(const QStringList &tables) {
    if (!IsBulkWrite())
        throw std::logic_error("CSqlStorage::ResumeReferenceChecks() outside a bulk write");
    for (const QString &table : tables) {
        const auto found = m_suspendedChecks.find(table);
        if (found == m_suspendedChecks.end())
            continue;
        const SuspendedChecks suspended = std::move(found->second);
        m_suspendedChecks.erase(found);
        // The triggers first: whatever the checks find, the table is guarded again.
        QString script;
        for (const SuspendedCheck &check : suspended.checks)
            script += check.sql + QStringLiteral(";\n");
        if (!script.isEmpty())
            RunScript(script);
        // Every row written since, as the trigger saw each one: the row is called NEW.
        for (const SuspendedCheck &check : suspended.checks) {
            const QString sql = failingRowQuery(table, suspended.lastRowId, check.condition, check.failure);
            CSqlQueryPtr query = GetQuery(sql);
            query->execute();
            if (query->next())
                throw CSqlException(SQLITE_CONSTRAINT, check.message, sql);
        }
    }
}

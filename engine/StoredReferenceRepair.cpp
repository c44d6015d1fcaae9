// Opening a document whose rows name one another wrongly: the one check of the stored references,
// made on the document's database before any object of the model is built, so that no path (the
// window, kvt-tool's schedule and exports) reads a row that names nothing. The model takes 0 for
// "none": a task stored on row 0 was taken for the parent of every task without one (the project
// row among them), making a circle of summary tasks the views walked without end, and an
// assignment of it named a task that was never built. Each case is repaired where the plan can
// stay what it is, and named in the opening warning; the repair is written to the database without
// an undo step (opening is no edit), and reaches the file when the document is saved:
//   - a task on a row no task can have (0, negative, past 32 bits) moves to a free row, with its
//     subtasks, links, assignments, values and baseline values;
//   - the project row is brought to its own row (ProjectRowRepair.cpp); a file none of whose rows
//     is the project's is refused, saying so;
//   - a task without a summary task, under one the file does not hold, or in a circle of summary
//     tasks goes to the top of the outline, below the project row; the project row, which has no
//     summary task, loses one the file gave it;
//   - a link, an assignment or a task's values naming a task (or resource) the file does not hold,
//     and the work and overtime of an assignment it does not hold, are dropped: they belong to
//     nothing the plan holds;
//   - a resource without a default cost rate table takes its first table as its default, or a
//     table "A" without rates when it has none, as a new resource has one; an assignment naming a
//     rate table that is not its resource's takes the resource's default table; rate tables of a
//     resource the file does not hold, and rates of a table it does not hold, are dropped.

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"
#include "engine/StoredTaskRowMove.h"
#include "engine/WriteWithoutUndoStep.h"

#include "model/Project.h"
#include "model/Task.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlException.h"
#include "storage/SqlQuery.h"
#include "storage/StoredProjectRow.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace kvt::load;

namespace {

QString referenceTr(const char *text) { return QCoreApplication::translate("CScheduleEngine", text); }
QString referenceTr(const char *text, const char *disambiguation, int n) {
    return QCoreApplication::translate("CScheduleEngine", text, disambiguation, n);
}

constexpr qint64 kHighestRow = std::numeric_limits<std::int32_t>::max();
constexpr qint64 kProjectRow = 1;

// The words at the head of a sentence.
QString referenceCapitalized(QString words) {
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

// An object the file holds, in words, by what its stored row gives: 'task 1 "Dig"'.
struct StoredName {
    int number = CTask::UnknownNumber;  // the ID the sheet shows; unknown when the stored one is no ID
    QString name;
};

// A stored number the sheet can show as an ID; UnknownNumber otherwise.
int storedNumberAt(const CSqlQuery &row, int index) {
    if (row.columnType(index) != SQLITE_INTEGER)
        return CTask::UnknownNumber;
    const qint64 number = row.int64At(index);
    return number >= 1 && number <= kHighestRow ? int(number) : CTask::UnknownNumber;
}

QString storedTextAt(const CSqlQuery &row, int index) {
    return row.columnType(index) == SQLITE_TEXT ? row.textAt(index) : QString();
}

// The tasks and resources of the file by their rows, for the words: read once something is to be
// named, so that a sound plan is not read twice.
class StoredNames {
public:
    explicit StoredNames(ISqlStorage *storage) : m_storage(storage) {}
    void taskMoved(qint64 from, qint64 to) {
        read();
        m_tasks[to] = m_tasks[from];
        m_tasks.erase(from);
    }
    QString task(qint64 row) {
        read();
        const auto found = m_tasks.find(row);
        if (found == m_tasks.end())
            return referenceTr("a task the file does not hold (row %1)").arg(row);
        if (row == kProjectRow)
            return referenceTr("the project summary task \"%1\"").arg(found->second.name);
        return taskInWords(found->second.number, found->second.name);
    }
    QString resource(qint64 row) {
        read();
        const auto found = m_resources.find(row);
        if (found == m_resources.end())
            return referenceTr("a resource the file does not hold (row %1)").arg(row);
        return resourceInWords(found->second.number, found->second.name);
    }

private:
    void read() {
        if (m_read)
            return;
        m_read = true;
        forEachRow(m_storage, QStringLiteral("SELECT ID, Task_Number, Task_Name FROM Tasks;"), [&](const CSqlQuery &row) {
            m_tasks[row.int64At(0)] = {storedNumberAt(row, 1), storedTextAt(row, 2)};
        });
        forEachRow(m_storage, QStringLiteral("SELECT ID, Resource_Number, Resource_Name FROM Resources;"),
                   [&](const CSqlQuery &row) {
                       const int number = storedNumberAt(row, 1);
                       m_resources[row.int64At(0)] = {number == CTask::UnknownNumber ? 0 : number, storedTextAt(row, 2)};
                   });
    }

    ISqlStorage *m_storage;
    bool m_read = false;
    std::map<qint64, StoredName> m_tasks;
    std::map<qint64, StoredName> m_resources;
};

// The project row's summary task taken away. The schema's check of a task's parent holds every
// task to one the file holds, which only the project row has not: the check is set aside for this
// one statement, inside the repair's write, and put back as it stood.
void clearProjectRowParent(ISqlStorage *storage) {
    std::vector<std::pair<QString, QString>> checks;  // name, statement
    forEachRow(storage,
               QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Tasks' "
                              "AND sql LIKE '%UPDATE OF Parent_ID%';"),
               [&](const CSqlQuery &row) { checks.emplace_back(row.value(0).toString(), row.value(1).toString()); });
    for (const auto &[name, sql] : checks)
        storage->GetQuery(QStringLiteral("DROP TRIGGER \"%1\";").arg(QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))))
            ->execute();
    storage->GetQuery(QStringLiteral("UPDATE Tasks SET Parent_ID = NULL WHERE ID = 1;"))->execute();
    for (const auto &[name, sql] : checks)
        storage->GetQuery(sql)->execute();
}

void runWithRow(ISqlStorage *storage, const QString &sql, qint64 row, const QVariant &value = QVariant()) {
    CSqlQueryPtr query = storage->GetQuery(sql);
    query->bindValue(QStringLiteral(":Row"), row);
    if (sql.contains(QLatin1String(":Value")))
        query->bindValue(QStringLiteral(":Value"), value);
    query->execute();
}

// The rows a query finds, by its first column, each with the line that names what is dropped.
using RowsNamed = std::vector<std::pair<qint64, QString>>;
RowsNamed rowsNamedBy(ISqlStorage *storage, const QString &sql, const std::function<QString(const CSqlQuery &)> &lineOf) {
    RowsNamed found;
    forEachRow(storage, sql, [&](const CSqlQuery &row) { found.emplace_back(row.int64At(0), lineOf(row)); });
    return found;
}

[[noreturn]] void refuseStoredReferences(const QString &words, const QString &details) {
    throw CModelLoadError(QCoreApplication::translate("CScheduleEngine", "The project could not be loaded: %1").arg(words),
                          details);
}

// Whether a rate table's stored flag is anything but one of the forms of false the loader reads: a
// flag that is neither true nor false is left for the loader to refuse, not taken for false.
QString defaultFlagSql(const char *table) {
    return QStringLiteral("NOT (%1.Default_Flag IS NULL OR %1.Default_Flag IN (0, '0', '') OR "
                          "%1.Default_Flag = 'false' COLLATE NOCASE)")
        .arg(QLatin1String(table));
}

// Every resource has a default cost rate table, which the costs and the exports read: a resource
// without one among its own tables gets the first of them as its default, or, having none, a table
// "A" without rates, as a new resource has. Before the assignments take their resource's table.
void repairResourceRateTables(ISqlStorage *storage, StoredNames &names, QStringList &lines) {
    std::vector<std::pair<qint64, std::optional<qint64>>> resources;  // resource, its first table
    forEachRow(storage,
               QStringLiteral("SELECT r.ID, (SELECT MIN(g.ID) FROM Resource_Rate_Groups g WHERE g.Resource_ID = r.ID) "
                              "FROM Resources r WHERE NOT EXISTS (SELECT 1 FROM Resource_Rate_Groups g "
                              "WHERE g.Resource_ID = r.ID AND %1) ORDER BY r.ID;")
                   .arg(defaultFlagSql("g")),
               [&](const CSqlQuery &row) {
                   resources.emplace_back(row.int64At(0), row.columnType(1) == SQLITE_NULL
                                                              ? std::nullopt
                                                              : std::optional<qint64>(row.int64At(1)));
               });
    if (resources.empty())
        return;
    writeWithoutUndoStep(storage, [&] {
        for (const auto &[resource, table] : resources)
            runWithRow(storage,
                       table ? QStringLiteral("UPDATE Resource_Rate_Groups SET Default_Flag = 'True' WHERE ID = :Value;")
                             : QStringLiteral("INSERT INTO Resource_Rate_Groups (Resource_ID, Rate_Group_Name, Default_Flag) "
                                              "VALUES (:Row, 'A', 'True');"),
                       resource, table ? QVariant(*table) : QVariant());
    });
    for (const auto &[resource, table] : resources) {
        if (!table) {
            lines << referenceTr("%1: the file holds no cost rate table for it; it now has the table \"A\", without "
                                 "rates.")
                         .arg(referenceCapitalized(names.resource(resource)));
            continue;
        }
        QString name;
        forEachRow(storage, QStringLiteral("SELECT Rate_Group_Name FROM Resource_Rate_Groups WHERE ID = :ID;"),
                   QStringLiteral(":ID"), QVariant(*table), [&](const CSqlQuery &row) { name = storedTextAt(row, 0); });
        lines << referenceTr("%1: the file marked none of its cost rate tables as its default; the table \"%2\" is its "
                             "default now.")
                     .arg(referenceCapitalized(names.resource(resource)), name);
    }
}

// Cost rate tables of a resource the file does not hold, and rates of a table it does not hold:
// dropped. After the assignments have left them.
void dropRateTablesOfMissingResources(ISqlStorage *storage, StoredNames &names, QStringList &lines) {
    const RowsNamed tables = rowsNamedBy(
        storage,
        QStringLiteral("SELECT g.ID, g.Resource_ID, g.Rate_Group_Name FROM Resource_Rate_Groups g WHERE NOT EXISTS "
                       "(SELECT 1 FROM Resources r WHERE r.ID = g.Resource_ID) ORDER BY g.ID;"),
        [&](const CSqlQuery &row) {
            return referenceTr("The cost rate table \"%1\" stored for %2 was dropped, with its rates.")
                .arg(storedTextAt(row, 2), names.resource(row.int64At(1)));
        });
    const RowsNamed rates = rowsNamedBy(
        storage,
        QStringLiteral("SELECT Group_ID, COUNT(*) FROM Resource_Rates x WHERE NOT EXISTS (SELECT 1 FROM "
                       "Resource_Rate_Groups g WHERE g.ID = x.Group_ID) GROUP BY Group_ID ORDER BY Group_ID;"),
        [&](const CSqlQuery &row) {
            return referenceTr("The cost rates stored for a cost rate table the file does not hold (row %1) were "
                               "dropped: %2 row(s).")
                .arg(row.int64At(0))
                .arg(row.int64At(1));
        });
    if (tables.empty() && rates.empty())
        return;
    writeWithoutUndoStep(storage, [&] {
        for (const auto *found : {&tables, &rates})
            for (const auto &[row, line] : *found)
                runWithRow(storage, QStringLiteral("DELETE FROM Resource_Rates WHERE Group_ID = :Row;"), row);
        for (const auto &[row, line] : tables)
            runWithRow(storage, QStringLiteral("DELETE FROM Resource_Rate_Groups WHERE ID = :Row;"), row);
    });
    for (const auto *found : {&tables, &rates})
        for (const auto &[row, line] : *found)
            lines << line;
}

// The assignments whose resource the file does not hold, or whose rate table is not their
// resource's: dropped, or given the resource's table. Before any task row moves: the schema's
// checks of an assignment's row hold its rate table to its resource.
void repairAssignmentResources(ISqlStorage *storage, StoredNames &names, QStringList &lines) {
    struct Assignment {
        qint64 id, task, resource;
        std::optional<qint64> table;  // the resource's default table, when it is to be taken
        bool resourceHeld = false;    // dropped for want of a rate table, not of its resource
    };
    std::vector<Assignment> dropped, retabled;
    forEachRow(storage,
               QStringLiteral("SELECT a.ID, a.Task_ID, a.Resource_ID, r.ID IS NOT NULL, "
                              "(SELECT g.ID FROM Resource_Rate_Groups g WHERE g.Resource_ID = a.Resource_ID "
                              " ORDER BY (%1) DESC, g.ID LIMIT 1) "
                              "FROM Assignments a LEFT JOIN Resources r ON r.ID = a.Resource_ID "
                              "LEFT JOIN Resource_Rate_Groups own ON own.ID = a.Rate_Group_ID AND own.Resource_ID = a.Resource_ID "
                              "WHERE r.ID IS NULL OR own.ID IS NULL ORDER BY a.ID;")
                   .arg(defaultFlagSql("g")),
               [&](const CSqlQuery &row) {
                   Assignment assignment{row.int64At(0), row.int64At(1), row.int64At(2), std::nullopt, row.int64At(3) != 0};
                   if (assignment.resourceHeld && !row.value(4).isNull()) {
                       assignment.table = row.int64At(4);
                       retabled.push_back(assignment);
                   } else {
                       dropped.push_back(assignment);
                   }
               });
    if (dropped.empty() && retabled.empty())
        return;
    writeWithoutUndoStep(storage, [&] {
        for (const Assignment &assignment : retabled)
            runWithRow(storage, QStringLiteral("UPDATE Assignments SET Rate_Group_ID = :Value WHERE ID = :Row;"), assignment.id,
                       QVariant(*assignment.table));
        for (const Assignment &assignment : dropped) {
            runWithRow(storage, QStringLiteral("DELETE FROM Time_Phased WHERE Assignment_ID = :Row;"), assignment.id);
            runWithRow(storage, QStringLiteral("DELETE FROM Actual_Overtime_Work WHERE Assignment_ID = :Row;"), assignment.id);
            runWithRow(storage, QStringLiteral("DELETE FROM Assignments WHERE ID = :Row;"), assignment.id);
        }
    });
    for (const Assignment &assignment : retabled) {
        QString table;
        forEachRow(storage, QStringLiteral("SELECT Rate_Group_Name FROM Resource_Rate_Groups WHERE ID = :ID;"), QStringLiteral(":ID"),
                   QVariant(*assignment.table), [&](const CSqlQuery &row) { table = storedTextAt(row, 0); });
        lines << referenceTr("The assignment of %1 to %2 named a cost rate table that is not the resource's; it now uses "
                             "the resource's table \"%3\".")
                     .arg(names.resource(assignment.resource), names.task(assignment.task), table);
    }
    for (const Assignment &assignment : dropped)
        lines << (assignment.resourceHeld
                      ? referenceTr("The assignment of %1 to %2 named a cost rate table that is not the resource's, and "
                                    "the resource has none; it was dropped, with the work stored for it.")
                      : referenceTr("The assignment of %1 to %2 was dropped, with the work stored for it."))
                     .arg(names.resource(assignment.resource), names.task(assignment.task));
}

// Tasks on rows no task can have move to free rows past the last task's; the project's row is
// left to moveProjectRowHome, which brings it to its own.
void moveTasksOffRowsNoTaskCanHave(ISqlStorage *storage, CProject &project, StoredNames &names, QStringList &lines) {
    std::vector<qint64> rows;
    forEachRow(storage,
               // Two ranges of the rows' own index, not a scan of the table.
               QStringLiteral("SELECT ID FROM (SELECT ID FROM Tasks WHERE ID < 1 UNION ALL SELECT ID FROM Tasks WHERE ID > %1) "
                              "WHERE ID IS NOT (%2) ORDER BY ID;")
                   .arg(kHighestRow)
                   .arg(storedProjectRowSql(QStringLiteral("Tasks"))),
               [&](const CSqlQuery &row) { rows.push_back(row.int64At(0)); });
    if (rows.empty())
        return;
    qint64 last = 0;
    forEachRow(storage, QStringLiteral("SELECT COALESCE(MAX(ID), 1) FROM Tasks WHERE ID BETWEEN 1 AND %1;").arg(kHighestRow),
               [&](const CSqlQuery &row) { last = row.int64At(0); });
    if (last + qint64(rows.size()) > kHighestRow)
        refuseStoredReferences(referenceTr("%n of its tasks are stored on rows no task can have, and no free rows are left "
                                           "to move them to.",
                                           "", int(rows.size())),
                               QStringLiteral("Tasks: rows outside 1 to %1, and none free past row %2.").arg(kHighestRow).arg(last));
    std::vector<std::pair<qint64, qint64>> moves;
    for (const qint64 from : rows) {
        moves.emplace_back(from, ++last);
        lines << referenceTr("%1: the file stored it on row %2, which no task can have; it is now on row %3.")
                     .arg(referenceCapitalized(names.task(from)), QString::number(from), QString::number(last));
    }
    writeWithoutUndoStep(storage, [&] {
        for (const auto &[from, to] : moves)
            moveStoredTaskRow(storage, project, from, to);
        // New tasks are numbered past the highest row ever used: not past the range of a row.
        runWithRow(storage,
                   QStringLiteral("UPDATE sqlite_sequence SET seq = (SELECT MAX(ID) FROM Tasks) "
                                  "WHERE name = 'Tasks' AND seq > :Row;"),
                   kHighestRow);
    });
    for (const auto &[from, to] : moves)
        names.taskMoved(from, to);
}

// The outline: every task but the project row below a task the file holds, the project row below
// none, and no task its own summary task through the tasks above it. A task that is not so goes
// to the top, below the project row. Returns whether any task moved.
bool repairTaskParents(ISqlStorage *storage, StoredNames &names, QStringList &lines) {
    std::unordered_map<qint64, std::optional<qint64>> parents;  // row -> stored parent (none: NULL)
    parents.reserve(std::size_t(tableRowCount(storage, "Tasks")));
    std::vector<qint64> rows;  // in the order of the rows, so that the words come in that order
    rows.reserve(parents.bucket_count());
    forEachRow(storage, QStringLiteral("SELECT ID, Parent_ID FROM Tasks ORDER BY ID;"), [&](const CSqlQuery &row) {
        rows.push_back(row.int64At(0));
        parents[rows.back()] = row.columnType(1) == SQLITE_NULL ? std::nullopt : std::optional<qint64>(row.int64At(1));
    });
    struct Move {
        qint64 task;
        QString line;
    };
    std::vector<Move> moves;
    const auto below = [&](qint64 task, const QString &line) {
        moves.push_back({task, line});
        parents[task] = kProjectRow;
    };
    std::optional<qint64> projectParent;
    for (const qint64 task : rows) {
        const std::optional<qint64> parent = parents[task];
        if (task == kProjectRow) {
            projectParent = parent;
            continue;
        }
        if (!parent)
            below(task, referenceTr("%1: the file put it outside the project summary task; it is now at the top of the "
                                    "outline.")
                            .arg(referenceCapitalized(names.task(task))));
        else if (!parents.count(*parent))
            below(task, referenceTr("%1: the file put it below a summary task it does not hold (row %2); it is now at "
                                    "the top of the outline.")
                            .arg(referenceCapitalized(names.task(task)), QString::number(*parent)));
    }
    if (projectParent)
        parents[kProjectRow] = std::nullopt;
    // Circles of summary tasks: each is broken at its task on the lowest row. Every task is walked
    // once, so a long outline costs no more than a flat one.
    std::unordered_map<qint64, char> state;  // 1: on the walk under way, 2: known to reach the top
    state.reserve(parents.size());
    std::vector<qint64> walk;
    for (const qint64 task : rows) {
        walk.clear();
        std::optional<qint64> at = task;
        while (at && state[*at] != 2) {
            if (state[*at] == 1) {
                const auto start = std::find(walk.begin(), walk.end(), *at);
                const qint64 lowest = *std::min_element(start, walk.end());
                below(lowest, referenceTr("%1: the file put it below its own subtask, through the tasks between them; it "
                                          "is now at the top of the outline.")
                                  .arg(referenceCapitalized(names.task(lowest))));
                break;
            }
            state[*at] = 1;
            walk.push_back(*at);
            at = parents[*at];
        }
        for (const qint64 done : walk)
            state[done] = 2;
    }
    if (moves.empty() && !projectParent)
        return false;
    writeWithoutUndoStep(storage, [&] {
        if (projectParent)
            clearProjectRowParent(storage);
        for (const Move &move : moves)
            runWithRow(storage, QStringLiteral("UPDATE Tasks SET Parent_ID = :Value WHERE ID = :Row;"), move.task,
                       QVariant(kProjectRow));
    });
    if (projectParent)
        lines << referenceTr("%1: the file put it below %2; as the project's own row it is below no task again.")
                     .arg(referenceCapitalized(names.task(kProjectRow)), names.task(*projectParent));
    for (const Move &move : moves)
        lines << move.line;
    return !moves.empty();
}

// Links, assignments and values naming a task the file does not hold, and the work and overtime
// of assignments it does not hold: dropped.
void dropRowsOfMissingTasks(ISqlStorage *storage, StoredNames &names, QStringList &lines) {
    // Joins that find no row, a few times faster than a look-up a row on a large plan.
    const RowsNamed links = rowsNamedBy(
        storage,
        QStringLiteral("SELECT l.ID, l.Predecessor_Task_ID, l.Successor_Task_ID FROM Tasks_Linkage l "
                       "LEFT JOIN Tasks p ON p.ID = l.Predecessor_Task_ID LEFT JOIN Tasks s ON s.ID = l.Successor_Task_ID "
                       "WHERE p.ID IS NULL OR s.ID IS NULL ORDER BY l.ID;"),
        [&](const CSqlQuery &row) {
            return referenceTr("The link from %1 to %2 was dropped.").arg(names.task(row.int64At(1)), names.task(row.int64At(2)));
        });
    const RowsNamed assignments = rowsNamedBy(
        storage,
        QStringLiteral("SELECT a.ID, a.Task_ID, a.Resource_ID FROM Assignments a LEFT JOIN Tasks t ON t.ID = a.Task_ID "
                       "WHERE t.ID IS NULL ORDER BY a.ID;"),
        [&](const CSqlQuery &row) {
            return referenceTr("The assignment of %1 to %2 was dropped, with the work stored for it.")
                .arg(names.resource(row.int64At(2)), names.task(row.int64At(1)));
        });
    const RowsNamed values = rowsNamedBy(
        storage,
        QStringLiteral("SELECT v.ID, v.Task_ID FROM Tasks_Attributes v LEFT JOIN Tasks t ON t.ID = v.Task_ID "
                       "WHERE t.ID IS NULL ORDER BY v.ID;"),
        [&](const CSqlQuery &row) {
            return referenceTr("The outline and view settings stored for %1 were dropped.").arg(names.task(row.int64At(1)));
        });
    // By assignment row.
    const auto orphans = [&](const char *table, const char *what) {
        return rowsNamedBy(
            storage,
            QStringLiteral("SELECT x.Assignment_ID, COUNT(*) FROM %1 x LEFT JOIN Assignments a ON a.ID = x.Assignment_ID "
                           "LEFT JOIN Tasks t ON t.ID = a.Task_ID WHERE a.ID IS NULL OR t.ID IS NULL "
                           "GROUP BY x.Assignment_ID ORDER BY x.Assignment_ID;")
                .arg(QLatin1String(table)),
            [&](const CSqlQuery &row) {
                // The work of an assignment dropped above is named with it.
                const bool withAssignment = std::any_of(assignments.cbegin(), assignments.cend(),
                                                        [&](const auto &dropped) { return dropped.first == row.int64At(0); });
                return withAssignment ? QString() : referenceTr(what).arg(QString::number(row.int64At(0))).arg(row.int64At(1));
            });
    };
    const RowsNamed phases = orphans(
        "Time_Phased", QT_TRANSLATE_NOOP("CScheduleEngine", "The work by day stored for an assignment the file does not hold "
                                                            "(row %1) was dropped: %2 row(s)."));
    const RowsNamed overtime = orphans(
        "Actual_Overtime_Work", QT_TRANSLATE_NOOP("CScheduleEngine", "The actual overtime stored for an assignment the file "
                                                                     "does not hold (row %1) was dropped: %2 row(s)."));
    if (links.empty() && assignments.empty() && values.empty() && phases.empty() && overtime.empty())
        return;
    writeWithoutUndoStep(storage, [&] {
        for (const auto &[row, line] : phases)
            runWithRow(storage, QStringLiteral("DELETE FROM Time_Phased WHERE Assignment_ID = :Row;"), row);
        for (const auto &[row, line] : overtime)
            runWithRow(storage, QStringLiteral("DELETE FROM Actual_Overtime_Work WHERE Assignment_ID = :Row;"), row);
        for (const auto &[row, line] : assignments)
            runWithRow(storage, QStringLiteral("DELETE FROM Assignments WHERE ID = :Row;"), row);
        for (const auto &[row, line] : links)
            runWithRow(storage, QStringLiteral("DELETE FROM Tasks_Linkage WHERE ID = :Row;"), row);
        for (const auto &[row, line] : values)
            runWithRow(storage, QStringLiteral("DELETE FROM Tasks_Attributes WHERE ID = :Row;"), row);
    });
    for (const auto *found : {&links, &assignments, &values, &phases, &overtime})
        for (const auto &[row, line] : *found)
            if (!line.isEmpty())
                lines << line;
}

}  // namespace

void CScheduleEngine::repairStoredReferences() {
    try {
        repairStoredReferenceRows();
    } catch (const CSqlException &error) {
        throw CModelLoadError(QCoreApplication::translate("CScheduleEngine", "The project could not be loaded: %1")
                                  .arg(referenceTr("its data cannot be read.")),
                              error.message());
    }
}

void CScheduleEngine::repairStoredReferenceRows() {
    m_outlineRepaired = false;
    StoredNames names(m_storage);
    QStringList lines;
    repairResourceRateTables(m_storage, names, lines);
    repairAssignmentResources(m_storage, names, lines);
    dropRateTablesOfMissingResources(m_storage, names, lines);
    moveTasksOffRowsNoTaskCanHave(m_storage, *m_project, names, lines);
    m_openingRepairs << lines;
    lines.clear();
    moveProjectRowHome();
    bool projectRow = false;
    forEachRow(m_storage, QStringLiteral("SELECT 1 FROM Tasks WHERE ID = :Row;"), QStringLiteral(":Row"),
               QVariant(kProjectRow), [&](const CSqlQuery &) { projectRow = true; });
    if (!projectRow) {
        qint64 top = 0, topNumberedZero = 0;
        forEachRow(m_storage,
                   QStringLiteral("SELECT COUNT(*), COUNT(CASE WHEN Task_Number IS 0 THEN 1 END) FROM Tasks WHERE Parent_ID IS NULL;"),
                   [&](const CSqlQuery &row) {
                       top = row.int64At(0);
                       topNumberedZero = row.int64At(1);
                   });
        refuseStoredReferences(referenceTr("the file does not say which of its tasks is the project summary task, "
                                           "the one that holds all the others."),
                               QStringLiteral("Tasks: no row 1; %1 row(s) without a parent, %2 of them numbered 0.")
                                   .arg(top)
                                   .arg(topNumberedZero));
    }
    // The project row may have come from another row: its name is read again.
    StoredNames home(m_storage);
    m_outlineRepaired = repairTaskParents(m_storage, home, lines);
    dropRowsOfMissingTasks(m_storage, home, lines);
    m_openingRepairs << lines;
}

// The constraints the schedule does not keep, as the engine names them: the list in the order of
// the tasks' numbers, and the report after an edit that brings one about.

#include "engine/ConstraintConflicts.h"
#include "engine/IConflictReporter.h"
#include "engine/ScheduleEngine.h"
#include "engine/ScheduleState.h"
#include "model/ITask.h"
#include "storage/IConfig.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <exception>

// Turns the engine's recorded constraint conflicts into readable lines, and reports those that
// have newly arisen. Both functions work on the engine's schedule state, where conflicts are keyed
// by task ID, and both skip IDs for which the engine finds no task. The list function only reads
// that state, while the reporting function also empties its list of arisen IDs, so a second call
// reports nothing until new ones are recorded. Both order tasks by number and leave the wording to
// describeConstraintConflict.
std::vector<std::pair<const ITask *, QString>> scheduleConstraintConflicts(CScheduleEngine &engine) {
    std::vector<std::pair<const ITask *, const CConstraintConflict *>> found;
    found.reserve(engine.scheduleState().conflicts.size());
    // The pointers kept here refer to entries inside the state's own container, so the conflicts
    // must not change until the lines are built.
    for (const auto &[id, conflict] : engine.scheduleState().conflicts)
        if (const ITask *task = engine.getTask(DBOID(id)))
            found.emplace_back(task, &conflict);
    // Equal numbers fall back to the ID, which keeps the order fixed: two tasks numbered 5 with
    // IDs 12 and 9 come out as 9, then 12.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return a.first->GetNumber() != b.first->GetNumber() ? a.first->GetNumber() < b.first->GetNumber()
                                                             : a.first->GetID().value() < b.first->GetID().value();
    });
    std::vector<std::pair<const ITask *, QString>> lines;
    lines.reserve(found.size());
    for (const auto &[task, conflict] : found) {
        // A predecessor of 0 means there is none, and the description then receives a null
        // pointer.
        const ITask *predecessor = conflict->predecessor ? engine.getTask(DBOID(conflict->predecessor)) : nullptr;
        lines.emplace_back(task, describeConstraintConflict(*task, *conflict, predecessor));
    }
    return lines;
}

void reportArisenConstraintConflicts(CScheduleEngine &engine, IConfig *configuration, IConflictReporter *reporter) {
    std::vector<int> arisen;
    // The swap comes before the early return, so IDs gathered while signals are blocked are
    // dropped rather than reported later.
    arisen.swap(engine.scheduleState().arisenConflicts);
    if (arisen.empty() || engine.signalsBlocked())
        return;
    try {
        // unique removes only neighbouring duplicates, hence the sort first: 7, 3, 7 becomes 3, 7.
        std::sort(arisen.begin(), arisen.end());
        arisen.erase(std::unique(arisen.begin(), arisen.end()), arisen.end());
        std::vector<const ITask *> tasks;
        // An arisen conflict may be gone by now; this check also guarantees that the at() lookup
        // below finds its entry.
        for (int id : arisen)
            if (engine.scheduleState().conflicts.count(id))
                if (const ITask *task = engine.getTask(DBOID(id)))
                    tasks.push_back(task);
        if (tasks.empty())
            return;
        std::sort(tasks.begin(), tasks.end(), [](const ITask *a, const ITask *b) {
            return a->GetNumber() != b->GetNumber() ? a->GetNumber() < b->GetNumber()
                                                    : a->GetID().value() < b->GetID().value();
        });
        QStringList names, lines;
        for (const ITask *task : tasks) {
            names << task->GetName();
            const CConstraintConflict &conflict = engine.scheduleState().conflicts.at(task->GetID().value());
            const ITask *predecessor = conflict.predecessor ? engine.getTask(DBOID(conflict.predecessor)) : nullptr;
            lines << QCoreApplication::translate("CScheduleEngine", "Task \"%1\" (ID %2): %3")
                         .arg(task->GetName())
                         .arg(task->GetNumber())
                         .arg(describeConstraintConflict(*task, conflict, predecessor));
        }
        // Logged before the settings are consulted, so the log has the names even when no report
        // is shown.
        qDebug().noquote() << "The schedule does not keep the constraint of" << names.join(QStringLiteral(", "));
        if (!reporter || !configuration ||
            !configuration->GetProperty(QStringLiteral("@show_schedule_warnings"), true).toBool())
            return;
        reporter->reportConflicts(configuration, names.join(QStringLiteral(", ")), lines);
    } catch (const std::exception &error) {
        // A standard exception ends here and does not reach the caller; the IDs already taken are
        // not put back.
        qCritical() << "Cannot name the constraints the schedule does not keep:" << error.what();
    }
}

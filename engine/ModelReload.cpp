// CScheduleEngine::onDatabaseModified: a change that reached only the database (a storage undo or
// redo, or a named transaction committed with notification) is read back into the model, then
// reported through the change hub.

#include "engine/MergedCalendarCache.h"
#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"
#include "engine/ScheduleState.h"
#include "engine/TimePhase.h"

#include "model/IAssignment.h"
#include "model/Project.h"
#include "storage/SqlException.h"
#include "storage/SqlTypes.h"

#include <QDebug>
#include <QLoggingCategory>

#include <map>
#include <utility>
#include <vector>

namespace {

// Off unless enabled with QT_LOGGING_RULES="kvt.engine.reload.debug=true": the line is written for
// every table of every edit.
Q_LOGGING_CATEGORY(lcReload, "kvt.engine.reload", QtWarningMsg)

bool changed(const ChangedTablesMap &tables, const char *name) { return tables.contains(QLatin1String(name)); }

// The time phases the model holds for the assignments whose rows were deleted, by assignment.
std::vector<std::pair<DBOID, std::vector<int>>> phasesOfDeletedAssignments(CProject &project,
                                                                           const std::map<int, int> &assignmentRows) {
    std::vector<std::pair<DBOID, std::vector<int>>> phases;
    for (const auto &[id, bits] : assignmentRows) {
        if (!(bits & SQL_MODIFICATION_DELETE))
            continue;
        const IAssignment *held = project.assignments().findById(DBOID(id));
        if (!held)
            continue;
        std::vector<int> ids;
        for (const TimePhasePtr &phase : held->GetTimePhases())
            ids.push_back(phase->id.value());
        phases.emplace_back(DBOID(id), std::move(ids));
    }
    return phases;
}

// Takes out of phaseRows the rows deleted (and not inserted again) of the assignments the model no
// longer holds: a work row never moves to another assignment, so no chain that is left held them.
void dropPhasesOfGoneAssignments(CProject &project, const std::vector<std::pair<DBOID, std::vector<int>>> &phases,
                                 std::map<int, int> &phaseRows) {
    for (const auto &[assignment, ids] : phases) {
        if (project.assignments().findById(assignment))
            continue;
        for (int id : ids) {
            const auto row = phaseRows.find(id);
            if (row != phaseRows.end() && !(row->second & SQL_MODIFICATION_INSERT))
                phaseRows.erase(row);
        }
    }
}

}  // namespace

void CScheduleEngine::onDatabaseModified(const ChangedTablesMap &tables) {
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        qCDebug(lcReload) << "Database modified:" << it.key();

    bool recalc = false;
    try {
        if (changed(tables, "Calendars") || changed(tables, "Calendar_Exceptions") || changed(tables, "Work_Weeks") ||
            changed(tables, "Day_Calendars") || changed(tables, "Time_Shifts")) {
            m_mergedCalendars->clear();
            // Only the calendars of the changed rows: reading every calendar for each pasted
            // resource's calendar made a paste grow with the square of its resources.
            if (!reloadCalendarRows(tables))
                LoadCalendars();
            recalc = true;
        }
        if (changed(tables, "Projects")) {
            LoadProject();
            recalc = true;
        }
        reloadObjectRows(tables, recalc);
    } catch (const CSqlException &error) {
        qDebug() << "SQL exception: " << error.message() << " in query " << error.script();
        reloadWholeModel(recalc);
    } catch (const std::exception &error) {
        // A row that names an object the model lacks: the row-by-row reload cannot be trusted,
        // and no exception may escape into the storage's undo or redo.
        qWarning() << "Reload after a database change failed:" << error.what();
        reloadWholeModel(recalc);
    } catch (...) {
        qWarning() << "Reload after a database change failed";
        reloadWholeModel(recalc);
    }
    // The reloads above noted the tasks of the assignment and time-phase rows they read back.
    m_rowsNotedByReload = true;
    emitOnProjectModified(recalc, tables);
    m_rowsNotedByReload = false;
}

void CScheduleEngine::reloadWholeModel(bool &recalc) {
    recalc = true;
    m_scheduleState->seedAll();
    try {
        clearModel();
        LoadModel();
    } catch (const std::exception &error) {
        qCritical() << "The model could not be read back from the database:" << error.what();
    }
}

void CScheduleEngine::reloadObjectRows(const ChangedTablesMap &tables, bool &recalc) {
    auto rowsOf = [&](const char *name) { return tables.value(QLatin1String(name)).rows; };
    if (changed(tables, "Tasks")) {
        ReloadTaskRows(rowsOf("Tasks"));
        recalc = true;
    }
    if (changed(tables, "Tasks_Attributes")) {
        // Expanded and rollup flags: the outline shown changes, the dates do not.
        ReloadTaskAttributeRows(rowsOf("Tasks_Attributes"));
    }
    if (changed(tables, "Tasks_Linkage")) {
        ReloadTaskLinkRows(tables.value(QStringLiteral("Tasks_Linkage")));
        recalc = true;
    }
    // Resources, rate groups and rates change costs, not dates.
    if (changed(tables, "Resources"))
        ReloadResourceRows(rowsOf("Resources"));
    if (changed(tables, "Resource_Rate_Groups"))
        ReloadRateGroupRows(rowsOf("Resource_Rate_Groups"));
    if (changed(tables, "Resource_Rates"))
        ReloadResourceRateRows(rowsOf("Resource_Rates"));
    std::map<int, int> phaseRows = rowsOf("Time_Phased");
    bool phasesToRead = changed(tables, "Time_Phased");
    if (changed(tables, "Assignments")) {
        // The work rows of an assignment taken out go with it: nothing holds them any more. Left
        // in, each sent the time-phase reload looking through every assignment for its holder,
        // and deleting many tasks grew with the square of them.
        const std::vector<std::pair<DBOID, std::vector<int>>> phasesOfGoing =
            phasesToRead ? phasesOfDeletedAssignments(*m_project, rowsOf("Assignments"))
                         : std::vector<std::pair<DBOID, std::vector<int>>>();
        ReloadAssignmentRows(rowsOf("Assignments"));
        recalc = true;
        // An empty list would read every work row again.
        if (!phaseRows.empty()) {
            dropPhasesOfGoneAssignments(*m_project, phasesOfGoing, phaseRows);
            phasesToRead = !phaseRows.empty();
        }
    }
    if (phasesToRead) {
        ReloadTimePhaseRows(phaseRows);
        recalc = true;
    }
    if (changed(tables, "Actual_Overtime_Work")) {
        LoadActualOvertimeWork();
        recalc = true;
    }
}

// CScheduleEngine::onDatabaseModified: a change that reached only the database (a storage undo or
// redo, or a named transaction committed with notification) is read back into the model, then
// reported through the change hub.

#include "engine/MergedCalendarCache.h"
#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"
#include "engine/ScheduleState.h"

#include "storage/SqlException.h"

#include <QDebug>
#include <QLoggingCategory>

namespace {

// Off unless enabled with QT_LOGGING_RULES="kvt.engine.reload.debug=true": the line is written for
// every table of every edit.
Q_LOGGING_CATEGORY(lcReload, "kvt.engine.reload", QtWarningMsg)

bool changed(const ChangedTablesMap &tables, const char *name) { return tables.contains(QLatin1String(name)); }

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
    if (changed(tables, "Assignments")) {
        ReloadAssignmentRows(rowsOf("Assignments"));
        recalc = true;
    }
    if (changed(tables, "Time_Phased")) {
        ReloadTimePhaseRows(rowsOf("Time_Phased"));
        recalc = true;
    }
    if (changed(tables, "Actual_Overtime_Work")) {
        LoadActualOvertimeWork();
        recalc = true;
    }
}

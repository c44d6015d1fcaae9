#include "engine/ScheduleEngine.h"

#include "engine/CalendarErrors.h"
#include "engine/ConstraintConflicts.h"
#include "engine/IConflictReporter.h"
#include "engine/IDocumentServices.h"
#include "engine/MergedCalendarCache.h"
#include "engine/TaskGraph.h"
#include "engine/ModelLoader.h"
#include "engine/ScheduleState.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "model/Project.h"
#include "platform/ProgressReport.h"
#include "storage/ComObject.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"

#include <QDebug>
#include <QHash>
#include <QMetaObject>

#include <exception>

namespace {

// View class identifier -> the Tasks_Attributes column of its per-task settings (the schema spells
// the columns "Veiw").
const QHash<QUuid, QString> &viewSettingsColumns() {
    static const QHash<QUuid, QString> columns = {
        {QUuid(QStringLiteral("{9d6422dd-a237-40b5-9f0b-1e6bde70a09a}")), QStringLiteral("Veiw1_Settings")},  // Gantt chart
        {QUuid(QStringLiteral("{6C5CFD78-50F7-4503-88A8-1B8B301714ED}")), QStringLiteral("Veiw1_Settings")},  // roll-up chart
        {QUuid(QStringLiteral("{723395F5-1354-4f03-941A-5BA90043DA99}")), QStringLiteral("Veiw1_Settings")},  // date roll-up chart
        {QUuid(QStringLiteral("{94e5560d-4782-4038-a914-9363a2d7cee4}")), QStringLiteral("Veiw2_Settings")},  // network diagram
        {QUuid(QStringLiteral("{6d3ac758-54d5-4f84-8890-96ef2653c212}")), QStringLiteral("Veiw3_Settings")},  // descriptive network
    };
    return columns;
}

// Merges one report into the pending tables: rows keep the bits they had, table bits are ORed.
// A report may name every task (a renumbering): with nothing pending it is shared, not copied, and
// a long row list is copied whole with the few pending rows laid over it.
void mergeTables(ChangedTablesMap &into, const ChangedTablesMap &report) {
    if (into.isEmpty()) {
        into = report;
        return;
    }
    for (auto it = report.cbegin(); it != report.cend(); ++it) {
        const ChangedTable &reported = it.value();
        const auto pending = into.find(it.key());
        if (pending == into.end()) {
            into.insert(it.key(), reported);
            continue;
        }
        ChangedTable &record = *pending;
        if (record.rows.size() < reported.rows.size()) {
            std::map<int, int> rows = reported.rows;
            for (const auto &[row, bits] : record.rows)
                rows[row] = bits;
            record.rows.swap(rows);
        } else {
            for (const auto &row : reported.rows)
                record.rows.insert(row);
        }
        record.bits |= reported.bits;
    }
}

}  // namespace

CScheduleEngine::CScheduleEngine(IConfig *config, ISqlStorage *storage, QUndoStack *undoStack,
                                 LevelingExceptionsCallback levelingExceptions,
                                 ManualLevelingCallback manualLeveling)
    : m_config(config), m_storage(storage), m_undoStack(undoStack),
      m_levelingExceptions(std::move(levelingExceptions)), m_manualLeveling(std::move(manualLeveling)) {
    qRegisterMetaType<ChangedTablesMap>("ChangedTablesMap");
    m_project = CHeapComObject<CProject>::Create(static_cast<IScheduleEngine *>(this));
    CProject *project = m_project.get();
    m_mergedCalendars = std::make_unique<CMergedCalendarCache>([project](const DBOID &id) { return project->GetCalendar(id); });
    m_scheduleState = std::make_unique<CScheduleState>();
}

CScheduleEngine::~CScheduleEngine() {
    // Merged calendars and the task graph point at model objects: they go first, then the project
    // frees every object it holds, live or retired, once.
    m_mergedCalendars->clear();
    m_taskGraph.reset();
    m_changedTables.clear();
    m_project->releaseObjects();
    m_project.reset();
}

void CScheduleEngine::initialize(bool notify) {
    if (m_config && !m_criticalPathFilter) {
        m_criticalPathFilter = ConnectProjectConfigProperties(m_config, this, SLOT(onUpdateCriticalPath()));
        m_criticalPathFilter->AddProperty(QStringLiteral("multiple_critical_path"));
        m_criticalPathFilter->AddProperty(QStringLiteral("@critical_path_sensitivity"));
    }
    m_openingRepairs.clear();
    {
        const kvt::platform::CProgressSpan span(0, 0.6);
        repairStoredReferences();
        LoadModel();
        writeTaskNumberRepairs();
        repairUndecodableTexts();
    }
    const kvt::platform::CProgressSpan span(0.6, 1);
    if (!notify) {
        try {
            calculateSchedule();
            repairStartlessFinishes();
        } catch (const CMessageError &error) {
            nameWorkingTimeAbsent(error);
            throw;
        }
        m_scheduleState->arisenConflicts.clear();  // what the document holds is not news
        return;
    }
    m_openingScheduleFailure.clear();
    try {
        calculateSchedule();
        repairStartlessFinishes();
        m_scheduleState->arisenConflicts.clear();
    } catch (const std::exception &error) {
        m_scheduleState->arisenConflicts.clear();
        const auto *message = dynamic_cast<const CMessageError *>(&error);
        m_openingScheduleFailure = message ? failureInWords(*message) : QString::fromUtf8(error.what());
        // A stored document whose schedule cannot be computed (a calendar without working time)
        // still opens, so that its calendars can be mended: the first flush computes the schedule
        // again and reports the failure as every flush does.
        emitOnProjectModified(true);
        return;
    }
    // Links that run in a circle: no edit stores them, and no order of the tasks exists to
    // schedule them in. The document is refused naming the tasks, as a cycle of parents is.
    if (!m_scheduleStopReason.isEmpty()) {
        const QString words = m_scheduleStopWords, details = m_scheduleStopDetails;
        clearModel();
        throw CModelLoadError(tr("The project could not be loaded: %1").arg(words), details);
    }
    emitOnProjectModified(false);
}

IProject *CScheduleEngine::getProject() { return m_project.get(); }

// --- change hub -------------------------------------------------------------------------------

void CScheduleEngine::emitOnProjectModified(bool recalc, const ChangedTablesMap &tables) {
    m_recalculate = m_recalculate || recalc;
    m_modified = true;
    // Merged calendars are built over the stored ones: a calendar change drops them.
    m_mergedCalendars->clearIfCalendarsChanged(tables);
    // A bulk import reports its end as a whole (endBulkImport): the rows are not gathered.
    if (m_bulkImport) {
        m_scheduleState->seedAll();
        return;
    }
    noteScheduleSeeds(recalc, tables);
    mergeTables(m_changedTables, tables);
    if (m_suspension == 0)
        postProjectModifiedHelper();
}

void CScheduleEngine::emitOnProjectModified(bool recalc) { emitOnProjectModified(recalc, ChangedTablesMap()); }

void CScheduleEngine::disableProjectUpdate() { ++m_suspension; }

void CScheduleEngine::enableProjectUpdate() {
    if (m_suspension <= 0)
        return;
    if (--m_suspension == 0)
        postProjectModifiedHelper();
}

void CScheduleEngine::postProjectModifiedHelper() {
    // One waiting flush takes every change reported before it runs: undoing a step of thousands
    // of commands must not queue a flush (a walk over every task) for each of them.
    if (signalsBlocked() || m_flushPosted)
        return;
    m_flushPosted = true;
    QMetaObject::invokeMethod(this, "emitOnProjectModifiedHelper", Qt::QueuedConnection);
}

void CScheduleEngine::emitOnProjectModifiedHelper() {
    m_flushPosted = false;  // a change reported from here on queues a flush of its own
    QString failure;
    try {
        flush();
        return;
    } catch (const CMessageError &error) {
        failure = failureInWords(error);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (const QString &error) {
        failure = error;
    } catch (const char *error) {
        failure = QString::fromUtf8(error);
    } catch (...) {
        failure = tr("Unknown error");
    }
    // The change itself is done: its report still goes out, the schedule stays marked for
    // recalculation, and the next change flushes again.
    qCritical().noquote() << "Schedule update failed:" << failure;
    m_scheduleState->valid = false;
    IDocumentServices *services = m_messages ? m_messages : documentServices();
    services->showCriticalMessageWithDetails(tr("Schedule update failed"), failure);
    m_recalculate = true;
    m_modified = false;
    const ChangedTablesMap tables = std::exchange(m_changedTables, ChangedTablesMap());
    emit onProjectModified(tables);
}

void CScheduleEngine::flush() {
    resetCachedValues();
    if (!m_modified)
        return;
    const bool recalculated = m_recalculate;
    if (m_recalculate) {
        try {
            rescheduleChanges();
        } catch (const CMessageError &error) {
            nameWorkingTimeAbsent(error);
            throw;
        }
        runAutomaticLeveling();
        m_recalculate = false;
    }
    m_modified = false;
    // Emit a copy: a listener may report a new change while the signal runs.
    const ChangedTablesMap tables = std::exchange(m_changedTables, ChangedTablesMap());
    try {
        emit onProjectModified(tables);
    } catch (...) {
        qCritical() << "A listener of the schedule update failed";
    }
    // The views show the new schedule first; then what it does not keep is named.
    if (recalculated)
        reportArisenConstraintConflicts(*this, m_config,
                                        (m_conflictReporter ? m_conflictReporter : defaultConflictReporter()).get());
}

void CScheduleEngine::onUpdateCriticalPath() { emitOnProjectModified(true, ChangedTablesMap()); }

void CScheduleEngine::markProjectModified(bool now) {
    m_scheduleState->seedAll();
    m_modified = true;
    m_recalculate = true;
    if (now)
        flush();
    else
        postProjectModifiedHelper();
}

void CScheduleEngine::recalculate() {
    blockSignals(true);
    try {
        calculateSchedule();
    } catch (const CMessageError &error) {
        blockSignals(false);
        nameWorkingTimeAbsent(error);
        throw;
    } catch (...) {
        blockSignals(false);
        throw;
    }
    blockSignals(false);
}

QString CScheduleEngine::failureInWords(const CMessageError &error) const {
    return error.message() == workingTimeAbsentMessage() ? describeWorkingTimeAbsent() : error.message();
}

void CScheduleEngine::nameWorkingTimeAbsent(const CMessageError &error) const {
    if (error.message() == workingTimeAbsentMessage())
        throw CMessageError(describeWorkingTimeAbsent());
}

// --- hooks --------------------------------------------------------------------------------------

void CScheduleEngine::resetCachedValues() {
    for (ITask *task : m_project->GetTasksList())
        if (auto *stored = dynamic_cast<CTask *>(task))
            stored->ResetCachedValues();
}

ICalendar *CScheduleEngine::mergedCalendar(const DBOID &taskCalendar, const DBOID &resourceCalendar) {
    return m_mergedCalendars->mergedCalendar(taskCalendar, resourceCalendar);
}

// --- services -----------------------------------------------------------------------------------

QString CScheduleEngine::taskViewSettingsColumn(const QUuid &view) { return viewSettingsColumns().value(view); }

const QDateTime &CScheduleEngine::earlierDate(const QDateTime &a, const QDateTime &b) {
    return (a.isNull() || a > b) ? b : a;
}

bool CScheduleEngine::hasPredecessorsInHierarchy(const ITask *task) {
    // Bounded by the number of ancestors; a parent cycle in a damaged file cannot loop forever.
    for (int depth = 0; task && depth < 100000; ++depth) {
        if (task->GetID() == DBOID(1))
            return false;
        if (!task->GetPredecessors().isEmpty())
            return true;
        task = task->GetParent();
    }
    return false;
}

bool CScheduleEngine::isCurrentDateTimeInRange(const QDateTime &from, const QDateTime &to) {
    // Model dates are wall-clock values kept with the UTC spec: compare the local wall clock so.
    const QDateTime local = QDateTime::currentDateTime();
    const QDateTime now(local.date(), local.time(), Qt::UTC);
    return (!from.isValid() || from <= now) && (!to.isValid() || now <= to);
}

void CScheduleEngine::checkTaskForNewConstraintType(const DBOID &, ETaskConstraintType) {
    throw CNotSupportedException(QStringLiteral("CScheduleEngine::checkTaskForNewConstraintType - not implemented"));
}

void CScheduleEngine::editTaskPhysicalPercentComplete(const DBOID &, int) {}

void CScheduleEngine::editTasksPhysicalPercentComplete(const std::set<int> &, int) {}

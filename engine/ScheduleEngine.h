#pragma once
// CScheduleEngine: the schedule engine of one document and its change hub.
//
// The engine owns the project object and through it the whole object model. It is the document's
// edit interface (IScheduleEngine and the five accessors) and gathers the change reports of the
// edit commands: every report merges its changed tables and its recalculation wish into the
// pending batch and posts one queued flush; the flush runs the scheduling pass when the batch
// asked for it, runs automatic levelling, emits onProjectModified once with the merged tables and
// empties the batch. While an undo-stack macro is open (disableProjectUpdate) nothing is posted;
// the outermost enableProjectUpdate posts the flush.
//
//   auto engine = CHeapComObject<CScheduleEngine>::Create(config, storage, undoStack);
//   connect(storage, &CSqlStorage::OnStorageModified, engine.get(), &CScheduleEngine::onDatabaseModified);
//   connect(undoStack, &CKvtUndoStack::onBeginMacro, engine.get(), &CScheduleEngine::disableProjectUpdate);
//   connect(undoStack, &CKvtUndoStack::onEndMacro, engine.get(), &CScheduleEngine::enableProjectUpdate);
//   engine->initialize(true);   // the storage must be open: loads the model, schedules, reports
//
// GUI thread only. Edit operations that are not offered yet throw CNotSupportedException
// (CScheduleEngineStubs).

#include "engine/IBulkImport.h"
#include "engine/CalendarRowOwners.h"
#include "engine/IMergedCalendarSource.h"
#include "engine/ScheduleEngineStubs.h"
#include "model/ResourceRate.h"

#include "model/IAssignment.h"
#include "model/LevelingException.h"
#include "storage/SqlTypes.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class BaseCalendarFunctionality;
class CAssignment;
class CConfigPropertyFilter;
class CMergedCalendarCache;
class CMessageError;
struct EditContext;
class CProject;
class CResource;
class CResourceRateGroup;
class CTask;
class CTimePhaseWriter;
class ImportedPhaseRows;

class CTaskGraphCache;
struct CScheduleState;
struct CSummaryAggregate;
struct CTaskPassView;
class IConflictReporter;
class IDocumentServices;
class ITrayMessages;
class IWarningNotifier;
class CResourceLeveler;
class CSqlQuery;
class CSqlStorage;
class IConfig;
class ISqlStorage;
class QUndoStack;

class CScheduleEngine : public QObject, public CScheduleEngineStubs, public IMergedCalendarSource, public IBulkImport {
    Q_OBJECT
    Q_INTERFACES(IBase IScheduleEngine IMergedCalendarSource)

public:
    // The levelling-exceptions callback: shows (or settles) the unsolved levelling periods.
    using LevelingExceptionsCallback = std::function<bool(LevelingExceptionMap *, IConfig *)>;
    // The manual-levelling callback: runs the levelling dialog on a prepared leveller.
    using ManualLevelingCallback = std::function<bool(CResourceLeveler *)>;

    // Nothing is owned and nothing is read yet. config and undoStack may be null (an engine
    // without a document: edit commands then run at once instead of being pushed).
    CScheduleEngine(IConfig *config, ISqlStorage *storage, QUndoStack *undoStack,
                    LevelingExceptionsCallback levelingExceptions = {}, ManualLevelingCallback manualLeveling = {});
    ~CScheduleEngine() override;

    // Start-up once the storage holds the document: watches the critical-path settings, loads the
    // model (throws CModelLoadError and leaves the model empty when the document cannot be
    // loaded), runs the scheduling pass and, with notify, posts the first flush. Without notify a
    // failed pass is thrown; with notify the first flush runs the pass again and reports it.
    void initialize(bool notify);

    // --- what the engine holds ----------------------------------------------------------------
    CProject *project() const { return m_project.get(); }
    ISqlStorage *storage() const { return m_storage; }
    QUndoStack *undoStack() const { return m_undoStack; }
    const LevelingExceptionsCallback &levelingExceptionsCallback() const { return m_levelingExceptions; }
    const ManualLevelingCallback &manualLevelingCallback() const { return m_manualLeveling; }

    // The pending batch (for the flush and for tests).
    int suspensionCount() const { return m_suspension; }
    bool isModified() const { return m_modified; }
    bool needsRecalculation() const { return m_recalculate; }
    const ChangedTablesMap &pendingTables() const { return m_changedTables; }

    // --- engine services ----------------------------------------------------------------------
    // Queues one flush, unless the engine's signals are blocked.
    void postProjectModifiedHelper();
    // Makes the next scheduling pass rebuild the task graph.
    virtual void invalidateTaskGraph();
    // The Tasks_Attributes column that holds a view's per-task settings; empty for other views.
    static QString taskViewSettingsColumn(const QUuid &view);
    // b when a is null or later than b, else a.
    static const QDateTime &earlierDate(const QDateTime &a, const QDateTime &b);
    // True when the task or an ancestor below the project summary task has predecessor links.
    static bool hasPredecessorsInHierarchy(const ITask *task);
    // True when now (wall clock) lies in [from, to]; an invalid end is open.
    static bool isCurrentDateTimeInRange(const QDateTime &from, const QDateTime &to);

    // --- bulk imports (ScheduleEngineBulkImport.cpp, IBulkImport.h) ----------------------------
    void beginBulkImport() override;
    void endBulkImport(bool commit) override;
    bool isBulkImport() const override { return m_bulkImport; }
    void beginBulkEdit(const QString &undoText) override;
    TaskRecord newTaskRecord(int number) override;
    std::optional<DBOID> newTaskParent(int number) override;
    ITask *addImportedTask(const TaskRecord &record) override;
    std::vector<ITask *> addImportedTasks(std::vector<TaskRecord> records,
                                          const std::vector<std::size_t> &parents) override;
    void addImportedLinks(const std::vector<TaskLink> &links) override;
    void startImportedTasks(const std::vector<ImportedStart> &tasks) override;
    void setNewTaskDurations(const std::vector<std::pair<DBOID, Duration>> &durations, std::size_t &done) override;
    std::vector<IResource *> addImportedResources(const std::vector<ImportedResource> &resources, int first) override;
private:
    // The phase of a duration given to a new plain task (ScheduleEngineImportedStarts.cpp); false
    // when the task is not one the direct way can take.
    bool setImportedDuration(ITask &task, const Duration &duration, ImportedPhaseRows &rows);
    // Rolls the storage back to the begin of the bulk import and reads the model again.
    void endBulkRollback(CSqlStorage *storage);
public:

    // --- loading (ModelLoader*.cpp) -----------------------------------------------------------
    // Reads every model table in a fixed order. Any failure (SQL, an unreadable value, a row that
    // names a missing object) empties the model and throws CModelLoadError.
    void LoadModel();
    void LoadCalendars();
    // Reads again only the calendars the changed rows belong to (and those derived from a calendar
    // changed in place); false, with nothing read, when a row leads to no calendar.
    bool reloadCalendarRows(const ChangedTablesMap &tables);
    // Reads the calendars' weeks and exceptions into the model in the given order (each calendar
    // made when it is new), each table read once for all of them.
    void loadCalendarRows(const std::vector<CalendarRow> &rows);
    void LoadProject();
    void LoadTasks();
    void LoadTaskLinks();
    void LoadResources();
    void LoadRateGroups();
    void LoadResourceRates();
    void LoadAssignments();
    void LoadTimePhases();
    void LoadActualOvertimeWork();
    // After the opening pass: stores the start each task noted by LoadTasks shows (its scheduled
    // start; the actual finish when that lies before it) as its actual start, without an undo
    // step, names each in openingRepairs() and schedules again (StartlessFinishRepair.cpp).
    void repairStartlessFinishes();
    // During the load, once the tasks and their parents are read: gives each task of
    // m_damagedTaskNumbers, and each task sharing its number with another, an ID the sheet can
    // show, keeping every sound number that the outline allows and each subtask below its
    // summary task; names each change in openingRepairs() and notes it for
    // writeTaskNumberRepairs (TaskNumberRepair.cpp).
    void renumberDamagedTasks();
    // After the load: writes the numbers renumberDamagedTasks gave into the document's database,
    // without an undo step (opening is no edit); the file changes when the document is saved.
    void writeTaskNumberRepairs();
    // Before the load: a project row stored on another row than its own (the one row without a
    // parent, when no row is the project's) is moved to its own row in the document's database,
    // with everything that points at it, without an undo step, and named in openingRepairs()
    // (ProjectRowRepair.cpp).
    void moveProjectRowHome();
    // Before the load, the one check of the references the stored rows make, so that no object is
    // built from a row that names nothing: a task stored on a row no task can have (0, negative,
    // past 32 bits) moves to a free row with everything that names it; the project row comes home
    // (moveProjectRowHome), the file being refused when none of its rows is the project's; a task
    // without a summary task, under one the file does not hold, or in a circle of summary tasks
    // goes to the top of the outline, below the project row, which has no summary task; links,
    // assignments and task values naming a task or resource the file does not hold, and the work
    // of assignments it does not hold, are dropped; an assignment naming a rate table that is not
    // its resource's takes the resource's, a resource without a default rate table gets one, and
    // rate tables and rates of nothing the file holds are dropped. Each repair is written without
    // an undo step and named
    // in openingRepairs() (StoredReferenceRepair.cpp).
    void repairStoredReferences();
    void repairStoredReferenceRows();
    // After the load: each text of the plan's tables whose bytes are no UTF-8 (a lone surrogate, a
    // character cut short) is written back as the plan reads it, U+FFFD in place of those bytes,
    // without an undo step, and named in openingRepairs() (UndecodableTextRepair.cpp).
    void repairUndecodableTexts();
    // Overwrites the record's five fields from the current row.
    static void ReadTaskLinkRow(const CSqlQuery &row, TaskLink &link);
    // loading: row readers shared by the loaders and the reload. Each returns a new object that
    // the caller adds to its container; codes out of range throw CModelLoadError.
    CTask *ReadTaskRow(const CSqlQuery &row);
    CResource *ReadResourceRow(const CSqlQuery &row);
    // Also makes the group its resource's default rate group when the row's Default_Flag is set.
    CResourceRateGroup *ReadRateGroupRow(const CSqlQuery &row);
    // (group identifier, rate).
    static std::pair<DBOID, CResourceRate> ReadResourceRateRow(const CSqlQuery &row);
    CAssignment *NewAssignmentFromRow(const CSqlQuery &row);
    // The merged calendars of the assignments; the engine owns them and drops them whenever the
    // calendars change (a calendar report, a reload).
    ICalendar *mergedCalendar(const DBOID &taskCalendar, const DBOID &resourceCalendar) override;
    CMergedCalendarCache &mergedCalendars() { return *m_mergedCalendars; }

    // --- reloading changed rows (ModelReload.cpp and the loaders) -------------------------------
    // Each changed row is read again: a row that exists is updated in place or inserted, a row
    // that is gone leaves the model. The kinds of change logged for the row do not matter.
    void ReloadTaskLinkRows(const ChangedTable &table);
    // loading: the other row-wise tables (rows: identifier -> logged change bits).
    void ReloadTaskRows(const std::map<int, int> &rows);
    // Tasks_Attributes rows are keyed by their own identifier: their tasks are read again.
    void ReloadTaskAttributeRows(const std::map<int, int> &rows);
    void ReloadResourceRows(const std::map<int, int> &rows);
    void ReloadRateGroupRows(const std::map<int, int> &rows);
    void ReloadResourceRateRows(const std::map<int, int> &rows);
    void ReloadAssignmentRows(const std::map<int, int> &rows);

    // --- IScheduleEngine: queries and services --------------------------------------------------
    IProject *getProject() override;
    IConfig *getConfig() override { return m_config; }
    void markProjectModified(bool now) override;
    void recalculate() override;
    // Why the last scheduling pass stopped before computing anything (a cycle in the stored
    // links); empty when it ran.
    const QString &scheduleStopReason() const { return m_scheduleStopReason; }
    // Why the pass run when the document was opened failed (a calendar without working time, a
    // task date outside the years the calendars search), in words; empty when it succeeded. The
    // document still opens, so that its calendars can be mended; the window refuses it so named.
    const QString &openingScheduleFailure() const { return m_openingScheduleFailure; }
    // What opening the document repaired, a line in words for each task: a task whose stored
    // number is no ID the sheet can show gets one (renumberDamagedTasks); a task stored with an
    // actual finish but no actual start (as earlier builds stored a finish typed on a task not
    // started) has the start it showed stored as its actual start, as a finish typed now stores
    // it, or loses a finish outside the years a plan can hold; a stored reference between rows
    // that names nothing is repaired (repairStoredReferences). The repair is in the document's
    // database, not in its file, until the document is saved; empty when nothing was repaired.
    const QStringList &openingRepairs() const { return m_openingRepairs; }
    // loading: a task whose stored number is no ID the sheet can show for it (LoadTasks).
    struct DamagedTaskNumber {
        DBOID id;            // the task's row
        QString given;       // what the file gave it, in words: "the file gave it the ID 0"
        bool none;           // the file gave it no number at all (NULL)
        bool projectRow;     // the project's own row, whose ID is 0
    };
    // A pass that failed for want of working time, in words: the task, the calendar it was laid
    // out by and the date searched from (WorkingTimeAbsentWords.cpp); the calendars' own message
    // when no task or calendar is found to lack it.
    QString describeWorkingTimeAbsent() const;
    // For the calendars' bare message: throws it again naming the task, calendar and date
    // (describeWorkingTimeAbsent); returns for any other error, which the caller throws on.
    void nameWorkingTimeAbsent(const CMessageError &error) const;
    // The error's message, the calendars' bare one named by the task, calendar and date.
    QString failureInWords(const CMessageError &error) const;

    // Lookups through the project's containers (ScheduleEngineQueries.cpp).
    ITask *getTask(const DBOID &task) override;
    const QList<ITask *> &getSubTasks(const DBOID &task) override;
    bool hasSubTasks(const DBOID &task) override;
    int getTaskOutlineLevel(const DBOID &task) override;
    const QList<TaskLink *> &getPredecessorLinks(const DBOID &task) override;
    const QList<TaskLink *> &getSuccessorLinks(const DBOID &task) override;
    IAssignment *getAssignment(const DBOID &task, const DBOID &resource) override;
    const QList<IAssignment *> &getTaskAssignments(const DBOID &task) override;

    // --- costs (ScheduleEngineCosts.cpp): task costs from its assignments, baseline values ---
    double getTaskActualCost(const DBOID &task) override;
    double getTaskRemainingCost(const DBOID &task) override;
    double getTaskCost(const DBOID &task) override;
    double getTaskTotalCost(const DBOID &task) override;
    double getTaskActualOvertimeCost(const DBOID &task) override;
    double getTaskRemainingOvertimeCost(const DBOID &task) override;
    double getTaskOvertimeCost(const DBOID &task) override;
    double getTaskActualFixedCost(const DBOID &task) override;
    const QDateTime &getTaskBaselineStart(const DBOID &task) override;
    const QDateTime &getTaskBaselineFinish(const DBOID &task) override;
    const Duration &getTaskBaselineDuration(const DBOID &task) override;
    double getTaskBaselineCost(const DBOID &task) override;
    // --- computed schedule values of a task (ScheduleEngineScheduleValues.cpp) ---
    const QDateTime &getTaskEarlyStart(const DBOID &task) override;
    const QDateTime &getTaskEarlyFinish(const DBOID &task) override;
    const QDateTime &getTaskLateStart(const DBOID &task) override;
    const QDateTime &getTaskLateFinish(const DBOID &task) override;
    const Duration &getTaskStartSlack(const DBOID &task) override;
    const Duration &getTaskFinishSlack(const DBOID &task) override;
    const Duration &getTaskFreeSlack(const DBOID &task) override;
    const Duration &getTaskTotalSlack(const DBOID &task) override;
    bool isTaskCritical(const DBOID &task) override;
    IAssignment *getAssignment(const DBOID &assignment) override;
    IResource *getResource(const DBOID &resource) override;
    const QList<IAssignment *> &getResourceAssignments(const DBOID &resource) override;
    const QList<IRateGroup *> &getResourceRateGroups(const DBOID &resource) override;

    // --- resource queries (ScheduleEngineResourceQueries.cpp): rate groups, rates in force, costs ---
    IRateGroup *getResourceDefaultRateGroup(const DBOID &resource) override;
    IRateGroup *getResourceRateGroup(const DBOID &resource, const DBOID &group) override;
    double getResourceStandardRate(const DBOID &resource) override;
    double getResourceOvertimeRate(const DBOID &resource) override;
    double getResourceCostPerUse(const DBOID &resource) override;
    double getResourceActualCost(const DBOID &resource) override;
    double getResourceRemainingCost(const DBOID &resource) override;
    double getResourceCost(const DBOID &resource) override;
    double getResourceTotalCost(const DBOID &resource) override;
    double getResourceActualOvertimeCost(const DBOID &resource) override;
    double getResourceRemainingOvertimeCost(const DBOID &resource) override;
    double getResourceOvertimeCost(const DBOID &resource) override;
    IRateGroup *getRateGroup(const DBOID &group) override;
    const QList<IAssignment *> &getRateGroupAssignments(const DBOID &group) override;
    ICalendar *getTaskCalendar(const DBOID &task) override;

    void checkTaskForNewConstraintType(const DBOID &task, ETaskConstraintType type) override;
    void editTaskPhysicalPercentComplete(const DBOID &task, int percent) override;
    void editTasksPhysicalPercentComplete(const std::set<int> &tasks, int percent) override;

    // --- edits (ScheduleEngineEdits.cpp): single-field task and issue edits, run by the commands -
    // The engine as an edit routine sees it: itself, the storage, the undo stack, the project.
    // Virtual so that a test engine can hand the routines a project of its own (one with issues).
    virtual EditContext editContext();
    void editTaskName(const DBOID &task, const QString &name) override;
    void editTaskNotes(const DBOID &task, const QString &notes) override;
    void editTaskHyperlink(const DBOID &task, const QString &hyperlink) override;
    void editTaskAddress(const DBOID &task, const QString &address) override;
    void editTaskSubaddress(const DBOID &task, const QString &subAddress) override;
    void editTaskType(const DBOID &task, ETaskType type) override;
    void editTaskConstraintType(const DBOID &task, ETaskConstraintType type) override;
    void editTaskConstraintDate(const DBOID &task, const QDateTime &date) override;
    bool editTaskActualStart(const DBOID &task, const QDateTime &date) override;
    bool editTaskActualFinish(const DBOID &task, const QDateTime &date) override;
    void editTaskPriority(const DBOID &task, int priority) override;
    void setTaskEstimated(const DBOID &task, bool estimated) override;
    void setTaskMilestone(const DBOID &task, bool milestone) override;
    void setTaskExpanded(const DBOID &task, bool expanded) override;
    void setTaskRollup(const DBOID &task, bool rollup) override;
    void editTaskDurationDisplayType(const DBOID &task, DurationType type) override;
    void setTaskIgnoreResourceCalendars(const DBOID &task, bool ignore) override;
    void editTaskAccrueType(const DBOID &task, EAccrueAtType accrual) override;
    void editTaskFixedCost(const DBOID &task, double cost) override;
    void setTaskExternalId(const DBOID &task, const DBOID &externalId) override;
    void setTaskExternalPath(const DBOID &task, const QString &path) override;
    void editTaskCalendar(const DBOID &task, const DBOID &calendar) override;
    void setTaskViewSettings(const DBOID &task, const QUuid &view, const QByteArray &settings) override;
    void getTaskViewSettings(const DBOID &task, const QUuid &view, QByteArray &settings) override;
    IIssuePtr getIssue(const DBOID &issue) override;
    IIssuePtr findIssue(const DBOID &issue) override;
    void editIssueProjectId(const DBOID &issue, const DBOID &project) override;
    void editIssueTaskId(const DBOID &issue, const DBOID &task) override;
    void editIssueResourceId(const DBOID &issue, const DBOID &resource) override;
    void editIssueTitle(const DBOID &issue, const QString &title) override;
    void editIssueCreationTime(const DBOID &issue, const QDateTime &time) override;
    void editIssueUpdatedTime(const DBOID &issue, const QDateTime &time) override;
    void editIssuePriority(const DBOID &issue, EIssuePriority priority) override;
    void editIssueSeverity(const DBOID &issue, EIssueSeverity severity) override;
    void editIssueStatus(const DBOID &issue, EIssueStatus status) override;
    void editIssueType(const DBOID &issue, EIssueType type) override;
    void editIssueEstimatedTime(const DBOID &issue, const QDateTime &time) override;
    void editIssueDeadLine(const DBOID &issue, const QDateTime &time) override;
    void editIssueCreatedBy(const DBOID &issue, const QString &name) override;
    void editIssueUpdatedBy(const DBOID &issue, const QString &name) override;
    void editIssueReportedBy(const DBOID &issue, const QString &name) override;
    void editIssueDeletedBy(const DBOID &issue, const QString &name) override;

    // resource edits (ScheduleEngineResourceEdits.cpp): one Resources column each; only the calendar
    // reschedules
    void editResourceCalendar(const DBOID &resource, const DBOID &calendar) override;
    void editResourceName(const DBOID &resource, const QString &value) override;
    void editResourceInitials(const DBOID &resource, const QString &value) override;
    void editResourceMaterialLabel(const DBOID &resource, const QString &value) override;
    void editResourceEmail(const DBOID &resource, const QString &value) override;
    void editResourceDepartment(const DBOID &resource, const QString &value) override;
    void editResourceRole(const DBOID &resource, const QString &value) override;
    void editResourceJobTitle(const DBOID &resource, const QString &value) override;
    void editResourceGroup(const DBOID &resource, const QString &value) override;
    void editResourceCode(const DBOID &resource, const QString &value) override;
    void editResourceNotes(const DBOID &resource, const QString &value) override;
    void editResourceHyperlink(const DBOID &resource, const QString &value) override;
    void editResourceHyperlinkAddress(const DBOID &resource, const QString &value) override;
    void editResourceHyperlinkSubaddress(const DBOID &resource, const QString &value) override;
    void editResourceAccrueType(const DBOID &resource, EAccrueAtType accrual) override;
    void editResourceMaxUnits(const DBOID &resource, double units) override;
    void editResourceExternalId(const DBOID &resource, const DBOID &externalId) override;
    void editResourceExternalPath(const DBOID &resource, const QString &path) override;

    // --- adding, numbering, moving and deleting tasks and resources ---------------------------
    // (ScheduleEngineTaskStructure.cpp, ScheduleEngineResourceStructure.cpp)
    ITask *addTask(int number) override;
    ITask *insertTask(int number) override;
    void moveTask(const DBOID &task, int newNumber) override;
    void deleteTask(const DBOID &task, bool withSubTasks) override;
    void shiftTaskNumbers(int from, int delta) override;
    std::vector<std::pair<int, int>> deleteTasks(const std::set<int> &numbers, bool withSubTasks) override;
    IResource *addResource(int number) override;
    IResource *insertResource(int number) override;
    void moveResource(const DBOID &resource, int newNumber) override;
    void deleteResource(const DBOID &resource) override;

    // --- links, assignments and work (ScheduleEngineLinkEdits.cpp, ScheduleEngineAssignEdits.cpp) -
    // Link deletions are named storage transactions; the link cache follows through the reload.
    void deletePredecessorLink(const DBOID &task, const DBOID &predecessor) override;
    void deletePredecessorLinks(const DBOID &task) override;
    void deleteSuccessorLink(const DBOID &task, const DBOID &successor) override;
    void deleteSuccessorLinks(const DBOID &task) override;
    void editTaskLink(const DBOID &task, const TaskLink &link) override;
    DBOID assignResourceWithUnits(const DBOID &task, const DBOID &resource, const QString &notes, double units,
                                  bool createWorkPhase) override;
    DBOID assignResource(IAssignment *assignment, const DBOID &resource) override;
    void unassignResource(const DBOID &task, const DBOID &resource) override;
    void unassignResources(const DBOID &task) override;
    void unassignResourceFromAllTasks(const DBOID &resource) override;
    // After the task's set of resources changed: reschedules at once, then keeps the work W it had
    // before (or, on a fixed-work task, sets the duration to W x 100 / the working units) and
    // flushes the change (at the end of the open undo macro, if there is one).
    void applyEffortDrivenRule(ITask *task, const Duration &work);
    // Work setters (ScheduleEngineWorkEdits.cpp): refusals are thrown as CMessageError.
    void setTaskWork(const DBOID &task, const Duration &work) override;
    void setTaskOvertimeWork(const DBOID &task, const Duration &work) override;
    void setTaskActualWork(const DBOID &task, const Duration &work) override;
    void setTaskRemainingWork(const DBOID &task, const Duration &work) override;

    // --- task dates, duration, progress, chart and assignment edits ---------------------------
    // (ScheduleEngineTaskDates.cpp, ScheduleEngineProgress.cpp, ScheduleEngineChartEdits.cpp,
    // ScheduleEngineAssignmentResize.cpp, ScheduleEngineAssignmentEdits.cpp)
    void editTaskStartDate(const DBOID &task, const QDateTime &start) override;
    void editTaskFinishDate(const DBOID &task, const QDateTime &finish) override;
    void editTaskDuration(const DBOID &task, const Duration &duration, bool adjustUnits) override;
    void setTaskActualDuration(const DBOID &task, const Duration &duration) override;
    void setTaskRemainingDuration(const DBOID &task, const Duration &duration) override;
    void editTaskPercentComplete(const DBOID &task, double percent) override;
    void editTasksPercentComplete(const std::set<int> &tasks, double percent) override;
    void editTaskPercentWorkComplete(const DBOID &task, double percent) override;
    void editTasksPercentWorkComplete(const std::set<int> &tasks, double percent) override;
    void shiftTaskWorkTimePhase(const DBOID &task, const QDateTime &oldStart, const QDateTime &oldFinish,
                                const QDateTime &newStart, const QDateTime &newFinish) override;
    bool splitTask(const DBOID &task, const QDateTime &date, DurationType unit) override;
    void splitTaskAssignments(const DBOID &task, const QDateTime &from, const QDateTime &to) override;
    void resizeTaskChunk(const DBOID &task, int chunkIndex, const QDateTime &newFinish) override;
    void resizeTask(const DBOID &task, const QDateTime &from, const QDateTime &to, const QDateTime &limit,
                    ETimePhaseType mode) override;
    void editTasksCompleteThrough(const std::set<int> &tasks, const QDateTime &date) override;
    void resizeTaskProgress(const DBOID &task, const QDateTime &progressDate) override;
    void editAssignmentDuration(const DBOID &assignment, const Duration &duration) override;
    void editAssignmentNotes(const DBOID &assignment, const QString &notes) override;
    void editAssignmentUnits(const DBOID &assignment, double units) override;
    void editAssignmentRequestDemand(const DBOID &assignment, ERequestDemandType value) override;
    void editAssignmentOvertimeWork(const DBOID &assignment, const Duration &work) override;
    void editAssignmentRateGroup(const DBOID &assignment, const DBOID &group) override;
    void setAssignmentTimePhases(const DBOID &assignment, const TimePhases &phases) override;
    void setAssignmentActualOvertimeWork(const DBOID &assignment, const QDateTime &from, const QDateTime &to,
                                         int seconds) override;
    void resizeAssignment(const DBOID &assignment, const QDateTime &from, const QDateTime &to,
                          const QDateTime &limit, ETimePhaseType mode) override;
    void editAssignmentProgress(const DBOID &assignment, const QDateTime &progressDate) override;
    // editAssignmentProgress without the task's actual dates: the assignment's work up to the date
    // done, the rest to do. The task-wide progress edits write those dates once, after all of its
    // assignments (CProgressActualDates).
    void writeAssignmentProgress(const DBOID &assignment, const QDateTime &progressDate);
    void splitAssignment(const DBOID &assignment, const QDateTime &date, DurationType unit) override;
    void splitAssignmentAt(const DBOID &assignment, const QDateTime &from, const QDateTime &to) override;
    void enterAssignmentOvertimeWork(const DBOID &assignment, const Duration &overtime) override;
    // resizeAssignment with its result: the assignment's new start and new finish, each null
    // unless this call moved it.
    std::pair<QDateTime, QDateTime> resizeAssignmentDates(const DBOID &assignment, const QDateTime &from,
                                                          const QDateTime &to, const QDateTime &limit,
                                                          ETimePhaseType mode);
    // The progress searches: the date at which the task reaches percent complete (working time
    // of its assignments) or percent work complete (work of its work resources).
    QDateTime progressDateForPercent(ITask *task, double percent);
    QDateTime workProgressDateForPercent(ITask *task, double percent);
    // The scheduling pass inside a compound edit, with every task's cached sums (work, chunks)
    // forgotten first, so that the next step reads the values the edit so far produced.
    void recalculateFresh();
    // The Units column alone, one undo step, without the effort-driven rule of
    // editAssignmentUnits (which would change the duration back that a caller just set).
    void editAssignmentUnitsOnly(const DBOID &assignment, double units);

    // --- resource levelling (ScheduleEngineLeveling.cpp, ResourceLeveler*.cpp) -----------------
    // Detects the conflicts, lets the manual-levelling callback show and edit the commands and
    // applies them, when accepted, in one undo macro "Manual Leveling".
    void runManualLeveling() override;
    // --- other project files (ScheduleEngineInsertProject.cpp), through the registered
    // project-import library (IProjectImportLibrary.h) ---
    // The file's tasks as a block at the number, renumbering included one undo step
    // "InsertProject"; a failure takes everything back. Throws CMessageError for a file that
    // cannot be opened, with nothing changed.
    void InsertProject(const QString &path, int position) override;
    void updateExternalTasks(const QString &documentPath) override;
    void refreshInsertedProjects() override;
    // Who shows the levelling messages; null falls back to the process-wide default.
    void setTrayMessages(std::shared_ptr<ITrayMessages> tray) { m_trayMessages = std::move(tray); }
    // True while an automatic levelling run is in progress (a nested run does nothing).
    bool isAutomaticLevelingRunning() const { return m_automaticLevelingRunning; }
    // True when the levelling setting asks for automatic levelling after each recalculation.
    bool isAutomaticLevelingOn() const;

private:
    void showTrayMessage(const QString &text);
    std::shared_ptr<ITrayMessages> m_trayMessages;  // may be null (the default then)
    bool m_automaticLevelingRunning = false;        // guards automatic levelling against re-entry

public:
    // --- rates, rate groups, resource type and calendars (ScheduleEngineRateEdits.cpp,
    // ScheduleEngineRateGroupEdits.cpp, ScheduleEngineResourceType.cpp, ScheduleEngineCalendarEdits.cpp)
    // The wall clock (a model date-time with the UTC spec) that decides which rate is in force now;
    // the system's local wall clock unless one is set (tests fix it).
    using WallClock = std::function<QDateTime()>;
    void setWallClock(WallClock clock) { m_wallClock = std::move(clock); }
    QDateTime wallClockNow() const;
    // Who shows the message of a failed schedule update; null: the registered document services.
    void setMessageServices(IDocumentServices *services) { m_messages = services; }
    // Who shows the warnings of refused edits; null: the default notifier, else the log.
    void setWarningNotifier(std::shared_ptr<IWarningNotifier> notifier) { m_warnings = std::move(notifier); }
    void editResourceStandardRate(const DBOID &resource, double rate) override;
    void editResourceOvertimeRate(const DBOID &resource, double rate) override;
    void editResourceCostPerUse(const DBOID &resource, double cost) override;
    // Refused while the resource is assigned: the warning lists the tasks and nothing changes.
    void editResourceType(const DBOID &resource, EResourceType type) override;
    double getResourcePeakUnits(const DBOID &resource) override;
    void editRateGroupName(const DBOID &group, const QString &name) override;
    void setDefaultRateGroup(const DBOID &group) override;
    void notImplementedRateGroupOperation(const DBOID &group, const RateGroupRates &rates) override;
    IRateGroup *addRateGroup(const DBOID &resource, const QString &name) override;
    // Refused for the default group and for a group that assignments use.
    void deleteRateGroup(const DBOID &group) override;
    CResourceRate addResourceRate(const DBOID &group, const CResourceRate &rate) override;
    void deleteResourceRate(const DBOID &group, const DBOID &rate) override;
    void setResourceRate(const DBOID &group, const DBOID &rate, const CResourceRate &newRate) override;
    // Calendar rows: no transaction of their own, the calling calendar's named edit holds one.
    DBOID addCalendarException(const CalendarException &exception, const DBOID &calendar) override;
    void updateCalendarException(const CalendarException &exception) override;
    void removeCalendarException(const DBOID &exception) override;
    DBOID addWorkWeek(const WorkWeek &week, const DBOID &calendar) override;
    void updateWorkWeek(const WorkWeek &week) override;
    void removeWorkWeek(const DBOID &week) override;
    DBOID insertCalendar(const ICalendar *calendar) override;
    void updateCalendar(const ICalendar *calendar) override;
    // One undo step "Add Calendar"; refused for an unknown base and a name already in use.
    ICalendar *addCalendar(const QString &name, const DBOID &baseCalendar) override;
    void editProjectCalendar(const DBOID &calendar) override;

private:
    // One amount of the rate in force of the resource's default group.
    void editDefaultResourceRate(const DBOID &resource, double value, double (IResource::*current)() const,
                                 double CResourceRate::*amount, const char *column, const QString &undoText);
    WallClock m_wallClock;                         // empty: the system clock
    std::shared_ptr<IWarningNotifier> m_warnings;  // may be null
    IDocumentServices *m_messages = nullptr;       // not owned; may be null

public:
    // --- reading time phases back by changed rows (ModelLoaderAssignments.cpp) ---
    // Re-reads the chains of the assignments that the changed Time_Phased rows belong or belonged
    // to; the whole table when the map holds no row identifiers or very many.
    void ReloadTimePhaseRows(const std::map<int, int> &rows);

public:
    // --- scheduling (TaskGraph*.cpp, SchedulingPass.cpp, TaskAlignment.cpp, SummaryRollup.cpp) ---
    // The dependency and hierarchy graphs with their orders; built by buildTaskGraph.
    CTaskGraphCache &taskGraph();
    void buildTaskGraph();
    // What the last pass left for the next one and what changed since (IncrementalSchedule.cpp).
    CScheduleState &scheduleState() { return *m_scheduleState; }
    // The pass a flush runs: only what the changes since the last pass can reach when they are
    // local to a few tasks, else the full pass. The results are the full pass's in every case.
    void rescheduleChanges();
    // How many flushes were served by the incremental pass (for tests and benchmarks).
    quint64 incrementalPassCount() const { return m_incrementalPasses; }
    // Who shows constraint conflicts; null falls back to the process-wide default.
    void setConflictReporter(std::shared_ptr<IConflictReporter> reporter) { m_conflictReporter = std::move(reporter); }
    // One task's dates from its link bounds, constraint and assignments' work. With layout the
    // assignments' chunks are laid out in working time; outputs are written only when null.
    // conflictShown is the pass's once-only flag for the conflict report.
    void alignTask(ITask *task, const QDateTime &leftBound, const QDateTime &rightBound, bool layout,
                   QDateTime *startOut, QDateTime *finishOut, bool *conflictShown);
    // The same from the task's inputs gathered by the pass.
    void alignTask(ITask *task, const CTaskPassView &inputs, const QDateTime &leftBound, const QDateTime &rightBound,
                   bool layout, QDateTime *startOut, QDateTime *finishOut, bool *conflictShown);
    // Lays out the chunks of one type (and the gaps among them) from position on, starting at
    // moment (which receives the end of the run); returns the position after the run. walks: the
    // calendar's walks on seconds when the caller has them, which give the same layout.
    static TimePhases::iterator layOutChunkRun(ETimePhaseType type, TimePhases::iterator position,
                                               TimePhases::iterator end, const ICalendar &calendar,
                                               QDateTime &moment, const BaseCalendarFunctionality *walks = nullptr);
    // Lays out the run of work done from position on (its chunks and the gaps among them) inside
    // the recorded dates from..to: each chunk takes the share of the working time between them
    // that its length has of the run, or of the elapsed time when the calendar leaves no working
    // time there now. Returns the position after the run.
    static TimePhases::iterator layOutRunBetween(TimePhases::iterator position, TimePhases::iterator end,
                                                 const ICalendar &calendar, const QDateTime &from,
                                                 const QDateTime &to);
    // Derives a summary task's dates, slack and sums from its direct subtasks.
    void layoutParentTask(ITask *summary);
    // The two halves of layoutParentTask: one subtask's share of the aggregate, and the summary's
    // values from an aggregate (kept in the schedule state for the incremental pass).
    static void addToSummaryAggregate(CSummaryAggregate &aggregate, const ITask &sub);
    void applySummaryAggregate(CTask *parent, const CSummaryAggregate &aggregate);
    // Moves an "as late as possible" task to its late dates, as its successors' late dates and
    // the project finish (the finish bound) let it, never before where the forward pass put it.
    void placeAsLateAsPossible(ITask *task, const QDateTime &startBound, const QDateTime &finishBound);
    // Guarded link and outline edits: refused with a cycle message before anything is stored.
    void addTaskPredecessors(const DBOID &task, const std::vector<TaskLink> &links) override;
    void addTaskSuccessors(const DBOID &task, const std::vector<TaskLink> &links) override;
    void editTaskParent(const DBOID &task, const DBOID &parent) override;

signals:
    void onProjectModified(const ChangedTablesMap &tables);
    void onTaskExpandedCollapsed(const DBOID &task, bool expanded);
    void onTaskRolledUp(const DBOID &task, bool rolledUp);
    void onTaskVisibleChanged(const DBOID &task);
    void onTaskAdded(int number);
    void onTaskDeleted(int number);
    void onResourceAdded(int number);
    void onResourceDeleted(int number);

public slots:
    // Reads the rows a storage-level change touched back into the model, then reports it.
    void onDatabaseModified(const ChangedTablesMap &tables);
    // Merges a change report into the pending batch and posts a flush unless suspended.
    void emitOnProjectModified(bool recalc, const ChangedTablesMap &tables);
    void emitOnProjectModified(bool recalc);
    void disableProjectUpdate();
    void enableProjectUpdate();

private slots:
    // The flush of the pending batch. Exceptions end here (logged): none may cross the event loop.
    void emitOnProjectModifiedHelper();
    void onUpdateCriticalPath();

protected:
    // --- hooks of the later engine stages (empty until those stages exist) --------------------
    // The scheduling pass: dates, slack and critical path of every task.
    virtual void calculateSchedule();
    // Automatic levelling after a recalculating flush.
    virtual void runAutomaticLeveling();
    // Forgets every task's cached computed values before a flush.
    virtual void resetCachedValues();

    // The flush itself; throws what the scheduling pass or levelling throws.
    void flush();

private:
    // Reads back the changed rows of tasks, links, resources, rates, assignments, time phases and
    // actual overtime; sets recalc when the change can move dates.
    void reloadObjectRows(const ChangedTablesMap &tables, bool &recalc);
    // The fallback when the row-by-row reload fails: the whole model is read again.
    void reloadWholeModel(bool &recalc);
    // Notes the tasks a change report touches as seeds of the next incremental pass; anything not
    // local to known tasks asks for the full pass. Time phases and assignments read back by
    // onDatabaseModified were noted by the reload itself (m_rowsNotedByReload).
    void noteScheduleSeeds(bool recalc, const ChangedTablesMap &tables);
    // The incremental pass; false when it cannot serve (the caller runs the full pass).
    bool calculateIncrementally();
    // Empties every container of the project (a failed load leaves no partial model). The objects
    // are retired to the project, never freed: commands, caches and views may still hold them.
    void clearModel();
    // loading: puts a rate into its group (in row order) / takes one out of a group.
    void placeRate(const DBOID &group, const CResourceRate &rate);
    static void removeRate(CResourceRateGroup &group, const DBOID &rate);
    // Retires an object a reload took out of its container (see CProject::retire).
    // (Defined in ModelLoader.h.)
    template <class T, class Container>
    void detach(T *object, Container &container);

private:
    IConfig *m_config;                                // document configuration; not owned, may be null
    ISqlStorage *m_storage;                           // document storage; not owned
    QUndoStack *m_undoStack;                          // document undo stack; not owned, may be null
    LevelingExceptionsCallback m_levelingExceptions;  // may be empty
    ManualLevelingCallback m_manualLeveling;          // may be empty
    std::shared_ptr<CProject> m_project;              // the object model; owned
    int m_suspension = 0;                             // open undo-stack macros
    bool m_flushPosted = false;                       // a flush waits in the event queue
    bool m_modified = true;                           // the batch has something to report
    bool m_recalculate = false;                       // the batch asked for a scheduling pass
    ChangedTablesMap m_changedTables;                 // merged tables of the batch
    CConfigPropertyFilter *m_criticalPathFilter = nullptr;  // child of this object
    std::unique_ptr<CMergedCalendarCache> m_mergedCalendars;   // loading: owned
    CCalendarRowOwners m_calendarRowOwners;                    // filled by the calendar loading

    // scheduling
    std::shared_ptr<CTaskGraphCache> m_taskGraph;         // created on first use
    std::shared_ptr<IConflictReporter> m_conflictReporter;  // may be null (the default then)
    bool m_graphCycleReported = false;                    // a stored cycle is logged once
    QString m_scheduleStopReason;                         // see scheduleStopReason()
    QString m_openingScheduleFailure;                     // see openingScheduleFailure()
    QStringList m_openingRepairs;                         // see openingRepairs()
    // repairStoredReferences moved a task to the top of the outline: renumberDamagedTasks keeps
    // each subtask below its summary task in the order of the IDs.
    bool m_outlineRepaired = false;
    std::vector<DBOID> m_startlessFinishes;               // loading: tasks with a finish but no start
    std::vector<DamagedTaskNumber> m_damagedTaskNumbers;  // loading: stored numbers no ID can be
    std::vector<std::pair<DBOID, int>> m_taskNumberWrites;  // loading: task -> the number to store
    QString m_scheduleStopWords;                          // the reason without its lead
    QString m_scheduleStopDetails;                        // the stored rows of the reason
    std::unique_ptr<CScheduleState> m_scheduleState;       // owned; never null
    quint64 m_incrementalPasses = 0;                      // see incrementalPassCount
    bool m_rowsNotedByReload = false;                     // see noteScheduleSeeds
    bool m_bulkImport = false;                            // a bulk import is open
    QUndoStack *m_bulkUndoStack = nullptr;                // the undo stack set aside meanwhile
    bool m_bulkEdit = false;                              // the open bulk import is one undo step
};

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

#include "engine/ScheduleEngineStubs.h"
#include "model/IAssignment.h"
#include "model/LevelingException.h"
#include "storage/SqlTypes.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>

class CConfigPropertyFilter;
class CProject;
class CTaskGraphCache;
class IConflictReporter;
class CResourceLeveler;
class CSqlQuery;
class IConfig;
class ISqlStorage;
class QUndoStack;

class CScheduleEngine : public QObject, public CScheduleEngineStubs {
    Q_OBJECT
    Q_INTERFACES(IBase IScheduleEngine)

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
    // loaded), runs the scheduling pass and, with notify, posts the first flush.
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

    // --- loading (ModelLoader*.cpp) -----------------------------------------------------------
    // Reads every model table in a fixed order. Any failure (SQL, an unreadable value, a row that
    // names a missing object) empties the model and throws CModelLoadError.
    void LoadModel();
    void LoadCalendars();
    void LoadProject();
    void LoadTasks();
    void LoadTaskLinks();
    void LoadResources();
    void LoadRateGroups();
    void LoadResourceRates();
    void LoadAssignments();
    void LoadTimePhases();
    void LoadActualOvertimeWork();
    // Overwrites the record's five fields from the current row.
    static void ReadTaskLinkRow(const CSqlQuery &row, TaskLink &link);

    // --- reloading changed rows (ModelReload.cpp and the loaders) -------------------------------
    // Each changed row is read again: a row that exists is updated in place or inserted, a row
    // that is gone leaves the model. The kinds of change logged for the row do not matter.
    void ReloadTaskLinkRows(const ChangedTable &table);

    // --- IScheduleEngine: queries and services --------------------------------------------------
    IProject *getProject() override;
    IConfig *getConfig() override { return m_config; }
    void markProjectModified(bool now) override;
    void recalculate() override;

    // Lookups through the project's containers (ScheduleEngineQueries.cpp).
    ITask *getTask(const DBOID &task) override;
    const QList<ITask *> &getSubTasks(const DBOID &task) override;
    bool hasSubTasks(const DBOID &task) override;
    int getTaskOutlineLevel(const DBOID &task) override;
    const QList<TaskLink *> &getPredecessorLinks(const DBOID &task) override;
    const QList<TaskLink *> &getSuccessorLinks(const DBOID &task) override;
    IAssignment *getAssignment(const DBOID &task, const DBOID &resource) override;
    const QList<IAssignment *> &getTaskAssignments(const DBOID &task) override;
    IAssignment *getAssignment(const DBOID &assignment) override;
    IResource *getResource(const DBOID &resource) override;
    const QList<IAssignment *> &getResourceAssignments(const DBOID &resource) override;
    const QList<IRateGroup *> &getResourceRateGroups(const DBOID &resource) override;
    IRateGroup *getRateGroup(const DBOID &group) override;
    const QList<IAssignment *> &getRateGroupAssignments(const DBOID &group) override;
    ICalendar *getTaskCalendar(const DBOID &task) override;

    void checkTaskForNewConstraintType(const DBOID &task, ETaskConstraintType type) override;
    void editTaskPhysicalPercentComplete(const DBOID &task, int percent) override;
    void editTasksPhysicalPercentComplete(const std::set<int> &tasks, int percent) override;

    // --- scheduling (TaskGraph*.cpp, SchedulingPass.cpp, TaskAlignment.cpp, SummaryRollup.cpp) ---
    // The dependency and hierarchy graphs with their orders; built by buildTaskGraph.
    CTaskGraphCache &taskGraph();
    void buildTaskGraph();
    // Who shows constraint conflicts; null falls back to the process-wide default.
    void setConflictReporter(std::shared_ptr<IConflictReporter> reporter) { m_conflictReporter = std::move(reporter); }
    // One task's dates from its link bounds, constraint and assignments' work. With layout the
    // assignments' chunks are laid out in working time; outputs are written only when null.
    // conflictShown is the pass's once-only flag for the conflict report.
    void alignTask(ITask *task, const QDateTime &leftBound, const QDateTime &rightBound, bool layout,
                   QDateTime *startOut, QDateTime *finishOut, bool *conflictShown);
    // Lays out the chunks of one type (and the gaps among them) from position on, starting at
    // moment (which receives the end of the run); returns the position after the run.
    static TimePhases::iterator layOutChunkRun(ETimePhaseType type, TimePhases::iterator position,
                                               TimePhases::iterator end, const ICalendar &calendar,
                                               QDateTime &moment);
    // Derives a summary task's dates, slack and sums from its direct subtasks.
    void layoutParentTask(ITask *summary);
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
    // Empties every container of the project (a failed load leaves no partial model).
    void clearModel();
    // Keeps an object a reload took out of its container: views or undo commands may still hold
    // it, and an undo may put it back. It is deleted with the engine unless a container holds it
    // again by then.
    template <class T, class Container>
    void detach(T *object, Container &container) {
        if (object)
            m_detached[object] = [object, &container] {
                if (!container.objects().contains(object))
                    delete object;
            };
    }

private:
    IConfig *m_config;                                // document configuration; not owned, may be null
    ISqlStorage *m_storage;                           // document storage; not owned
    QUndoStack *m_undoStack;                          // document undo stack; not owned, may be null
    LevelingExceptionsCallback m_levelingExceptions;  // may be empty
    ManualLevelingCallback m_manualLeveling;          // may be empty
    std::shared_ptr<CProject> m_project;              // the object model; owned
    int m_suspension = 0;                             // open undo-stack macros
    bool m_modified = true;                           // the batch has something to report
    bool m_recalculate = false;                       // the batch asked for a scheduling pass
    ChangedTablesMap m_changedTables;                 // merged tables of the batch
    CConfigPropertyFilter *m_criticalPathFilter = nullptr;  // child of this object
    std::map<const void *, std::function<void()>> m_detached;  // object -> its release
    // scheduling
    std::shared_ptr<CTaskGraphCache> m_taskGraph;         // created on first use
    std::shared_ptr<IConflictReporter> m_conflictReporter;  // may be null (the default then)
    bool m_graphCycleReported = false;                    // a stored cycle is logged once
};

#pragma once
// CTask: the in-memory object of one row of Tasks (with its Tasks_Attributes row) and the only
// implementation of ITask.
//
// Getters read the object. Setters never write a stored field: they check the task's edit rules
// (a refusal throws std::logic_error before any engine call) and hand the change to the engine's
// undoable task edits (IScheduleEngine), whose commands write the database and then set the field
// through the binder methods of the "engine side" section below. Only the visibility flag, the
// percent-complete values and the in-memory rollup and expanded flags are written by the task.
//
// Ownership: the task is owned by the project's task container (CTasksContainer), which destroys
// it; its destructor takes it out of that container. Neither the container nor the engine is
// owned. GUI thread only.
//
// A task is a plain object, not a QObject: it has no signals or slots of its own (it emits the
// engine's), and a project holds one per task, so the QObject's own data would be a fifth of the
// memory of an open document.
//
// Loading: the model loader fills a TaskRecord from the Tasks and Tasks_Attributes columns and
// constructs CTask(container, engine, record); the engine's add-task operation uses the new-task
// constructor (container, engine, number), which takes the defaults of a new task.

#include "model/ITask.h"
#include "model/TaskRecord.h"
#include "model/TaskTexts.h"

#include <cstdint>
#include <memory>

class CTasksContainer;
class IScheduleEngine;
struct AssignmentPhasesView;
class ITaskAccessor;

class CTask final : public ITask {
public:
    // The project summary task and the placeholder resource "Unassigned".
    static constexpr DBOID ProjectSummaryTaskID{1};
    static constexpr DBOID UnassignedResourceID{1};
    // The number a task read from a document holds while its stored one is no ID the sheet can
    // show, until opening the document gives it one (no task keeps it).
    static constexpr int UnknownNumber = -1;

    // Loading constructor: stored values as read from the database.
    CTask(CTasksContainer *container, IScheduleEngine *engine, TaskRecord stored);
    // New-task constructor: the defaults of a new task; the fixed cost accrual comes from the
    // global setting "@fixed_costs_accrual" (3, prorated, when absent).
    CTask(CTasksContainer *container, IScheduleEngine *engine, int number);
    ~CTask() override;

    // The stored attributes as a record (what the loader passed in, as edited since).
    TaskRecord storedRecord() const;

    // --- ITask: stored attributes ------------------------------------------------------------
    const DBOID &GetID() const override { return m_stored.id; }
    int GetNumber() const override { return m_stored.number; }
    const QString &GetName() const override { return m_stored.name; }
    void SetName(const QString &name) override;
    const QString &GetNotes() const override { return m_texts.get(CTaskTexts::Notes); }
    void SetNotes(const QString &notes) override;
    const QString &GetHyperlink() const override { return m_texts.get(CTaskTexts::Hyperlink); }
    void SetHyperlink(const QString &hyperlink) override;
    const QString &GetHyperlinkAddress() const override { return m_texts.get(CTaskTexts::HyperlinkAddress); }
    void SetHyperlinkAddress(const QString &address) override;
    const QString &GetHyperlinkSubAddress() const override {
        return m_texts.get(CTaskTexts::HyperlinkSubAddress);
    }
    void SetHyperlinkSubAddress(const QString &subAddress) override;
    const ETaskType &GetTaskType() const override { return m_stored.taskType; }
    void SetTaskType(ETaskType type) override;
    bool IsEffortDriven() const override { return isEffortDriven(m_stored.taskType); }
    const ETaskConstraintType &GetConstraintType() const override { return m_stored.constraintType; }
    void CheckNewConstraintType(ETaskConstraintType type) override;
    void SetConstraintType(ETaskConstraintType type) override;
    const QDateTime &GetConstraintDate() const override { return m_stored.constraintDate; }
    void SetConstraintDate(const QDateTime &date) override;
    // The actual dates typed for the task; without one, a task with work done started at its
    // start, and a task with all its work done finished at its finish.
    const QDateTime &GetActualStart() const override {
        return m_stored.actualStart.isValid() || (m_percentComplete <= 0 && m_percentWorkComplete <= 0)
                   ? m_stored.actualStart
                   : m_start;
    }
    bool SetActualStart(const QDateTime &date) override;
    const QDateTime &GetActualFinish() const override {
        return m_stored.actualFinish.isValid() || m_percentComplete < 100 ? m_stored.actualFinish : m_finish;
    }
    bool SetActualFinish(const QDateTime &date) override;
    // The actual dates as typed or pinned (null when none was).
    const QDateTime &GetRecordedActualStart() const { return m_stored.actualStart; }
    const QDateTime &GetRecordedActualFinish() const { return m_stored.actualFinish; }
    // Where the work done of a task still in progress ends, written down before working time
    // changed (null when nothing was written down or progress was edited since).
    const QDateTime &GetRecordedActualStop() const { return m_stored.actualStop; }
    int GetPriority() const override { return m_stored.priority; }
    void SetPriority(int priority) override;
    bool IsEstimated() const override;
    void SetEstimated(bool estimated) override;
    // The stored flag, or a zero duration found by the last scheduling pass.
    bool IsMilestone() const override { return m_stored.milestone || m_zeroDurationMilestone; }
    // The Milestone flag alone, without the mark the last pass gave a task laid out with no
    // duration: what a scheduling pass goes by while it lays the task out.
    bool HasMilestoneFlag() const { return m_stored.milestone; }
    void SetMilestone(bool milestone) override;
    const DBOID &GetParentID() const override { return m_stored.parentId; }
    void SetParent(const DBOID &parent) override;
    bool IsExpanded() const override { return m_stored.expanded; }
    void SetExpanded(bool expanded) override;
    bool IsRollup() const override { return m_stored.rollup; }
    void SetRollup(bool rollup) override;
    void SetDurationFormat(DurationType format) override;
    const DurationType &GetDurationFormat() const override { return m_stored.durationDisplayType; }
    void SetIgnoreResourceCalendar(bool ignore) override;
    bool IsIgnoreResourceCalendar() const override { return m_stored.ignoreResourceCalendars; }
    const EAccrueAtType &GetFixedCostAccrual() const override { return m_stored.fixedCostAccrual; }
    void SetFixedCostAccrual(EAccrueAtType accrual) override;
    double GetFixedCost() const override { return m_stored.fixedCost; }
    void SetFixedCost(double cost) override;
    const DBOID &GetExternalID() const override { return m_stored.externalId; }
    void SetExternalID(DBOID id) override;
    const QString &GetExternalPath() const override { return m_texts.get(CTaskTexts::ExternalPath); }
    void SetExternalPath(const QString &path) override;
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override;
    bool HasAlignedAssignments() override;
    bool HasCommonCalendarWithResources() override;
    bool IsExternal() const override { return !GetExternalPath().isEmpty(); }
    ICalendar *GetCalendar() const override;
    const DBOID &GetCalendarID() const override { return m_stored.calendarId; }
    void SetCalendarID(DBOID calendar) override;
    bool IsEqual(const ITask *other) const override;
    ICalendar *CreateSummaryCalendar() const override;

    // --- ITask: baseline and variances ---------------------------------------------------------
    const QDateTime &GetBaselineStart() const override;
    const QDateTime &GetBaselineFinish() const override;
    Duration GetStartVariance() const override;
    Duration GetFinishVariance() const override;
    const Duration &GetBaselineWork() const override;
    Duration GetWorkVariance() override;
    double GetBaselineCost() const override;
    double GetCostVariance() override;

    // --- ITask: dates, durations and work --------------------------------------------------------
    const QDateTime &GetStart() const override { return m_start; }
    void SetStart(const QDateTime &start) override;
    const QDateTime &GetFinish() const override { return m_finish; }
    bool SetFinish(const QDateTime &finish) override;
    const Duration &GetMaxAssignmentDuration() override;
    Duration GetDuration() const override;
    void SetDuration(const Duration &duration, bool adjustUnits) override;
    Duration GetActualDuration() const override;
    void SetActualDuration(Duration duration) override;
    Duration GetRemainingDuration() const override;
    void SetRemainingDuration(Duration duration) override;
    const Duration &GetTotalDuration() const override { return m_totalPhaseDuration; }
    void SetTotalDuration(Duration) override {}
    const Duration &GetActualWork() override;
    void SetActualWork(Duration work) override;
    const Duration &GetRemainingWork() override;
    void SetRemainingWork(Duration work) override;
    const Duration &GetRegularWork() override;
    void SetWork(Duration work) override;
    const Duration &GetWork() override;
    const Duration &GetOvertimeWork() override;
    const Duration &GetPlannedOvertimeWork() override;
    void SetPlannedOvertimeWork(Duration work) override;
    int GetPercentComplete() const override { return m_percentComplete; }
    void SetPercentComplete(int percent) override;
    std::int64_t GetTotalLoad() const override { return m_totalLoad; }
    int GetPercentWorkComplete() const override { return m_percentWorkComplete; }
    void SetPercentWorkComplete(int percent) override;
    int GetPhysicalPercentComplete() const override { return m_physicalPercentComplete; }
    void SetPhysicalPercentComplete(int percent) override;

    // --- ITask: links and hierarchy --------------------------------------------------------------
    const QList<TaskLink *> &GetPredecessors() const override;
    const QList<TaskLink *> &GetSuccessors() const override;
    void AddPredecessors(const std::vector<TaskLink> &links) override;
    void AddSuccessors(const std::vector<TaskLink> &links) override;
    void RemovePredecessor(const DBOID &predecessor) override;
    void RemoveAllPredecessors() override;
    void RemoveSuccessor(const DBOID &successor) override;
    void RemoveAllSuccessors() override;
    void EditLink(const TaskLink &link) override;
    const QList<ITask *> &GetChildren() const override;
    int GetOutlineLevel() const override;
    QString GetOutlineNumber() const override;
    bool IsSummary() const override;
    ITask *GetParent() const override;
    int GetHierarchyLevel() const override;

    // --- ITask: assignments and costs ------------------------------------------------------------
    DBOID AssignResource(const DBOID &resource, const QString &notes, double units) override;
    DBOID ReplaceResource(const DBOID &oldResource, const DBOID &newResource) override;
    void UnassignAllResources() override;
    void UnassignResource(const DBOID &resource) override;
    IAssignment *GetAssignment(const DBOID &resource) const override;
    const QList<IAssignment *> &GetAssignments() const override;
    bool IsUnassigned() const override;
    bool HasSingleAssignment() const override;
    bool IsResourceAssigned(const DBOID &resource) const override;
    double GetActualRegularCost() override;
    double GetActualCostWithChildren() override;
    double GetActualCost() override { return GetActualRegularCost() + GetActualOvertimeCost(); }
    double GetRemainingCost() override;
    double GetRemainingCostWithChildren() override;
    double GetRegularCost() override;
    double GetRegularCostWithChildren() override;
    double GetCost() override { return GetRegularCost() + GetOvertimeCost(); }
    double GetCostWithChildren() override;
    double GetActualOvertimeCost() override;
    double GetRemainingOvertimeCost() override;
    double GetOvertimeCost() override;
    double GetActualFixedCost() override;

    // --- ITask: scheduling results ---------------------------------------------------------------
    const QDateTime &GetEarlyStart() const override { return m_earlyStart; }
    const QDateTime &GetEarlyFinish() const override { return m_earlyFinish; }
    const QDateTime &GetLateStart() const override { return m_lateStart; }
    const QDateTime &GetLateFinish() const override { return m_lateFinish; }
    const Duration &GetStartSlack() const override { return m_startSlack; }
    const Duration &GetFinishSlack() const override { return m_finishSlack; }
    const Duration &GetFreeSlack() const override { return m_freeSlack; }
    const Duration &GetTotalSlack() const override { return m_totalSlack; }
    bool IsCritical() const override { return m_critical; }
    bool HasPredecessorsInHierarchy() const override;
    bool HasSSOrFFSuccessor() const override;
    const QDateTime &GetProgressDate() const override { return m_progressDate; }
    const DateTimeRanges &GetChunks() const override { return m_chunks; }
    const DateTimeRanges &GetWorkIntervals() const override { return m_workIntervals; }

    // --- ITask: chart edits ----------------------------------------------------------------------
    void ShiftTaskChunk(const QDateTime &oldStart, const QDateTime &oldFinish, const QDateTime &newStart,
                        const QDateTime &newFinish) override;
    bool SplitTask(const QDateTime &date, DurationType unit) override;
    void SplitTaskRange(const DateTimeRange &range) override;
    void ResizeTaskChunk(int chunkIndex, const QDateTime &newFinish) override;
    void ResizeTask(const QDateTime &from, const QDateTime &to, ETimePhaseType mode) override;
    void ResizeTaskProgress(const QDateTime &progressDate) override;

    // --- engine side: the scheduling pass and the binders of the edit commands -------------------
    // Marks every cached work and cost value and both assignment checks as not computed.
    void ResetCachedValues();
    // Rebuilds chunks, work intervals, duration, phase sums, percentages, progress date and the
    // zero-duration milestone mark from the assignments' laid-out time phases.
    void UpdateAfterScheduling();
    // The same from views of the task's assignments that the caller built (with the calendars it
    // has already resolved), in the order of GetAssignments.
    void UpdateAfterScheduling(const QList<AssignmentPhasesView> &views);
    // Forgets the milestone mark the last pass gave a task laid out with no duration.
    void ClearZeroDurationMilestone() { m_zeroDurationMilestone = false; }
    void BuildChunks();
    void BuildWorkIntervals();
    // Sets the flag and tells the engine's listeners (onTaskRolledUp).
    void SetRollupFlag(bool rollup);
    // Sets the flag; collapsing also collapses expanded summary children (engine edits); then
    // tells the engine's listeners (onTaskExpandedCollapsed).
    void SetExpandedFlag(bool expanded);
    // Copies the stored attributes of another task except its ID, actual dates, rollup flag and
    // planned overtime work; scheduling results and visibility stay as they are.
    void CopyStoredAttributes(const CTask &other);

    // Field binders of the edit commands: they set the in-memory value only.
    void setID(const DBOID &id) { m_stored.id = id; }
    void setNumber(int number) { m_stored.number = number; }
    void setName(const QString &name) { m_stored.name = name; }
    void setNotes(const QString &notes) { m_texts.set(CTaskTexts::Notes, notes); }
    void setHyperlink(const QString &hyperlink) { m_texts.set(CTaskTexts::Hyperlink, hyperlink); }
    void setHyperlinkAddress(const QString &address) { m_texts.set(CTaskTexts::HyperlinkAddress, address); }
    void setHyperlinkSubAddress(const QString &subAddress) {
        m_texts.set(CTaskTexts::HyperlinkSubAddress, subAddress);
    }
    void setTaskType(ETaskType type) { m_stored.taskType = type; }
    void setConstraintType(ETaskConstraintType type) { m_stored.constraintType = type; }
    void setConstraintDate(const QDateTime &date) { m_stored.constraintDate = date; }
    void setActualStart(const QDateTime &date) { m_stored.actualStart = date; }
    void setActualFinish(const QDateTime &date) { m_stored.actualFinish = date; }
    void setActualStop(const QDateTime &date) { m_stored.actualStop = date; }
    void setPriority(int priority) { m_stored.priority = priority; }
    void setEstimated(bool estimated) { m_stored.estimated = estimated; }
    void setMilestone(bool milestone) { m_stored.milestone = milestone; }
    void setParentID(const DBOID &parent) { m_stored.parentId = parent; }
    void setDurationDisplayType(DurationType type) { m_stored.durationDisplayType = type; }
    void setIgnoreResourceCalendars(bool ignore) { m_stored.ignoreResourceCalendars = ignore; }
    void setFixedCostAccrual(EAccrueAtType accrual) { m_stored.fixedCostAccrual = accrual; }
    void setFixedCost(double cost) { m_stored.fixedCost = cost; }
    void setExternalID(const DBOID &id) { m_stored.externalId = id; }
    void setExternalPath(const QString &path) { m_texts.set(CTaskTexts::ExternalPath, path); }
    void setCalendarID(const DBOID &calendar) { m_stored.calendarId = calendar; }
    void setPlannedOvertimeWork(const Duration &work) { m_stored.plannedOvertimeWork = work; }

    // Results of the scheduling pass.
    void setStart(const QDateTime &start) { m_start = start; }
    void setFinish(const QDateTime &finish) { m_finish = finish; }
    void setEarlyStart(const QDateTime &date) { m_earlyStart = date; }
    void setEarlyFinish(const QDateTime &date) { m_earlyFinish = date; }
    void setLateStart(const QDateTime &date) { m_lateStart = date; }
    void setLateFinish(const QDateTime &date) { m_lateFinish = date; }
    void setStartSlack(const Duration &slack) { m_startSlack = slack; }
    void setFinishSlack(const Duration &slack) { m_finishSlack = slack; }
    void setFreeSlack(const Duration &slack) { m_freeSlack = slack; }
    void setTotalSlack(const Duration &slack) { m_totalSlack = slack; }
    void setCritical(bool critical) { m_critical = critical; }
    void setDuration(const Duration &duration) { m_duration = duration; }
    // Roll-up of a summary task (the engine replaces the phase sums and both percentages).
    void setActualPhaseDuration(const Duration &duration) { m_actualPhaseDuration = duration; }
    void setTotalPhaseDuration(const Duration &duration) { m_totalPhaseDuration = duration; }
    void setActualLoad(std::int64_t load) { m_actualLoad = load; }
    void setTotalLoad(std::int64_t load) { m_totalLoad = load; }
    void setPercentComplete(int percent) { m_percentComplete = percent; }
    void setPercentWorkComplete(int percent) { m_percentWorkComplete = percent; }
    void setProgressDate(const QDateTime &date) { m_progressDate = date; }
    std::int64_t GetActualLoad() const { return m_actualLoad; }
    const Duration &GetActualPhaseDuration() const { return m_actualPhaseDuration; }

private:
    // Cost getters share one rule: ask the engine only while the cache is empty and the task has
    // been scheduled (valid start and late finish).
    using CostQuery = double (ITaskAccessor::*)(const DBOID &);
    double cachedCost(double &cache, CostQuery query);
    // Sum of a with-children cost over the children plus the task's own value.
    double costWithChildren(double own, double (ITask::*withChildren)());
    // Actual or remaining work: the children's sum for a summary task, 0 for a milestone, else the
    // assignments' sum; kept in `cache` until ResetCachedValues.
    const Duration &cachedWork(Duration &cache, const Duration &(ITask::*childWork)(),
                               Duration (IAssignment::*phaseDuration)() const);
    // Sum of a work figure over the non-placeholder, non-material assignments.
    Duration assignmentWork(Duration (IAssignment::*phaseDuration)() const) const;
    // The longest parent chain a walk follows: the number of tasks of the container (a longer
    // chain can only be a cycle in corrupt data).
    qsizetype ancestorLimit() const;
    // The dropped-seconds form of a date the rules send for start and constraint date edits.
    static QDateTime withoutSeconds(const QDateTime &date);
    // Emits an engine signal by name with a direct connection (no-op when the engine is not a
    // QObject or has no such signal).
    void emitEngineSignal(const char *name, bool withFlag, bool flag) const;

    CTasksContainer *m_container;  // the project's task container; not owned
    IScheduleEngine *m_engine;     // the engine that owns the project; not owned

    // The stored attributes but the texts most tasks leave empty, under TaskRecord's names.
    struct StoredFields {
        explicit StoredFields(TaskRecord &&record);
        QString name;
        QDateTime constraintDate;
        QDateTime actualStart;
        QDateTime actualFinish;
        QDateTime actualStop;
        double fixedCost;
        Duration plannedOvertimeWork;
        DBOID id;
        int number;
        DBOID parentId;
        DBOID calendarId;
        DBOID externalId;
        ETaskType taskType;
        ETaskConstraintType constraintType;
        int priority;
        EAccrueAtType fixedCostAccrual;
        DurationType durationDisplayType;
        bool estimated;
        bool milestone;
        bool expanded;
        bool rollup;
        bool ignoreResourceCalendars;
    };

    StoredFields m_stored;  // the stored attributes
    CTaskTexts m_texts;     // notes, hyperlink and its addresses, external path

    // Members are grouped by size so that no padding sits between them.
    QDateTime m_start;                 // scheduled start
    QDateTime m_finish;                // scheduled finish
    QDateTime m_earlyStart;            // early dates of the scheduling pass
    QDateTime m_earlyFinish;
    QDateTime m_lateStart;             // late dates of the scheduling pass
    QDateTime m_lateFinish;
    QDateTime m_progressDate;          // end of the last actual phase, else the start
    Duration m_startSlack{0};          // slack values of the scheduling pass
    Duration m_finishSlack{0};
    Duration m_freeSlack{0};
    Duration m_totalSlack{0};
    DateTimeRanges m_chunks;           // the task's segments, sorted by start
    DateTimeRanges m_workIntervals;    // union of the assignments' working intervals
    Duration m_duration{0};            // total length of the work intervals
    Duration m_actualPhaseDuration{0}; // sum of the actual phases' durations
    Duration m_totalPhaseDuration{0};  // sum of all phases' durations (gaps excluded)
    std::int64_t m_actualLoad = 0;     // actual phase duration x 100 / units, work resources
    std::int64_t m_totalLoad = 0;      // phase duration x 100 / units, work resources
    // Work and cost values kept between queries; -1 (or -1.0) means not computed. Made at the first
    // query (most tasks of an open plan are never asked) and kept until the task goes, so the
    // references the getters return stay valid.
    struct CachedValues {
        Duration maxAssignmentDuration{-1};
        Duration actualWork{-1};
        Duration remainingWork{-1};
        Duration regularWork{-1};
        Duration work{-1};
        Duration overtimeWork{0};  // last result of GetOvertimeWork
        double actualRegularCost = -1.0;
        double remainingCost = -1.0;
        double regularCost = -1.0;
        double actualOvertimeCost = -1.0;
        double remainingOvertimeCost = -1.0;
        double overtimeCost = -1.0;
        double actualFixedCost = -1.0;
    };
    CachedValues &cached();
    std::unique_ptr<CachedValues> m_cached;  // null until the first query

    // A false computed-flag means not computed.

    int m_percentComplete = 0;         // 100 x actual / total phase duration, rounded
    int m_percentWorkComplete = 0;     // 100 x actual / total load, rounded
    int m_physicalPercentComplete = 0; // never changed
    bool m_visible = true;             // shown in views
    bool m_critical = false;           // on the critical path
    bool m_zeroDurationMilestone = false;  // the last pass laid the task out with no duration
    bool m_alignedAssignments = false;
    bool m_alignedAssignmentsComputed = false;
    bool m_commonCalendar = false;
    bool m_commonCalendarComputed = false;
};

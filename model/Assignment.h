#pragma once
// CAssignment: one resource working on one task (an Assignments row), with the assignment's chain
// of time phases and its recorded actual overtime. It computes work, duration, overtime and cost,
// in total and for any date range; setters forward to the engine's assignment edits
// (IAssignmentAccessor). The task and the resource are read through their interfaces only.
// Owned by the project's CAssignmentsContainer.
//
// Calendar: when the task's and the resource's calendars differ, the assignment works on their
// intersection, which the engine's merged-calendar source hands out (IMergedCalendarSource, found
// by casting the engine pointer; the engine owns the merged calendars and drops them when
// calendars change). A calendar returned by GetCalendar is therefore valid only until the next
// calendar edit.
//
// Loader: CAssignment(container, engine), LoadFromRecord(row of Assignments); then fill
// GetTimePhases() with the chain (first chunk first) and GetActualOvertimeWorkData() sorted by start.

#include "engine/TimePhase.h"
#include "model/IAssignment.h"

class CAssignmentsContainer;
class CSqlQuery;
class IMergedCalendarSource;
class IScheduleEngine;
struct WorkingTimeSettings;

// A plain object, not a QObject: it has no signals or slots, and a project holds one per assigned
// task.
class CAssignment final : public IAssignment {
public:
    // Units are capped at this value when set.
    static constexpr double MaxUnits = 4000000.0;

    CAssignment(CAssignmentsContainer *container, IScheduleEngine *engine);
    // Takes the assignment out of its container.
    ~CAssignment() override;

    const DBOID &GetID() const override { return m_id; }
    const QString &GetNotes() const override { return m_notes; }
    void SetNotes(const QString &notes) override;
    double GetUnits() const override { return m_units; }
    // Caps at MaxUnits and cuts toward zero to a multiple of 0.001 before the edit.
    void SetUnits(double units) override;
    ERequestDemandType GetRequestDemand() const override { return m_requestDemand; }
    void SetRequestDemand(ERequestDemandType value) override;
    const Duration &GetOvertimeWork() const override { return m_overtimeWork; }
    void SetOvertimeWork(const Duration &work) override;
    QDateTime GetStart() const override;
    QDateTime GetFinish() const override;
    double GetWorkInRange(const QDateTime &from, const QDateTime &to) const override;
    double GetActualWorkInRange(const QDateTime &from, const QDateTime &to) const override;
    double GetCostInRange(const QDateTime &from, const QDateTime &to) const override;
    double GetActualCostInRange(const QDateTime &from, const QDateTime &to) const override;
    Duration GetDurationInRange(const QDateTime &from, const QDateTime &to) const override;
    Duration GetActualDurationInRange(const QDateTime &from, const QDateTime &to) const override;
    double GetOvertimeWorkInRange(const QDateTime &from, const QDateTime &to) const override;
    double GetActualOvertimeWorkInRange(const QDateTime &from, const QDateTime &to) const override;
    double GetAssignedOvertimeWorkInRange(const QDateTime &from, const QDateTime &to) const override;
    ICalendar *GetCalendar() const override;
    ITask *GetTask() const override;
    const DBOID &GetTaskID() const override { return m_taskId; }
    IResource *GetResource() const override;
    const DBOID &GetResourceID() const override { return m_resourceId; }
    IRateGroup *GetRateGroup() const override;
    const DBOID &GetRateGroupID() const override { return m_rateGroupId; }
    void SetRateGroup(const DBOID &group) override;
    double GetActualCost() const override;
    double GetRemainingCost() const override;
    double GetCost() const override;
    double GetActualOvertimeCost() const override;
    double GetRemainingOvertimeCost() const override;
    double GetOvertimeCost() const override;
    double GetRatePerSecond(bool overtime, const CResourceRate &rate) const override;
    Duration GetActualWork() const override;
    Duration GetRemainingWork() const override;
    Duration GetWork() const override;
    Duration GetActualOvertimeWork() const override;
    Duration GetRemainingOvertimeWork() const override;
    Duration GetTotalOvertimeWork() const override;
    Duration GetActualDuration() const override;
    Duration GetRemainingDuration() const override;
    Duration GetRemainingDurationWithGaps() const override;
    Duration GetTotalDuration() const override;
    Duration GetActualOvertimeDuration() const override;
    Duration GetRemainingOvertimeDuration() const override;
    Duration GetTotalOvertimeDuration() const override;
    void SetDuration(const Duration &duration) override;
    const TimePhases &GetTimePhases() const override { return m_timePhases; }
    TimePhases &GetTimePhases() override { return m_timePhases; }
    const ActualOvertimeWorkData &GetActualOvertimeWorkData() const override { return m_actualOvertime; }
    ActualOvertimeWorkData &GetActualOvertimeWorkData() override { return m_actualOvertime; }
    void SetActualOvertimeWork(const QDateTime &from, const QDateTime &to, int seconds) override;
    bool SetProgress(const QDateTime &date) override;
    void Split(const QDateTime &date, DurationType unit) override;
    void SplitAt(const QDateTime &from, const QDateTime &to) override;
    void Resize(const QDateTime &from, const QDateTime &to, const QDateTime &limit, ETimePhaseType mode) override;

    // Reads ID, Task_ID, Resource_ID, Rate_Group_ID, Assignment_Notes, Units, Request_Demand and
    // Overtime_Work from the current row. When an identifier changed and the container holds this
    // assignment under its ID, the container's per-key lists are invalidated.
    void LoadFromRecord(const CSqlQuery &row);
    // Throws std::runtime_error naming the first difference (phases, overtime intervals, fields).
    void Compare(const CAssignment &other) const;

    // For the edit commands: set the stored fields after the database was written.
    void setID(const DBOID &id) { m_id = id; }
    void setNotesField(const QString &notes) { m_notes = notes; }
    void setUnitsField(double units) { m_units = units; }
    void setRequestDemandField(ERequestDemandType value) { m_requestDemand = value; }
    void setOvertimeWorkField(const Duration &work) { m_overtimeWork = work; }
    void setTaskID(const DBOID &task) { m_taskId = task; }
    void setResourceID(const DBOID &resource) { m_resourceId = resource; }
    void setRateGroupID(const DBOID &group) { m_rateGroupId = group; }

private:
    struct CostContext;
    CostContext costContext() const;
    bool isMaterial() const;
    bool isMilestone() const;
    double workInRange(const QDateTime &from, const QDateTime &to, bool actualOnly) const;
    Duration durationInRange(const QDateTime &from, const QDateTime &to, bool actualOnly) const;
    double costInRange(const QDateTime &from, const QDateTime &to, bool actualOnly) const;
    double phaseCost(bool overtime, bool actual, bool remaining) const;
    double phaseCost(const CostContext &context, bool overtime, bool actual, bool remaining) const;
    double costPerUse(const CostContext &context) const;
    bool hasActualWork() const;
    Duration sumPhases(bool overtime, ETimePhaseType type) const;

    // Grouped by size so that no padding sits between the members (a project holds one
    // assignment per assigned task).
    IScheduleEngine *m_engine;                    // where edits go; not owned
    CAssignmentsContainer *m_container;           // the owner; may be null
    QString m_notes;                              // Assignment_Notes
    double m_units = 100.0;                       // Units: percent (material: the quantity)
    Duration m_overtimeWork;                      // Overtime_Work: overtime entered
    TimePhases m_timePhases;                      // Time_Phased rows in chain order
    ActualOvertimeWorkData m_actualOvertime;      // Actual_Overtime_Work rows, sorted by start
    DBOID m_id;                                   // Assignments.ID
    DBOID m_taskId;                               // Task_ID
    DBOID m_resourceId;                           // Resource_ID
    DBOID m_rateGroupId;                          // Rate_Group_ID
    ERequestDemandType m_requestDemand = ERequestDemandType::None;  // Request_Demand
};

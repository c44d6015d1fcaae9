/*
 * Lets field code be tested on values set by hand, with no schedule computed behind them. A test
 * fills public members, passes the task or document to the code under test, and then compares the
 * returned texts or the recorded setter calls. Objects are joined by raw pointers that nothing
 * here owns or deletes, so the test must keep them alive. The configuration passes "@" names on to
 * the process-wide CGlobalConfig, whose values outlast a test, and GlobalSettingsGuard exists to
 * reset those.
 */
#pragma once
// Small stand-ins for the field tests and benchmarks: a task whose getters answer public members
// and whose setters record what they were asked, a map-backed configuration and a document.

#include "NotBuiltInterfaces.h"

#include "fields/IFieldDocument.h"
#include "storage/GlobalConfig.h"
#include "storage/IConfig.h"

#include <QHash>
#include <QStringList>

#include <utility>

namespace kvt::test {

// Apart from IsSummary and HasPredecessorsInHierarchy, the getters compute nothing, so related
// values can disagree: setting duration to 28800 leaves totalDuration and remainingDuration at 0.
// A test has to set each value that the code under test reads. Setters do not change the members
// either, so a getter gives the same value after a setter call as before it.
class CFieldTask : public CNotBuiltITask {
public:
    // Getters
    const DBOID &GetID() const override { return id; }
    int GetNumber() const override { return number; }
    const QString &GetName() const override { return name; }
    const QString &GetNotes() const override { return notes; }
    const QString &GetHyperlink() const override { return hyperlink; }
    const QString &GetHyperlinkAddress() const override { return address; }
    const QString &GetHyperlinkSubAddress() const override { return subAddress; }
    bool IsEffortDriven() const override { return effortDriven; }
    // Getters that return a reference need a member of exactly that type. With a member of another
    // type the reference would bind to a converted temporary that is gone when the getter returns.
    const ETaskConstraintType &GetConstraintType() const override { return constraintType; }
    const QDateTime &GetConstraintDate() const override { return constraintDate; }
    const QDateTime &GetActualStart() const override { return actualStart; }
    const QDateTime &GetActualFinish() const override { return actualFinish; }
    int GetPriority() const override { return priority; }
    bool IsEstimated() const override { return estimated; }
    bool IsMilestone() const override { return milestone; }
    bool IsRollup() const override { return rollup; }
    const DurationType &GetDurationFormat() const override { return durationFormat; }
    bool IsIgnoreResourceCalendar() const override { return ignoreResourceCalendar; }
    const EAccrueAtType &GetFixedCostAccrual() const override { return accrual; }
    double GetFixedCost() const override { return fixedCost; }
    ICalendar *GetCalendar() const override { return calendar; }
    const QDateTime &GetBaselineStart() const override { return baselineStart; }
    const QDateTime &GetBaselineFinish() const override { return baselineFinish; }
    Duration GetStartVariance() const override { return startVariance; }
    Duration GetFinishVariance() const override { return finishVariance; }
    const Duration &GetBaselineWork() const override { return baselineWork; }
    // Set directly, not worked out from work and baselineWork; the cost, start and finish
    // variances are handled alike.
    Duration GetWorkVariance() override { return workVariance; }
    double GetBaselineCost() const override { return baselineCost; }
    double GetCostVariance() override { return costVariance; }
    const QDateTime &GetStart() const override { return start; }
    const QDateTime &GetFinish() const override { return finish; }
    const Duration &GetMaxAssignmentDuration() override { return maxAssignmentDuration; }
    Duration GetDuration() const override { return duration; }
    Duration GetActualDuration() const override { return actualDuration; }
    Duration GetRemainingDuration() const override { return remainingDuration; }
    const Duration &GetTotalDuration() const override { return totalDuration; }
    const Duration &GetActualWork() override { return actualWork; }
    const Duration &GetRemainingWork() override { return remainingWork; }
    const Duration &GetRegularWork() override { return regularWork; }
    const Duration &GetWork() override { return work; }
    const Duration &GetOvertimeWork() override { return overtimeWork; }
    const Duration &GetPlannedOvertimeWork() override { return plannedOvertimeWork; }
    int GetPercentComplete() const override { return percentComplete; }
    // The member is an int that is widened here, so a test cannot set a load beyond the range of
    // int.
    std::int64_t GetTotalLoad() const override { return totalLoad; }
    int GetPercentWorkComplete() const override { return percentWorkComplete; }
    int GetPhysicalPercentComplete() const override { return physicalPercentComplete; }
    const QList<TaskLink *> &GetPredecessors() const override { return predecessors; }
    const QList<TaskLink *> &GetSuccessors() const override { return successors; }
    const QList<ITask *> &GetChildren() const override { return children; }
    // Follows the child list, so a test makes a summary task by adding a child. The child's parent
    // pointer is separate and must be set as well.
    bool IsSummary() const override { return !children.isEmpty(); }
    // True if the task or one of its ancestors has a predecessor: a task without links under a
    // parent with one link answers true. The walk ends at a null parent, so the parent chain must
    // not form a loop.
    bool HasPredecessorsInHierarchy() const override {
        return !predecessors.isEmpty() || (parent && parent->HasPredecessorsInHierarchy());
    }
    ITask *GetParent() const override { return parent; }
    const QList<IAssignment *> &GetAssignments() const override { return assignments; }
    // This flag and singleAssignment do not follow the assignments list. A test that adds an
    // assignment has to set them too, since unassigned starts as true.
    bool IsUnassigned() const override { return unassigned; }
    bool HasSingleAssignment() const override { return singleAssignment; }
    double GetActualCostWithChildren() override { return actualCostWithChildren; }
    double GetActualCost() override { return actualCost; }
    double GetRemainingCost() override { return remainingCost; }
    double GetRemainingCostWithChildren() override { return remainingCostWithChildren; }
    double GetCost() override { return cost; }
    double GetCostWithChildren() override { return costWithChildren; }
    double GetActualOvertimeCost() override { return actualOvertimeCost; }
    double GetRemainingOvertimeCost() override { return remainingOvertimeCost; }
    double GetOvertimeCost() override { return overtimeCost; }
    const QDateTime &GetEarlyStart() const override { return earlyStart; }
    const QDateTime &GetEarlyFinish() const override { return earlyFinish; }
    const QDateTime &GetLateStart() const override { return lateStart; }
    const QDateTime &GetLateFinish() const override { return lateFinish; }
    const Duration &GetStartSlack() const override { return startSlack; }
    const Duration &GetFinishSlack() const override { return finishSlack; }
    const Duration &GetFreeSlack() const override { return freeSlack; }
    const Duration &GetTotalSlack() const override { return totalSlack; }
    bool IsCritical() const override { return critical; }
    const QDateTime &GetProgressDate() const override { return progressDate; }

    // Recording setters
    void SetDuration(const Duration &value, bool adjustUnits) override {
        // The flag is written as 1 or 0, so a duration of 28800 with adjustUnits set is recorded
        // as "SetDuration(28800,1)". Expected texts must match this form exactly, without a blank
        // after the comma.
        calls << QStringLiteral("SetDuration(%1,%2)").arg(value.value()).arg(adjustUnits);
    }
    void SetDurationFormat(DurationType format) override {
        // Records the number behind the format, so expected texts depend on the values of
        // EDurationType.
        calls << QStringLiteral("SetDurationFormat(%1)").arg(int(format.value()));
    }
    void SetEstimated(bool value) override { calls << QStringLiteral("SetEstimated(%1)").arg(value); }
    void SetMilestone(bool value) override { calls << QStringLiteral("SetMilestone(%1)").arg(value); }
    void UnassignAllResources() override { calls << QStringLiteral("UnassignAllResources"); }
    void SetStart(const QDateTime &value) override {
        // A UTC time of 8:00 on 10 March 2026 is recorded as "SetStart(2026-03-10T08:00:00Z)". An
        // invalid date gives "SetStart()", so clearing the start can be told apart from setting
        // it.
        calls << QStringLiteral("SetStart(%1)").arg(value.toString(Qt::ISODate));
    }

    // ID and number differ from the start, so code that mixes up the two gives a wrong result even
    // on an untouched task.
    DBOID id{2};
    int number = 1;
    QString name, notes, hyperlink, address, subAddress;
    bool effortDriven = false, estimated = false, milestone = false, rollup = false;
    bool ignoreResourceCalendar = false, unassigned = true, singleAssignment = false, critical = false;
    ETaskConstraintType constraintType = ETaskConstraintType::AsSoonAsPossible;
    EAccrueAtType accrual = EAccrueAtType::Prorated;
    DurationType durationFormat{EDurationType::Day};
    int priority = 500, percentComplete = 0, totalLoad = 0, percentWorkComplete = 0, physicalPercentComplete = 0;
    // The baseline cost, like baselineWork below, starts at -1 where the other amounts start at 0.
    // A test that needs a baseline of zero must set it.
    double fixedCost = 0, baselineCost = -1, costVariance = 0;
    double cost = 0, actualCost = 0, remainingCost = 0, overtimeCost = 0, actualOvertimeCost = 0,
           remainingOvertimeCost = 0, costWithChildren = 0, actualCostWithChildren = 0,
           remainingCostWithChildren = 0;
    // Dates start out invalid, so a new task has no start, finish or constraint date until the
    // test gives it one.
    QDateTime start, finish, constraintDate, actualStart, actualFinish, baselineStart, baselineFinish;
    QDateTime earlyStart, earlyFinish, lateStart, lateFinish, progressDate;
    Duration duration{0}, actualDuration{0}, remainingDuration{0}, totalDuration{0}, maxAssignmentDuration{0};
    Duration work{0}, actualWork{0}, remainingWork{0}, regularWork{0}, overtimeWork{0}, plannedOvertimeWork{0};
    Duration baselineWork{-1}, workVariance{0}, startVariance{0}, finishVariance{0};
    Duration startSlack{0}, finishSlack{0}, freeSlack{0}, totalSlack{0};
    // The lists hold plain pointers. Adding a link here does not add it to the task at the other
    // end, so a test fills both sides if the code reads both.
    QList<TaskLink *> predecessors, successors;
    QList<ITask *> children;
    QList<IAssignment *> assignments;
    ITask *parent = nullptr;
    ICalendar *calendar = nullptr;
    QStringList calls;  // the setters called, in order
};

// Document names in a map; "@" names go to the global settings, as the real configuration does.
class CMapConfig : public IConfig {
public:
    QVariant GetProperty(const QString &name, const QVariant &defaultValue) override {
        if (name.startsWith(QLatin1Char('@')))
            return CGlobalConfig::instance().GetProperty(name, defaultValue);
        // Reading an unknown document name also stores the default, and the first default stays:
        // asking for a name with 1 and later with 2 returns 1 both times. Only SetProperty changes
        // it after that.
        if (!values.contains(name))
            values.insert(name, defaultValue);
        return values.value(name);
    }
    void SetProperty(const QString &name, const QVariant &value) override {
        if (name.startsWith(QLatin1Char('@')))
            CGlobalConfig::instance().SetProperty(name, value);
        else
            values.insert(name, value);
    }
    void EnsureProperty(const QString &name, const QVariant &value) override {
        if (!values.contains(name))
            SetProperty(name, value);
    }

    // Public, so a test can fill it beforehand, or look at what was stored without the insert that
    // a read through GetProperty makes.
    QHash<QString, QVariant> values;
};

// Project and configuration are null until a test sets them, so a test must supply those that the
// code under test uses.
class CFakeDocument : public IFieldDocument {
public:
    IProject *GetProject() const override { return project; }
    IConfig *GetConfig() const override { return config; }
    QString GetName() const override { return name; }

    IProject *project = nullptr;
    IConfig *config = nullptr;
    QString name = QStringLiteral("Plan");
};

// Sets global settings for one test and puts the defaults back afterwards.
class GlobalSettingsGuard {
public:
    ~GlobalSettingsGuard() {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            CGlobalConfig::instance().SetProperty(it.key(), it.value());
    }
    // The earlier value is not read, so the caller has to name the default to restore. Only the
    // first default for a name counts: setting it to 1 with default 0 and then to 2 with default 5
    // restores 0 at the end.
    void set(const QString &name, const QVariant &value, const QVariant &defaultValue) {
        if (!m_saved.contains(name))
            m_saved.insert(name, defaultValue);
        // The name goes to the global settings as given, so it has to carry the same leading "@"
        // that CMapConfig passes on.
        CGlobalConfig::instance().SetProperty(name, value);
    }

private:
    QHash<QString, QVariant> m_saved;
};

}  // namespace kvt::test

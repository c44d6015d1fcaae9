#pragma once

// A resource's assignment to a task. It sits in two lists, its task's and its resource's; its
// parent is whichever list added it last. The resource's list deletes it.
//
// A new assignment has percent 1.0, units 0.0, work contour 0, its baseline works in unit 15 and
// its actual and baseline times unset.

#include <functional>
#include <string>
#include <vector>

#include "plugins/foreignimport/model/AssignSplit.h"
#include "plugins/foreignimport/model/Fields.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/PeriodList.h"
#include "plugins/foreignimport/model/TimephasedCache.h"
#include "plugins/foreignimport/model/TimephasedDataCollection.h"
#include "plugins/foreignimport/model/WorkingIndex.h"
#include "plugins/foreignimport/model/UnsetTime.h"

namespace FPM {

class CAssignments;
class CProject;
class CResource;
class CTask;

class CAssignment : public TModelObject<CAssignments> {
public:
    // Splits a length in minutes into whole hours, minutes and rounded seconds; 60 rounded
    // seconds carry into the minutes (and 60 minutes into the hours).
    static void Duration2Interval(double minutes, long &hours, long &mins, long &seconds);

    CTask *GetTask() const { return m_task; }
    void SetTask(CTask *task) { m_task = task; }
    CResource *GetResource() const { return m_resource; }
    void SetResource(CResource *resource) { m_resource = resource; }
    CAssignSplit *GetAssignSplits() { return &m_splits; }
    // The working time over which the assignment's work is laid out.
    CPeriodList &GetWorkingPeriods() { return m_workingPeriods; }
    const CPeriodList &GetWorkingPeriods() const { return m_workingPeriods; }

    FPM_FIELD(int, UID, 0)
    FPM_FIELD(int, CostRateTable, 0)
    FPM_FIELD(TTime, Start, UnsetTime())
    FPM_FIELD(TTime, Finish, UnsetTime())
    FPM_FIELD(TTime, RemainStart, UnsetTime())
    FPM_FIELD(TTime, CompleteThrough, UnsetTime())
    FPM_FIELD(TTime, ActualStart, UnsetTime())
    FPM_FIELD(TTime, ActualFinish, UnsetTime())
    FPM_FIELD(TTime, Created, UnsetTime())
    FPM_FIELD(TTime, BaselineStart, UnsetTime())
    FPM_FIELD(TTime, BaselineFinish, UnsetTime())
    FPM_TEN(TTime, BaselineStart, UnsetTime())
    FPM_TEN(TTime, BaselineFinish, UnsetTime())
    FPM_FIELD(bool, Confirmed, false)
    FPM_FIELD(bool, ResponsePending, false)
    FPM_FIELD(bool, HasLinkedFields, false)
    FPM_FIELD(bool, AssignWasModifiedInUsageView, false)
    FPM_FIELD(double, Percent, 1.0)
    FPM_FIELD(double, Cost, 0.0)
    FPM_FIELD(double, BudgetCost, 0.0)
    FPM_FIELD(double, ActualOvertimeCost, 0.0)
    FPM_FIELD(double, RemainingCost, 0.0)
    FPM_FIELD(double, RemainingOverTimeCost, 0.0)
    FPM_FIELD(double, Units, 0.0)
    FPM_FIELD(double, BaseLineCost, 0.0)
    FPM_TEN(double, BaseLineCost, 0.0)
    FPM_DURATION(Work, CDuration())
    FPM_DURATION(ActualWork, CDuration())
    FPM_DURATION(BudgetWork, CDuration())
    FPM_DURATION(OverTimeWork, CDuration())
    FPM_DURATION(ActualOvertimeWork, CDuration())
    FPM_DURATION(RemainingOverTimeWork, CDuration())
    // The actual overtime set's work total, working-time span and peak, as stored beside its
    // intervals (GetActualOvertimeIntervals).
    FPM_DURATION(ActualOvertimeTotal, CDuration())
    FPM_FIELD(TSpan, ActualOvertimeWorkingTime, 0)
    FPM_FIELD(double, ActualOvertimePeak, 0.0)
    FPM_DURATION(BaseLineWork, CDuration(0.0, CTimeUnit(CTimeUnit::eWorkHours), nullptr))
    FPM_TEN_DURATIONS(BaseLineWork, CDuration(0.0, CTimeUnit(CTimeUnit::eWorkHours), nullptr))
    FPM_TEXT(Notes)
    FPM_TEXT(HyperlinkDisplayText)
    FPM_TEXT(HyperlinkAddress)
    FPM_TEXT(HyperlinkSubAddress)
    FPM_TEXT(HyperlinkTipText)
    FPM_TEXT(HyperlinkHREF)

public:
    // The stored regular and remaining work, filled by the reader.
    CDuration *StoredRegularWork() { return &m_regularWork; }
    CDuration *StoredRemainingWork() { return &m_remainingWork; }
    // The placeholder resource "Unassigned" (or no resource) has contour 8 and no regular or
    // remaining work, whatever the file stores.
    bool IsUnassigned() const;
    int GetWorkContour() const { return IsUnassigned() ? 8 : m_workContour; }
    int GetStoredWorkContour() const { return m_workContour; }
    void SetWorkContour(int contour) { m_workContour = contour; }
    CDuration *GetRegularWork() { return IsUnassigned() ? &m_zero : &m_regularWork; }
    CDuration *GetRemainingWork() { return IsUnassigned() ? &m_zero : &m_remainingWork; }

    // The actual overtime as stored: its interval set anchored at Start.
    std::vector<CAssignInterval> *GetActualOvertimeIntervals() { return &m_overtimeIntervals; }

    // The project whose settings durations and rates use: the resource's, else the task's.
    CProject *GetProject() const;

    // Builds the working periods over [Start, Finish] from the task's and the resource's
    // calendars (see the source for the rules).
    void CalculatePeriodLists();

    // Values inside a window [from, to]. Each answers false, leaving out alone, when it has no
    // value there; the first value found for a window is remembered and returned from then on.
    bool GetRemainingWorkTP(TTime from, TTime to, CDuration &out);
    bool GetRegularCompletedWorkTP(TTime from, TTime to, CDuration &out);
    bool GetRegularWorkTP(TTime from, TTime to, CDuration &out);
    bool GetOverTimeWorkTP(TTime from, TTime to, CDuration &out);
    bool GetActualOvertimeWorkTP(TTime from, TTime to, CDuration &out);
    bool GetActualWorkTP(TTime from, TTime to, CDuration &out);
    bool GetWorkTP(TTime from, TTime to, CDuration &out);
    bool GetCumulativeWorkTP(TTime from, TTime to, CDuration &out);
    // Peak units: the completed set's per hundred, the remaining set's per 1600.
    bool GetCompletedPeakTP(TTime from, TTime to, double &out);
    bool GetRemainingPeakTP(TTime from, TTime to, double &out);
    bool GetPeakUnitsTP(TTime from, TTime to, double &out);
    // The peak rounded half up; out is 0 when there is none.
    bool GetPeakUnitsForTP(TTime from, TTime to, int &out);
    // Work as a percentage of the resource's work availability, rounded half up.
    bool GetPercentAllocationTP(TTime from, TTime to, int &out);
    // Work less baseline work.
    CDuration GetWorkVariance() const { return m_Work - m_BaseLineWork; }

    // Money inside a window. A cost resource (type 2) takes its stored sets as money; other
    // resources price their work with the pay rates of their cost-rate table (false when the
    // table or its pay rates are missing), each piece of work at the rate in force then.
    bool GetCostTP(TTime from, TTime to, double &out);
    bool GetActualCostTP(TTime from, TTime to, double &out);
    // The cost as it accrues: all at the start (accrual 0), all at the finish (1), or with the work.
    bool GetAccruedCostTP(TTime from, TTime to, double &out);
    bool GetCumulativeCostTP(TTime from, TTime to, double &out);
    bool GetAccruedCumulativeCostTP(TTime from, TTime to, double &out);
    bool GetAccruedActualCostTP(TTime from, TTime to, double &out);

    // Append one record per step of [from, to] to the time-phased records: remaining work
    // (type 0), actual work (1) and actual overtime work (2).
    void TPDataRemainingWork(TTime from, TTime to);
    void TPDataActualWork(TTime from, TTime to);
    void TPDataActualOvertimeWork(TTime from, TTime to);
    // Actual cost (type 5), as "%.2f".
    void TPDataActualCost(TTime from, TTime to);
    // The same over the assignment's range, part by part of its task's split list.
    void InitTPDataRemainingWork();
    void InitTPDataActualWork();
    void InitTPDataActualOvertimeWork();
    void InitTPDataActualCost();
    CTimephasedDataCollection *GetTimephasedData() { return &m_records; }

private:
    CTask *m_task = nullptr;
    CResource *m_resource = nullptr;
    CAssignSplit m_splits;
    CPeriodList m_workingPeriods;
    CDuration m_regularWork;
    CDuration m_remainingWork;
    CDuration m_zero{0.0, CTimeUnit(CTimeUnit::eWorkHours), nullptr};
    int m_workContour = 0;
    std::vector<CAssignInterval> m_overtimeIntervals;
    CTimephasedDataCollection m_records;

    bool hasNoWork() const;
    // The working periods' search index, brought up to date with them.
    const CWorkingIndex &working() {
        m_index.Refresh(m_workingPeriods);
        return m_index;
    }
    CWorkingIndex m_index;
    CDuration zeroIn(const CDuration &unitOf) const;
    using TSeries = bool (CAssignment::*)(TTime, TTime, CDuration &);
    void appendRecords(int type, TSeries series, TTime from, TTime to);
    void initActualSeries(int type, TSeries series);
    void initActualParts(const std::function<void(TTime, TTime)> &run);
    bool costOfMoneySets(TTime from, TTime to, bool completedOnly, double &out);
    bool pricedCost(TTime from, TTime to, bool actual, double &out);

    CTimephasedCache<CDuration> m_cacheWork, m_cacheActualWork, m_cacheRegularWork, m_cacheRegularCompletedWork,
        m_cacheRemainingWork, m_cacheOverTimeWork, m_cacheActualOvertimeWork, m_cacheCumulativeWork;
    CTimephasedCache<double> m_cacheCompletedPeak, m_cachePeakUnits, m_cacheRemainingPeak;
    CTimephasedCache<int> m_cachePeakUnitsFor, m_cachePercentAllocation;
    CTimephasedCache<double> m_cacheCost, m_cacheAccruedCost, m_cacheAccruedActualCost,
        m_cacheAccruedCumulativeCost, m_cacheActualCost, m_cacheCumulativeCost;
};

}  // namespace FPM

#pragma once

// A resource's assignment to a task. It sits in two lists, its task's and its resource's; its
// parent is whichever list added it last. The resource's list deletes it.
//
// A new assignment has percent 1.0, units 0.0, work contour 0, its baseline works in unit 15 and
// its actual and baseline times unset.

#include <string>

#include "plugins/foreignimport/model/AssignSplit.h"
#include "plugins/foreignimport/model/Fields.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/PeriodList.h"
#include "plugins/foreignimport/model/UnsetTime.h"

namespace FPM {

class CAssignments;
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
    FPM_FIELD(int, WorkContour, 0)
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

private:
    CTask *m_task = nullptr;
    CResource *m_resource = nullptr;
    CAssignSplit m_splits;
    CPeriodList m_workingPeriods;
    CDuration m_regularWork;
    CDuration m_remainingWork;
};

}  // namespace FPM

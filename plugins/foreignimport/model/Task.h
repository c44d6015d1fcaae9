#pragma once

// A task of a foreign project with its scheduled, actual, baseline and custom values. Its three
// link lists refer to links owned by the task collection; its assignment list refers to
// assignments owned by the resources; its child list refers to tasks of the same collection. A
// task that stands for an inserted project owns the application object that loaded that project.
//
// A new task is an empty row (type 3) with outline number "0", constraint type 8, fixed-cost
// accrual 2, calendar, external and original unique ids -1, expanded and confirmed; its times are
// unset and its durations and money values 0.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugins/foreignimport/model/Assignments.h"
#include "plugins/foreignimport/model/Fields.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/PeriodList.h"
#include "plugins/foreignimport/model/Priority.h"
#include "plugins/foreignimport/model/SplitMath.h"
#include "plugins/foreignimport/model/TaskDependencies.h"
#include "plugins/foreignimport/model/TimephasedCache.h"
#include "plugins/foreignimport/model/TimephasedDataCollection.h"
#include "plugins/foreignimport/model/UnsetTime.h"

namespace FPM {

class CCalendar;
class CProject;
class CTasks;

class CTask : public TModelObject<CTasks> {
public:
    // Values as the file stores them; 3 and above mark a blank row.
    enum eTaskType { eFixedUnits = 0, eFixedDuration = 1, eFixedWork = 2, eEmptyRow = 3 };
    enum eConstraintType { eAsSoonAsPossible = 0, eAsLateAsPossible = 1, eNoConstraint = 8 };
    enum eEarnedValueMethod { ePercentComplete = 0, ePhysicalPercentComplete = 1 };

    static constexpr unsigned SubprojectFlag = 0x800;
    static constexpr unsigned IgnoresResourceCalendarsFlag = 0x20000;
    static constexpr unsigned ExternalFlag = 0x08000000;

    CTask();
    ~CTask() override;

    // Stores the pointer and passes it to the three link lists and the assignment list.
    void SetApplication(CApplication *application);

    // The unique id. Set it through SetUID so that the task collection's index follows.
    int GetUID() const { return m_UID; }
    void SetUID(int uid);

    bool IsEmptyRow() const { return m_Type >= eEmptyRow; }
    bool GetIsSubproject() const { return (m_TaskFlags & SubprojectFlag) != 0; }
    bool GetTaskIgnoresResCals() const { return (m_TaskFlags & IgnoresResourceCalendarsFlag) != 0; }
    bool GetIsExternal() const { return (m_TaskFlags & ExternalFlag) != 0; }
    bool GetMilestone() const { return m_IsMilestone; }

    // Number 1 to 20 at index 0 to 19; another index reads 0.0 and is not stored.
    double GetNumber(int index) const { return index >= 0 && index < 20 ? m_numbers[index] : 0.0; }
    void SetNumber(int index, double value) {
        if (index >= 0 && index < 20)
            m_numbers[index] = value;
    }
    double GetNumber1() const { return m_numbers[0]; }
    double GetNumber2() const { return m_numbers[1]; }
    double GetNumber3() const { return m_numbers[2]; }
    double GetNumber4() const { return m_numbers[3]; }
    double GetNumber5() const { return m_numbers[4]; }
    double GetNumber6() const { return m_numbers[5]; }
    double GetNumber7() const { return m_numbers[6]; }
    double GetNumber8() const { return m_numbers[7]; }
    double GetNumber9() const { return m_numbers[8]; }
    double GetNumber10() const { return m_numbers[9]; }
    double GetNumber11() const { return m_numbers[10]; }
    double GetNumber12() const { return m_numbers[11]; }
    double GetNumber13() const { return m_numbers[12]; }
    double GetNumber14() const { return m_numbers[13]; }
    double GetNumber15() const { return m_numbers[14]; }
    double GetNumber16() const { return m_numbers[15]; }
    double GetNumber17() const { return m_numbers[16]; }
    double GetNumber18() const { return m_numbers[17]; }
    double GetNumber19() const { return m_numbers[18]; }
    double GetNumber20() const { return m_numbers[19]; }

    // Texts by index (0 for text 1 .. 29 for text 30); an absent text reads empty and is not added.
    std::map<int, std::wstring> &GetTexts() { return m_texts; }
    std::wstring GetText(int index) const {
        const auto found = m_texts.find(index);
        return found == m_texts.end() ? std::wstring() : found->second;
    }
    void SetText(int index, const std::wstring &text) { m_texts[index] = text; }

    // Field identifier -> (indicator image index, value text), filled by the readers.
    std::map<unsigned, std::pair<int, std::wstring>> &GetCustomFieldIndicators() { return m_indicators; }

    CPriority *GetPriority() { return &m_priority; }

    CTaskDependencies *GetRelations() { return &m_relations; }
    CTaskDependencies *GetPredecessorTasks() { return &m_predecessors; }
    CTaskDependencies *GetSuccessorTasks() { return &m_successors; }
    CAssignments *GetAssignments() { return &m_assignments; }

    // The outline: children in the order they were adopted (not owned) and the parent task.
    std::vector<CTask *> *GetChildTasks() { return &m_children; }
    CTask *GetParentTask() const { return m_parentTask; }
    void SetParentTask(CTask *task) { m_parentTask = task; }
    // Adopts a child: appends it, numbers it ("3" under the outline root "0", else "2.3"), makes
    // this task its parent and marks it recurring when this task is.
    void AddChild(CTask *child);

    // The application object that holds the task's subproject file; the task owns it.
    void SetApplicationExternal(CApplication *application);
    CApplication *GetApplicationExternal() const { return m_applicationExternal.get(); }
    // The first project of the external application when the task is a subproject; else null.
    CProject *GetSubproject() const;

    // The task's calendar: the project's calendar of the task's calendar unique id when that is 0
    // or more (null when there is none), else the template "24 Hours", else the calendar named as
    // the project's default calendar. Null when the task belongs to no project.
    CCalendar *GetCalendar() const;

    // Called by the task's assignment list for each assignment it adds, before appending it. The
    // first keeps nothing (the task has no working periods of its own); the second adds the
    // stretches in which the assignment works to the split ranges and sets the complete-through
    // date from the assignment's completed work.
    void CalculateWorkingPeriods(CAssignment *assignment);
    void CalculateSplitIntervals(CAssignment *assignment);
    // After all assignments are read: rebuilds the split list from the split ranges (touching
    // ranges merge) and empties the ranges.
    void ProcessFinalSplits();
    // Sets the complete-through date to the point that lies the percent complete of the way from
    // start to finish in elapsed time, for a started task whose date is not after its start and
    // for every summary task.
    void CalculateCompleteThrough();

    // Sums over a window of the task's assignments and child tasks: work from the assignments of
    // work resources only, money from all of them. True when some contributor had a value; out is
    // then the sum, else zero. The first sum found for a window is kept. `depth` guards against
    // an outline that loops; callers leave it out.
    bool GetWorkTP(TTime from, TTime to, CDuration &out, int depth = 0);
    bool GetRegularWorkTP(TTime from, TTime to, CDuration &out, int depth = 0);
    bool GetRegularCompletedWorkTP(TTime from, TTime to, CDuration &out, int depth = 0);
    bool GetCumulativeWorkTP(TTime from, TTime to, CDuration &out, int depth = 0);
    bool GetActualWorkTP(TTime from, TTime to, CDuration &out, int depth = 0);
    bool GetCostTP(TTime from, TTime to, double &out, int depth = 0);
    bool GetCumulativeCostTP(TTime from, TTime to, double &out, int depth = 0);
    bool GetActualCostTP(TTime from, TTime to, double &out, int depth = 0);

    // The percent-complete series (type 10) from the start up to the stop date, over the split
    // stretches and the gaps between them; nothing when the task has no work.
    void InitTPDataPercentComplete();
    CTimephasedDataCollection *GetTimephasedData() { return &m_records; }

    // The stretches gathered from the assignments, sorted by start, before ProcessFinalSplits.
    CPeriodList &GetSplitRanges() { return m_splitRanges; }
    // The worked stretches of the task, sorted by start, built by ProcessFinalSplits.
    TSplitList &GetSplits() { return m_splits; }
    const TSplitList &GetSplits() const { return m_splits; }

private:
    CProject *project() const;

    int m_UID = 0;

    FPM_FIELD(int, TaskUID, 0)
    FPM_FIELD(int, ParentTaskUID, 0)
    FPM_FIELD(int, Type, eEmptyRow)
    FPM_FIELD(int, OutlineLevel, 0)
    FPM_TEXT(OutlineNumber)
    FPM_FIELD(bool, HasLinkedFields, false)
    FPM_FIELD(bool, LevelIndividualAssignments, false)
    FPM_FIELD(bool, LevelingCanSplit, false)
    FPM_FIELD(unsigned, TaskFlags, 0)
    FPM_FIELD(unsigned, Flags, 0)
    FPM_TEXT(Name)
    FPM_TEXT(Notes)
    FPM_FIELD(TTime, Resume, UnsetTime())
    FPM_FIELD(double, ActualCost, 0.0)
    FPM_DURATION(ActualDuration, CDuration())
    FPM_FIELD(TTime, ActualStart, UnsetTime())
    FPM_FIELD(TTime, ActualFinish, UnsetTime())
    FPM_FIELD(TTime, CompleteThrough, UnsetTime())
    FPM_DURATION(ActualWork, CDuration())
    FPM_DURATION(BudgetWork, CDuration())
    FPM_FIELD(double, BudgetCost, 0.0)
    FPM_FIELD(double, BaselineCost, 0.0)
    FPM_DURATION(BaselineDuration, CDuration())
    FPM_FIELD(TTime, BaselineFinish, UnsetTime())
    FPM_FIELD(TTime, BaselineStart, UnsetTime())
    FPM_DURATION(BaselineWork, CDuration())
    FPM_FIELD(TTime, ConstraintDate, UnsetTime())
    FPM_FIELD(int, ConstraintType, eNoConstraint)
    FPM_TEXT(Contact)
    FPM_FIELD(double, Cost, 0.0)
    FPM_TEN(double, Cost, 0.0)
    FPM_FIELD(TTime, Created, UnsetTime())
    FPM_FIELD(TTime, PreleveledStart, UnsetTime())
    FPM_FIELD(TTime, PreleveledFinish, UnsetTime())
    FPM_FIELD(TTime, EarlyStart, UnsetTime())
    FPM_FIELD(TTime, EarlyFinish, UnsetTime())
    FPM_FIELD(TTime, LateStart, UnsetTime())
    FPM_FIELD(TTime, LateFinish, UnsetTime())
    FPM_FIELD(int, ExternalTaskID, -1)
    FPM_FIELD(int, ExternalTaskUID, -1)
    FPM_TEXT(SubprojectFilePath)
    FPM_FIELD(TTime, Deadline, UnsetTime())
    FPM_DURATION(Duration, CDuration())
    FPM_TEN_DURATIONS(Duration, CDuration())
    FPM_DURATION(RemainingDuration, CDuration())
    FPM_DURATION(LevelingDelay, CDuration())
    FPM_FIELD(bool, DurationEstimated, false)
    FPM_FIELD(TTime, Start, UnsetTime())
    FPM_TEN(TTime, Start, UnsetTime())
    FPM_DURATION(FreeSlack, CDuration())
    FPM_DURATION(StartSlack, CDuration())
    FPM_DURATION(FinishSlack, CDuration())
    FPM_DURATION(TotalSlack, CDuration())
    FPM_FIELD(TTime, Finish, UnsetTime())
    FPM_TEN(TTime, Finish, UnsetTime())
    FPM_TEXT(Hyperlink)
    FPM_TEXT(HyperlinkAddress)
    FPM_TEXT(HyperlinkSubAddress)
    FPM_TEXT(HyperlinkScreenTip)
    FPM_TEXT(HyperlinkHREF)
    FPM_FIELD(double, FixedCost, 0.0)
    FPM_FIELD(int, PercentageComplete, 0)
    FPM_FIELD(int, PercentageWorkComplete, 0)
    FPM_FIELD(int, PhysicalComplete, 0)
    FPM_FIELD(int, Recurring, 0)
    FPM_FIELD(TTime, RecurringStart, UnsetTime())
    FPM_FIELD(TTime, RecurringEndBy, UnsetTime())
    FPM_FIELD(int, Occurences, 0)
    FPM_FIELD(double, RemainingCost, 0.0)
    FPM_DURATION(RemainingWork, CDuration())
    FPM_DURATION(Work, CDuration())
    FPM_DURATION(WorkVariance, CDuration())
    FPM_DURATION(ActualOvertimeWork, CDuration())
    FPM_DURATION(RemainingOvertimeWork, CDuration())
    FPM_DURATION(OvertimeWork, CDuration())
    FPM_FIELD(double, OvertimeCost, 0.0)
    FPM_FIELD(double, ActualOvertimeCost, 0.0)
    FPM_FIELD(double, RemainingOvertimeCost, 0.0)
    FPM_FIELD(double, OLEObjectsCount, 0.0)
    FPM_FIELD(TTime, Stop, UnsetTime())
    FPM_FIELD(int, CalendarUID, -1)
    FPM_FIELD(int, FixedCostAccrual, 2)
    FPM_TEXT(WBS)
    FPM_TEN(TTime, BaselineStart, UnsetTime())
    FPM_TEN(TTime, BaselineFinish, UnsetTime())
    FPM_TEN_DURATIONS(BaselineDuration, CDuration())
    FPM_TEN_DURATIONS(BaselineWork, CDuration())
    FPM_TEN(double, BaselineCost, 0.0)
    FPM_FIELD(int, OriginalUID, -1)
    FPM_FIELD(bool, IsMilestone, false)
    FPM_FIELD(bool, HideBar, false)
    FPM_FIELD(bool, RollUp, false)
    FPM_FIELD(bool, Expanded, true)
    FPM_FIELD(bool, EffortDriven, false)
    FPM_FIELD(double, CostVariance, 0.0)
    FPM_TEN(TTime, Date, UnsetTime())
    FPM_FIELD(bool, Confirmed, true)
    FPM_FIELD(bool, ResponsePending, false)
    FPM_FIELD(int, EarnedValueMethod, ePercentComplete)

private:
    std::map<unsigned, std::pair<int, std::wstring>> m_indicators;
    std::map<int, std::wstring> m_texts;
    double m_numbers[20] = {};
    CPriority m_priority;
    std::vector<CTask *> m_children;
    CTask *m_parentTask = nullptr;
    CTaskDependencies m_relations;
    CTaskDependencies m_predecessors;
    CTaskDependencies m_successors;
    CAssignments m_assignments;
    std::unique_ptr<CApplication> m_applicationExternal;
    CPeriodList m_splitRanges;
    TSplitList m_splits;
    CTimephasedDataCollection m_records;
    CTimephasedCache<CDuration> m_cacheWork, m_cacheRegularWork, m_cacheRegularCompletedWork, m_cacheCumulativeWork,
        m_cacheActualWork;
    CTimephasedCache<double> m_cacheCost, m_cacheCumulativeCost, m_cacheActualCost;

    using TAssignmentWork = bool (CAssignment::*)(TTime, TTime, CDuration &);
    using TTaskWork = bool (CTask::*)(TTime, TTime, CDuration &, int);
    using TAssignmentMoney = bool (CAssignment::*)(TTime, TTime, double &);
    using TTaskMoney = bool (CTask::*)(TTime, TTime, double &, int);
    bool sumWork(TTime from, TTime to, CDuration &out, int depth, CTimephasedCache<CDuration> &cache,
                 TAssignmentWork ofAssignment, TTaskWork ofChild);
    bool sumMoney(TTime from, TTime to, double &out, int depth, CTimephasedCache<double> &cache,
                  TAssignmentMoney ofAssignment, TTaskMoney ofChild);
    void TPDataPercentComplete(TTime from, TTime to);
};

}  // namespace FPM

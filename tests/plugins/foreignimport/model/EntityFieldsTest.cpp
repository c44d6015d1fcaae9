#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"

using namespace FPM;

TEST(ForeignEntityFields, ANewTaskIsAnEmptyRowWithItsDefaults) {
    CTask task;
    EXPECT_EQ(task.GetUID(), 0);
    EXPECT_EQ(task.GetType(), 3);
    EXPECT_TRUE(task.IsEmptyRow());
    EXPECT_EQ(task.GetOutlineNumber(), L"0");
    EXPECT_EQ(task.GetConstraintType(), 8);
    EXPECT_EQ(task.GetFixedCostAccrual(), 2);
    EXPECT_EQ(task.GetCalendarUID(), -1);
    EXPECT_EQ(task.GetExternalTaskID(), -1);
    EXPECT_EQ(task.GetExternalTaskUID(), -1);
    EXPECT_EQ(task.GetOriginalUID(), -1);
    EXPECT_TRUE(task.GetExpanded());
    EXPECT_TRUE(task.GetConfirmed());
    EXPECT_FALSE(task.GetResponsePending());
    for (TTime t : {task.GetStart(), task.GetFinish(), task.GetActualStart(), task.GetActualFinish(),
                    task.GetBaselineStart(), task.GetDeadline(), task.GetStart10(), task.GetDate1(),
                    task.GetBaselineFinish10(), task.GetCompleteThrough()})
        EXPECT_EQ(t, CProject::g_tmRefTime);
    EXPECT_EQ(task.GetWork()->getDuration(), 0.0);
    EXPECT_EQ(task.GetCost10(), 0.0);
    EXPECT_EQ(task.GetPriority()->GetLevel(), 4);
    EXPECT_FALSE(task.GetIsSubproject());
    EXPECT_EQ(task.GetSubproject(), nullptr);
    EXPECT_EQ(task.GetCalendar(), nullptr);

    task.SetType(2);
    EXPECT_FALSE(task.IsEmptyRow());
    task.SetTaskFlags(CTask::ExternalFlag | CTask::SubprojectFlag);
    EXPECT_TRUE(task.GetIsExternal());
    EXPECT_TRUE(task.GetIsSubproject());
    EXPECT_FALSE(task.GetTaskIgnoresResCals());
    // The subproject flag without an external application.
    EXPECT_EQ(task.GetSubproject(), nullptr);
}

TEST(ForeignEntityFields, NumberedValuesSitAtTheirPositions) {
    CTask task;
    for (int n = 0; n < 10; ++n) {
        task.SetBaselineStart(n, 1000 + n);
        task.SetBaselineFinish(n, 2000 + n);
        task.SetDate(n, 3000 + n);
        task.SetStart(n, 4000 + n);
    }
    EXPECT_EQ(task.GetBaselineStart10(), 1009);
    EXPECT_EQ(task.GetBaselineStart1(), 1000);
    EXPECT_EQ(task.GetBaselineFinish1(), 2000);
    EXPECT_EQ(task.GetDate10(), 3009);
    EXPECT_EQ(task.GetStart10(), 4009);
    EXPECT_EQ(task.GetStart(), CProject::g_tmRefTime);
    task.SetBaselineStart(10, 1);  // no eleventh
    EXPECT_EQ(task.GetBaselineStart(10), 0);
    task.GetBaselineWork(9)->operator+=(5.0);
    EXPECT_EQ(task.GetBaselineWork10()->getDuration(), 5.0);
    EXPECT_EQ(task.GetBaselineWork(10), nullptr);

    const struct {
        int index;
        double expected;
    } numbers[] = {{0, 1.0}, {18, 19.0}, {19, 20.0}, {20, 0.0}, {-1, 0.0}};
    for (int i = 0; i < 20; ++i)
        task.SetNumber(i, i + 1.0);
    task.SetNumber(20, 99.0);
    task.SetNumber(-1, 99.0);
    for (const auto &c : numbers)
        EXPECT_EQ(task.GetNumber(c.index), c.expected) << c.index;
    EXPECT_EQ(task.GetNumber20(), 20.0);

    EXPECT_EQ(task.GetText(5), L"");
    EXPECT_TRUE(task.GetTexts().empty());
    task.SetText(5, L"six");
    task.SetText(5, L"Six");
    EXPECT_EQ(task.GetText(5), L"Six");
}

TEST(ForeignEntityFields, ChildrenAreNumberedUnderTheirParent) {
    CTask root, three, a, b, c;
    three.GetOutlineNumber() = L"3";
    three.SetRecurring(2);
    root.AddChild(&a);
    root.AddChild(&b);
    root.AddChild(&c);
    EXPECT_EQ(c.GetOutlineNumber(), L"3");
    EXPECT_EQ(c.GetParentTask(), &root);
    CTask first, second;
    three.AddChild(&first);
    three.AddChild(&second);
    EXPECT_EQ(second.GetOutlineNumber(), L"3.2");
    EXPECT_EQ(second.GetRecurring(), 1);
    EXPECT_EQ(a.GetRecurring(), 0);
    EXPECT_EQ(*three.GetChildTasks(), (std::vector<CTask *>{&first, &second}));
}

TEST(ForeignEntityFields, ATasksCalendar) {
    CProject project;
    auto *own = new CCalendar;
    own->SetUID(5);
    project.GetCalendars()->Add(own);
    auto *standard = new CCalendar;
    standard->SetUID(6);
    standard->GetName() = L"Standard";
    project.GetCalendars()->Add(standard);
    auto *task = new CTask;
    project.GetTasks()->Add(task);

    task->SetCalendarUID(5);
    EXPECT_EQ(task->GetCalendar(), own);
    task->SetCalendarUID(7);
    EXPECT_EQ(task->GetCalendar(), nullptr);
    task->SetCalendarUID(-1);
    EXPECT_EQ(task->GetCalendar(), project.GetCalendarsTemplates()->GetItem(3));
    // Without the "24 Hours" template: the project's default calendar by name.
    project.GetCalendarsTemplates()->GetItem(3)->GetName() = L"Round the clock";
    project.GetDefaultCalendar() = L"Standard";
    EXPECT_EQ(task->GetCalendar(), standard);
}

TEST(ForeignEntityFields, ANewResourceWithItsRateTables) {
    CResource resource;
    EXPECT_EQ(resource.GetGlobalUID(), -1);
    EXPECT_EQ(resource.GetUID(), -1);
    EXPECT_EQ(resource.GetMaxUnits(), 1.0);
    EXPECT_TRUE(resource.GetConfirmed());
    EXPECT_EQ(resource.GetStart(), 0);
    EXPECT_EQ(resource.GetFinish(), 0);
    EXPECT_EQ(resource.GetCreated(), 0);
    EXPECT_EQ(resource.GetStart1(), CProject::g_tmRefTime);
    EXPECT_EQ(resource.GetFinish10(), CProject::g_tmRefTime);
    EXPECT_EQ(resource.GetDate(), CProject::g_tmRefTime);
    EXPECT_EQ(resource.GetStandardRate()->GetTimeUnit(), -1);
    EXPECT_EQ(resource.GetBaselineWork1()->getUnits().code(), 15);
    EXPECT_EQ(resource.GetBaselineWork()->getUnits().code(), 0);
    ASSERT_EQ(resource.GetCostRateTables()->GetCount(), 5);
    const wchar_t *names[] = {L"A", L"B", L"C", L"D", L"E"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(resource.GetCostRateTables()->GetAt(i)->GetName(), names[i]);
        EXPECT_EQ(resource.GetCostRateTables()->GetAt(i)->GetPayRates()->GetCount(), 0);
        EXPECT_EQ(resource.GetCostRateTables()->GetAt(i)->GetParent(), resource.GetCostRateTables());
    }
    resource.SetNumber(20, 20.0);
    resource.SetNumber(21, 21.0);
    resource.SetNumber(0, 0.5);
    EXPECT_EQ(resource.GetNumber(20), 20.0);
    EXPECT_EQ(resource.GetNumber20(), 20.0);
    EXPECT_EQ(resource.GetNumber(21), 0.0);
    EXPECT_EQ(resource.GetNumber(), 0.5);
    resource.SetCost(0, 7.0);
    EXPECT_EQ(resource.GetCost1(), 7.0);
    EXPECT_EQ(resource.GetCost(), 0.0);
    resource.SetType(3);
    EXPECT_TRUE(resource.IsEmptyRow());

    CCostRateTable &table = *resource.GetCostRateTables()->GetAt(0);
    const TTime before = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < 3; ++i)
        table.Add(new CPayRate);
    const TTime after = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < 3; ++i) {
        CPayRate *rate = table.GetPayRates()->GetAt(i);
        EXPECT_EQ(rate->GetIndex(), i);
        EXPECT_EQ(rate->GetStandardRate()->GetTimeUnit(), 5);
        EXPECT_EQ(rate->GetOvertimeRate()->GetTimeUnit(), 5);
        EXPECT_EQ(rate->GetCostPerUse(), 0.0);
        EXPECT_GE(rate->GetEffectiveDate(), before);
        EXPECT_LE(rate->GetEffectiveDate(), after);
    }
    EXPECT_EQ(CPayRate().GetIndex(), -1);
    table.DeletePayrates();
    EXPECT_EQ(table.GetPayRates()->GetCount(), 0);
}

TEST(ForeignEntityFields, AvailabilityPeriodsAndAverages) {
    const TTime t1 = 1000000, t2 = 2000000, t3 = 3000000;
    CResource resource;
    CAvailabilities &list = *resource.GetAvailabilities();
    TTime from = -1, to = -1;
    list.GetAvailability(from, to, [] { return TTime(0); });
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 0);
    int percent = -7;
    EXPECT_FALSE(list.GetAvailabilityTP(t1, t3, percent));
    EXPECT_EQ(percent, -7);

    const std::pair<TTime, double> entries[] = {{t1, 2500.0}, {t2, 10000.0}, {t3, 5000.0}};
    for (const auto &[stamp, units] : entries) {
        auto *a = new CAvailability;
        a->SetTimeStamp(stamp);
        a->SetAvailabilityUnit(units);
        list.Add(a);
    }
    const struct {
        TTime now, from, to;
    } periods[] = {{t1 + 5, t1, t2}, {t1 - 5, 0, t1}, {t1, t1, t2}, {t3 + 5, t3, 0}, {t3, t3, 0}};
    for (const auto &p : periods) {
        resource.GetAvailability(from, to, [&] { return p.now; });
        EXPECT_EQ(from, p.from) << p.now;
        EXPECT_EQ(to, p.to) << p.now;
    }

    const struct {
        TTime start, finish;
        bool answered;
        int percent;
    } averages[] = {
        {t1, t3, true, 75},
        {0, 9000000, true, 75},
        {t1, t2, true, 100},
        {t2 + 500000, t3, true, 50},
        {0, t1 - 1, false, 0},
        {t3, t3 + 100, false, 0},
        {t2, t2, false, 0},
    };
    for (const auto &c : averages) {
        int result = -1;
        EXPECT_EQ(list.GetAvailabilityTP(c.start, c.finish, result), c.answered) << c.start << " " << c.finish;
        if (c.answered) {
            EXPECT_EQ(result, c.percent) << c.start << " " << c.finish;
        }
    }
}

TEST(ForeignEntityFields, AssignmentsLinksAndViewDefinitions) {
    CAssignment assignment;
    EXPECT_EQ(assignment.GetPercent(), 1.0);
    EXPECT_EQ(assignment.GetUnits(), 0.0);
    EXPECT_EQ(assignment.GetStoredWorkContour(), 0);
    EXPECT_EQ(assignment.GetBaseLineWork()->getUnits().code(), 15);
    EXPECT_EQ(assignment.GetBaseLineWork10()->getUnits().code(), 15);
    EXPECT_EQ(assignment.GetActualStart(), CProject::g_tmRefTime);
    EXPECT_EQ(assignment.GetBaselineFinish7(), CProject::g_tmRefTime);
    EXPECT_FALSE(assignment.GetConfirmed());
    assignment.SetBaselineStart(9, 42);
    EXPECT_EQ(assignment.GetBaselineStart10(), 42);
    EXPECT_EQ(assignment.GetBaselineStart(), CProject::g_tmRefTime);

    CAssignSplit &splits = *assignment.GetAssignSplits();
    splits.GetCompletedIntervals()->emplace_back(3600, CDuration(1.0, CTimeUnit(5), nullptr), 1.0);
    splits.GetRemainingIntervals()->emplace_back(7200, CDuration(2.0, CTimeUnit(5), nullptr), 0.0);
    CAssignSplit copy = splits;
    splits.GetCompletedIntervals()->clear();
    ASSERT_EQ(copy.GetCompletedIntervals()->size(), 1u);
    EXPECT_EQ(copy.GetCompletedIntervals()->front().GetToTime(), 3600);
    EXPECT_EQ(copy.GetRemainingIntervals()->front().GetWorkAmmount()->getDuration(), 2.0);

    CTaskDependency link;
    EXPECT_EQ(link.GetType(), 4);
    EXPECT_EQ(link.GetUID(), 0);
    EXPECT_EQ(link.GetFrom(), nullptr);

    CTableObj table;
    EXPECT_TRUE(table.GetShowInMenu());
    EXPECT_TRUE(table.GetLockFirstColumn());
    EXPECT_EQ(table.GetUID(), 0);
    EXPECT_EQ(table.GetRowHeight(), 1u);
    table.GetTableFields()->Add(new CTableField);
    EXPECT_TRUE(table.GetTableFields()->GetAt(0)->GetAutoWrap());
    table.ClearTableFields();
    EXPECT_EQ(table.GetTableFields()->GetCount(), 0);

    CProject project;
    project.GetCustomFields()->Add(new CCustomField(0x0B400033, L"Owner"));
    EXPECT_EQ(project.GetCustomFields()->GetItem(0x0B400034u), nullptr);
    EXPECT_EQ(project.GetCustomFields()->GetItem(0x0B400033u)->GetName(), L"Owner");
    auto *taskTable = new CTableObj;
    taskTable->GetName() = L"Entry";
    taskTable->SetUID(3);
    project.GetTaskTables()->Add(taskTable);
    auto *resourceTable = new CTableObj;
    resourceTable->GetName() = L"Entry";
    project.GetResourceTables()->Add(resourceTable);
    EXPECT_EQ(project.GetTaskTables()->GetItem(3), taskTable);
    EXPECT_EQ(project.GetTaskTables()->GetItem(std::wstring(L"Entry")), taskTable);
    EXPECT_EQ(project.GetResourceTables()->GetItem(std::wstring(L"Entry")), resourceTable);
    EXPECT_EQ(project.GetTaskTables()->GetItem(std::wstring(L"entry")), nullptr);

    const struct {
        int type, result;
    } groupOn[] = {{1, 2}, {2, 2}, {5, 2}, {7, 2}, {10, 2}, {12, 2}, {3, 12}, {4, 22}, {8, 32},
                   {9, 42}, {11, 52}, {14, 52}, {6, -2}, {13, -2}, {0, -2}, {15, -2}};
    for (const auto &c : groupOn)
        EXPECT_EQ(CGroupCriterion::Index2GroupOn(2, c.type), c.result) << c.type;
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Resources.h"
#include "plugins/foreignimport/model/Task.h"

using namespace FPM;

namespace {

// Monday 2009-03-02 (day 0) and the days after it.
TTime ttAt(int day, int hour, int minute = 0) { return civil::MakeTime(2009, 3, 2 + day, hour, minute); }

CDuration ttHours(double hours) { return CDuration(hours, CTimeUnit(CTimeUnit::eWorkHours), nullptr); }

// An assignment on office days 08:00-12:00, 13:00-17:00 with `hours` of remaining work spread
// evenly from Monday 08:00, and a cost of 10 per hour of the rate table's first pay rate.
struct TtAssignment {
    CProject project;
    CResource &resource = *new CResource;
    CAssignment a;
    TtAssignment(CTask &task, int resourceType, double hours, int days = 1) {
        project.GetResources()->Add(&resource);
        resource.SetType(resourceType);
        resource.GetName() = L"Ann";
        auto *rate = new CPayRate(ttAt(400, 0));
        rate->GetStandardRate()->SetRateMPP9(10, 2);
        resource.GetCostRateTables()->GetAt(0)->Add(rate);
        resource.SetAccrueAt(2);
        a.SetResource(&resource);
        a.SetTask(&task);
        a.SetStart(ttAt(0, 8));
        a.SetRemainStart(ttAt(0, 8));
        a.SetCompleteThrough(ttAt(0, 8));
        a.SetFinish(ttAt(days - 1, 17));
        CPeriodList working;
        for (int day = 0; day < days; ++day) {
            working += CPeriod(ttAt(day, 8), ttAt(day, 12), 0);
            working += CPeriod(ttAt(day, 13), ttAt(day, 17), 0);
        }
        a.GetWorkingPeriods() = working;
        *a.GetAssignSplits()->GetWorkRemaining1() = ttHours(0);
        a.GetAssignSplits()->GetRemainingIntervals()->emplace_back(8 * 3600 * days, ttHours(hours), 1.0);
        task.GetAssignments()->Add(&a);
    }
};

void ttTask(CTask &task) {
    *task.GetWork() = ttHours(0);
    task.SetStart(ttAt(0, 8));
    task.SetFinish(ttAt(0, 17));
}

}  // namespace

TEST(ForeignTaskTimephased, SumsOverAssignmentsAndChildren) {
    CTask empty;
    ttTask(empty);
    CDuration work = ttHours(7);
    double cost = 7;
    EXPECT_FALSE(empty.GetWorkTP(ttAt(0, 8), ttAt(0, 17), work));
    EXPECT_EQ(work.getDuration(), 0.0);
    EXPECT_EQ(work.getUnits().code(), CTimeUnit::eWorkHours);
    EXPECT_FALSE(empty.GetCostTP(ttAt(0, 8), ttAt(0, 17), cost));
    EXPECT_EQ(cost, 0.0);

    // A material resource's assignment adds no work but is priced.
    CTask material;
    ttTask(material);
    TtAssignment onlyMaterial(material, 1, 8);
    EXPECT_FALSE(material.GetWorkTP(ttAt(0, 8), ttAt(0, 17), work));
    EXPECT_TRUE(material.GetCostTP(ttAt(0, 8), ttAt(0, 17), cost));
    EXPECT_DOUBLE_EQ(cost, 80);

    CTask parent, child;
    ttTask(parent);
    ttTask(child);
    parent.AddChild(&child);
    TtAssignment own(parent, 0, 8);
    TtAssignment childs(child, 0, 4);
    ASSERT_TRUE(parent.GetWorkTP(ttAt(0, 8), ttAt(0, 17), work));
    EXPECT_DOUBLE_EQ(work.getDuration(), 12);
    ASSERT_TRUE(parent.GetCostTP(ttAt(0, 8), ttAt(0, 12), cost));
    EXPECT_DOUBLE_EQ(cost, 60);
    ASSERT_TRUE(parent.GetCumulativeWorkTP(ttAt(0, 8), ttAt(0, 12), work));
    EXPECT_DOUBLE_EQ(work.getDuration(), 6);

    // The first answer for a window stays, even when a child would now answer differently.
    CTask late;
    ttTask(late);
    TtAssignment more(late, 0, 8);
    parent.AddChild(&late);
    ASSERT_TRUE(parent.GetWorkTP(ttAt(0, 8), ttAt(0, 17), work));
    EXPECT_DOUBLE_EQ(work.getDuration(), 12);
    ASSERT_TRUE(parent.GetWorkTP(ttAt(0, 8), ttAt(0, 16), work));
    EXPECT_DOUBLE_EQ(work.getDuration(), 17.5);
}

TEST(ForeignTaskTimephased, PercentCompleteSeries) {
    // 100 minutes of work: 25 completed in the first hour, 75 remaining from 13:00.
    CTask task;
    ttTask(task);
    task.SetStop(ttAt(0, 10));
    task.SetTaskUID(12);
    TtAssignment work(task, 0, 0);
    CAssignment &a = work.a;
    a.SetCompleteThrough(ttAt(0, 9));
    a.SetRemainStart(ttAt(0, 13));
    *a.GetAssignSplits()->GetWorkCompleted1() = ttHours(0);
    a.GetAssignSplits()->GetCompletedIntervals()->emplace_back(3600, ttHours(25.0 / 60), 1.0);
    a.GetAssignSplits()->GetRemainingIntervals()->front() = CAssignInterval(7200, ttHours(75.0 / 60), 1.0);
    task.InitTPDataPercentComplete();
    const CTimephasedDataCollection &records = *task.GetTimephasedData();
    ASSERT_EQ(records.GetCount(), 2);
    EXPECT_EQ(records.GetAt(0)->m_type, 10);
    EXPECT_EQ(records.GetAt(0)->GetType(), 11);
    EXPECT_EQ(records.GetAt(0)->m_uid, 12);
    EXPECT_EQ(records.GetAt(0)->m_value, L"25.00");
    EXPECT_EQ(records.GetAt(1)->m_value, L"32768") << "working time but nothing completed";

    // No work at all: no records.
    CTask idle;
    ttTask(idle);
    idle.SetStop(ttAt(0, 10));
    TtAssignment nothing(idle, 0, 0);
    idle.InitTPDataPercentComplete();
    EXPECT_EQ(idle.GetTimephasedData()->GetCount(), 0);
}

TEST(ForeignTaskTimephased, PercentCompleteStepsAndGaps) {
    CTask task;
    ttTask(task);
    task.SetFinish(ttAt(2, 17));
    task.SetStop(ttAt(2, 10));
    TtAssignment work(task, 0, 24, 3);
    task.InitTPDataPercentComplete();
    const CTimephasedDataCollection &records = *task.GetTimephasedData();
    ASSERT_EQ(records.GetCount(), 4);
    const TSpan steps[] = {SecondsPerDay, SecondsPerDay, 3600, 3600};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(records.GetAt(i)->m_finish - records.GetAt(i)->m_start, steps[i]) << i;
    EXPECT_EQ(records.GetAt(3)->m_finish, ttAt(2, 10));
    // Nothing completed and no working time from 08:00 to 10:00 on day 2 is "32768" too.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(records.GetAt(i)->m_value, L"32768") << i;

    // With split stretches the series covers the stretches and the gaps up to the stop date.
    CTask split;
    ttTask(split);
    split.SetFinish(ttAt(2, 17));
    split.SetStop(ttAt(1, 10));
    TtAssignment splitWork(split, 0, 24, 3);
    split.GetSplits() = {{ttAt(0, 8), ttAt(0, 12)}, {ttAt(0, 13), ttAt(1, 12)}};
    split.InitTPDataPercentComplete();
    std::vector<std::pair<TTime, TTime>> windows;
    for (int i = 0; i < split.GetTimephasedData()->GetCount(); ++i)
        windows.emplace_back(split.GetTimephasedData()->GetAt(i)->m_start,
                             split.GetTimephasedData()->GetAt(i)->m_finish);
    const std::vector<std::pair<TTime, TTime>> expected = {
        {ttAt(0, 8), ttAt(0, 9)},   {ttAt(0, 9), ttAt(0, 10)},  {ttAt(0, 10), ttAt(0, 11)},
        {ttAt(0, 11), ttAt(0, 12)}, {ttAt(0, 12), ttAt(0, 13)},
    };
    // The stretch from 13:00 runs in 21 hourly steps up to the stop date, then nothing follows.
    ASSERT_EQ(windows.size(), expected.size() + 21);
    EXPECT_EQ(std::vector(windows.begin(), windows.begin() + 5), expected);
    EXPECT_EQ(windows[5], std::make_pair(ttAt(0, 13), ttAt(0, 14)));
    EXPECT_EQ(windows.back().second, ttAt(1, 10));
}

#include <gtest/gtest.h>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/Calendar.h"
#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Resources.h"
#include "plugins/foreignimport/model/Task.h"

using namespace FPM;

namespace {

TTime rtDay(int year, int month, int day, int hour = 0) { return civil::MakeTime(year, month, day, hour, 0); }

// Monday 2009-03-02 at the given hour.
TTime rtAt(int hour) { return rtDay(2009, 3, 2, hour); }

CDuration rtHours(double hours) { return CDuration(hours, CTimeUnit(CTimeUnit::eWorkHours), nullptr); }

void rtAvailable(CResource &resource, TTime stamp, double units) {
    auto *entry = new CAvailability;
    entry->SetTimeStamp(stamp);
    entry->SetAvailabilityUnit(units);
    resource.GetAvailabilities()->Add(entry);
}

// A work resource of a project on the default week (08:00-12:00, 13:00-17:00) with one
// assignment of `hours` spread over Monday's working time.
struct RtFixture {
    CProject project;
    CCalendar calendar;
    CResource &resource = *new CResource;
    CTask task;
    CAssignment *a = new CAssignment;
    explicit RtFixture(double hours) {
        project.GetResources()->Add(&resource);
        resource.GetName() = L"Ann";
        resource.SetType(0);
        resource.SetMaxUnits(100);
        resource.SetCalendar(&calendar);
        *resource.GetWork() = rtHours(0);
        a->SetResource(&resource);
        a->SetTask(&task);
        a->SetStart(rtAt(8));
        a->SetRemainStart(rtAt(8));
        a->SetCompleteThrough(rtAt(8));
        a->SetFinish(rtAt(17));
        a->GetWorkingPeriods() = calendar.GetPeriodList(rtAt(0), rtAt(24));
        *a->GetAssignSplits()->GetWorkRemaining1() = rtHours(0);
        a->GetAssignSplits()->GetRemainingIntervals()->emplace_back(8 * 3600, rtHours(hours), 1600.0);  // one unit
        auto *rate = new CPayRate(rtAt(24 * 400));
        rate->GetStandardRate()->SetRateMPP9(10, 2);
        resource.GetCostRateTables()->GetAt(0)->Add(rate);
        resource.GetAssignments()->Add(a);  // the resource owns it from here
    }
    ~RtFixture() { task.GetAssignments()->ClearAssignments(); }
};

}  // namespace

TEST(ForeignResourceTimephased, AvailabilityFromEntriesOrMaximumUnits) {
    CResource clipped;
    rtAvailable(clipped, rtDay(2009, 1, 5), 3000);
    rtAvailable(clipped, rtDay(2009, 1, 7), 10000);
    int percent = -1;
    ASSERT_TRUE(clipped.GetAvailabilityTP(rtDay(2009, 1, 5), rtDay(2009, 1, 10), percent));
    EXPECT_EQ(percent, 100);

    CResource averaged;
    rtAvailable(averaged, rtDay(2009, 1, 1), 3000);
    rtAvailable(averaged, rtDay(2009, 1, 2), 10000);
    rtAvailable(averaged, rtDay(2009, 1, 3), 5000);
    ASSERT_TRUE(averaged.GetAvailabilityTP(rtDay(2009, 1, 1), rtDay(2009, 1, 3), percent));
    EXPECT_EQ(percent, 75);

    CResource plain;
    plain.SetMaxUnits(100);
    ASSERT_TRUE(plain.GetAvailabilityTP(rtDay(2009, 1, 1), rtDay(2012, 1, 3), percent));
    EXPECT_EQ(percent, 100);
}

TEST(ForeignResourceTimephased, WorkAgainstAvailability) {
    RtFixture f(10);
    CDuration value = rtHours(-1);
    ASSERT_TRUE(f.resource.GetWorkAvailabilityTP(rtAt(0), rtAt(24), value));
    EXPECT_DOUBLE_EQ(value.getDuration(), 8.0);
    EXPECT_EQ(value.getUnits().code(), CTimeUnit::eWorkHours);
    ASSERT_TRUE(f.resource.GetWorkTP(rtAt(0), rtAt(24), value));
    EXPECT_DOUBLE_EQ(value.getDuration(), 10.0);
    ASSERT_TRUE(f.resource.GetOverAllocationTP(rtAt(0), rtAt(24), value));
    EXPECT_DOUBLE_EQ(value.getDuration(), 2.0);
    bool over = false;
    ASSERT_TRUE(f.resource.GetOverAllocatedTP(rtAt(0), rtAt(24), over));
    EXPECT_TRUE(over);
    ASSERT_TRUE(f.resource.GetRemainingAvailabilityTP(rtAt(0), rtAt(24), value));
    EXPECT_DOUBLE_EQ(value.getDuration(), 0.0);
    int percent = 0;
    ASSERT_TRUE(f.resource.GetPercentageAllocationTP(rtAt(0), rtAt(24), percent));
    EXPECT_EQ(percent, 125);
    ASSERT_TRUE(f.a->GetPercentAllocationTP(rtAt(8), rtAt(17), percent));
    EXPECT_EQ(percent, 125);
    ASSERT_TRUE(f.resource.GetPeakUnitsTP(rtAt(0), rtAt(24), percent));
    EXPECT_EQ(percent, 1);
    double cost = 0;
    ASSERT_TRUE(f.resource.GetCostTP(rtAt(0), rtAt(24), cost));
    EXPECT_DOUBLE_EQ(cost, 100);
    ASSERT_TRUE(f.resource.GetCostTP(rtAt(0), rtAt(24), cost)) << "cached";
    EXPECT_DOUBLE_EQ(cost, 100);

    // Reversed windows and a resource without a calendar have no availability.
    EXPECT_FALSE(f.resource.GetWorkAvailabilityTP(rtAt(24), rtAt(0), value));
    EXPECT_FALSE(f.resource.GetRemainingAvailabilityTP(rtAt(24), rtAt(0), value));
    EXPECT_FALSE(f.resource.GetOverAllocationTP(rtAt(24), rtAt(0), value));
    EXPECT_FALSE(f.resource.GetOverAllocatedTP(rtAt(24), rtAt(0), over));
    EXPECT_FALSE(f.resource.GetPercentageAllocationTP(rtAt(24), rtAt(0), percent));
    f.resource.SetCalendar(nullptr);
    EXPECT_FALSE(f.resource.GetWorkAvailabilityTP(rtAt(1), rtAt(23), value));
    // Without availability all work is over-allocation.
    ASSERT_TRUE(f.resource.GetOverAllocationTP(rtAt(1), rtAt(23), value));
    EXPECT_DOUBLE_EQ(value.getDuration(), 10.0);
}

TEST(ForeignResourceTimephased, WholeResourceValues) {
    RtFixture f(10);
    *f.resource.GetWork() = rtHours(10);
    *f.resource.GetActualWork() = rtHours(2.5);
    *f.resource.GetBaselineWork() = rtHours(6);
    f.resource.SetGlobalUID(0x10000);
    EXPECT_EQ(f.resource.GetPercentWorkComplete(), 0) << "low 16 bits of the global id 0";
    f.resource.SetGlobalUID(0x10003);
    EXPECT_EQ(f.resource.GetPercentWorkComplete(), 25);
    EXPECT_DOUBLE_EQ(f.resource.GetWorkVariance().getDuration(), 4.0);
    f.resource.SetActualCost(50);
    f.resource.SetRemainingCost(30);
    f.resource.SetBaselineCost(60);
    EXPECT_DOUBLE_EQ(f.resource.GetCostVariance(), 20.0);
    f.resource.SetType(2);
    f.a->SetCost(12.5);
    EXPECT_DOUBLE_EQ(f.resource.GetCostVariance(), 12.5);
    EXPECT_DOUBLE_EQ(f.resource.GetWorkVariance().getDuration(), 0.0);
}

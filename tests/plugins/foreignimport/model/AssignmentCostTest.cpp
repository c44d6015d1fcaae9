#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/CostRateTables.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Resources.h"
#include "plugins/foreignimport/model/Task.h"

using namespace FPM;

namespace {

// Monday 2009-03-02 (day 0) and the days after it.
TTime acAt(int day, int hour) { return civil::MakeTime(2009, 3, 2 + day, hour, 0); }

CDuration acHours(double hours) { return CDuration(hours, CTimeUnit(CTimeUnit::eWorkHours), nullptr); }

// A resource of a project with pay rates (standard per hour, overtime per hour, effective date)
// in its first cost-rate table (A), assigned 08:00-17:00 on `days` office days with an even 8 h a day.
struct AcFixture {
    CProject project;
    CResource *resource = new CResource;
    CTask task;
    CAssignment a;
    explicit AcFixture(std::initializer_list<std::tuple<double, double, TTime>> rates, int days = 1) {
        project.GetResources()->Add(resource);
        resource->GetName() = L"Ann";
        CCostRateTable *table = resource->GetCostRateTables()->GetAt(0);
        for (const auto &[standard, overtime, effective] : rates) {
            auto *rate = new CPayRate(effective);
            rate->GetStandardRate()->SetRateMPP9(standard, 2);
            rate->GetOvertimeRate()->SetRateMPP9(overtime, 2);
            table->Add(rate);
        }
        a.SetResource(resource);
        a.SetTask(&task);
        a.SetStart(acAt(0, 8));
        a.SetRemainStart(acAt(0, 8));
        a.SetCompleteThrough(acAt(0, 8));
        a.SetFinish(acAt(days - 1, 17));
        CPeriodList working;
        for (int day = 0; day < days; ++day) {
            working += CPeriod(acAt(day, 8), acAt(day, 12), 0);
            working += CPeriod(acAt(day, 13), acAt(day, 17), 0);
        }
        a.GetWorkingPeriods() = working;
        *a.GetAssignSplits()->GetWorkRemaining1() = acHours(0);
        a.GetAssignSplits()->GetRemainingIntervals()->emplace_back(8 * 3600 * days, acHours(8 * days), 1.0);
    }
};

double acCost(CAssignment &a, TTime from, TTime to, bool *answered = nullptr) {
    double out = -1;
    const bool ok = a.GetCostTP(from, to, out);
    if (answered)
        *answered = ok;
    return out;
}

}  // namespace

TEST(ForeignAssignmentCost, WorkIsPricedAtTheRateInForce) {
    const TTime farAway = acAt(400, 0);
    {
        AcFixture f({{10, 15, farAway}});
        f.resource->GetCostRateTables()->GetAt(0)->GetPayRates()->GetAt(0)->SetCostPerUse(5.25);
        f.a.SetPercent(0.3);
        *f.a.GetRemainingOverTimeWork() = acHours(2);
        // Per use in single precision, 8 h at 10 and 2 h of overtime at 15.
        EXPECT_DOUBLE_EQ(acCost(f.a, acAt(0, 8), acAt(0, 17)), static_cast<double>(static_cast<float>(5.25 * 0.3)) + 80 + 30);
        EXPECT_DOUBLE_EQ(acCost(f.a, acAt(0, 9), acAt(0, 10)), 10 + 30.0 / 8);
    }
    {
        AcFixture f({{10, 0, acAt(0, 12)}, {20, 0, farAway}});
        EXPECT_DOUBLE_EQ(acCost(f.a, acAt(0, 8), acAt(0, 17)), 4 * 10 + 4 * 20);
    }
    {
        // Three rates: each piece of the day at the rate in force then.
        AcFixture f({{10, 0, acAt(0, 10)}, {20, 0, acAt(0, 14)}, {30, 0, farAway}});
        EXPECT_DOUBLE_EQ(acCost(f.a, acAt(0, 8), acAt(0, 17)), 2 * 10 + 3 * 20 + 3 * 30);
    }
}

TEST(ForeignAssignmentCost, MissingRatesAndAccrual) {
    {
        AcFixture f({{10, 0, acAt(400, 0)}});
        bool answered = true;
        f.a.SetCostRateTable(5);
        acCost(f.a, acAt(0, 8), acAt(0, 17), &answered);
        EXPECT_FALSE(answered) << "table index out of range";
        f.a.SetCostRateTable(1);
        acCost(f.a, acAt(0, 8), acAt(0, 17), &answered);
        EXPECT_FALSE(answered) << "table without pay rates";
        f.a.SetCostRateTable(0);
        f.resource->GetCostRateTables()->GetAt(0)->DeletePayrates();
        acCost(f.a, acAt(0, 8), acAt(0, 17), &answered);
        EXPECT_FALSE(answered) << "no pay rates";
    }
    const struct {
        int accrual;
        TTime from, to;
        double expected;
    } cases[] = {
        {0, acAt(0, 8), acAt(0, 9), 80}, {0, acAt(0, 9), acAt(0, 17), 0},  {1, acAt(0, 8), acAt(0, 9), 0},
        {1, acAt(0, 9), acAt(0, 17), 80}, {2, acAt(0, 9), acAt(0, 11), 20},
    };
    for (const auto &c : cases) {
        AcFixture f({{10, 0, acAt(400, 0)}});
        f.resource->SetAccrueAt(c.accrual);
        double out = -1;
        ASSERT_TRUE(f.a.GetAccruedCostTP(c.from, c.to, out)) << c.accrual;
        EXPECT_DOUBLE_EQ(out, c.expected) << c.accrual;
    }
}

TEST(ForeignAssignmentCost, CostResourcesTakeTheirSetsAsMoney) {
    AcFixture f({{10, 0, acAt(400, 0)}});
    f.resource->SetType(2);
    f.a.GetAssignSplits()->GetRemainingIntervals()->clear();
    *f.a.GetAssignSplits()->GetWorkRemaining1() = acHours(0.5);
    EXPECT_DOUBLE_EQ(acCost(f.a, acAt(0, 8), acAt(0, 17)), 5000);
    EXPECT_DOUBLE_EQ(acCost(f.a, acAt(0, 8), acAt(0, 10)), 1250);
}

TEST(ForeignAssignmentCost, DailyCostsAddUpToTheWholeRange) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> amount(0.0, 50.0);
    for (int round = 0; round < 10; ++round) {
        AcFixture f({{amount(random), amount(random), acAt(2, 10)}, {amount(random), 0, acAt(400, 0)}}, 5);
        f.resource->GetCostRateTables()->GetAt(0)->GetPayRates()->GetAt(0)->SetCostPerUse(amount(random));
        *f.a.GetRemainingOverTimeWork() = acHours(amount(random) / 10);
        double whole = 0;
        ASSERT_TRUE(f.a.GetCostTP(acAt(0, 0), acAt(5, 0), whole));
        double sum = 0;
        for (int day = 0; day < 5; ++day) {
            double value = 0;
            if (f.a.GetCostTP(acAt(day, 0), acAt(day + 1, 0), value))
                sum += value;
        }
        EXPECT_NEAR(sum, whole, 1e-6) << round;
    }
}

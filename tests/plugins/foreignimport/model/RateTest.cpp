#include <gtest/gtest.h>

#include "plugins/foreignimport/model/Priority.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Rate.h"

using FPM::CProject;
using FPM::CRate;
using FPM::CTimeUnit;

TEST(ForeignRate, FileUnitsTakeFixedFactors) {
    const struct {
        short fileUnit;
        int unit9;
        int unit12;
        double amount;
    } cases[] = {
        {1, 3, 3, 25.0 / 60.0}, {2, 5, 5, 25.0},    {3, 7, 7, 200.0},   {4, 9, 9, 1000.0},
        {5, 11, 11, 4000.0},    {7, 13, 13, 52000.0}, {0, 5, 5, 25.0},  {6, 5, 5, 25.0},
        {8, 5, 5, 25.0},        {32767, 5, 5, 25.0}, {-1, 5, -1, 25.0}, {-32768, 5, -32768, 25.0},
    };
    for (const auto &c : cases) {
        CRate v9;
        v9.SetRateMPP9(25.0, c.fileUnit);
        EXPECT_EQ(v9.GetTimeUnit(), c.unit9) << c.fileUnit;
        EXPECT_NEAR(v9.GetAmount(), c.amount, 1e-9) << c.fileUnit;
        CRate v12;
        v12.SetRateMPP12(25.0, c.fileUnit);
        EXPECT_EQ(v12.GetTimeUnit(), c.unit12) << c.fileUnit;
        EXPECT_NEAR(v12.GetAmount(), c.amount, 1e-9) << c.fileUnit;
    }
    // The factors do not follow the project: they are fixed.
    EXPECT_NEAR(0.41667, 25.0 / 60.0, 1e-5);
}

TEST(ForeignRate, NeverSetRateHasNoUnit) {
    const CRate rate;
    EXPECT_EQ(rate.GetTimeUnit(), -1);
    EXPECT_EQ(rate.GetAmount(), 0.0);
}

TEST(ForeignRate, AmountPerAnotherUnitGoesThroughMinutes) {
    CProject project;
    const auto rate = [](short fileUnit, double perHour) {
        CRate r;
        r.SetRateMPP12(perHour, fileUnit);
        return r;
    };
    const struct {
        CRate rate;
        int target;
        double expected;
    } cases[] = {
        {rate(3, 50.0), 5, 50.0},          // 400 a day is 50 an hour
        {rate(3, 50.0), 3, 400.0 / 480.0}, // and 400/480 a minute
        {rate(5, 25.0), 13, 48000.0},      // 4000 a month is 12 x 4000 a year
        {rate(7, 25.0), 13, 52000.0},      // while the file's year has 2080 hours
        {rate(-1, 25.0), 5, 1500.0},       // no unit counts as per minute
        {rate(2, 30.0), 6, 30.0},          // elapsed units as their plain twins
        {rate(2, 30.0), 8, 240.0},
        {rate(2, 30.0), 15, 30.0},
        {rate(2, 30.0), 1, 0.5},           // percent: per minute
        {rate(4, 10.0), 11, 1600.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(c.rate.GetAmmountPerUnit(static_cast<CTimeUnit::eTimeUnits>(c.target), &project),
                    c.expected, 1e-9)
            << c.rate.GetTimeUnit() << " -> " << c.target;

    // The project's factors apply, and a null project converts with 8/40/20.
    project.SetHoursPerDay(10.0);
    EXPECT_DOUBLE_EQ(rate(3, 50.0).GetAmmountPerUnit(CTimeUnit::eHours, &project), 40.0);
    EXPECT_DOUBLE_EQ(rate(3, 50.0).GetAmmountPerUnit(CTimeUnit::eHours, nullptr), 50.0);
}

TEST(ForeignPriority, LevelIsHundredsCappedAtTen) {
    const int cases[][2] = {{500, 5}, {999, 9}, {1000, 10}, {1200, 10}, {-50, 0},
                            {-100, 10}, {0, 0}, {99, 0}, {-32768, 10}};
    for (const auto &c : cases) {
        FPM::CPriority priority;
        priority.SetPriority(static_cast<short>(c[0]));
        EXPECT_EQ(priority.GetLevel(), c[1]) << c[0];
        EXPECT_EQ(priority.GetPriority(), c[0]);
    }
    const FPM::CPriority unset;
    EXPECT_EQ(unset.GetPriority(), 0);
    EXPECT_EQ(unset.GetLevel(), 4);
}

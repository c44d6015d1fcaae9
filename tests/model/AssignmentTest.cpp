// Assignments: units, dates, work, the assignment calendar, cost by accrual and rate, overtime.

#include "ResourceTestSupport.h"

#include "model/RateGroupRates.h"
#include "model/ResourceRateUnit.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// One work resource (2) on task 10, a default rate of 10 per hour, a day of actual work on
// Monday 2024-01-08 and a day of remaining work on Tuesday.
struct AssignmentWorld : ::testing::Test {
    // Phases are left out here so that tests can start from an assignment without any. Resource 2
    // brings the rate group that is reached as engine.group(2).
    AssignmentWorld()
        : task(engine.addTask(10)), resource(engine.addResource(2)), assignment(engine.addAssignment(1, 10, 2)) {
        // The rate gets ID 1, which later tests use to fetch and change it through
        // GetRate(DBOID(1)).
        CRateGroupRates(engine.group(2)).AddRate(rate(1, 10.0));
    }
    // Each day spans 9 hours on the clock but carries 8 hours of load, since one hour of it is not
    // working time. That is why 12:00 to 18:00 on Monday counts as 5 hours and not 6 in the range
    // tests.
    void twoDays() {
        addPhase(assignment, ETimePhaseType::ActualWork, at(2024, 1, 8, 9), at(2024, 1, 8, 18), 8 * Hour);
        addPhase(assignment, ETimePhaseType::RemainingWork, at(2024, 1, 9, 9), at(2024, 1, 9, 18), 8 * Hour);
    }
    // Must stay the first member: members are initialized in declaration order, and the references
    // below bind to objects that this engine hands out.
    CTestEngine engine;
    CStubTask &task;
    CResource &resource;
    CAssignment &assignment;
};

}  // namespace

// Digits past the third decimal are dropped, not rounded: 12.34567 gives 12.345 where rounding
// would give 12.346. The values 1.001 and 0.3 have no exact binary form, so they check that the
// cut does not cost them a thousandth. A negative value passes through unclamped.
TEST_F(AssignmentWorld, UnitsAreCappedAndCutToThousandths) {
    for (double units : {5000000.0, 12.34567, 1.001, 0.3, -2.5})
        assignment.SetUnits(units);
    // The engine's call list is compared as a whole, so both the order and the text of the
    // recorded values matter.
    EXPECT_EQ(engine.calls, QStringList({"4000000", "12.345", "1.001", "0.3", "-2.5"}));
}

// Covers the fallback order for dates: without phases the task supplies them, and once phases
// exist they do.
TEST_F(AssignmentWorld, DatesWithoutPhasesComeFromTheTask) {
    task.constraintDate = at(2024, 2, 1, 9);
    EXPECT_EQ(assignment.GetStart(), at(2024, 2, 1, 9));
    // With no phases and no milestone, start and finish are the same constraint date, so the
    // assignment has no length.
    EXPECT_EQ(assignment.GetFinish(), at(2024, 2, 1, 9));
    task.milestone = true;
    // For a milestone without phases the finish is taken from the task's finish instead of its
    // constraint date.
    EXPECT_EQ(assignment.GetFinish(), task.finish);
    twoDays();
    // The flag is reset so that the phases alone decide: the start of the first phase and the
    // finish of the last one.
    task.milestone = false;
    EXPECT_EQ(assignment.GetStart(), at(2024, 1, 8, 9));
    EXPECT_EQ(assignment.GetFinish(), at(2024, 1, 9, 18));
}

TEST_F(AssignmentWorld, WorkAndDurationInRanges) {
    twoDays();
    // Units are a percentage, and work is load times units: 8 hours of load at 50 gives 4 hours of
    // work for each of the two phases.
    assignment.setUnitsField(50.0);
    EXPECT_EQ(assignment.GetActualWork(), Duration(4 * Hour));
    EXPECT_EQ(assignment.GetRemainingWork(), Duration(4 * Hour));
    EXPECT_EQ(assignment.GetWorkInRange(at(2024, 1, 8, 12), at(2024, 1, 9, 10)), 0.5 * 6 * Hour);  // 5 h on Monday, 1 h on Tuesday
    // Only Monday holds actual work, so Tuesday's hour drops out: 5 hours at 50 percent is 2.5
    // hours.
    EXPECT_EQ(assignment.GetActualWorkInRange(at(2024, 1, 8, 12), at(2024, 1, 9, 10)), 0.5 * 5 * Hour);
    // Duration is not scaled by units, so the same range gives the full 5 + 1 = 6 hours.
    EXPECT_EQ(assignment.GetDurationInRange(at(2024, 1, 8, 12), at(2024, 1, 9, 10)), Duration(6 * Hour));
    task.milestone = true;
    // A milestone has no work even though both phases are still attached to the assignment.
    EXPECT_EQ(assignment.GetWorkInRange(at(2024, 1, 8), at(2024, 1, 10)), 0.0);
    EXPECT_EQ(assignment.GetActualWork(), Duration(0));
}

TEST_F(AssignmentWorld, CalendarOfTheAssignment) {
    // Task on Standard, resource on Early: the intersection, 09-12 and 16-18 on weekdays.
    resource.setCalendarID(DBOID(3));
    ICalendar *merged = assignment.GetCalendar();
    ASSERT_NE(merged, nullptr);
    // The merged calendar is built in memory for the pair of calendars and has to be recognizable
    // as one that is not stored.
    EXPECT_FALSE(merged->isStoredCalendar());
    // 2024-01-08 is a Monday: 09-12 gives 3 hours and 16-18 gives 2.
    EXPECT_EQ(merged->workTimeDuration(QDate(2024, 1, 8)), Duration(5 * Hour));
    EXPECT_EQ(assignment.GetCalendar(), merged);  // one merged calendar per pair, not one per call
    EXPECT_EQ(engine.merged.size(), 1u);

    task.ignoreResourceCalendars = true;
    // When the task ignores resource calendars, its own calendar object is returned and no
    // intersection is made.
    EXPECT_EQ(assignment.GetCalendar(), task.calendar);
    task.ignoreResourceCalendars = false;
    resource.setCalendarID(DBOID(4));  // based on the task's calendar
    // A resource calendar derived from the task's calendar needs no merging, so the project's
    // stored calendar 4 itself comes back.
    EXPECT_EQ(assignment.GetCalendar(), engine.project.GetCalendar(DBOID(4)));
    resource.setCalendarID(DBOID(3));
    task.calendarId = INVALID_DBOID;  // the task has no calendar of its own
    // With nothing on the task's side to intersect with, the resource's calendar is used as it
    // stands.
    EXPECT_EQ(assignment.GetCalendar(), engine.project.GetCalendar(DBOID(3)));

    // Resource 1 is the placeholder for nobody assigned, so whatever calendar it carries must not
    // narrow the task's.
    CAssignment &unassigned = engine.addAssignment(2, 10, 1);
    engine.addResource(1, EResourceType::Work, EAccrueAtType::Prorated, 3);
    task.calendarId = DBOID(1);
    EXPECT_EQ(unassigned.GetCalendar(), task.calendar);

    // The merged calendars are dropped by table name: a change in Tasks leaves them in place, a
    // change in Time_Shifts empties the cache. The return value tells whether that happened.
    ChangedTablesMap changed;
    changed.insert(QStringLiteral("Tasks"), {});
    EXPECT_FALSE(engine.merged.clearIfCalendarsChanged(changed));
    changed.insert(QStringLiteral("Time_Shifts"), {});
    EXPECT_TRUE(engine.merged.clearIfCalendarsChanged(changed));
    EXPECT_EQ(engine.merged.size(), 0u);
}

// Total cost is 16 hours at 10, or 160, under every accrual. The accrual only decides how it is
// split between actual and remaining.
TEST_F(AssignmentWorld, CostFollowsTheAccrual) {
    twoDays();
    // With one day worked and one to go, Start counts all 160 as actual because work has begun,
    // End keeps all of it remaining because work is not finished, and Prorated splits it 8 to 8
    // hours.
    const struct {
        EAccrueAtType accrual;
        double actual, remaining;
    } cases[] = {
        {EAccrueAtType::Start, 160.0, 0.0},
        {EAccrueAtType::End, 0.0, 160.0},
        {EAccrueAtType::Prorated, 80.0, 80.0},
    };
    for (const auto &c : cases) {
        resource.fields().accrueAt = c.accrual;
        EXPECT_DOUBLE_EQ(assignment.GetActualCost(), c.actual) << int(c.accrual);
        EXPECT_DOUBLE_EQ(assignment.GetRemainingCost(), c.remaining) << int(c.accrual);
        EXPECT_DOUBLE_EQ(assignment.GetCost(), 160.0) << int(c.accrual);
    }
    // Cost in a range: prorated by work; at start or end the whole cost on the task's first or last day.
    resource.fields().accrueAt = EAccrueAtType::Prorated;
    // Tuesday holds 8 of the 16 hours, so half of the 160 falls in this range.
    EXPECT_DOUBLE_EQ(assignment.GetCostInRange(at(2024, 1, 9), at(2024, 1, 10)), 80.0);
    // Tuesday's phase is remaining work, so nothing in this range is actual cost.
    EXPECT_DOUBLE_EQ(assignment.GetActualCostInRange(at(2024, 1, 9), at(2024, 1, 10)), 0.0);
    resource.fields().accrueAt = EAccrueAtType::Start;
    EXPECT_DOUBLE_EQ(assignment.GetCostInRange(at(2024, 1, 8), at(2024, 1, 9)), 160.0);
    EXPECT_DOUBLE_EQ(assignment.GetCostInRange(at(2024, 1, 9), at(2024, 1, 10)), 0.0);
}

// Each rate equals the number of seconds in its own period, so every one must come out as 1.0 per
// second.
TEST_F(AssignmentWorld, RateUnitDivisors) {
    const struct {
        int period;
        // Working seconds, not calendar seconds: a day is 8 hours (28800), a week 40 hours
        // (144000), a month 20 days (576000) and a year 12 months (6912000).
        double seconds;
    } cases[] = {{CResourceRate::PerMinute, 60},       {CResourceRate::PerHour, 3600},
                 {CResourceRate::PerDay, 28800},       {CResourceRate::PerWeek, 144000},
                 {CResourceRate::PerMonth, 576000},    {CResourceRate::PerYear, 6912000}};
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(assignment.GetRatePerSecond(false, rate(1, c.seconds, c.period)), 1.0) << c.period;
        // The first argument selects the overtime rate. The standard rate is 0 here, so a mix-up
        // of the two would show as 0 instead of 2.
        EXPECT_DOUBLE_EQ(assignment.GetRatePerSecond(true, rate(1, 0, c.period, {}, {}, 0, 2 * c.seconds)), 2.0);
    }
    WorkingTimeSettings settings;
    settings.hoursPerDay = 6;
    settings.hoursPerWeek = 30;
    settings.daysPerMonth = 10;
    // The lengths follow the settings: 6 hours make 21600 seconds, 30 hours 108000, and a year of
    // 12 months with 10 days of 6 hours 2592000.
    EXPECT_DOUBLE_EQ(secondsPerRateUnit(CResourceRate::PerDay, settings), 21600);
    EXPECT_DOUBLE_EQ(secondsPerRateUnit(CResourceRate::PerWeek, settings), 108000);
    EXPECT_DOUBLE_EQ(secondsPerRateUnit(CResourceRate::PerYear, settings), 2592000);
    EXPECT_EQ(ratePerSecond(false, rate(1, 5, 0), settings), 0.0);  // an unknown unit has no length
}

TEST_F(AssignmentWorld, PhaseStraddlingADatedRateIsApportionedByWorkingTime) {
    // 20 per hour through Monday, the default 10 afterwards; one chunk from Monday 09:00 to Tuesday 18:00.
    CRateGroupRates(engine.group(2)).AddRate(rate(2, 20.0, CResourceRate::PerHour, at(2023, 12, 1), at(2024, 1, 8)));
    // The chunk covers 33 hours on the clock but 16 of work. Split by clock time, Monday would get
    // 15 of 33 parts; split by working time, it gets exactly half.
    addPhase(assignment, ETimePhaseType::RemainingWork, at(2024, 1, 8, 9), at(2024, 1, 9, 18), 16 * Hour);
    // The dated rate ends on January 8 and still covers that whole day: 8 hours at 20 plus 8 hours
    // at 10 is 240.
    EXPECT_DOUBLE_EQ(assignment.GetRemainingCost(), 8 * 20.0 + 8 * 10.0);
    assignment.setUnitsField(50.0);
    EXPECT_DOUBLE_EQ(assignment.GetRemainingCost(), (8 * 20.0 + 8 * 10.0) / 2);

    // A chunk not laid out yet is costed whole at the rate of its start, never as NaN.
    assignment.GetTimePhases().front()->finish = QDateTime();
    // The start lies on Monday, where the rate is 20, so all 16 hours are costed at it and halved
    // by the 50 percent units: 160.
    EXPECT_DOUBLE_EQ(assignment.GetRemainingCost(), 16 * 20.0 / 2);
}

TEST_F(AssignmentWorld, CostPerUseIsChargedOnce) {
    // The default rate is replaced by one with no hourly part and 50 per use, so any cost seen
    // below comes from the per-use charge alone.
    CRateGroupRates(engine.group(2)).GetRate(DBOID(1)) = rate(1, 0.0, CResourceRate::PerHour, {}, {}, 50.0);
    assignment.setUnitsField(200.0);
    addPhase(assignment, ETimePhaseType::RemainingWork, at(2024, 1, 8, 9), at(2024, 1, 8, 13), 4 * Hour);
    addPhase(assignment, ETimePhaseType::RemainingWork, at(2024, 1, 8, 14), at(2024, 1, 8, 18), 4 * Hour);
    addPhase(assignment, ETimePhaseType::RemainingWork, at(2024, 1, 9, 9), at(2024, 1, 9, 18), 8 * Hour, true);
    // Two regular phases still make one charge, and units multiply it: 50 at 200 percent is 100.
    EXPECT_DOUBLE_EQ(assignment.GetRemainingCost(), 100.0);
    EXPECT_DOUBLE_EQ(assignment.GetActualCost(), 0.0);
    EXPECT_DOUBLE_EQ(assignment.GetRemainingOvertimeCost(), 0.0);  // overtime never pays it

    // Once some work is actual, the whole charge moves to the actual cost and the remaining cost
    // loses it, so the sum stays 100.
    assignment.GetTimePhases().front()->timeType = ETimePhaseType::ActualWork;
    EXPECT_DOUBLE_EQ(assignment.GetActualCost(), 100.0);
    EXPECT_DOUBLE_EQ(assignment.GetRemainingCost(), 0.0);

    resource.fields().type = EResourceType::Material;  // no units factor for a material
    EXPECT_DOUBLE_EQ(assignment.GetActualCost(), 50.0);
}

TEST_F(AssignmentWorld, OvertimeInRanges) {
    twoDays();
    CRateGroupRates(engine.group(2)).GetRate(DBOID(1)).OvertimeRate = 15.0;
    assignment.GetActualOvertimeWorkData() = {
        {DBOID(1), DBOID(1), at(2024, 1, 8, 18), at(2024, 1, 8, 20), 0, 0},
        {DBOID(2), DBOID(1), at(2024, 1, 9, 18), at(2024, 1, 9, 19), 0, 0},
    };
    // Overtime entered for the assignment is 4 hours, against the intervals of 2 hours and 1 hour
    // recorded above.
    assignment.setOvertimeWorkField(Duration(4 * Hour));
    // Intervals are clipped to the range: 19:00 to 20:00 on Monday is 1 hour, 18:00 to 18:30 on
    // Tuesday half an hour.
    EXPECT_EQ(assignment.GetActualOvertimeWorkInRange(at(2024, 1, 8, 19), at(2024, 1, 9, 18, 30)), 1.5 * Hour);
    // The assignment finishes on Tuesday at 18:00, so the recorded hour after that is outside and
    // only Monday's 2 hours count.
    EXPECT_EQ(assignment.GetActualOvertimeWork(), Duration(2 * Hour));  // within start and finish
    // Tuesday: an hour recorded plus a half share (8 of 16 hours of work) of the 2 hours not yet worked.
    EXPECT_DOUBLE_EQ(assignment.GetOvertimeWorkInRange(at(2024, 1, 9), at(2024, 1, 10)), 2.0 * Hour);
    EXPECT_DOUBLE_EQ(assignment.GetAssignedOvertimeWorkInRange(at(2024, 1, 9), at(2024, 1, 10)), 2.0 * Hour);
    // The 2 hours counted as actual overtime at the overtime rate of 15 make 30.
    EXPECT_DOUBLE_EQ(assignment.GetActualOvertimeCost(), 30.0);
    resource.fields().accrueAt = EAccrueAtType::End;
    // Work still remains, so under accrual at the end nothing of the overtime cost is actual yet.
    EXPECT_DOUBLE_EQ(assignment.GetActualOvertimeCost(), 0.0);

    resource.fields().type = EResourceType::Material;
    // Overtime exists only for work resources: the recorded intervals are still there, but a
    // material resource reports none of them.
    EXPECT_EQ(assignment.GetActualOvertimeWorkInRange(at(2024, 1, 8), at(2024, 1, 10)), 0.0);
    EXPECT_EQ(assignment.GetAssignedOvertimeWorkInRange(at(2024, 1, 8), at(2024, 1, 10)), 0.0);
    resource.fields().type = EResourceType::Work;
    engine.addResource(1);
    // Resource and rate group are switched together, because the group belongs to the resource.
    // Resource 1 is the placeholder, and it reports no overtime either.
    assignment.setResourceID(DBOID(1));
    assignment.setRateGroupID(DBOID(101));
    EXPECT_EQ(assignment.GetActualOvertimeWorkInRange(at(2024, 1, 8), at(2024, 1, 10)), 0.0);
    EXPECT_EQ(assignment.GetOvertimeWorkInRange(at(2024, 1, 8), at(2024, 1, 10)), 0.0);
}

// Overtime entered and held in no overtime phase: what of it is not recorded as worked is still to
// do, and the task's work counts it; overtime phases, a material resource and the placeholder
// keep the phase rule.
TEST_F(AssignmentWorld, EnteredOvertimeNotWorkedIsStillToDo) {
    twoDays();
    // Nothing is entered and no overtime phase exists, so nothing is left to do.
    EXPECT_EQ(assignment.GetRemainingOvertimeWork(), Duration(0));
    assignment.setOvertimeWorkField(Duration(5 * Hour));
    EXPECT_EQ(assignment.GetRemainingOvertimeWork(), Duration(5 * Hour));
    assignment.GetActualOvertimeWorkData() = {{DBOID(1), DBOID(1), at(2024, 1, 8, 18), at(2024, 1, 8, 20), 0, 0}};
    // 5 hours entered less the 2 recorded leave 3.
    EXPECT_EQ(assignment.GetRemainingOvertimeWork(), Duration(3 * Hour));
    // The total is recorded plus remaining, 2 + 3, which brings back the 5 hours entered.
    EXPECT_EQ(assignment.GetTotalOvertimeWork(), Duration(5 * Hour));
    EXPECT_EQ(assignment.GetWork(), Duration(16 * Hour));  // the regular work
    // More recorded than entered: nothing left to do.
    assignment.setOvertimeWorkField(Duration(1 * Hour));
    // 1 hour entered less 2 recorded is held at zero and does not go negative.
    EXPECT_EQ(assignment.GetRemainingOvertimeWork(), Duration(0));
    assignment.setOvertimeWorkField(Duration(5 * Hour));

    resource.fields().type = EResourceType::Material;
    EXPECT_EQ(assignment.GetRemainingOvertimeWork(), Duration(0));
    resource.fields().type = EResourceType::Work;
    addPhase(assignment, ETimePhaseType::RemainingWork, at(2024, 1, 9, 18), at(2024, 1, 9, 19), 1 * Hour, true);
    // As soon as an overtime phase exists it decides alone: its 1 hour is returned, not the 5 - 2
    // = 3 of the entered value.
    EXPECT_EQ(assignment.GetRemainingOvertimeWork(), Duration(1 * Hour));
    // The phase is removed again so that the zero below can only come from the placeholder.
    assignment.GetTimePhases().pop_back();
    engine.addResource(1);
    assignment.setResourceID(DBOID(1));
    assignment.setRateGroupID(DBOID(101));
    EXPECT_EQ(assignment.GetRemainingOvertimeWork(), Duration(0));
}

// The loads are distinct powers of two, so each sum shows exactly which phases went into it.
TEST_F(AssignmentWorld, PhaseSumsKeepRegularAndOvertimeApart) {
    addPhase(assignment, ETimePhaseType::ActualWork, {}, {}, 1 * Hour);
    addPhase(assignment, ETimePhaseType::Gap, {}, {}, 2 * Hour);
    addPhase(assignment, ETimePhaseType::RemainingWork, {}, {}, 4 * Hour);
    addPhase(assignment, ETimePhaseType::Gap, {}, {}, 8 * Hour);
    addPhase(assignment, ETimePhaseType::ActualWork, {}, {}, 16 * Hour, true);
    addPhase(assignment, ETimePhaseType::RemainingWork, {}, {}, 32 * Hour, true);
    addPhase(assignment, ETimePhaseType::ActualWork, {}, {}, 64 * Hour, true);
    EXPECT_EQ(assignment.GetActualDuration(), Duration(1 * Hour));
    EXPECT_EQ(assignment.GetRemainingDuration(), Duration(4 * Hour));
    // 12 is 4 + 8: the gap after the remaining phase counts, the gap of 2 before it does not.
    EXPECT_EQ(assignment.GetRemainingDurationWithGaps(), Duration(12 * Hour));
    // 15 is 1 + 2 + 4 + 8: the total takes both gaps but none of the overtime.
    EXPECT_EQ(assignment.GetTotalDuration(), Duration(15 * Hour));
    // Only the 16 that comes before the remaining overtime is counted. The later 64 appears in the
    // total alone, 16 + 32 + 64 = 112.
    EXPECT_EQ(assignment.GetActualOvertimeDuration(), Duration(16 * Hour));
    EXPECT_EQ(assignment.GetRemainingOvertimeDuration(), Duration(32 * Hour));
    EXPECT_EQ(assignment.GetTotalOvertimeDuration(), Duration(112 * Hour));
}

// Setting the date that the task already has returns false and sends nothing to the engine; a date
// one hour later returns true and sends one call.
TEST_F(AssignmentWorld, ProgressAtTheCurrentDateRecordsNothing) {
    task.progressDate = at(2024, 1, 9, 12);
    EXPECT_FALSE(assignment.SetProgress(at(2024, 1, 9, 12)));
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_TRUE(assignment.SetProgress(at(2024, 1, 9, 13)));
    EXPECT_EQ(engine.calls, QStringList({"progress 2024-01-09T13:00:00Z"}));
}

TEST_F(AssignmentWorld, CompareNamesTheFirstDifference) {
    twoDays();
    // The IDs are set by hand to match the fixture's assignment, so that the missing phases are
    // the only difference at first.
    CAssignment other(nullptr, &engine);
    other.setID(DBOID(1));
    other.setTaskID(DBOID(10));
    other.setResourceID(DBOID(2));
    other.setRateGroupID(DBOID(102));
    // Compare reports a difference by throwing, so the message is turned into a string here. The
    // lambda captures by reference and sees each later change to the other assignment.
    auto messageOf = [&] {
        try {
            assignment.Compare(other);
        } catch (const std::runtime_error &e) {
            return std::string(e.what());
        }
        return std::string("same");
    };
    EXPECT_EQ(messageOf(), "Assignment's timephases count are not the same");
    // The phases are copied, not shared. With shared pointers the load change below would alter
    // both sides and go unnoticed.
    for (const TimePhasePtr &phase : assignment.GetTimePhases())
        other.GetTimePhases().push_back(std::make_shared<TimePhase>(*phase));
    other.GetTimePhases().back()->load += 1;
    EXPECT_EQ(messageOf(), "Assignment's timephases are not the same");
    // Each difference is undone before the next one is made, so every message has a single cause.
    other.GetTimePhases().back()->load -= 1;
    other.GetTimePhases().back()->intervals.append({at(2024, 1, 9, 9), at(2024, 1, 9, 13)});  // not compared
    other.GetActualOvertimeWorkData().push_back({});
    EXPECT_EQ(messageOf(), "Assignment's overtime interval count are not the same");
    other.GetActualOvertimeWorkData().clear();
    other.setNotesField(QStringLiteral("x"));
    EXPECT_EQ(messageOf(), "Two assignments are not the same");
    other.setNotesField(QString());
    other.setOvertimeWorkField(Duration(5));  // not compared
    EXPECT_EQ(messageOf(), "same");
}

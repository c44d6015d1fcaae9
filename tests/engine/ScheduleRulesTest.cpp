// Scheduling rules worked by hand, each table on the Standard calendar (weekdays 09:00-13:00 and
// 14:00-18:00; 2024-01-08 is a Monday) and again with Tuesday 2024-01-09 a holiday: starts that
// land at the end of a shift, constraints the passes ignore, tasks with work done, "as late as
// possible" tasks and summary tasks' slack.

#include "ScheduleFixture.h"

#include "engine/ConstraintConflicts.h"
#include "model/CalendarTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvt::test;

namespace {

struct Row {
    const ITask *task;
    const char *start, *finish;
    const char *lateStart, *lateFinish;
    double totalSlackHours;
    bool critical;
};

// Late dates on a shift boundary may be either side of the non-working gap.
void expectRuleMoment(const ICalendar &cal, const QDateTime &actual, const char *expected, const char *what) {
    ASSERT_TRUE(actual.isValid()) << what;
    EXPECT_EQ(cal.workTimeBetween(actual, at(expected)), Duration(0))
        << what << ": " << actual.toString(Qt::ISODate).toStdString() << " vs " << expected;
}

void checkRules(ScheduleFixture &f, const std::vector<Row> &table) {
    for (const Row &row : table) {
        SCOPED_TRACE(row.task->GetName().toStdString());
        EXPECT_EQ(row.task->GetStart().toString(Qt::ISODate).toStdString(), at(row.start).toString(Qt::ISODate).toStdString());
        EXPECT_EQ(row.task->GetFinish().toString(Qt::ISODate).toStdString(), at(row.finish).toString(Qt::ISODate).toStdString());
        expectRuleMoment(f.standard(), row.task->GetLateStart(), row.lateStart, "late start");
        expectRuleMoment(f.standard(), row.task->GetLateFinish(), row.lateFinish, "late finish");
        EXPECT_EQ(row.task->GetTotalSlack(), Duration(std::int64_t(row.totalSlackHours * H)));
        EXPECT_EQ(row.task->IsCritical(), row.critical);
    }
}

// Tuesday 2024-01-09 off on the Standard calendar.
void tuesdayOff(ScheduleFixture &f) {
    CalendarException holiday;
    holiday.name = QStringLiteral("Holiday");
    holiday.start = QDate(2024, 1, 9);
    holiday.finish = QDate(2024, 1, 9);
    holiday.setDayCalendar(DayCalendar());
    f.project().GetCalendar(DBOID(1))->addException(holiday);
}

// The first hours of the task's work done: an actual-work chunk before its remaining work.
void workDone(CTask *task, double hours) {
    auto chunk = std::make_shared<TimePhase>();
    chunk->assignmentId = task->GetAssignments().first()->GetID();
    chunk->timeType = ETimePhaseType::ActualWork;
    chunk->duration = Duration(std::int64_t(hours * H));
    chunk->load = chunk->duration.value();
    TimePhases &chunks = task->GetAssignments().first()->GetTimePhases();
    chunks.insert(chunks.begin(), chunk);
}

}  // namespace

TEST(ScheduleRules, StartsOnAShiftEndMoveToTheNextWorkingStart) {
    // A Mon 09-18. B (4 h) starts 4 h after A's start: Mon 13:00, the end of the morning shift,
    // so it works Mon 14-18. D (8 h) starts 8 h after A's start: Mon 18:00, so Tue 09-18 (Wed with
    // the holiday). Milestone M follows A's finish and stays on it, Mon 18:00. E (8 h) starts no
    // later than Wed 09:00: the last working moment before is Tue 18:00 (Mon 18:00), where no
    // work can begin, so it starts Wed 09:00. The project ends Wed 18:00.
    // Backward: E is bound by its date, late = scheduled. D late Wed 09-18. B late Wed 14-18.
    // A: its start no later than D's late start - 8 h (Tue 09:00; Mon 09:00 with the holiday) and
    // B's late start - 4 h (Wed 09:00).
    struct Case { bool holiday; std::vector<const char *> d; double dSlack, aSlack, bSlack; };
    for (const Case &c : {Case{false, {"2024-01-09 09:00", "2024-01-09 18:00"}, 8, 8, 16},
                          Case{true, {"2024-01-10 09:00", "2024-01-10 18:00"}, 0, 0, 8}}) {
        SCOPED_TRACE(c.holiday ? "holiday" : "standard");
        ScheduleFixture f;
        if (c.holiday)
            tuesdayOff(f);
        CTask *a = f.task(8, "2024-01-08 09:00");
        CTask *b = f.task(4);
        CTask *d = f.task(8);
        CTask *m = f.task(0);
        CTask *e = f.task(8, "2024-01-10 09:00");
        m->setMilestone(true);
        e->setConstraintType(ETaskConstraintType::StartNoLaterThan);
        f.link(a, b, TaskLink::StartToStart, 4);
        f.link(a, d, TaskLink::StartToStart, 8);
        f.link(a, m);
        f.schedule();
        const char *aLateStart = c.holiday ? "2024-01-08 09:00" : "2024-01-09 09:00";
        const char *aLateFinish = c.holiday ? "2024-01-08 18:00" : "2024-01-09 18:00";
        checkRules(f, {{a, "2024-01-08 09:00", "2024-01-08 18:00", aLateStart, aLateFinish, c.aSlack, c.aSlack == 0},
                  {b, "2024-01-08 14:00", "2024-01-08 18:00", "2024-01-10 14:00", "2024-01-10 18:00", c.bSlack, false},
                  {d, c.d[0], c.d[1], "2024-01-10 09:00", "2024-01-10 18:00", c.dSlack, c.dSlack == 0},
                  {m, "2024-01-08 18:00", "2024-01-08 18:00", "2024-01-10 18:00", "2024-01-10 18:00", c.bSlack, false},
                  {e, "2024-01-10 09:00", "2024-01-10 18:00", "2024-01-10 09:00", "2024-01-10 18:00", 0, true}});
    }
}

TEST(ScheduleRules, NoLaterThanDatesTheLinksPassBoundTheLateDates) {
    // A (8 h) Mon; B (8 h) and C (16 h) follow A. B's "no later than" constraint dated Mon 09:00
    // does not move B, as B has a predecessor: B Tue 09-18, C Tue-Wed (Wed, Wed-Thu with the
    // holiday). Backward, the date bounds B's late dates all the same: B must start by Mon 09:00
    // (late Mon), or finish by then (late Fri), and A before it: both show the days B is past its
    // date as negative slack. ("Must" dates hold a task with predecessors:
    // MustDatesHoldATaskAgainstItsLinks.)
    for (bool holiday : {false, true}) {
        for (ETaskConstraintType type : {ETaskConstraintType::StartNoLaterThan, ETaskConstraintType::FinishNoLaterThan}) {
            SCOPED_TRACE(std::to_string(int(type)) + (holiday ? " holiday" : " standard"));
            ScheduleFixture f;
            if (holiday)
                tuesdayOff(f);
            CTask *a = f.task(8, "2024-01-08 09:00");
            CTask *b = f.task(8, "2024-01-08 09:00");
            CTask *c = f.task(16);
            b->setConstraintType(type);
            f.link(a, b);
            f.link(a, c);
            f.schedule();
            const bool start = type == ETaskConstraintType::StartNoLaterThan;
            // B late on Mon (start) or Fri 5 Jan (finish); A the working day before B's late start.
            const char *bLate = start ? "2024-01-08" : "2024-01-05";
            const char *aLate = start ? "2024-01-05" : "2024-01-04";
            const double slack = start ? -8 : -16;
            const std::string aLateStart = std::string(aLate) + " 09:00", aLateFinish = std::string(aLate) + " 18:00";
            const std::string bLateStart = std::string(bLate) + " 09:00", bLateFinish = std::string(bLate) + " 18:00";
            const char *bStart = holiday ? "2024-01-10 09:00" : "2024-01-09 09:00";
            const char *bFinish = holiday ? "2024-01-10 18:00" : "2024-01-09 18:00";
            const char *cFinish = holiday ? "2024-01-11 18:00" : "2024-01-10 18:00";
            checkRules(f, {{a, "2024-01-08 09:00", "2024-01-08 18:00", aLateStart.c_str(), aLateFinish.c_str(), slack, true},
                           {b, bStart, bFinish, bLateStart.c_str(), bLateFinish.c_str(), slack, true},
                           {c, bStart, cFinish, bStart, cFinish, 0, true}});
            ASSERT_EQ(scheduleConstraintConflicts(*f.engine).size(), 1u);
            EXPECT_EQ(scheduleConstraintConflicts(*f.engine).front().first, b);
        }
    }
}

TEST(ScheduleRules, MustDatesHoldATaskAgainstItsLinks) {
    // A (8 h) Mon; B (8 h) and C (16 h) follow A: C Tue-Wed ends the project Wed 18:00. B's must
    // start on or must finish on date holds it whatever A says: on Mon, which A's finish would
    // forbid, A's late dates fall before B's start and A's slack turns negative (-8 h); on Wed,
    // later than A lets it start, A keeps C's bound and no slack. B's late dates are its dates.
    const struct {
        ETaskConstraintType type;
        const char *date, *start, *finish;
        double aSlackHours;
    } cases[] = {
        {ETaskConstraintType::MustStartOn, "2024-01-08 09:00", "2024-01-08 09:00", "2024-01-08 18:00", -8},
        {ETaskConstraintType::MustFinishOn, "2024-01-08 18:00", "2024-01-08 09:00", "2024-01-08 18:00", -8},
        {ETaskConstraintType::MustStartOn, "2024-01-10 09:00", "2024-01-10 09:00", "2024-01-10 18:00", 0},
        {ETaskConstraintType::MustFinishOn, "2024-01-10 18:00", "2024-01-10 09:00", "2024-01-10 18:00", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.type)) + " " + c.date);
        ScheduleFixture f;
        CTask *a = f.task(8, "2024-01-08 09:00");
        CTask *b = f.task(8);
        CTask *cc = f.task(16);
        b->setConstraintType(c.type);
        b->setConstraintDate(at(c.date));
        f.link(a, b);
        f.link(a, cc);
        f.schedule();
        EXPECT_EQ(b->GetStart(), at(c.start));
        EXPECT_EQ(b->GetFinish(), at(c.finish));
        EXPECT_EQ(b->GetEarlyStart(), at(c.start));
        EXPECT_EQ(b->GetLateStart(), at(c.start));
        EXPECT_EQ(b->GetLateFinish(), at(c.finish));
        EXPECT_EQ(b->GetTotalSlack(), Duration(0));
        EXPECT_EQ(a->GetTotalSlack(), Duration(std::int64_t(c.aSlackHours * H)));
        EXPECT_EQ(a->IsCritical(), true);
        EXPECT_EQ(cc->GetStart(), at("2024-01-09 09:00"));
        EXPECT_EQ(cc->GetFinish(), at("2024-01-10 18:00"));
        // Held before A lets it start, B is named; held after, nothing is.
        EXPECT_EQ(scheduleConstraintConflicts(*f.engine).size(), c.aSlackHours < 0 ? 1u : 0u);
    }
}

TEST(ScheduleRules, StartedTasksTakeTheirSlackFromTheRemainingWork) {
    // S (16 h, 8 h done) works Mon and Tue (Wed with the holiday); L (32 h) ends the project Thu
    // 18:00 (Fri). S's start is fixed by its work done, so its late start stays Mon 09:00 and its
    // slack is that of its finish: 16 h. Done (8 h, all done) keeps its dates, no slack, and is
    // not critical, since nothing of it is left to delay.
    for (bool holiday : {false, true}) {
        SCOPED_TRACE(holiday ? "holiday" : "standard");
        ScheduleFixture f;
        if (holiday)
            tuesdayOff(f);
        CTask *s = f.task(8, "2024-01-08 09:00");
        CTask *l = f.task(32, "2024-01-08 09:00");
        CTask *done = f.task(8, "2024-01-08 09:00");
        workDone(s, 8);
        done->GetAssignments().first()->GetTimePhases().front()->timeType = ETimePhaseType::ActualWork;
        f.schedule();
        const char *end = holiday ? "2024-01-12 18:00" : "2024-01-11 18:00";
        const char *sFinish = holiday ? "2024-01-10 18:00" : "2024-01-09 18:00";
        checkRules(f, {{s, "2024-01-08 09:00", sFinish, "2024-01-08 09:00", end, 16, false},
                  {l, "2024-01-08 09:00", end, "2024-01-08 09:00", end, 0, true},
                  {done, "2024-01-08 09:00", "2024-01-08 18:00", "2024-01-08 09:00", "2024-01-08 18:00", 0, false}});
        EXPECT_EQ(s->GetEarlyStart(), at("2024-01-08 09:00"));
    }
}

TEST(ScheduleRules, AsLateAsPossibleTasksEndWithinTheProject) {
    // A (16 h) Mon-Tue (Mon, Wed with the holiday) sets the project finish. L (4 h, as late as
    // possible, no links) has early dates at the project start, Mon 09-13, and is placed at its
    // late dates, the last 4 h before the finish. P (4 h, as late as possible) is followed by Q
    // (4 h): P takes its late dates, bound by Q's late start, the last morning, and Q follows it
    // into the last afternoon. Slack comes from the early dates: L 12 h, P and Q 8 h.
    for (bool holiday : {false, true}) {
        SCOPED_TRACE(holiday ? "holiday" : "standard");
        ScheduleFixture f;
        if (holiday)
            tuesdayOff(f);
        CTask *a = f.task(16, "2024-01-08 09:00");
        CTask *l = f.task(4);
        CTask *p = f.task(4);
        CTask *q = f.task(4);
        l->setConstraintType(ETaskConstraintType::AsLateAsPossible);
        p->setConstraintType(ETaskConstraintType::AsLateAsPossible);
        f.link(p, q);
        f.schedule();
        const char *last = holiday ? "2024-01-10" : "2024-01-09";
        const auto on = [last](const char *time) { return QStringLiteral("%1 %2").arg(QLatin1String(last), QLatin1String(time)).toLatin1(); };
        const QByteArray end = on("18:00"), afternoon = on("14:00"), morning = on("09:00"), noon = on("13:00");
        checkRules(f, {{a, "2024-01-08 09:00", end, "2024-01-08 09:00", end, 0, true},
                  {l, afternoon, end, afternoon, end, 12, false},
                  {p, morning, noon, morning, noon, 8, false},
                  {q, afternoon, end, afternoon, end, 8, false}});
        EXPECT_EQ(l->GetEarlyStart(), at("2024-01-08 09:00"));
        EXPECT_EQ(f.project().GetTask(DBOID(1))->GetFinish(), at(end));
    }
}

TEST(ScheduleRules, SummarySlackComesFromTheRolledUpDates) {
    // Summary X holds A1 (8 h) and A2 (4 h), both from Mon 09:00; T (16 h) ends the project Tue
    // 18:00 (Wed with the holiday). A1 late Tue (Wed) 09-18: 8 h; A2 late 14-18: 12 h. X rolls up
    // early Mon 09-18 and late Tue (Wed) 09-18: 8 h of slack, not critical, even when a previous
    // pass left it critical. The project summary has no slack and is critical.
    for (bool holiday : {false, true}) {
        SCOPED_TRACE(holiday ? "holiday" : "standard");
        ScheduleFixture f;
        if (holiday)
            tuesdayOff(f);
        CTask *x = f.summary();
        CTask *a1 = f.task(8, "2024-01-08 09:00", x->GetID().value());
        CTask *a2 = f.task(4, "2024-01-08 09:00", x->GetID().value());
        CTask *t = f.task(16, "2024-01-08 09:00");
        x->setCritical(true);
        f.schedule();
        const char *end = holiday ? "2024-01-10 18:00" : "2024-01-09 18:00";
        const char *lateDay = holiday ? "2024-01-10 09:00" : "2024-01-09 09:00";
        const char *lateAfternoon = holiday ? "2024-01-10 14:00" : "2024-01-09 14:00";
        const ITask *root = f.project().GetTask(DBOID(1));
        checkRules(f, {{a1, "2024-01-08 09:00", "2024-01-08 18:00", lateDay, end, 8, false},
                  {a2, "2024-01-08 09:00", "2024-01-08 13:00", lateAfternoon, end, 12, false},
                  {x, "2024-01-08 09:00", "2024-01-08 18:00", lateDay, end, 8, false},
                  {t, "2024-01-08 09:00", end, "2024-01-08 09:00", end, 0, true},
                  {root, "2024-01-08 09:00", end, "2024-01-08 09:00", end, 0, true}});
    }
}

TEST(ScheduleRules, SummarySumsHoldMoreThanThirtyTwoBits) {
    ScheduleFixture f;
    CTask *x = f.summary();
    CTask *a = f.task(8, "2024-01-08 09:00", x->GetID().value());
    CTask *b = f.task(8, "2024-01-08 09:00", x->GetID().value());
    f.schedule();
    // Loads of long work at low units: 3e9 each, 6e9 together, a quarter of it done.
    a->setTotalLoad(3'000'000'000LL);
    b->setTotalLoad(3'000'000'000LL);
    a->setActualLoad(1'500'000'000LL);
    f.engine->layoutParentTask(x);
    EXPECT_EQ(x->GetTotalLoad(), 6'000'000'000LL);
    EXPECT_EQ(x->GetActualLoad(), 1'500'000'000LL);
    EXPECT_EQ(x->GetPercentWorkComplete(), 25);
}

TEST(ScheduleRules, ParentWalkEndsOnALoopOfParents) {
    ScheduleFixture f;
    CTask *x = f.summary();
    CTask *y = f.summary(x->GetID().value());
    CTask *t = f.task(8);
    // A damaged outline: X and Y are each other's parents.
    x->setParentID(y->GetID());
    EXPECT_THROW(f.engine->editTaskParent(t->GetID(), y->GetID()), std::logic_error);
}

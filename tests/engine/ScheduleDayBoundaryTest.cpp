// Dates worked by hand on the Standard calendar (weekdays 09:00-13:00 and 14:00-18:00; 2024-01-08
// is a Monday): successors of a task that finishes at the end of a working day, "as late as
// possible" tasks with the tasks that follow them, and tasks of elapsed duration, which run around
// the clock across nights, weekends and holidays.

#include "ScheduleFixture.h"

#include "model/CalendarTypes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kvt::test;

namespace {

struct Dates {
    const ITask *task;
    const char *start, *finish;
};

void expectDates(const std::vector<Dates> &table) {
    for (const Dates &row : table) {
        SCOPED_TRACE(row.task->GetName().toStdString());
        EXPECT_EQ(row.task->GetStart().toString(Qt::ISODate), at(row.start).toString(Qt::ISODate));
        EXPECT_EQ(row.task->GetFinish().toString(Qt::ISODate), at(row.finish).toString(Qt::ISODate));
    }
}

CTask *named(CTask *task, const char *name) {
    task->setName(QString::fromLatin1(name));
    return task;
}

CTask *milestone(ScheduleFixture &f, const char *name) {
    CTask *task = named(f.task(0), name);
    task->setMilestone(true);
    return task;
}

CTask *elapsed(CTask *task) {
    task->setDurationDisplayType(DurationType(EDurationType::ElapsedDay));
    return task;
}

void dayOff(ScheduleFixture &f, const QDate &date) {
    CalendarException holiday;
    holiday.name = QStringLiteral("Holiday");
    holiday.start = date;
    holiday.finish = date;
    holiday.setDayCalendar(DayCalendar());
    f.project().GetCalendar(DBOID(1))->addException(holiday);
}

}  // namespace

TEST(ScheduleDayBoundary, SuccessorsOfATaskThatEndsAtTheEndOfADay) {
    // A works Mon 09-18. Without a lag a successor takes A's date as it is: a milestone after A's
    // finish stays at Mon 18:00, one after A's start at Mon 09:00. A start reached through a lag
    // lies at a working moment: a lag that ends at the end of a day reaches 09:00 of the next
    // working day (FS +8 h: Tue 18:00, so Wed 09:00; SS +8 h: Mon 18:00, so Tue 09:00; SS +4 h
    // ends the morning, so Mon 14:00). A finish is reached as it is (FF +8 h: Tue 18:00). A task
    // whose finish follows A's start (SF) finishes at that start, Mon 09:00, its work Fri 09-18.
    // A task of elapsed duration starts at the very date it follows, even at 18:00.
    ScheduleFixture f;
    CTask *a = named(f.task(8, "2024-01-08 09:00"), "A");
    struct Link {
        CTask *task;
        int type;
        double lagHours;
    };
    const std::vector<Link> links = {
        {milestone(f, "FS milestone"), TaskLink::FinishToStart, 0},
        {milestone(f, "FS +8 h milestone"), TaskLink::FinishToStart, 8},
        {milestone(f, "FS -4 h milestone"), TaskLink::FinishToStart, -4},
        {milestone(f, "SS milestone"), TaskLink::StartToStart, 0},
        {milestone(f, "SS +8 h milestone"), TaskLink::StartToStart, 8},
        {milestone(f, "SS +4 h milestone"), TaskLink::StartToStart, 4},
        {milestone(f, "FF milestone"), TaskLink::FinishToFinish, 0},
        {milestone(f, "FF +8 h milestone"), TaskLink::FinishToFinish, 8},
        {milestone(f, "SF milestone"), TaskLink::StartToFinish, 0},
        {milestone(f, "SF +8 h milestone"), TaskLink::StartToFinish, 8},
        {named(f.task(8), "FS +8 h day"), TaskLink::FinishToStart, 8},
        {named(f.task(8), "FF day"), TaskLink::FinishToFinish, 0},
        {named(f.task(8), "FF +8 h day"), TaskLink::FinishToFinish, 8},
        {named(f.task(8), "SF day"), TaskLink::StartToFinish, 0},
        {named(f.task(8), "SF +8 h day"), TaskLink::StartToFinish, 8},
        {elapsed(named(f.task(24), "FS elapsed day")), TaskLink::FinishToStart, 0},
        {elapsed(named(f.task(24), "SS +4 h elapsed day")), TaskLink::StartToStart, 4},
    };
    for (const Link &link : links)
        f.link(a, link.task, link.type, link.lagHours);
    f.schedule();
    const auto task = [&](std::size_t i) { return links[i].task; };
    expectDates({{a, "2024-01-08 09:00", "2024-01-08 18:00"},
                 {task(0), "2024-01-08 18:00", "2024-01-08 18:00"},
                 {task(1), "2024-01-10 09:00", "2024-01-10 09:00"},
                 {task(2), "2024-01-08 14:00", "2024-01-08 14:00"},
                 {task(3), "2024-01-08 09:00", "2024-01-08 09:00"},
                 {task(4), "2024-01-09 09:00", "2024-01-09 09:00"},
                 {task(5), "2024-01-08 14:00", "2024-01-08 14:00"},
                 {task(6), "2024-01-08 18:00", "2024-01-08 18:00"},
                 {task(7), "2024-01-09 18:00", "2024-01-09 18:00"},
                 {task(8), "2024-01-08 09:00", "2024-01-08 09:00"},
                 {task(9), "2024-01-08 18:00", "2024-01-08 18:00"},
                 {task(10), "2024-01-10 09:00", "2024-01-10 18:00"},
                 {task(11), "2024-01-08 09:00", "2024-01-08 18:00"},
                 {task(12), "2024-01-09 09:00", "2024-01-09 18:00"},
                 {task(13), "2024-01-05 09:00", "2024-01-08 09:00"},
                 {task(14), "2024-01-08 09:00", "2024-01-08 18:00"},
                 {task(15), "2024-01-08 18:00", "2024-01-09 18:00"},
                 {task(16), "2024-01-08 13:00", "2024-01-09 13:00"}});
    // The early dates follow the same rules.
    EXPECT_EQ(task(1)->GetEarlyStart(), at("2024-01-10 09:00"));
    EXPECT_EQ(task(13)->GetEarlyFinish(), at("2024-01-08 09:00"));
}

TEST(ScheduleDayBoundary, AsLateAsPossibleTasksTakeTheirLateDatesAndTheirSuccessorsFollow) {
    // A (16 h) Mon-Tue sets the project finish, Tue 18:00 (Wed with Tuesday off).
    // - P (4 h, late) before Q (4 h): P's late finish is Q's late start, so P works the last
    //   morning and Q follows it into the last afternoon.
    // - A chain of late tasks C1 -> C2 -> C3 (4 h each) ends at the finish: C3 the last afternoon,
    //   C2 the last morning, C1 the afternoon before.
    // - L (4 h, late) starts R (8 h) through a start-to-start link: R's late start is the last
    //   morning, so L starts there and R, following L's start, works the last day.
    // - S (4 h) before late T (4 h) before U (4 h): T moves to the last morning and U follows;
    //   S keeps its early dates.
    // Slack comes from the early and late dates, so the moves change no slack.
    for (bool holiday : {false, true}) {
        SCOPED_TRACE(holiday ? "Tuesday off" : "standard");
        ScheduleFixture f;
        if (holiday)
            dayOff(f, QDate(2024, 1, 9));
        const auto late = [](CTask *task) {
            task->setConstraintType(ETaskConstraintType::AsLateAsPossible);
            return task;
        };
        CTask *a = named(f.task(16, "2024-01-08 09:00"), "A");
        CTask *p = late(named(f.task(4), "P"));
        CTask *q = named(f.task(4), "Q");
        CTask *c1 = late(named(f.task(4), "C1"));
        CTask *c2 = late(named(f.task(4), "C2"));
        CTask *c3 = late(named(f.task(4), "C3"));
        CTask *l = late(named(f.task(4), "L"));
        CTask *r = named(f.task(8), "R");
        CTask *s = named(f.task(4, "2024-01-08 09:00"), "S");
        CTask *t = late(named(f.task(4), "T"));
        CTask *u = named(f.task(4), "U");
        f.link(p, q);
        f.link(c1, c2);
        f.link(c2, c3);
        f.link(l, r, TaskLink::StartToStart);
        f.link(s, t);
        f.link(t, u);
        f.schedule();
        const QByteArray day = holiday ? "2024-01-10" : "2024-01-09";
        const auto on = [](const QByteArray &date, const char *time) { return date + ' ' + time; };
        const QByteArray morning = on(day, "09:00"), noon = on(day, "13:00"), afternoon = on(day, "14:00"),
                         end = on(day, "18:00");
        // The afternoon before the last day is Monday's either way.
        const QByteArray prevAfternoon = "2024-01-08 14:00", prevEnd = "2024-01-08 18:00";
        expectDates({{a, "2024-01-08 09:00", end},
                     {p, morning, noon},
                     {q, afternoon, end},
                     {c1, prevAfternoon, prevEnd},
                     {c2, morning, noon},
                     {c3, afternoon, end},
                     {l, morning, noon},
                     {r, morning, end},
                     {s, "2024-01-08 09:00", "2024-01-08 13:00"},
                     {t, morning, noon},
                     {u, afternoon, end}});
        EXPECT_EQ(p->GetEarlyStart(), at("2024-01-08 09:00"));
        EXPECT_EQ(q->GetEarlyStart(), at("2024-01-08 14:00"));
        EXPECT_EQ(p->GetTotalSlack(), Duration(std::int64_t(8 * H)));
        EXPECT_EQ(q->GetTotalSlack(), Duration(std::int64_t(8 * H)));
        EXPECT_FALSE(q->IsCritical());
        EXPECT_EQ(f.project().GetTask(DBOID(1))->GetFinish(), at(end));
    }
}

TEST(ScheduleDayBoundary, ElapsedDurationsRunAcrossWeekendsAndHolidays) {
    // With Tuesday 2024-01-09 off:
    // - E1, two elapsed days from Fri 2024-01-12 14:00, ends Sun 14:00; W (8 h) after it starts
    //   at the next working moment, Mon 2024-01-15 09:00.
    // - E2, one elapsed day from Mon 09:00, ends on the holiday, Tue 09:00.
    // - D (8 h) works Fri 2024-01-12; E3, one elapsed day after it, runs Fri 18:00 to Sat 18:00.
    // - A plain 24 h task from Mon 09:00 takes three working days: Mon, Wed, Thu.
    // The slack of an elapsed task is elapsed time: E2 may end as late as the project, Mon
    // 2024-01-15 18:00, 6 days and 9 hours after Tue 09:00.
    ScheduleFixture f;
    dayOff(f, QDate(2024, 1, 9));
    CTask *e1 = elapsed(named(f.task(48, "2024-01-12 14:00"), "E1"));
    CTask *w = named(f.task(8), "W");
    CTask *e2 = elapsed(named(f.task(24, "2024-01-08 09:00"), "E2"));
    CTask *d = named(f.task(8, "2024-01-12 09:00"), "D");
    CTask *e3 = elapsed(named(f.task(24), "E3"));
    CTask *plain = named(f.task(24, "2024-01-08 09:00"), "plain");
    f.link(e1, w);
    f.link(d, e3);
    f.schedule();
    expectDates({{e1, "2024-01-12 14:00", "2024-01-14 14:00"},
                 {w, "2024-01-15 09:00", "2024-01-15 18:00"},
                 {e2, "2024-01-08 09:00", "2024-01-09 09:00"},
                 {d, "2024-01-12 09:00", "2024-01-12 18:00"},
                 {e3, "2024-01-12 18:00", "2024-01-13 18:00"},
                 {plain, "2024-01-08 09:00", "2024-01-11 18:00"}});
    EXPECT_EQ(e2->GetLateFinish(), at("2024-01-15 18:00"));
    EXPECT_EQ(e2->GetTotalSlack(), Duration(std::int64_t((6 * 24 + 9) * H)));
    EXPECT_EQ(e2->GetDuration(), Duration(std::int64_t(24 * H)));
}

// Time-scale periods for every step code, before and after the origin and across clock changes.
// The suite also runs under other time zones.

#include "ui/TimeScale.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

QDateTime local(const char *text) {
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

const QDateTime origin = local("1984-01-01 00:00:00");

struct BoundsCase {
    int code;
    const char *date;
    const char *start;  // expected, or the date itself for unknown codes
    const char *end;
};

TEST(TimeScale, PeriodBoundsForEveryCode) {
    const BoundsCase cases[] = {
        {TimeScaleStep::Day, "1984-01-01 00:00:00", "1984-01-01 00:00:00", "1984-01-02 00:00:00"},
        {TimeScaleStep::Day, "1983-12-31 00:00:00", "1983-12-31 00:00:00", "1984-01-01 00:00:00"},
        {TimeScaleStep::Day, "1983-12-31 12:00:00", "1983-12-31 00:00:00", "1984-01-01 00:00:00"},
        {TimeScaleStep::Week, "1984-01-11 15:00:00", "1984-01-08 00:00:00", "1984-01-15 00:00:00"},
        {TimeScaleStep::Week, "1983-12-31 23:59:59", "1983-12-25 00:00:00", "1984-01-01 00:00:00"},
        {TimeScaleStep::Minute, "1984-01-05 10:00:59", "1984-01-05 10:00:00", "1984-01-05 10:01:00"},
        {TimeScaleStep::Minute, "1983-12-31 23:59:01", "1983-12-31 23:59:00", "1984-01-01 00:00:00"},
        {TimeScaleStep::Hour, "1984-01-01 00:00:00", "1984-01-01 00:00:00", "1984-01-01 01:00:00"},
        // Negative second counts round down: -100 s and -3600 s both belong to the hour before.
        {TimeScaleStep::Hour, "1983-12-31 23:58:20", "1983-12-31 23:00:00", "1984-01-01 00:00:00"},
        {TimeScaleStep::Hour, "1983-12-31 23:00:00", "1983-12-31 23:00:00", "1984-01-01 00:00:00"},
        {TimeScaleStep::Month, "2009-01-31 15:00:00", "2009-01-01 00:00:00", "2009-02-01 00:00:00"},
        {TimeScaleStep::Month, "1983-12-15 08:00:00", "1983-12-01 00:00:00", "1984-01-01 00:00:00"},
        {TimeScaleStep::Year, "2009-07-04 12:00:00", "2009-01-01 00:00:00", "2010-01-01 00:00:00"},
        {TimeScaleStep::Quarter, "2009-07-04 12:00:00", "2009-07-01 00:00:00", "2009-10-01 00:00:00"},
        {TimeScaleStep::Quarter, "2009-03-31 23:00:00", "2009-01-01 00:00:00", "2009-04-01 00:00:00"},
        {TimeScaleStep::Quarter, "2009-12-01 00:00:00", "2009-10-01 00:00:00", "2010-01-01 00:00:00"},
        {TimeScaleStep::HalfYear, "2009-07-04 12:00:00", "2009-07-01 00:00:00", "2010-01-01 00:00:00"},
        {TimeScaleStep::HalfYear, "2009-06-30 12:00:00", "2009-01-01 00:00:00", "2009-07-01 00:00:00"},
        {60, "2009-07-04 12:00:00", "2009-07-04 12:00:00", "2009-07-04 12:00:00"},
    };
    for (const BoundsCase &c : cases) {
        QDateTime start, end;
        timeScalePeriodBounds(c.code, origin, local(c.date), start, end);
        // In zones whose clocks changed between the origin and the date, seconds-based periods
        // move by the change; compare them in seconds from the origin instead.
        if (c.code == TimeScaleStep::Month || c.code == TimeScaleStep::Year || c.code == TimeScaleStep::Quarter ||
            c.code == TimeScaleStep::HalfYear || c.code == 60) {
            EXPECT_EQ(start, local(c.start)) << c.code << ' ' << c.date;
            EXPECT_EQ(end, local(c.end)) << c.code << ' ' << c.date;
        } else {
            const qint64 length = c.code == TimeScaleStep::Minute ? 60 : c.code;
            EXPECT_EQ(origin.secsTo(start) % length, 0) << c.code << ' ' << c.date;
            EXPECT_LE(start, local(c.date)) << c.code << ' ' << c.date;
            EXPECT_GT(end, local(c.date)) << c.code << ' ' << c.date;
            EXPECT_EQ(start.secsTo(end), length) << c.code << ' ' << c.date;
            if (origin.offsetFromUtc() == local(c.date).offsetFromUtc()) {
                EXPECT_EQ(start, local(c.start)) << c.code << ' ' << c.date;
                EXPECT_EQ(end, local(c.end)) << c.code << ' ' << c.date;
            }
        }
    }
}

TEST(TimeScale, StepsForEveryCode) {
    struct StepCase {
        int code;
        const char *from;
        const char *to;  // null: invalid
    } const cases[] = {
        {TimeScaleStep::Minute, "2009-03-02 10:00:00", "2009-03-02 10:01:00"},
        {TimeScaleStep::Hour, "2009-03-02 10:00:00", "2009-03-02 11:00:00"},
        {TimeScaleStep::Month, "2009-01-31 15:00:00", "2009-02-28 15:00:00"},
        {TimeScaleStep::Month, "2008-01-31 15:00:00", "2008-02-29 15:00:00"},
        {TimeScaleStep::Year, "2008-02-29 09:00:00", "2009-02-28 09:00:00"},
        {TimeScaleStep::Quarter, "2009-01-31 15:00:00", "2009-04-30 15:00:00"},
        {TimeScaleStep::HalfYear, "2009-08-31 15:00:00", "2010-02-28 15:00:00"},
        {0, "2009-01-31 15:00:00", nullptr},
    };
    for (const StepCase &c : cases) {
        const QDateTime next = nextTimeScaleStep(c.code, local(c.from));
        if (c.to)
            EXPECT_EQ(next, local(c.to)) << c.code << ' ' << c.from;
        else
            EXPECT_FALSE(next.isValid()) << c.code;
    }
    // Days and weeks are counted in seconds: a step is 86400 s even across a clock change.
    const QDateTime day = local("2009-03-28 10:00:00");
    EXPECT_EQ(day.secsTo(nextTimeScaleStep(TimeScaleStep::Day, day)), 86400);
    EXPECT_EQ(day.secsTo(nextTimeScaleStep(TimeScaleStep::Week, day)), 604800);
}

// Steps counted from a column start, forward and backward: days and weeks follow the calendar here
// (a day column after a clock change starts at midnight again), months keep the day of month.
TEST(TimeScale, StepsFromAStartForEveryCode) {
    struct StepsCase {
        int code;
        qint64 steps;
        const char *to;  // from 2009-01-01 00:00; null: invalid
    } const cases[] = {
        {TimeScaleStep::Minute, 90, "2009-01-01 01:30:00"},   {TimeScaleStep::Hour, -1, "2008-12-31 23:00:00"},
        {TimeScaleStep::Day, 100, "2009-04-11 00:00:00"},     {TimeScaleStep::Week, -1, "2008-12-25 00:00:00"},
        {TimeScaleStep::Month, 14, "2010-03-01 00:00:00"},    {TimeScaleStep::Quarter, -1, "2008-10-01 00:00:00"},
        {TimeScaleStep::Quarter, 3, "2009-10-01 00:00:00"},   {TimeScaleStep::HalfYear, 1, "2009-07-01 00:00:00"},
        {TimeScaleStep::Year, 2, "2011-01-01 00:00:00"},      {60, 1, nullptr},
        {0, 1, nullptr},
    };
    const QDateTime from = local("2009-01-01 00:00:00");
    for (const StepsCase &c : cases) {
        const QDateTime to = timeScaleStepsFrom(c.code, from, c.steps);
        if (c.to)
            EXPECT_EQ(to, local(c.to)) << c.code << ' ' << c.steps;
        else
            EXPECT_FALSE(to.isValid()) << c.code;
    }
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const QDateTime march(QDate(2009, 3, 28), QTime(0, 0), berlin);
    EXPECT_EQ(timeScaleStepsFrom(TimeScaleStep::Day, march, 3), QDateTime(QDate(2009, 3, 31), QTime(0, 0), berlin));
}

TEST(TimeScale, ZoomOrderStopsAtBothEnds) {
    const int order[] = {TimeScaleStep::Minute, TimeScaleStep::Hour,    TimeScaleStep::Day,
                         TimeScaleStep::Week,   TimeScaleStep::Month,   TimeScaleStep::Quarter,
                         TimeScaleStep::HalfYear, TimeScaleStep::Year};
    for (int i = 0; i + 1 < 8; ++i) {
        EXPECT_EQ(timeScaleLongerStep(order[i]), order[i + 1]) << order[i];
        EXPECT_EQ(timeScaleShorterStep(order[i + 1]), order[i]) << order[i + 1];
    }
    EXPECT_EQ(timeScaleShorterStep(TimeScaleStep::Minute), TimeScaleStep::Minute);
    EXPECT_EQ(timeScaleLongerStep(TimeScaleStep::Year), TimeScaleStep::Year);
    EXPECT_EQ(timeScaleLongerStep(60), 60);
    EXPECT_EQ(timeScaleShorterStep(0), 0);
}

// A fixed zone with clock changes, whatever the process's zone: Berlin changed on 2009-03-29
// (02:00 -> 03:00) and 2009-10-25 (03:00 -> 02:00).
TEST(TimeScale, DaysAcrossClockChangesStayFullLength) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const QDateTime zoneOrigin(QDate(1984, 1, 1), QTime(0, 0), berlin);
    QDateTime start, end;
    // Before the spring change the day periods start at local midnight, after it at 01:00.
    timeScalePeriodBounds(TimeScaleStep::Day, zoneOrigin, QDateTime(QDate(2009, 3, 28), QTime(12, 0), berlin), start,
                          end);
    EXPECT_EQ(start, QDateTime(QDate(2009, 3, 28), QTime(0, 0), berlin));
    EXPECT_EQ(start.secsTo(end), 86400);
    timeScalePeriodBounds(TimeScaleStep::Day, zoneOrigin, QDateTime(QDate(2009, 3, 30), QTime(12, 0), berlin), start,
                          end);
    EXPECT_EQ(start, QDateTime(QDate(2009, 3, 30), QTime(1, 0), berlin));
    EXPECT_EQ(end, QDateTime(QDate(2009, 3, 31), QTime(1, 0), berlin));
    // Months follow the calendar: the March period is one hour shorter, October one hour longer.
    timeScalePeriodBounds(TimeScaleStep::Month, zoneOrigin, QDateTime(QDate(2009, 3, 30), QTime(12, 0), berlin),
                          start, end);
    EXPECT_EQ(start, QDateTime(QDate(2009, 3, 1), QTime(0, 0), berlin));
    EXPECT_EQ(start.secsTo(end), 31 * 86400 - 3600);
    timeScalePeriodBounds(TimeScaleStep::Month, zoneOrigin, QDateTime(QDate(2009, 10, 25), QTime(2, 30), berlin),
                          start, end);
    EXPECT_EQ(start.secsTo(end), 31 * 86400 + 3600);
}

// Havana moved its clocks at midnight on 2012-04-01 (00:00 did not exist): the April period
// starts at the day's first existing moment instead of an invalid date-time.
TEST(TimeScale, MonthStartingInAClockGap) {
    const QTimeZone havana("America/Havana");
    ASSERT_TRUE(havana.isValid());
    QDateTime start, end;
    timeScalePeriodBounds(TimeScaleStep::Month, QDateTime(), QDateTime(QDate(2012, 4, 15), QTime(12, 0), havana),
                          start, end);
    ASSERT_TRUE(start.isValid());
    EXPECT_EQ(start.date(), QDate(2012, 4, 1));
    EXPECT_EQ(start.time(), QTime(1, 0));
    EXPECT_TRUE(end.isValid());
    EXPECT_EQ(end.date(), QDate(2012, 5, 1));
}

}  // namespace

// The expansion of every recurrence type against an independent implementation: python3-dateutil's
// rrule, fed with the same randomly drawn patterns (fixed seed; days of month up to 28, where both
// agree without a month-end rule). Skips when python3 or its dateutil module is missing.

#include "engine/ExceptionExpansion.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace {

// Reads one pattern a line ("type start finish|- occurrences period daysOfWeek monthItem
// monthPosition monthMonth monthDay") and prints its dates, space-separated, a line each.
const char *const kRruleScript = R"PY(
import sys
from datetime import date, datetime, timedelta
try:
    from dateutil import rrule
except ImportError:
    sys.exit(3)
WD = [rrule.MO, rrule.TU, rrule.WE, rrule.TH, rrule.FR, rrule.SA, rrule.SU]
def nth(pos, item):
    return WD[item - 1](-1 if pos == 4 else pos + 1)
def first_of_next_month(d):
    return (d.replace(day=28) + timedelta(days=4)).replace(day=1)
for line in sys.stdin:
    f = line.split()
    if not f:
        continue
    t, start, finish = int(f[0]), date.fromisoformat(f[1]), f[2]
    occ, period, dow, item, pos, month, day = (int(x) for x in f[3:10])
    kw = {}
    if finish == '-':
        kw['count'] = occ
    else:
        kw['until'] = datetime.combine(date.fromisoformat(finish), datetime.min.time())
    s = datetime.combine(start, datetime.min.time())
    if t == 1:
        r = rrule.rrule(rrule.DAILY, dtstart=s, **kw)
    elif t == 7:
        r = rrule.rrule(rrule.DAILY, dtstart=s, interval=period, **kw)
    elif t == 6:
        days = [WD[i] for i in range(7) if dow >> i & 1]
        r = rrule.rrule(rrule.WEEKLY, dtstart=s, interval=period, byweekday=days, wkst=start.weekday(), **kw)
    elif t == 4:
        anchor = s if day >= start.day else datetime.combine(first_of_next_month(start), datetime.min.time())
        r = rrule.rrule(rrule.MONTHLY, dtstart=anchor, interval=period, bymonthday=day, **kw)
    elif t == 5:
        month_start = s.replace(day=1)
        first = rrule.rrule(rrule.MONTHLY, dtstart=month_start, byweekday=nth(pos, item), count=1)[0]
        anchor = month_start if first >= s else datetime.combine(first_of_next_month(start), datetime.min.time())
        r = rrule.rrule(rrule.MONTHLY, dtstart=anchor, interval=period, byweekday=nth(pos, item), **kw)
    elif t == 2:
        r = rrule.rrule(rrule.YEARLY, dtstart=s, bymonth=month, bymonthday=day, **kw)
    else:
        r = rrule.rrule(rrule.YEARLY, dtstart=s, bymonth=month, byweekday=nth(pos, item), **kw)
    print(' '.join(d.date().isoformat() for d in r))
)PY";

QString patternLine(const CalendarException &e)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
        .arg(e.type)
        .arg(e.start.toString(Qt::ISODate), e.finish.isValid() ? e.finish.toString(Qt::ISODate) : QStringLiteral("-"))
        .arg(e.occurrences)
        .arg(e.period)
        .arg(e.daysOfWeek)
        .arg(e.monthItem)
        .arg(e.monthPosition)
        .arg(e.monthMonth)
        .arg(e.monthDay);
}

} // namespace

TEST(RruleComparison, EveryTypeExpandsAsRruleDoes)
{
    std::mt19937 random(75);
    const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    QList<CalendarException> patterns;
    for (int i = 0; i < 700; ++i) {
        CalendarException e;
        e.type = i % 7 + 1;
        e.start = QDate(2000, 1, 1).addDays(draw(0, 30 * 365));
        if (draw(0, 1)) {
            e.occurrences = draw(1, 30);
        } else {
            e.finish = e.start.addDays(draw(0, e.type == 2 || e.type == 3 ? 3000 : 700));
            e.occurrences = 0;
        }
        e.period = e.type == 7 ? draw(1, 10) : draw(1, 4);
        e.daysOfWeek = draw(1, 127);
        e.monthItem = draw(1, 7);
        e.monthPosition = draw(0, 4);
        e.monthMonth = draw(1, 12);
        e.monthDay = draw(1, 28);
        ASSERT_TRUE(isValidException(e)) << patternLine(e).toStdString();
        patterns << e;
    }

    QStringList input;
    for (const CalendarException &e : patterns)
        input << patternLine(e);
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kRruleScript)});
    if (!python.waitForStarted())
        GTEST_SKIP() << "python3 is not installed";
    python.write((input.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    python.closeWriteChannel();
    python.waitForFinished(-1);
    if (python.exitCode() == 3)
        GTEST_SKIP() << "python3-dateutil is not installed";
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList expected = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(expected.size(), patterns.size());

    for (int i = 0; i < patterns.size(); ++i) {
        QStringList dates;
        for (std::int32_t d : expandOccurrences(patterns.at(i)))
            dates << QDate::fromJulianDay(d).toString(Qt::ISODate);
        EXPECT_EQ(dates.join(QLatin1Char(' ')).toStdString(), expected.at(i).toStdString())
            << patternLine(patterns.at(i)).toStdString();
    }
}

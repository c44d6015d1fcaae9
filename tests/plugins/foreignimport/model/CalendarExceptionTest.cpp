#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "plugins/foreignimport/model/CalendarException.h"
#include "plugins/foreignimport/model/CalendarExceptions.h"
#include "plugins/foreignimport/model/WeekDay.h"

using namespace FPM;

namespace {

TTime date(const CivilDate &d) { return civil::MakeTime(d.year, d.month, d.day); }

// The dates an exception generated, in order.
std::vector<CivilDate> datesOf(CCalendarException &exception) {
    std::vector<CivilDate> dates;
    for (const auto &[key, day] : exception.GetCustomDays()->GetMap())
        dates.push_back(civil::DateFromDays(civil::DaysOf(key)));
    return dates;
}

std::unique_ptr<CCalendarException> withPattern(TTime start, int occurrences, unsigned char type,
                                                std::initializer_list<unsigned char> bytes) {
    auto exception = std::make_unique<CCalendarException>();
    exception->SetStart(start);
    exception->SetOccurrences(occurrences);
    const std::vector<unsigned char> p(bytes);
    exception->SetPattern(type, p.data());
    return exception;
}

}  // namespace

TEST(ForeignCalendarException, PatternBytesAndTheirGetters) {
    const struct {
        unsigned char type;
        unsigned char p[3];
        int period, month, monthDay, position, item, daysOfWeek;
    } cases[] = {
        {1, {5, 0, 0}, 5, -1, -1, -1, -1, 255},
        {2, {11, 25, 0}, -1, 12, 25, -1, -1, 255},
        {3, {10, 4, 9}, -1, 11, -1, 4, 9, 255},
        {4, {31, 2, 0}, 2, -1, 31, -1, -1, 255},
        {5, {1, 6, 2}, 2, -1, -1, 1, 6, 255},
        {6, {0x0A, 3, 0}, 3, -1, -1, -1, -1, 0x0A},
        {7, {4, 0, 0}, 4, -1, -1, -1, -1, 255},
        {9, {1, 2, 3}, -1, -1, -1, -1, -1, 255},
        {0, {1, 2, 3}, -1, -1, -1, -1, -1, 255},
    };
    for (const auto &c : cases) {
        CCalendarException e;
        e.SetPattern(c.type, c.p);
        EXPECT_EQ(e.GetPatternType(), c.type);
        EXPECT_EQ(e.GetPeriod(), c.period) << int(c.type);
        EXPECT_EQ(e.GetMonth(), c.month) << int(c.type);
        EXPECT_EQ(e.GetMonthDay(), c.monthDay) << int(c.type);
        EXPECT_EQ(e.GetMonthPosition(), c.position) << int(c.type);
        EXPECT_EQ(e.GetMonthItem(), c.item) << int(c.type);
        EXPECT_EQ(e.GetDaysOfWeek(), c.daysOfWeek) << int(c.type);
    }

    // The full constructor keeps a type it does not know as 0 and the stored flag and byte.
    const unsigned char p[3] = {1, 0, 0};
    const CCalendarException unknown(L"x", 0, 3, true, 7, 9, p);
    EXPECT_EQ(unknown.GetPatternType(), 0);
    EXPECT_TRUE(unknown.GetStoredFlag());
    EXPECT_EQ(unknown.GetStoredByte(), 7);
    // Sign-extended occurrences; a negative count generates nothing.
    CCalendarException negative(L"n", date({2009, 3, 2}), -2, false, 0, 1, p);
    EXPECT_EQ(negative.GetOccurrences(), -2);
    EXPECT_EQ(negative.GetCustomDays()->GetCount(), 0);
}

TEST(ForeignCalendarException, RecurrenceGeneratesTheOccurrenceDates) {
    const struct {
        const char *what;
        TTime start;
        int occurrences;
        unsigned char type;
        std::vector<unsigned char> p;
        std::vector<CivilDate> expected;
    } cases[] = {
        {"every 2 days from a time of day", civil::MakeTime(2009, 3, 2, 10), 3, 1, {2, 0, 0},
         {{2009, 3, 2}, {2009, 3, 4}, {2009, 3, 6}}},
        {"every 3 days as newer files store it", date({2000, 2, 1}), 4, 7, {3, 0, 0},
         {{2000, 2, 1}, {2000, 2, 4}, {2000, 2, 7}, {2000, 2, 10}}},
        {"Monday and Wednesday from a Sunday", date({2009, 3, 1}), 3, 6, {0x0A, 1, 0},
         {{2009, 3, 2}, {2009, 3, 4}, {2009, 3, 9}}},
        {"Monday and Wednesday every other week from a Wednesday", date({2009, 3, 4}), 3, 6, {0x0A, 2, 0},
         {{2009, 3, 4}, {2009, 3, 16}, {2009, 3, 18}}},
        {"yearly on 25 December", date({2009, 6, 1}), 3, 2, {11, 25, 0},
         {{2009, 12, 25}, {2010, 12, 25}, {2011, 12, 25}}},
        {"yearly on 1 March across leap years", date({2011, 1, 1}), 3, 2, {2, 1, 0},
         {{2011, 3, 1}, {2012, 3, 1}, {2013, 3, 1}}},
        {"yearly on 29 February", date({2011, 1, 1}), 3, 2, {1, 29, 0},
         {{2011, 3, 1}, {2012, 2, 29}, {2013, 3, 1}}},
        {"yearly, the date passed this year", date({2009, 12, 26}), 1, 2, {11, 25, 0}, {{2010, 12, 25}}},
        {"last Friday of November", date({2009, 1, 1}), 2, 3, {10, 4, 9}, {{2009, 11, 27}, {2010, 11, 26}}},
        {"first Tuesday of February, started after it", date({2009, 2, 10}), 1, 3, {1, 0, 6}, {{2010, 2, 2}}},
        {"second Tuesday every 2 months", date({2009, 1, 20}), 2, 5, {1, 6, 2}, {{2009, 2, 10}, {2009, 4, 14}}},
        {"last Sunday every month", date({2009, 1, 1}), 3, 5, {4, 4, 1},
         {{2009, 1, 25}, {2009, 2, 22}, {2009, 3, 29}}},
        {"monthly on day 31 from April", date({2009, 4, 1}), 3, 4, {31, 1, 0},
         {{2009, 5, 1}, {2009, 5, 31}, {2009, 7, 1}}},
        {"monthly on day 29 in 2100, no leap day", date({2100, 1, 1}), 3, 4, {29, 1, 0},
         {{2100, 1, 29}, {2100, 3, 1}, {2100, 3, 29}}},
        {"monthly on day 4, the day passed this month", date({2009, 1, 5}), 2, 4, {4, 3, 0},
         {{2009, 2, 4}, {2009, 5, 4}}},
    };
    for (const auto &c : cases) {
        auto e = withPattern(c.start, c.occurrences, c.type, {c.p[0], c.p[1], c.p[2]});
        EXPECT_EQ(datesOf(*e), c.expected) << c.what;
        for (const auto &[key, day] : e->GetCustomDays()->GetMap())
            EXPECT_EQ(key, civil::Midnight(key)) << c.what;
    }

    // Counts above 255 generate that many days.
    auto many = withPattern(date({2009, 1, 1}), 300, 1, {1, 0, 0});
    EXPECT_EQ(many->GetCustomDays()->GetCount(), 300);
    // A new pattern replaces the days of the old one.
    const unsigned char weekly[3] = {0x01, 1, 0};
    many->SetPattern(6, weekly);
    EXPECT_EQ(datesOf(*many).back(), (CivilDate{2014, 9, 28}));
    EXPECT_EQ(many->GetCustomDays()->GetCount(), 300);
}

TEST(ForeignCalendarException, PatternsThatCannotHoldGenerateNothing) {
    const struct {
        const char *what;
        int occurrences;
        unsigned char type;
        std::vector<unsigned char> p;
    } cases[] = {
        {"no occurrences", 0, 1, {1, 0, 0}},
        {"daily with period 0", 5, 1, {0, 0, 0}},
        {"type 7 with period 0", 5, 7, {0, 0, 0}},
        {"weekly without a weekday", 5, 6, {0, 1, 0}},
        {"weekly with period 0", 5, 6, {0x02, 0, 0}},
        {"yearly in month 13", 5, 2, {12, 1, 0}},
        {"yearly on day 0", 5, 2, {1, 0, 0}},
        {"yearly on day 32", 5, 2, {1, 32, 0}},
        {"yearly position in month 13", 5, 3, {12, 0, 4}},
        {"yearly position on weekday 0", 5, 3, {1, 0, 3}},
        {"yearly position on weekday 8", 5, 3, {1, 0, 11}},
        {"yearly on position 5", 5, 3, {1, 5, 4}},
        {"monthly on day 0", 5, 4, {0, 1, 0}},
        {"monthly with period 0", 5, 4, {3, 0, 0}},
        {"monthly position on weekday 0", 5, 5, {0, 3, 1}},
        {"monthly position with period 0", 5, 5, {0, 4, 0}},
        {"no pattern", 5, 0, {1, 1, 1}},
        {"an unknown type", 5, 8, {1, 1, 1}},
    };
    for (const auto &c : cases) {
        auto e = withPattern(date({2009, 1, 1}), c.occurrences, c.type, {c.p[0], c.p[1], c.p[2]});
        EXPECT_EQ(e->GetCustomDays()->GetCount(), 0) << c.what;
    }
    // Dates before 1900 are refused; a count that would run past 9999 stops there.
    EXPECT_EQ(withPattern(civil::MakeTime(1850, 1, 1), 5, 2, {0, 1, 0})->GetCustomDays()->GetCount(), 0);
    auto endless = withPattern(civil::MakeTime(9990, 1, 1), 1000000, 2, {0, 1, 0});
    EXPECT_EQ(endless->GetCustomDays()->GetCount(), 10);
}

TEST(ForeignCalendarException, GeneratedDaysCarryTheExceptionsShifts) {
    auto off = withPattern(date({2009, 3, 2}), 2, 1, {1, 0, 0});
    const CWeekDay *holiday = off->GetCustomDays()->GetItem(date({2009, 3, 3}));
    ASSERT_NE(holiday, nullptr);
    EXPECT_EQ(holiday->GetDay(), 3);
    EXPECT_FALSE(holiday->GetWorking());
    EXPECT_EQ(holiday->GetShiftCount(), 0);
    EXPECT_TRUE(holiday->GetPeriodList(date({2009, 3, 3}), date({2009, 3, 4})).IsEmpty());

    CCalendarException working;
    working.SetShift(1, CShift::TimeOfDay(9), CShift::TimeOfDay(13));
    working.SetShift(2, CShift::TimeOfDay(14), CShift::TimeOfDay(17));
    working.SetShiftCount(2);
    working.SetStart(date({2010, 1, 1}));
    working.SetOccurrences(3);
    const unsigned char firstSaturday[3] = {0, 10, 1};
    working.SetPattern(5, firstSaturday);
    EXPECT_EQ(datesOf(working), (std::vector<CivilDate>{{2010, 1, 2}, {2010, 2, 6}, {2010, 3, 6}}));
    const CWeekDay *saturday = working.GetCustomDays()->GetItem(date({2010, 2, 6}));
    ASSERT_NE(saturday, nullptr);
    EXPECT_EQ(saturday->GetDay(), 7);
    EXPECT_TRUE(saturday->GetWorking());
    EXPECT_EQ(saturday->GetShiftCount(), 2);
    EXPECT_EQ(saturday->GetShift(2)->GetStart(), CShift::TimeOfDay(14));
    EXPECT_EQ(saturday->GetPeriodList(date({2010, 2, 6}), date({2010, 2, 7})).GetLength(), 7 * 3600);

    // The exception's own periods: the day of `from` only, clipped.
    const TTime day = date({2010, 2, 6});
    const CPeriodList periods = working.GetPeriodList(day + 10 * 3600, day + 3 * SecondsPerDay);
    ASSERT_EQ(periods.GetCount(), 2);
    EXPECT_EQ(periods.GetAt(0), CPeriod(day + 10 * 3600, day + 13 * 3600, 0));
    EXPECT_EQ(periods.GetAt(1), CPeriod(day + 14 * 3600, day + 17 * 3600, 0));
}

TEST(ForeignCalendarException, TakeOverCopiesTheDatesAndShiftsOnly) {
    CCalendarExceptions list;
    auto *source = new CCalendarException;
    list.Add(source);
    source->SetStart(100);
    source->SetFinish(200);
    source->SetOccurrences(4);
    source->SetShift(3, CShift::TimeOfDay(6), CShift::TimeOfDay(7));
    source->SetShiftCount(3);
    source->GetName() = L"source";

    CCalendarException target;
    target.GetName() = L"target";
    target.SetShiftCount(1);
    target.TakeOver(*source);
    EXPECT_EQ(target.GetParent(), &list);
    EXPECT_EQ(target.GetStart(), 100);
    EXPECT_EQ(target.GetFinish(), 200);
    EXPECT_EQ(target.GetOccurrences(), 4);
    EXPECT_EQ(target.GetShift(3)->GetStart(), CShift::TimeOfDay(6));
    EXPECT_EQ(target.GetShift(3)->GetParentCalException(), &target);
    EXPECT_EQ(target.GetShiftCount(), 1);
    EXPECT_EQ(target.GetName(), L"target");
}

TEST(ForeignCalendarException, ItemsAreFoundByDateAndName) {
    CCalendarExceptions list;
    auto *first = new CCalendarException;
    first->SetStart(date({2009, 3, 2}));
    first->SetFinish(date({2009, 3, 4}));
    first->GetName() = L"Holiday";
    auto *second = new CCalendarException;
    second->SetStart(date({2009, 3, 4}));
    second->SetFinish(date({2009, 3, 9}));
    second->GetName() = L"Holiday";
    list.Add(first);
    list.Add(second);
    EXPECT_EQ(list.GetItem(date({2009, 3, 4})), first);
    EXPECT_EQ(list.GetItem(date({2009, 3, 5})), second);
    EXPECT_EQ(list.GetItem(date({2009, 3, 10})), nullptr);
    EXPECT_EQ(list.GetItem(std::wstring(L"Holiday")), first);
    EXPECT_EQ(list.GetItem(std::wstring(L"holiday")), nullptr);
    list.FindAndDeleteIfExists(date({2009, 3, 5}));
    EXPECT_EQ(list.GetCount(), 2);
}

namespace {

// The recurring exceptions of a calendar in a project-XML file written by another program, built
// here from their pattern bytes: start, occurrences and the last date are what that file lists.
struct FilePattern {
    const wchar_t *name;
    unsigned char type;
    unsigned char p[3];
    CivilDate start;
    int occurrences;
    CivilDate last;
};

const FilePattern kFilePatterns[] = {
    {L"Daily 1", 1, {1, 0, 0}, {2000, 1, 1}, 3, {2000, 1, 3}},
    {L"Daily 2", 7, {3, 0, 0}, {2000, 2, 1}, 4, {2000, 2, 10}},
    {L"Daily 3", 7, {5, 0, 0}, {2000, 3, 1}, 5, {2000, 3, 21}},
    {L"Daily 4", 7, {7, 0, 0}, {2000, 4, 1}, 6, {2000, 5, 6}},
    {L"Weekly 1 Monday", 6, {2, 1, 0}, {2001, 1, 1}, 3, {2001, 1, 15}},
    {L"Weekly 2 Tuesday", 6, {4, 2, 0}, {2001, 1, 1}, 4, {2001, 2, 13}},
    {L"Weekly 3 Wednesday", 6, {8, 3, 0}, {2001, 1, 1}, 5, {2001, 3, 28}},
    {L"Weekly 4 Thursday", 6, {16, 4, 0}, {2001, 1, 1}, 6, {2001, 5, 24}},
    {L"Weekly 5 Friday", 6, {32, 5, 0}, {2001, 1, 1}, 7, {2001, 8, 3}},
    {L"Weekly 6 Saturday", 6, {64, 6, 0}, {2001, 1, 1}, 8, {2001, 10, 27}},
    {L"Weekly 7 Sunday", 6, {1, 7, 0}, {2001, 1, 1}, 9, {2002, 3, 17}},
    {L"Monthly Relative 1", 5, {0, 5, 2}, {2002, 1, 1}, 3, {2002, 5, 6}},
    {L"Monthly Relative 2", 5, {1, 6, 3}, {2002, 1, 1}, 4, {2002, 10, 8}},
    {L"Monthly Relative 3", 5, {2, 7, 4}, {2002, 1, 1}, 5, {2003, 5, 21}},
    {L"Monthly Relative 4", 5, {3, 8, 5}, {2002, 1, 1}, 6, {2004, 2, 26}},
    {L"Monthly Relative 5", 5, {4, 9, 6}, {2002, 1, 1}, 7, {2005, 1, 28}},
    {L"Monthly Relative 6", 5, {0, 10, 7}, {2002, 1, 1}, 8, {2006, 2, 4}},
    {L"Monthly Relative 7", 5, {1, 4, 8}, {2002, 1, 1}, 9, {2007, 5, 13}},
    {L"Monthly Absolute 1", 4, {1, 2, 0}, {2003, 1, 1}, 3, {2003, 5, 1}},
    {L"Monthly Absolute 2", 4, {4, 5, 0}, {2003, 1, 1}, 6, {2005, 2, 4}},
    {L"Yearly Relative 1", 3, {2, 0, 6}, {2004, 1, 1}, 4, {2007, 3, 6}},
    {L"Yearly Relative 2", 3, {3, 1, 7}, {2004, 1, 1}, 5, {2008, 4, 9}},
    {L"Yearly Relative 3", 3, {4, 2, 8}, {2004, 1, 1}, 6, {2009, 5, 21}},
    {L"Yearly Absolute 1", 2, {1, 1, 0}, {2005, 1, 1}, 3, {2007, 2, 1}},
    {L"Yearly Absolute 2", 2, {2, 2, 0}, {2005, 1, 1}, 4, {2008, 3, 2}},
    {L"Yearly Absolute 3", 2, {3, 3, 0}, {2005, 1, 1}, 5, {2009, 4, 3}},
    {L"Recurring Working", 5, {0, 10, 1}, {2010, 1, 1}, 3, {2010, 3, 6}},
};

}  // namespace

TEST(ForeignCalendarException, RecurringPatternsOfAnotherProgramsFile) {
    for (const FilePattern &f : kFilePatterns) {
        CCalendarException e(f.name, date(f.start), static_cast<short>(f.occurrences), true, 0, f.type, f.p);
        const std::vector<CivilDate> dates = datesOf(e);
        const std::string name(f.name, f.name + std::wcslen(f.name));
        ASSERT_EQ(static_cast<int>(dates.size()), f.occurrences) << name;
        EXPECT_GE(civil::DaysFromDate(dates.front()), civil::DaysFromDate(f.start)) << name;
        EXPECT_EQ(dates.back(), f.last) << name;
        if (name == "Weekly 7 Sunday") {
            EXPECT_EQ(dates.front(), (CivilDate{2001, 2, 18}));
            EXPECT_EQ(dates[8], (CivilDate{2002, 3, 17}));
        }
    }
}

TEST(ForeignCalendarException, ThePatternTableMatchesTheFile) {
    const QString folder = kvt::test::testDataDir();
    if (folder.isEmpty())
        GTEST_SKIP() << kvt::test::missingTestDataMessage();
    QFile file(folder + "/mspdi/calendar-recurring-exceptions/calendar-recurring-exceptions-project2007-mspdi.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Name -> (from date, occurrences, to date) of every exception in the file.
    std::map<std::wstring, std::tuple<QString, int, QString>> listed;
    QXmlStreamReader xml(&file);
    std::wstring name;
    QString from, to;
    int occurrences = 0;
    bool inException = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            if (tag == QLatin1String("Exception")) {
                inException = true;
                name.clear();
            } else if (inException && tag == QLatin1String("Name")) {
                name = xml.readElementText().toStdWString();
            } else if (inException && tag == QLatin1String("FromDate")) {
                from = xml.readElementText().left(10);
            } else if (inException && tag == QLatin1String("ToDate")) {
                to = xml.readElementText().left(10);
            } else if (inException && tag == QLatin1String("Occurrences")) {
                occurrences = xml.readElementText().toInt();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("Exception")) {
            inException = false;
            listed[name] = {from, occurrences, to};
        }
    }
    ASSERT_FALSE(xml.hasError());
    ASSERT_EQ(listed.size(), std::size(kFilePatterns));
    auto text = [](const CivilDate &d) {
        return QString::asprintf("%04d-%02d-%02d", d.year, d.month, d.day);
    };
    for (const FilePattern &f : kFilePatterns) {
        const auto found = listed.find(f.name);
        ASSERT_NE(found, listed.end());
        EXPECT_EQ(std::get<0>(found->second), text(f.start));
        EXPECT_EQ(std::get<1>(found->second), f.occurrences);
        EXPECT_EQ(std::get<2>(found->second), text(f.last));
    }
}

// The calendar readers: generated format-12 tables for the day, shift, exception and work-week
// rules, the pool merge and the day budget; and the calendars of real files against their twins.

#include "CompoundTestSupport.h"
#include "CompoundWriter.h"
#include "ForeignComparison.h"
#include "TableWriter.h"

#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Calendars.h"
#include "plugins/foreignimport/model/Project.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

constexpr FPM::TTime Day = 86400;

struct Shift {
    quint16 start;
    quint16 duration;
};

void put16(QByteArray &bytes, int at, int value) { qToLittleEndian<quint16>(quint16(value), bytes.data() + at); }

// A 60-byte day record: the default flag, then the shifts when the day has its own hours.
QByteArray dayRecord(bool byDefault, int count = 0, const std::vector<Shift> &shifts = {}) {
    QByteArray bytes(60, '\0');
    bytes[0] = char(byDefault ? 1 : 0);
    bytes[2] = char(count);
    for (int k = 0; k < int(shifts.size()) && k < 5; ++k) {
        put16(bytes, 8 + 2 * k, shifts[k].start);
        put16(bytes, 20 + 4 * k, shifts[k].duration);
    }
    return bytes;
}

QByteArray defaultWeek() {
    QByteArray bytes;
    for (int j = 0; j < 7; ++j)
        bytes += dayRecord(true);
    return bytes;
}

// A name as the records store it, padded to four bytes from `headSize`.
QByteArray namePart(const QString &name, int headSize) {
    QByteArray bytes;
    if (!name.isEmpty()) {
        bytes = QByteArray(reinterpret_cast<const char *>(name.utf16()), int(name.size() * 2));
        bytes += QByteArray(2, '\0');
    }
    const int pad = (headSize + int(bytes.size())) % 4;
    return bytes + QByteArray(pad, '\0');
}

QByteArray exceptionRecord(int first, int last, int occurrences, int type, std::array<quint8, 3> pattern,
                           const QString &name = {}, const std::vector<Shift> &shifts = {}) {
    QByteArray bytes(92, '\0');
    put16(bytes, 0, first);
    put16(bytes, 2, last);
    put16(bytes, 4, occurrences);
    bytes[8] = 1;
    bytes[14] = char(shifts.size());
    for (int k = 0; k < int(shifts.size()); ++k) {
        put16(bytes, 20 + 2 * k, shifts[k].start);
        put16(bytes, 32 + 4 * k, shifts[k].duration);
    }
    bytes[72] = char(type);
    for (int i = 0; i < 3; ++i)
        bytes[76 + i] = char(pattern[i]);
    put16(bytes, 88, int(name.size()));
    return bytes + namePart(name, 92);
}

QByteArray workWeekRecord(const QByteArray &week, int first, int last, const QString &name = {}) {
    QByteArray bytes = week + QByteArray(16, '\0');
    put16(bytes, 420, first);
    put16(bytes, 422, last);
    put16(bytes, 432, int(name.size()));
    return bytes + namePart(name, 436);
}

QByteArray calendarValue(const QByteArray &week, const std::vector<QByteArray> &exceptions,
                         const std::vector<QByteArray> &workWeeks) {
    QByteArray bytes = week;
    appendInt16(bytes, qint16(exceptions.size()));
    appendInt16(bytes, 0);
    for (const QByteArray &e : exceptions)
        bytes += e;
    appendInt16(bytes, qint16(workWeeks.size()));
    appendInt16(bytes, 0);
    for (const QByteArray &w : workWeeks)
        bytes += w;
    return bytes;
}

struct CalendarRow {
    qint32 id;
    qint32 base;
    qint32 resource;
    QString name;           // no field-1 value when empty
    QByteArray value;       // no field-8 value when empty
    int rowSize = 12;
};

// A format-12 file holding only the calendar table.
QByteArray calendarFile(const std::vector<CalendarRow> &rows) {
    QByteArray fixed, var;
    std::vector<qint32> offsets;
    std::vector<VarItem> items;
    const auto addValue = [&](qint32 id, qint16 type, const QByteArray &value) {
        items.push_back({id, qint32(var.size()), type});
        appendInt32(var, qint32(value.size()));
        var += value;
    };
    for (const CalendarRow &row : rows) {
        offsets.push_back(qint32(fixed.size()));
        QByteArray record;
        appendInt32(record, row.id);
        appendInt32(record, row.base);
        appendInt32(record, row.resource);
        fixed += record.left(row.rowSize);
        if (!row.name.isEmpty())
            addValue(row.id, 1, QByteArray(reinterpret_cast<const char *>(row.name.utf16()), int(row.name.size() * 2)) +
                                    QByteArray(2, '\0'));
        if (!row.value.isEmpty())
            addValue(row.id, 8, row.value);
    }
    CompoundWriter writer;
    const QString table = QStringLiteral("   112/TBkndCal/");
    writer.addStream(table + QStringLiteral("VarMeta"), varMeta12(items));
    writer.addStream(table + QStringLiteral("Var2Data"), var);
    writer.addStream(table + QStringLiteral("FixedMeta"), fixedMetaForOffsets(offsets, 11));
    writer.addStream(table + QStringLiteral("FixedData"), fixed);
    return writer.write();
}

// A project of an application, filled by the format-12 calendar reader.
struct CalendarRead {
    FPM::CApplication application;
    FPM::CProject *project = nullptr;
    CExtProjManager node;
    CVMPProtection protection;
    CMppReader reader;

    CalendarRead() {
        project = new FPM::CProject;
        application.GetProjects()->Add(project);
    }
    bool read(const QByteArray &file, bool poolMode = false) {
        OpenedCompound compound(file);
        EXPECT_TRUE(compound.opened);
        return reader.ReadCalendarsMPP12(*project, protection, *compound.file.GetRoot(), node, poolMode, !poolMode);
    }
    FPM::CCalendar *calendar(int uid) { return project->GetCalendars()->GetItem(uid); }
};

std::vector<CalendarRow> sampleRows() {
    QByteArray week;
    week += dayRecord(true);                                             // Sunday: default
    week += dayRecord(false, 1, {{13200, 1200}});                        // Monday: 22:00 to midnight
    week += dayRecord(false, 0);                                         // Tuesday: own hours, no shift
    week += dayRecord(false, 9, {{600, 600}, {1800, 600}, {3000, 600}, {4200, 600}, {5400, 600}});
    week += dayRecord(true) + dayRecord(true) + dayRecord(true);
    const QByteArray holiday = exceptionRecord(1, 10, 4, 7, {3, 0, 0});             // every 3 days, 4 times
    const QByteArray named = exceptionRecord(20, 20, 1, 1, {9, 9, 9}, QStringLiteral("Fair"),
                                             {{4800, 2400}});
    QByteArray ownWeek;
    for (int j = 0; j < 7; ++j)
        ownWeek += j == 1 ? dayRecord(false, 1, {{6000, 1200}}) : dayRecord(true);
    const QByteArray value = calendarValue(week, {holiday, named}, {workWeekRecord(ownWeek, 100, 106)});
    QByteArray derivedWeek = defaultWeek();
    return {
        {1, -1, -1, QStringLiteral("Standard"), value},
        {2, 1, 5, QString(), {}},
        {3, 1, -1, QStringLiteral("Derived"), calendarValue(derivedWeek, {}, {})},
        {-1, -1, -1, QStringLiteral("Negative"), {}},
        {4, -1, -1, QStringLiteral("Short"), {}, 8},
    };
}

}  // namespace

TEST(CalendarReader12, DaysShiftsExceptionsAndWorkWeeks) {
    CalendarRead read;
    ASSERT_TRUE(read.read(calendarFile(sampleRows())));
    ASSERT_EQ(read.project->GetCalendars()->GetCount(), 3);  // the negative and the 8-byte rows are skipped
    FPM::CCalendar *standard = read.calendar(1);
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->GetName(), L"Standard");
    FPM::CWeekDays &days = *standard->GetWeekDays();
    // A base calendar's default Sunday is off, its default weekdays keep 08-12 and 13-17.
    EXPECT_FALSE(days.GetItem(1)->GetWorking());
    EXPECT_EQ(days.GetItem(1)->GetShiftCount(), 0);
    EXPECT_TRUE(days.GetItem(5)->GetWorking());
    EXPECT_EQ(days.GetItem(5)->GetShiftCount(), 2);
    // 22:00 plus 1200 tenths of a minute ends at midnight of the next day.
    EXPECT_EQ(days.GetItem(2)->GetShiftCount(), 1);
    EXPECT_EQ(days.GetItem(2)->GetShift(1)->GetStart(), Day + 22 * 3600);
    EXPECT_EQ(days.GetItem(2)->GetShift(1)->GetFinish(), 2 * Day);
    // Own hours without a shift: a day off without the default shifts.
    EXPECT_FALSE(days.GetItem(3)->GetWorking());
    EXPECT_EQ(days.GetItem(3)->GetShiftCount(), 0);
    EXPECT_EQ(days.GetItem(3)->GetShift(1)->GetFinish(), 0);
    // A stored count above five keeps five shifts.
    EXPECT_EQ(days.GetItem(4)->GetShiftCount(), 5);
    EXPECT_EQ(days.GetItem(4)->GetShift(5)->GetStart(), Day + 9 * 3600);
    for (int d = 1; d <= 7; ++d)
        EXPECT_FALSE(standard->GetBaseFlag(d)) << d;

    ASSERT_EQ(standard->GetCalendarExceptions()->GetCount(), 2);
    FPM::CCalendarException *every3 = standard->GetCalendarExceptions()->GetAt(0);
    EXPECT_EQ(every3->GetName(), L"[Unnamed]");
    EXPECT_EQ(every3->GetPatternType(), 1);  // file type 7 is stored as type 1
    EXPECT_EQ(every3->GetPeriod(), 3);
    EXPECT_EQ(every3->GetStart(), FPM::CProject::g_tmRefTime + Day);  // 1984-01-01
    EXPECT_EQ(every3->GetCustomDays()->GetCount(), 4);
    FPM::CCalendarException *fair = standard->GetCalendarExceptions()->GetAt(1);
    EXPECT_EQ(fair->GetName(), L"Fair");  // the name after the padded first record is read in place
    EXPECT_EQ(fair->GetShiftCount(), 1);
    EXPECT_EQ(fair->GetShift(1)->GetStart(), 8 * 3600);  // exception shifts lie on 1970-01-01
    EXPECT_EQ(fair->GetShift(1)->GetFinish(), 12 * 3600);

    ASSERT_EQ(standard->GetWorkWeeks()->GetCount(), 1);
    FPM::CWorkWeek *week = standard->GetWorkWeeks()->GetAt(0);
    EXPECT_EQ(week->GetName(), L"[Unnamed]");
    EXPECT_EQ(week->GetCustomDays()->GetCount(), 7);
    // The calendar's own days: the exceptions' then the work week's, shifts one day later.
    EXPECT_EQ(standard->GetCustomDays()->GetCount(), 4 + 1 + 7);
    const FPM::TTime fairDay = FPM::CProject::g_tmRefTime + 20 * Day;
    ASSERT_TRUE(standard->GetCustomDays()->GetItem(fairDay));
    EXPECT_EQ(standard->GetCustomDays()->GetItem(fairDay)->GetShift(1)->GetStart(), Day + 8 * 3600);

    FPM::CCalendar *resourceCalendar = read.calendar(2);
    ASSERT_TRUE(resourceCalendar);
    EXPECT_TRUE(resourceCalendar->GetName().empty());
    EXPECT_EQ(resourceCalendar->GetUIDResource(), 5);
    EXPECT_EQ(resourceCalendar->GetBaseCalendar(), standard);
    for (int d = 1; d <= 7; ++d)
        EXPECT_TRUE(resourceCalendar->GetBaseFlag(d)) << d;
    // A derived calendar's default days come from its base.
    FPM::CCalendar *derived = read.calendar(3);
    ASSERT_TRUE(derived);
    EXPECT_TRUE(derived->GetBaseFlag(7));
    EXPECT_EQ(derived->GetBaseCalendar(), standard);
}

TEST(CalendarReader12, PoolModeMergesResourceCalendarsOnlyWithPrecedenceZero) {
    for (int precedence : {0, 1}) {
        CalendarRead read;
        read.project->SetResourcePoolPresedence(FPM::CProject::eResPoolInfo(precedence));
        ASSERT_TRUE(read.read(calendarFile(sampleRows())));
        const std::vector<CalendarRow> pool = {
            {1, -1, -1, QStringLiteral("Pool standard"), {}},
            {2, 1, 5, QStringLiteral("Pool resource"), {}},
            {9, -1, -1, QStringLiteral("Pool only"), {}},
        };
        ASSERT_TRUE(read.read(calendarFile(pool), true));
        EXPECT_EQ(read.project->GetCalendars()->GetCount(), 4) << precedence;
        EXPECT_EQ(read.calendar(1)->GetName(), L"Standard");  // a base calendar with a present UID is dropped
        EXPECT_EQ(read.calendar(2)->GetName(), precedence == 0 ? L"Pool resource" : L"") << precedence;
        EXPECT_EQ(read.calendar(9)->GetName(), L"Pool only");
    }
}

TEST(CalendarReader12, GeneratedDaysStayWithinTheBudgetAndTheRestIsReported) {
    // Each full-range work week makes 65,536 days; the budget takes one of them.
    const QByteArray longWeek = workWeekRecord(defaultWeek(), 0, 65535, QStringLiteral("Long"));
    const QByteArray value = calendarValue(defaultWeek(), {}, {longWeek, longWeek, longWeek});
    CalendarRead read;
    ASSERT_TRUE(read.read(calendarFile({{1, -1, -1, QStringLiteral("Big"), value}})));
    FPM::CCalendar *calendar = read.calendar(1);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->GetWorkWeeks()->GetCount(), 1);
    int reported = 0;
    for (const auto &[kind, count] : read.application.GetImportReport().Skipped())
        reported += count;
    EXPECT_EQ(reported, 2);
}

TEST(CalendarReader12, ShortValuesAndMissingTablesAreRefused) {
    // A value that ends inside its exception records throws, naming the table, row and field.
    QByteArray cut = calendarValue(defaultWeek(), {exceptionRecord(1, 1, 1, 1, {0, 0, 0})}, {});
    cut.truncate(450);
    CalendarRead read;
    EXPECT_THROW(read.read(calendarFile({{7, -1, -1, QStringLiteral("Cut"), cut}})), CVIOException);
    EXPECT_EQ(read.reader.GetPosition().table, QStringLiteral("TBkndCal"));
    EXPECT_EQ(read.reader.GetPosition().rowUniqueId, 7);
    EXPECT_EQ(read.reader.GetPosition().field, QStringLiteral("calendar data"));
    EXPECT_EQ(read.project->GetCalendars()->GetCount(), 0);

    CompoundWriter writer;
    writer.addStream(QStringLiteral("   112/Props"), QByteArray(8, '\0'));
    CalendarRead empty;
    EXPECT_FALSE(empty.read(writer.write()));
}

TEST(CalendarReaderTestData, CalendarsMatchTheirTwins) {
    const QString folder = testDataDir() + QStringLiteral("/mpp");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    // The files keep a base calendar with the base 0, which names no calendar: it is read as
    // having no base (-1), as older files state it; the twins written from 2013 on give the 0.
    const std::vector<KnownDifference> known =
        sinceYear(2013, {QStringLiteral("BaseCalendarUID"), QString(), QStringLiteral("0 for no base calendar"),
                         QStringLiteral("BaseCalendarUID"), QStringLiteral("0")});
    int compared = 0;
    for (const auto &[path, twin] : filesWithTwins(testDataDir())) {
        FPM::CApplication application;
        ASSERT_TRUE(application.FileOpen(path.toStdWString())) << path.toStdString();
        const std::map<int, Record> expected = readMspdiCalendars(twin);
        const std::map<int, Record> actual = modelCalendars(*application.GetActiveProject());
        ASSERT_FALSE(expected.empty()) << twin.toStdString();
        for (auto [uid, record] : expected) {
            const auto found = actual.find(uid);
            if (found == actual.end()) {
                ADD_FAILURE() << path.toStdString() << ": calendar " << uid << " not read";
                continue;
            }
            if (!found->second.count(QStringLiteral("Name")))
                record.erase(QStringLiteral("Name"));
            const QStringList differences = compareRecords(record, found->second, calendarRows(record, found->second), path, known);
            EXPECT_TRUE(differences.isEmpty()) << path.toStdString() << " calendar " << uid << "\n  "
                                               << differences.join(QStringLiteral("\n  ")).toStdString();
        }
        ++compared;
    }
    EXPECT_EQ(compared, 144);  // every file with a twin
}

TEST(ResourceReaderTestData, ResourcesMatchTheirTwins) {
    const QString folder = testDataDir() + QStringLiteral("/mpp");
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << testDataSkipReason(folder);
    const QString noSecondMeta = QStringLiteral("the format-9 table has no second meta record, which marks cost resources");
    // The twin's writer computes these resources' costs from their assignments; the files keep
    // none (or the cost last saved) in the resource's record.
    const QString computed = QStringLiteral("costs computed by the twin's writer");
    const std::vector<KnownDifference> known = {
        {QStringLiteral("IsCostResource"), QStringLiteral("-mpp9"), noSecondMeta},
        {QStringLiteral("IsCostResource"), QStringLiteral("/mpp9"), noSecondMeta},
        {QStringLiteral("Cost"), QStringLiteral("assignmentcustom"), computed},
        {QStringLiteral("Cost"), QStringLiteral("assignmentfields"), computed},
        {QStringLiteral("ActualCost"), QStringLiteral("assignmentfields"), computed},
        // The file keeps every change of availability, the periods at the default units between
        // and around the entered ones included; the twin lists the entered periods only.
        {QStringLiteral("Availabilities"), QStringLiteral("availability"), QStringLiteral("change points")},
        // Rates per minute: the model keeps the amount per the unit the file names; the twin gives
        // it per hour.
        {QStringLiteral("RatesA"), QStringLiteral("costratetable"), QStringLiteral("rate per minute")},
    };
    int compared = 0;
    for (const auto &[path, twin] : filesWithTwins(testDataDir())) {
        FPM::CApplication application;
        ASSERT_TRUE(application.FileOpen(path.toStdWString())) << path.toStdString();
        const std::map<int, Record> expected = readMspdiResources(twin);
        const std::map<int, Record> actual = modelResources(*application.GetActiveProject());
        for (const auto &[uid, record] : expected) {
            const auto found = actual.find(uid);
            if (found == actual.end()) {
                ADD_FAILURE() << path.toStdString() << ": resource " << uid << " not read";
                continue;
            }
            // The resource that stands for no resource is named only in the model.
            std::vector<CompareRow> rows = resourceRows(record, found->second);
            if (uid == 0)
                rows.erase(std::remove_if(rows.begin(), rows.end(), [](const CompareRow &row) { return row.field == QLatin1String("Name"); }),
                           rows.end());
            const QStringList differences = compareRecords(record, found->second, rows, path, known);
            EXPECT_TRUE(differences.isEmpty()) << path.toStdString() << " resource " << uid << "\n  "
                                               << differences.join(QStringLiteral("\n  ")).toStdString();
        }
        ++compared;
    }
    EXPECT_EQ(compared, 144);  // every file with a twin
}

TEST(CalendarReader9, WeekDaysExceptionsAndBaseLinks) {
    QByteArray head(424, '\0');
    put16(head, 0, 1);  // one exception
    const auto day = [&](int i, int flag, int count, const std::vector<Shift> &shifts) {
        const int at = 4 + 60 * i;
        put16(head, at, flag);
        put16(head, at + 2, count);
        for (int j = 0; j < int(shifts.size()); ++j) {
            put16(head, at + 8 + 2 * j, shifts[j].start);
            put16(head, at + 20 + 4 * j, shifts[j].duration);
        }
    };
    for (int i = 0; i < 7; ++i)
        day(i, 1, 0, {});
    day(1, 0, 1, {{4800, 2400}});                                               // Monday 08:00-12:00
    day(2, 0, 0, {});                                                           // Tuesday off
    day(3, 0, 7, {{600, 60}, {1200, 60}, {1800, 60}, {2400, 60}, {3000, 60}});  // more than five stored
    QByteArray exception(64, '\0');
    put16(exception, 0, 0);
    put16(exception, 2, 6);
    put16(exception, 6, 1);
    put16(exception, 12, 600);
    put16(exception, 24, 600);
    const QByteArray value = head + exception;

    QByteArray fixed, var;
    std::vector<VarItem> items;
    for (qint32 id : {1, 2}) {
        appendInt32(fixed, id);
        appendInt32(fixed, id == 1 ? -1 : 1);
        appendInt32(fixed, id == 1 ? -1 : 4);
    }
    items.push_back({1, 0, 3});
    appendInt32(var, qint32(value.size()));
    var += value;
    CompoundWriter writer;
    const QString table = QStringLiteral("   19/TBkndCal/");
    writer.addStream(table + QStringLiteral("VarMeta"), varMeta9(items));
    writer.addStream(table + QStringLiteral("Var2Data"), var);
    writer.addStream(table + QStringLiteral("FixedMeta"), fixedMetaForOffsets({0, 12}, 11));
    writer.addStream(table + QStringLiteral("FixedData"), fixed);

    CalendarRead read;
    OpenedCompound compound(writer.write());
    ASSERT_TRUE(compound.opened);
    ASSERT_TRUE(read.reader.ReadCalendarsMPP9(*read.project, read.protection, *compound.file.GetRoot(), read.node, false, true));
    FPM::CCalendar *base = read.calendar(1);
    ASSERT_TRUE(base);
    FPM::CWeekDays &days = *base->GetWeekDays();
    ASSERT_EQ(days.GetCount(), 7);
    EXPECT_FALSE(days.GetItem(1)->GetWorking());
    EXPECT_EQ(days.GetItem(1)->GetShiftCount(), 0);
    EXPECT_EQ(days.GetItem(2)->GetShift(1)->GetStart(), Day + 8 * 3600);
    EXPECT_EQ(days.GetItem(2)->GetShift(1)->GetFinish(), Day + 12 * 3600);
    EXPECT_FALSE(days.GetItem(3)->GetWorking());
    EXPECT_EQ(days.GetItem(4)->GetShiftCount(), 5);
    EXPECT_TRUE(days.GetItem(6)->GetWorking());
    for (int d = 1; d <= 7; ++d)
        EXPECT_FALSE(base->GetBaseFlag(d)) << d;  // a base calendar's default days are its own
    ASSERT_EQ(base->GetCalendarExceptions()->GetCount(), 1);
    FPM::CCalendarException *holiday = base->GetCalendarExceptions()->GetAt(0);
    EXPECT_EQ(holiday->GetOccurrences(), 7);
    EXPECT_EQ(holiday->GetStart(), FPM::CProject::g_tmRefTime);
    EXPECT_EQ(holiday->GetFinish(), FPM::CProject::g_tmRefTime + 6 * Day);
    EXPECT_EQ(holiday->GetShift(1)->GetStart(), Day + 3600);

    FPM::CCalendar *derived = read.calendar(2);
    ASSERT_TRUE(derived);
    EXPECT_EQ(derived->GetBaseCalendar(), base);
    EXPECT_EQ(derived->GetUIDResource(), 4);
    for (int d = 1; d <= 7; ++d)
        EXPECT_TRUE(derived->GetBaseFlag(d)) << d;
}

// Writers from 2013 on give a base calendar without stored days the base 0, which names no
// calendar: it is a base calendar with the default week, and a calendar based on it keeps its
// base. A table that holds a calendar 0 keeps 0 as a base.
TEST(CalendarReader12, BaseZeroNamesNoCalendarUnlessTheTableHoldsOne) {
    {
        CalendarRead read;
        ASSERT_TRUE(read.read(calendarFile({{1, 0, -1, QStringLiteral("Standard"), {}}, {2, 1, 1, QString(), {}}})));
        FPM::CCalendar *standard = read.calendar(1);
        ASSERT_TRUE(standard);
        EXPECT_EQ(standard->GetUIDBaseCalendar(), -1);
        for (int day = 1; day <= 7; ++day)
            EXPECT_FALSE(standard->GetBaseFlag(day)) << day;
        EXPECT_TRUE(standard->GetWeekDays()->GetItem(2)->GetWorking());
        ASSERT_TRUE(read.calendar(2));
        EXPECT_EQ(read.calendar(2)->GetUIDBaseCalendar(), 1);
    }
    {
        CalendarRead read;
        ASSERT_TRUE(read.read(calendarFile({{0, -1, -1, QStringLiteral("Zero"), {}}, {1, 0, -1, QStringLiteral("Derived"), {}}})));
        ASSERT_TRUE(read.calendar(1));
        EXPECT_EQ(read.calendar(1)->GetUIDBaseCalendar(), 0);
        EXPECT_TRUE(read.calendar(1)->GetBaseFlag(2));
    }
}

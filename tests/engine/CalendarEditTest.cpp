// The calendar edits on a new document: each writes its rows in one named transaction that
// becomes one undo step; a refused edit leaves rows, calendar and undo stack as they were.

#include "CalendarFixture.h"
#include "CalendarRowsFixture.h"

#include "engine/CalendarErrors.h"
#include "engine/CalendarTrace.h"
#include "model/CalendarsContainer.h"
#include "storage/ComObject.h"
#include "storage/SqlException.h"
#include "storage/SqlStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

// Readable failures: strings and lists of lines as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    for (const QString &line : lines)
        *os << "\n    " << line.toStdString();
}

using namespace kvt::test;

namespace {

// "kind: text" of whatever fn throws; "none" when it returns.
std::string thrownBy(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const CCalendarRecordError &e) {
        return std::string("record: ") + e.what();
    } catch (const CMessageError &e) {
        return "message: " + e.message().toStdString();
    } catch (const std::logic_error &e) {
        return std::string("logic: ") + e.what();
    } catch (const std::runtime_error &e) {
        return std::string("runtime: ") + e.what();
    } catch (const CSqlException &) {
        return "sql";
    } catch (...) {
        return "other";
    }
    return "none";
}

CalendarException holiday(const char *start, const char *finish, int type = CalendarException::Daily,
                          const DayCalendar &day = DayCalendar())
{
    CalendarException e;
    e.name = QStringLiteral("Holiday");
    e.start = date(start);
    e.finish = date(finish);
    e.type = type;
    e.setDayCalendar(day);
    return e;
}

WorkWeek datedWeek(const char *name, const char *start, const char *finish, const DayCalendar &weekdays)
{
    WorkWeek w = week(weekdays, day({}), day({}));
    w.name = QString::fromLatin1(name);
    w.start = date(start);
    w.finish = date(finish);
    return w;
}

const DayCalendar kMorning = day({{"08:00", "12:00"}});
const DayCalendar kTouching = day({{"08:00", "12:00"}, {"12:00", "16:00"}});

class CalendarEditsOnDocument : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override
    {
        calendars.clear();
        stack.clear();
    }

    // A new document with its four calendars loaded, editing through the rows writer.
    void fresh()
    {
        TearDown();
        storage = CHeapComObject<CSqlStorage>::Create(&stack);
        storage->Open(QString());
        QObject::connect(storage.get(), &CSqlStorage::OnStorageModified, [this] { ++modified; });
        rows = std::make_unique<SqlCalendarRows>(storage.get());
        for (int id : {1, 2, 4, 5})
            calendars[id] = load(id, rows.get());
        modified = 0;
    }

    Calendar::CalendarLookup lookup()
    {
        return [this](const DBOID &id) -> ICalendar * {
            const auto it = calendars.find(id.value());
            return it == calendars.end() ? nullptr : it->second.get();
        };
    }

    // A calendar built from the rows; with a writer it edits the document.
    std::unique_ptr<Calendar> load(int id, ICalendarAccessor *writer = nullptr)
    {
        std::unique_ptr<Calendar> loaded = loadCalendar(*storage, DBOID(id), lookup());
        if (!writer)
            return loaded;
        auto calendar = std::make_unique<Calendar>(lookup(), writer, storage.get());
        calendar->setID(loaded->getID());
        calendar->setName(loaded->GetName());
        calendar->assignBaseCalendarID(loaded->baseCalendarID());
        calendar->assignStdWeek(*loaded->stdWeek());
        return calendar;
    }

    // The calendar as its rows describe it now.
    QStringList reloaded(int id) { return describe(*load(id)); }

    Calendar &standard() { return *calendars[1]; }

    QUndoStack stack;
    std::shared_ptr<CSqlStorage> storage;
    std::unique_ptr<SqlCalendarRows> rows;
    std::map<int, std::unique_ptr<Calendar>> calendars;
    int modified = 0;
};

struct EditCase {
    const char *undoText;
    int calendar;
    std::function<void(Calendar &)> prepare;  // earlier edits, already committed
    std::function<void(Calendar &)> edit;
};

const CalendarException kMay = holiday("2024-05-01", "2024-05-10");

const EditCase kEdits[] = {
    {"Add new calendar exception", 1, {}, [](Calendar &c) { c.addException(holiday("2024-05-01", "2024-05-10", 1, kMorning)); }},
    {"Update calendar exception", 1, [](Calendar &c) { c.addException(kMay); },
     [](Calendar &c) {
         CalendarException e = *c.exceptions().first();
         e.finish = date("2024-05-20");
         e.setDayCalendar(kMorning);
         c.setException(e);
     }},
    {"Remove calendar exception", 1, [](Calendar &c) { c.addException(kMay); },
     [](Calendar &c) { c.removeException(c.exceptions().first()->id); }},
    {"Add new calendar work week", 1, {},
     [](Calendar &c) { c.addWorkWeek(datedWeek("Summer", "2024-06-01", "2024-08-31", kMorning)); }},
    {"Update calendar work week", 1,
     [](Calendar &c) { c.addWorkWeek(datedWeek("Summer", "2024-06-01", "2024-08-31", kMorning)); },
     [](Calendar &c) {
         WorkWeek w = *c.workWeeks().first();
         w.finish = date("2024-09-15");
         w.setDayCalendar(5, day({}));
         c.setWorkWeek(w);
     }},
    {"Remove calendar work week", 1,
     [](Calendar &c) { c.addWorkWeek(datedWeek("Summer", "2024-06-01", "2024-08-31", kMorning)); },
     [](Calendar &c) { c.removeWorkWeek(c.workWeeks().first()->id); }},
    {"Update calendar default work week", 1, {},
     [](Calendar &c) {
         WorkWeek w = *c.stdWeek();
         w.setDayCalendar(1, kMorning);
         c.setStdWeek(w);
     }},
    // A standard week without ID is stored as a new week and becomes the standard week.
    {"Update calendar default work week", 2, {},
     [](Calendar &c) {
         WorkWeek w = week(day({}, true), day({}, true), day({}, true));
         w.setDayCalendar(3, kMorning);
         c.setStdWeek(w);
     }},
    {"Edit base calendar", 2, {}, [](Calendar &c) { c.setBaseCalendarID(DBOID(4)); }},
};

TEST_F(CalendarEditsOnDocument, EditIsOneNamedUndoStepThatUndoAndRedoReplay)
{
    for (const EditCase &c : kEdits) {
        SCOPED_TRACE(c.undoText);
        fresh();
        Calendar &calendar = *calendars[c.calendar];
        if (c.prepare)
            c.prepare(calendar);
        const QStringList rowsBefore = calendarRows(*storage);
        const QStringList calendarBefore = describe(calendar);
        const int steps = stack.count();
        modified = 0;

        c.edit(calendar);

        ASSERT_EQ(stack.count(), steps + 1);
        EXPECT_EQ(stack.text(steps), QString::fromLatin1(c.undoText));
        EXPECT_EQ(modified, 1);
        const QStringList rowsAfter = calendarRows(*storage);
        EXPECT_NE(rowsAfter, rowsBefore);
        EXPECT_NE(describe(calendar), calendarBefore);
        EXPECT_EQ(describe(calendar), reloaded(c.calendar));  // memory agrees with the rows

        stack.undo();
        EXPECT_EQ(calendarRows(*storage), rowsBefore);
        EXPECT_EQ(reloaded(c.calendar), calendarBefore);
        stack.redo();
        EXPECT_EQ(calendarRows(*storage), rowsAfter);
        EXPECT_EQ(modified, 3);  // commit, undo and redo each announce the change
    }
}

TEST_F(CalendarEditsOnDocument, StoredStandardWeekTakesItsNewIdAndStaysOutOfTheWorkWeeks)
{
    Calendar &unassigned = *calendars[2];
    unassigned.setStdWeek(week(kMorning, day({}), day({})));
    EXPECT_TRUE(unassigned.workWeeks().isEmpty());
    EXPECT_GT(unassigned.stdWeek()->id.value(), 5);
    EXPECT_EQ(unassigned.stdWeek()->start, QDate::currentDate());
    EXPECT_EQ(unassigned.stdWeek()->finish, QDate::currentDate());
    EXPECT_EQ(unassigned.workTimeDuration(date("2024-05-06")).value(), 4 * H);
}

TEST_F(CalendarEditsOnDocument, AddedExceptionResolvesAndNeverReplacesAnotherOne)
{
    Calendar &cal = standard();
    cal.addException(holiday("2024-05-01", "2024-05-10", 1, kMorning));
    // A copy of the existing exception, ID included, is a second exception: refused as a conflict.
    EXPECT_EQ(thrownBy([&] { cal.addException(*cal.exceptions().first()); }),
              std::string("logic: ") + kExceptionConflictError);
    ASSERT_EQ(cal.exceptions().size(), 1);
    EXPECT_EQ(cal.workTimeDuration(date("2024-05-06")).value(), 4 * H);
    EXPECT_EQ(std::get<1>(cal.dayCalendar(date("2024-05-06"))), RESOLVED_BY_EXCEPTION);
}

struct RefusedCase {
    const char *what;
    std::function<void(Calendar &)> prepare;
    std::function<void(Calendar &, SqlCalendarRows &)> edit;
    std::string thrown;
};

const RefusedCase kRefused[] = {
    {"exception with touching shifts", {},
     [](Calendar &c, SqlCalendarRows &) { c.addException(holiday("2024-05-01", "2024-05-10", 1, kTouching)); },
     "record: Calendar::addException"},
    {"exception with period 0", {},
     [](Calendar &c, SqlCalendarRows &) {
         CalendarException e = holiday("2024-05-01", "2024-05-31", CalendarException::EveryNDays);
         e.period = 0;
         c.addException(e);
     },
     "record: Calendar::addException"},
    {"exception the database refuses", {},
     [](Calendar &c, SqlCalendarRows &) { c.addException(holiday("2024-05-01", "2024-05-10", 0)); },
     "record: Calendar::addException"},
    {"exception sharing dates with one of its type", [](Calendar &c) { c.addException(kMay); },
     [](Calendar &c, SqlCalendarRows &) { c.addException(holiday("2024-05-05", "2024-05-06")); },
     std::string("logic: ") + kExceptionConflictError},
    {"changed exception sharing dates", [](Calendar &c) {
         c.addException(kMay);
         c.addException(holiday("2024-06-01", "2024-06-10"));
     },
     [](Calendar &c, SqlCalendarRows &) {
         CalendarException e = *c.exceptions().last();
         e.start = date("2024-05-10");
         c.setException(e);
     },
     std::string("logic: ") + kExceptionConflictError},
    {"changed exception made invalid", [](Calendar &c) { c.addException(kMay); },
     [](Calendar &c, SqlCalendarRows &) {
         CalendarException e = *c.exceptions().first();
         e.type = CalendarException::EveryNDays;
         e.period = 0;
         c.setException(e);
     },
     std::string("record: ") + kInvalidExceptionError},
    {"overlapping work week", [](Calendar &c) { c.addWorkWeek(datedWeek("A", "2024-03-01", "2024-03-31", kMorning)); },
     [](Calendar &c, SqlCalendarRows &) { c.addWorkWeek(datedWeek("B", "2024-03-31", "2024-04-30", kMorning)); },
     "record: Calendar::addWorkWeek"},
    {"work week with touching shifts", {},
     [](Calendar &c, SqlCalendarRows &) { c.addWorkWeek(datedWeek("B", "2024-03-31", "2024-04-30", kTouching)); },
     "record: Calendar::addWorkWeek"},
    {"changed work week overlapping", [](Calendar &c) {
         c.addWorkWeek(datedWeek("A", "2024-03-01", "2024-03-30", kMorning));
         c.addWorkWeek(datedWeek("B", "2024-03-31", "2024-04-30", kMorning));
     },
     [](Calendar &c, SqlCalendarRows &) {
         WorkWeek w = *c.workWeeks().last();
         w.start = date("2024-03-30");
         c.setWorkWeek(w);
     },
     "record: Calendar::setWorkWeek"},
    {"changed work week with touching shifts",
     [](Calendar &c) { c.addWorkWeek(datedWeek("A", "2024-03-01", "2024-03-30", kMorning)); },
     [](Calendar &c, SqlCalendarRows &) {
         WorkWeek w = *c.workWeeks().first();
         w.setDayCalendar(2, kTouching);
         c.setWorkWeek(w);
     },
     std::string("record: ") + kInvalidShiftsError},
    {"standard week with touching shifts", {},
     [](Calendar &c, SqlCalendarRows &) {
         WorkWeek w = *c.stdWeek();
         w.setDayCalendar(2, kTouching);
         c.setStdWeek(w);
     },
     std::string("record: ") + kInvalidShiftsError},
    {"standard week the writer fails", {},
     [](Calendar &c, SqlCalendarRows &rows) {
         rows.beforeWrite = [] { throw std::runtime_error("disk full"); };
         c.setStdWeek(*c.stdWeek());
     },
     "runtime: disk full"},
    {"standard week the database fails", {},
     [](Calendar &c, SqlCalendarRows &rows) {
         rows.beforeWrite = [] { throw CSqlException(1, QStringLiteral("no such table")); };
         c.setStdWeek(*c.stdWeek());
     },
     "record: Calendar::setStdWeek failed"},
    {"removal of a work week the writer fails",
     [](Calendar &c) { c.addWorkWeek(datedWeek("A", "2024-03-01", "2024-03-30", kMorning)); },
     [](Calendar &c, SqlCalendarRows &rows) {
         rows.beforeWrite = [] { throw std::runtime_error("disk full"); };
         c.removeWorkWeek(c.workWeeks().first()->id);
     },
     "record: Calendar::removeWorkWeek"},
    {"removal of an exception the writer fails", [](Calendar &c) { c.addException(kMay); },
     [](Calendar &c, SqlCalendarRows &rows) {
         rows.beforeWrite = [] { throw std::runtime_error("disk full"); };
         c.removeException(c.exceptions().first()->id);
     },
     "runtime: disk full"},
    {"base calendar the writer fails", {},
     [](Calendar &c, SqlCalendarRows &rows) {
         rows.beforeWrite = [] { throw std::runtime_error("disk full"); };
         c.setBaseCalendarID(DBOID(4));
     },
     "runtime: disk full"},
};

TEST_F(CalendarEditsOnDocument, RefusedEditRollsBackRowsAndLeavesCalendarAsItWas)
{
    for (const RefusedCase &c : kRefused) {
        SCOPED_TRACE(c.what);
        fresh();
        Calendar &calendar = *calendars[2];  // derived: its base calendar ID is restored too
        if (c.prepare)
            c.prepare(calendar);
        const QStringList rowsBefore = calendarRows(*storage);
        const QStringList calendarBefore = describe(calendar);
        const WorkWeekPtr stdBefore = calendar.stdWeek();
        const int steps = stack.count();
        modified = 0;

        EXPECT_EQ(thrownBy([&] { c.edit(calendar, *rows); }), c.thrown);

        rows->beforeWrite = nullptr;
        EXPECT_EQ(calendarRows(*storage), rowsBefore);
        EXPECT_EQ(describe(calendar), calendarBefore);
        EXPECT_EQ(calendar.stdWeek(), stdBefore);
        EXPECT_EQ(stack.count(), steps);
        EXPECT_EQ(modified, 0);
        // The storage takes the next edit as usual.
        calendar.addException(holiday("2030-01-01", "2030-01-02"));
        EXPECT_EQ(stack.count(), steps + 1);
    }
}

TEST_F(CalendarEditsOnDocument, FailedAddExceptionWritesTheTraceLog)
{
    // A folder of this process alone: other test processes write trace lines at the same time.
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(application + QStringLiteral("-trace-%1").arg(QCoreApplication::applicationPid()));
    const QString path = CalendarTrace::logFilePath(QDate::currentDate());
    ASSERT_FALSE(path.isEmpty());
    const QString ownFolder = QFileInfo(CalendarTrace::logFolder()).path();  // this test's data folder
    QFile::remove(path);
    thrownBy([&] { standard().addException(holiday("2024-05-01", "2024-05-10", 1, kTouching)); });
    QCoreApplication::setApplicationName(application);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    file.close();
    QDir(ownFolder).removeRecursively();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(">\t\t\t Calendar::addException start")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(">\t\t\t Calendar::addException failed")));
    EXPECT_TRUE(lines[0].contains(QRegularExpression(QStringLiteral("^[^#]+#\\d\\d:\\d\\d:\\d\\d>"))));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/logs/log1_") + QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")) +
                              QStringLiteral(".log")));
}

TEST(CalendarEditsWithoutStorage, EveryEditIsIgnored)
{
    auto set = CalendarSet::initial();
    Calendar &cal = set->get(2);
    const QStringList before = describe(cal);
    cal.addException(kMay);
    cal.addWorkWeek(datedWeek("A", "2024-03-01", "2024-03-30", kMorning));
    cal.setStdWeek(week(kMorning, kMorning, kMorning));
    cal.setBaseCalendarID(DBOID(4));
    cal.removeWorkWeek(DBOID(2));
    EXPECT_EQ(describe(cal), before);

    CCalendarsContainer container;
    auto *stored = new Calendar(&container, nullptr, nullptr);  // no engine, no storage
    stored->addException(kMay);
    EXPECT_TRUE(stored->exceptions().isEmpty());
    delete stored;
}

TEST(CalendarLifetime, DestroyedCalendarLeavesItsContainer)
{
    CCalendarsContainer container;
    auto *first = new Calendar(&container, nullptr, nullptr);
    first->setID(DBOID(7));
    auto *second = new Calendar(&container, nullptr, nullptr);
    second->setID(DBOID(8));
    ASSERT_TRUE(container.add(first));
    ASSERT_TRUE(container.add(second));

    delete first;
    ASSERT_EQ(container.objects().size(), 1);
    EXPECT_EQ(container.objects().first(), second);

    // A calendar taken out of the container leaves a newcomer with its ID alone.
    container.Remove(DBOID(8));
    auto *newcomer = new Calendar(&container, nullptr, nullptr);
    newcomer->setID(DBOID(8));
    container.add(newcomer);
    delete second;
    EXPECT_EQ(container.objects().size(), 1);
    container.clear();  // destroys the newcomer, which must not reach back into the clearing list
    EXPECT_TRUE(container.objects().isEmpty());
}

} // namespace

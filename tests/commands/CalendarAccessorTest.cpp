// The engine's calendar accessor on a new document: adding a calendar is one undo step that takes
// its Calendars row, work week and day calendars with it; names are refused case-sensitively; the
// project calendar edit is one rescheduling step; the edits of loaded calendars write their rows
// through the engine (weeks replace their shifts, removals cascade, a missing day row is created).

#include "CommandsFixture.h"

#include "engine/BaseCalendarFunctionality.h"
#include "model/ICalendar.h"
#include "storage/SqlException.h"

#include <stdexcept>

namespace kvt::test {
namespace {

// The row counters read the database and calendarObjects reads the loaded project, so a test can
// tell when one side changed without the other. The new document starts with four calendars; the
// plain counts of 4, 5 and 7 below rest on that.
class CalendarAccessor : public CommandsFixture {
protected:
    qlonglong count(const QString &sql) { return scalar(*m_storage, sql).toLongLong(); }
    qlonglong calendarRows() { return count("SELECT count(*) FROM Calendars"); }
    qlonglong dayRows() { return count("SELECT count(*) FROM Day_Calendars"); }
    qlonglong shiftRows() { return count("SELECT count(*) FROM Time_Shifts"); }
    int calendarObjects() {
        const auto [first, last] = m_engine->project()->GetCalendars();
        return int(std::distance(first, last));
    }
    // Returns null for an id the project does not hold, which the undo test uses to see that the
    // calendar is gone.
    ICalendar *calendar(int id) { return m_engine->project()->GetCalendar(DBOID(id)); }
};

TEST_P(CalendarAccessor, ADerivedCalendarComesWithAWeekThatUsesItsBaseAndUndoRemovesEverything) {
    // The dump is compared again after undo, so a row left in a table that no query here names
    // still shows up.
    const QStringList before = dumpTables(*m_storage);
    const int objectsBefore = calendarObjects();

    ICalendar *added = m_engine->addCalendar(QStringLiteral("Crew"), DBOID(1));
    settle();
    ASSERT_NE(added, nullptr);
    const int id = added->getID().value();
    // The id is not the row count plus one: this is the fifth calendar, yet its id must lie above
    // 5.
    EXPECT_GT(id, 5);
    EXPECT_EQ(calendar(id), added);
    EXPECT_EQ(calendarObjects(), objectsBefore + 1);
    EXPECT_EQ(rows(*m_storage, QStringLiteral("SELECT Base_Calendar_ID, Name FROM Calendars WHERE ID = %1").arg(id)),
              QStringList{"1|Crew"});
    // Used below as a scalar subquery, which fits because the next check requires exactly one week
    // for the calendar.
    const QString week = QStringLiteral("(SELECT ID FROM Work_Weeks WHERE Calendar_ID = %1)").arg(id);
    EXPECT_EQ(count("SELECT count(*) FROM Work_Weeks WHERE Calendar_ID = " + QString::number(id)), 1);
    EXPECT_EQ(rows(*m_storage, "SELECT Day_Number, Use_Base FROM Day_Calendars WHERE Work_Week_ID = " + week +
                                   " ORDER BY Day_Number"),
              (QStringList{"1|true", "2|true", "3|true", "4|true", "5|true", "6|true", "7|true"}));
    // A day that uses its base has no shifts of its own, so seven day rows come with zero shift
    // rows.
    EXPECT_EQ(count("SELECT count(*) FROM Time_Shifts WHERE Day_Calendar_ID IN (SELECT ID FROM Day_Calendars "
                    "WHERE Work_Week_ID = " + week + ")"),
              0);
    // In memory the week takes every day from the base calendar.
    EXPECT_TRUE(isValid(added->stdWeek()->id));
    for (int day = 1; day <= 7; ++day)
        EXPECT_TRUE(added->stdWeek()->dayCalendar(day)->useBase);
    // The day lookup is reached through the implementation class, hence the cast. 1 March 2027 is
    // a plain Monday, and the new calendar has no exceptions or dated weeks, so the lookup has to
    // fall through to the standard week of calendar 1.
    auto *resolving = dynamic_cast<BaseCalendarFunctionality *>(added);
    ASSERT_NE(resolving, nullptr);
    EXPECT_EQ(resolving->resolveDay(QDate(2027, 3, 1)).level, RESOLVED_BY_BASE_STD_WEEK);

    // The stack object exists in this mode too but was not given to the engine, so its count stays
    // 0 and there is nothing to undo.
    if (!withStack()) {
        EXPECT_EQ(steps(), 0);
        return;
    }
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(m_undoStack->text(0), "Add Calendar");
    m_undoStack->undo();
    settle();
    EXPECT_EQ(dumpTables(*m_storage), before);  // no orphan Calendars row
    EXPECT_EQ(calendarObjects(), objectsBefore);
    // From here on the calendar is looked up by id, because the pointer returned by addCalendar
    // must not be used once the calendar has been undone.
    EXPECT_EQ(calendar(id), nullptr);
    m_undoStack->redo();
    settle();
    EXPECT_EQ(calendarRows(), 5);
    // Redo has to bring the calendar back under its first id, with its week, so that later steps
    // that refer to the id still find it.
    ASSERT_NE(calendar(id), nullptr);
    EXPECT_EQ(calendar(id)->GetName(), "Crew");
    EXPECT_TRUE(calendar(id)->stdWeek()->dayCalendar(3)->useBase);
}

TEST_P(CalendarAccessor, ABaseCalendarGetsItsRowOnly) {
    const qlonglong days = dayRows();
    ICalendar *added = m_engine->addCalendar(QStringLiteral("Plant"), DBOID());
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isBaseCalendar());
    // An invalid base id is stored as NULL. quote() turns it into the text NULL, which keeps it
    // apart from an empty string.
    EXPECT_EQ(rows(*m_storage, "SELECT quote(Base_Calendar_ID), Name FROM Calendars WHERE ID = " +
                                   QString::number(added->getID().value())),
              QStringList{"NULL|Plant"});
    EXPECT_EQ(count("SELECT count(*) FROM Work_Weeks WHERE Calendar_ID = " + QString::number(added->getID().value())),
              0);
    EXPECT_EQ(dayRows(), days);
    // The step holds one row and one object here, so undo returns both counts from 5 to 4.
    if (withStack()) {
        m_undoStack->undo();
        settle();
        EXPECT_EQ(calendarRows(), 4);
        EXPECT_EQ(calendarObjects(), 4);
    }
}

TEST_P(CalendarAccessor, NamesAreRefusedCaseSensitivelyAndEmptyNamesNever) {
    const QStringList before = dumpTables(*m_storage);
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared as well.
    try {
        m_engine->addCalendar(QStringLiteral("Standard"), DBOID());
        ADD_FAILURE() << "a name in use was accepted";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Calendar with this name already exist");
    }
    EXPECT_THROW(m_engine->addCalendar(QStringLiteral("Other"), DBOID(77)), std::logic_error);  // unknown base
    // Both refusals must come before the first write: no row, step or object may remain from
    // either call.
    EXPECT_EQ(dumpTables(*m_storage), before);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(calendarObjects(), 4);

    // Differs from the existing name in case alone, so it counts as a new name. With the two
    // unnamed calendars below, the rows go from 4 to 7.
    EXPECT_NE(m_engine->addCalendar(QStringLiteral("standard"), DBOID()), nullptr);
    EXPECT_NE(m_engine->addCalendar(QString(), DBOID(1)), nullptr);
    EXPECT_NE(m_engine->addCalendar(QString(), DBOID(1)), nullptr);  // resource calendars are unnamed
    EXPECT_EQ(calendarRows(), 7);
}

TEST_P(CalendarAccessor, TheProjectCalendarEditIsOneReschedulingStep) {
    CProject *project = m_engine->project();
    m_engine->editProjectCalendar(DBOID(4));
    settle();
    if (!withStack()) {  // a project calendar is changed only where it can be undone
        EXPECT_EQ(project->GetCalendarID(), DBOID(1));
        EXPECT_EQ(count("SELECT Calendar_ID FROM Projects"), 1);
        return;
    }
    EXPECT_EQ(project->GetCalendarID(), DBOID(4));
    EXPECT_EQ(count("SELECT Calendar_ID FROM Projects"), 4);
    ASSERT_EQ(steps(), 1);
    EXPECT_EQ(m_undoStack->text(0), "Edit Project Calendar");

    m_engine->editProjectCalendar(DBOID(4));  // the current calendar: no step
    EXPECT_EQ(steps(), 1);
    // An unknown calendar is refused before a step is recorded, so the count stays at 1.
    EXPECT_THROW(m_engine->editProjectCalendar(DBOID(99)), std::logic_error);
    EXPECT_EQ(steps(), 1);

    m_undoStack->undo();
    EXPECT_EQ(project->GetCalendarID(), DBOID(1));
    EXPECT_EQ(count("SELECT Calendar_ID FROM Projects"), 1);
    // Asked before the queued events run: undo itself has to request the recalculation, and so
    // does redo further down.
    EXPECT_TRUE(m_engine->needsRecalculation());
    settle();
    m_undoStack->redo();
    EXPECT_EQ(project->GetCalendarID(), DBOID(4));
    EXPECT_TRUE(m_engine->needsRecalculation());
}

// Adds, updates and removes one exception and follows the row counts against the starting values:
// one day and one shift more, then one day and two shifts more, then back to the start.
TEST_P(CalendarAccessor, LoadedCalendarsWriteTheirEditsThroughTheEngine) {
    ICalendar *standard = calendar(1);
    ASSERT_NE(standard, nullptr);
    const qlonglong days = dayRows(), shifts = shiftRows();

    CalendarException holiday;
    holiday.name = QStringLiteral("Holiday");
    // Equal start and finish make an exception of a single day.
    holiday.start = holiday.finish = QDate(2027, 5, 3);
    DayCalendar half;
    half.shifts = {TimeShift(QTime(8, 0), QTime(12, 0))};
    holiday.setDayCalendar(half);
    standard->addException(holiday);
    settle();
    ASSERT_EQ(standard->exceptions().size(), 1);
    // The id is read back from the calendar, since the value passed in was built without one. The
    // update and the removal both need it.
    const DBOID exception = standard->exceptions().front()->id;
    EXPECT_EQ(rows(*m_storage, "SELECT Calendar_ID, Name FROM Calendar_Exceptions WHERE ID = " +
                                   QString::number(exception.value())),
              QStringList{"1|Holiday"});
    EXPECT_EQ(dayRows(), days + 1);
    EXPECT_EQ(shiftRows(), shifts + 1);

    // Updating replaces the day's shifts as a whole; the exception's calendar stays.
    CalendarException changed = *standard->exceptions().front();
    // The copy keeps the id, which is how setException knows the exception to change.
    changed.name = QStringLiteral("Bridge day");
    DayCalendar twoShifts;
    twoShifts.shifts = {TimeShift(QTime(7, 0), QTime(9, 0)), TimeShift(QTime(10, 0), QTime(11, 0))};
    changed.setDayCalendar(twoShifts);
    standard->setException(changed);
    settle();
    EXPECT_EQ(rows(*m_storage, "SELECT Calendar_ID, Name FROM Calendar_Exceptions WHERE ID = " +
                                   QString::number(exception.value())),
              QStringList{"1|Bridge day"});
    // The old shift is replaced, not added to: one shift goes and two come, so the total is two
    // above the start and not three.
    EXPECT_EQ(shiftRows(), shifts + 2);

    standard->removeException(exception);
    settle();
    EXPECT_EQ(dayRows(), days);  // the day calendar and its shifts go with the exception
    EXPECT_EQ(shiftRows(), shifts);
    if (withStack()) {
        ASSERT_EQ(steps(), 3);
        EXPECT_EQ(m_undoStack->text(0), "Add new calendar exception");
        EXPECT_EQ(m_undoStack->text(1), "Update calendar exception");
        EXPECT_EQ(m_undoStack->text(2), "Remove calendar exception");
        m_undoStack->undo();
        settle();
        // Undoing the removal brings back the exception as last updated, with two shifts and the
        // second name, not the state it was first added with.
        EXPECT_EQ(shiftRows(), shifts + 2);
        ASSERT_EQ(calendar(1)->exceptions().size(), 1);
        EXPECT_EQ(calendar(1)->exceptions().front()->name, "Bridge day");
    }
}

TEST_P(CalendarAccessor, AWeekUpdateReplacesShiftsAndRecreatesAMissingDayRow) {
    ICalendar *standard = calendar(1);
    const DBOID stdWeek = standard->stdWeek()->id;
    ASSERT_TRUE(isValid(stdWeek));
    // A damaged document: Wednesday's row of the standard week is gone.
    m_storage->BeginTransaction();
    // The row is deleted directly in the storage, past the calendar's own methods, so the week
    // update below is what has to cope with the gap.
    m_storage->ExecuteScript(QStringLiteral("DELETE FROM Day_Calendars WHERE Work_Week_ID = %1 AND Day_Number = 3;")
                                 .arg(stdWeek.value()));
    m_storage->EndTransaction(true, false);

    // A copy of the loaded week, id included, so setStdWeek writes to the same week.
    WorkWeek week = *standard->stdWeek();
    DayCalendar morning;
    morning.shifts = {TimeShift(QTime(6, 0), QTime(10, 0))};
    for (int day = 1; day <= 5; ++day)
        week.setDayCalendar(day, morning);
    // Day 7 is not touched and stays as copied, while day 6 is written with an empty list.
    week.setDayCalendar(6, DayCalendar());  // a day whose shift list became empty
    standard->setStdWeek(week);
    settle();

    const QString days = QStringLiteral("SELECT ID FROM Day_Calendars WHERE Work_Week_ID = %1").arg(stdWeek.value());
    // Day 3 is back: the update had to insert its row, as there was none to update.
    EXPECT_EQ(rows(*m_storage, "SELECT Day_Number FROM Day_Calendars WHERE Work_Week_ID = " +
                                   QString::number(stdWeek.value()) + " ORDER BY Day_Number"),
              (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    // The join lists a day once per shift, so days 6 and 7 are absent because they have none. Day
    // 3 shows that the recreated row also received its shift.
    EXPECT_EQ(rows(*m_storage, "SELECT d.Day_Number, s.start, s.finish FROM Time_Shifts s JOIN Day_Calendars d ON "
                               "d.ID = s.Day_Calendar_ID WHERE d.Work_Week_ID = " +
                                   QString::number(stdWeek.value()) + " ORDER BY d.Day_Number"),
              (QStringList{"1|06:00:00|10:00:00", "2|06:00:00|10:00:00", "3|06:00:00|10:00:00",
                           "4|06:00:00|10:00:00", "5|06:00:00|10:00:00"}));
    if (withStack())
        EXPECT_EQ(m_undoStack->text(steps() - 1), "Update calendar default work week");

    // A dated week and its removal: its seven days and their shifts go with it.
    const qlonglong dayCount = dayRows(), shiftCount = shiftRows();
    WorkWeek summer = week;
    // Without this the copy would carry the id of the standard week instead of being a new one.
    summer.id = DBOID();
    summer.name = QStringLiteral("Summer");
    summer.start = QDate(2027, 7, 1);
    summer.finish = QDate(2027, 8, 31);
    standard->addWorkWeek(summer);
    settle();
    // The standard week is not part of workWeeks(), so the dated week is the single entry.
    ASSERT_EQ(standard->workWeeks().size(), 1);
    EXPECT_EQ(dayRows(), dayCount + 7);
    // The copied week has one shift on each of days 1 to 5 and none on 6 and 7, which gives seven
    // day rows but five shifts.
    EXPECT_EQ(shiftRows(), shiftCount + 5);
    standard->removeWorkWeek(standard->workWeeks().front()->id);
    settle();
    EXPECT_EQ(dayRows(), dayCount);
    EXPECT_EQ(shiftRows(), shiftCount);
}

// Each test runs in both modes; the parameter is what withStack() returns.
INSTANTIATE_TEST_SUITE_P(UndoStack, CalendarAccessor, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "WithUndoStack" : "WithoutUndoStack"; });

}  // namespace
}  // namespace kvt::test

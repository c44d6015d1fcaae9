// Loading the model from a document written through the storage, and reading it back after
// storage undo and redo.

#include "EngineCoreFixture.h"
#include "ModelCompare.h"

#include "engine/ModelLoader.h"

using namespace kvt::test;

namespace {

// Checks that the model built from a document's tables holds what the rows say and keeps holding
// it as the rows change. Tests write rows by SQL, then either load them with a new engine or let
// the connected engine follow a named transaction and its undo and redo. After such a change the
// followed model must equal one loaded afresh from the same storage, so an update that misses a
// row shows up as a difference. Rows the model cannot accept must end the load with
// CModelLoadError.
class EngineLoadTest : public ::testing::Test, public EngineFixture {
protected:
    // The model of a fresh engine on the same database must equal the long-lived engine's.
    void expectModelMatchesFreshLoad() {
        // Left unconnected, so what it holds comes from its own load and not from change notices.
        // Rows must already be written when this is called.
        auto fresh = newEngine(false);
        expectSameModel(*engine->project(), *fresh->project());
    }
};

// The fixture's constructor has already loaded the engine, so this test reads the rows every new
// document starts with and writes none itself.
TEST_F(EngineLoadTest, InitialDataLoadsCalendarsAndProject) {
    CProject &project = *engine->project();
    EXPECT_TRUE(isValid(project.GetID()));
    EXPECT_EQ(project.GetCalendarID(), DBOID(1));
    ASSERT_EQ(project.calendars().objects().size(), 4);
    ICalendar *standard = project.GetCalendar(DBOID(1));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->GetName(), "Standard");
    EXPECT_TRUE(standard->isBaseCalendar()) << "the text 'NULL' reads as no base calendar";
    EXPECT_EQ(project.GetCalendar(DBOID(2))->baseCalendarID(), DBOID(1));
    // The assertion stops the test here if there is no standard week, because the last check
    // dereferences it.
    ASSERT_TRUE(standard->stdWeek());
    EXPECT_TRUE(standard->workWeeks().isEmpty()) << "the unnamed week is the standard week";
    EXPECT_FALSE(standard->stdWeek()->dayCalendar(1)->shifts.isEmpty());
}

// Day 3 is inserted before day 1 and its 13:00 shift before its 07:00 shift. The load must
// therefore place days by Day_Number and order shifts by start time, not by the order of the rows.
TEST_F(EngineLoadTest, WeeksDaysAndExceptionsLoadFromTheirRows) {
    storage->ExecuteScript(
        "INSERT INTO Work_Weeks (ID, Calendar_ID, Name, Time_Period_Start, Time_Period_Finish) "
        "  VALUES (50, 1, 'Summer', '2024-06-01', '2024-08-31');"
        // Rows out of weekday order, booleans in the stored forms.
        "INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (503, 50, 'false', 3);"
        "INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (501, 50, 'True', 1);"
        "INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (503, '13:00:00', '17:00:00');"
        "INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (503, '07:00:00', '12:00:00');"
        "INSERT INTO Calendar_Exceptions (ID, Calendar_ID, Name, Time_Period_Start, Time_Period_Finish, Occurrences, "
        "  Type, Period, Days_Of_Week, Month_Item, Month_Position, Month_Month, Month_Day) "
        "  VALUES (60, 1, 'Holiday', '2024-12-24', '2024-12-26', 1, 1, 1, 0, 1, 0, 12, 24);"
        "INSERT INTO Day_Calendars (ID, Calendar_Exception_ID, Use_Base) VALUES (600, 60, 0);");
    // A second engine does the loading, so the rows go through the full load instead of reaching
    // the fixture's engine as changes.
    auto loaded = newEngine(false);
    ICalendar *standard = loaded->project()->GetCalendar(DBOID(1));
    ASSERT_EQ(standard->workWeeks().size(), 1);
    const WorkWeek &summer = *standard->workWeeks().first();
    EXPECT_EQ(summer.name, "Summer");
    EXPECT_EQ(summer.start, QDate(2024, 6, 1));
    EXPECT_EQ(summer.finish, QDate(2024, 8, 31));
    ASSERT_TRUE(summer.dayCalendar(3));
    // 'false' on day 3 and 'True' on day 1 are texts in different letter case, and both must read
    // as booleans.
    EXPECT_FALSE(summer.dayCalendar(3)->useBase);
    EXPECT_EQ(summer.dayCalendar(3)->shifts,
              (QList<TimeShift>{{QTime(7, 0), QTime(12, 0)}, {QTime(13, 0), QTime(17, 0)}}));
    ASSERT_TRUE(summer.dayCalendar(1));
    EXPECT_TRUE(summer.dayCalendar(1)->useBase);
    ASSERT_EQ(standard->exceptions().size(), 1);
    const CalendarException &holiday = *standard->exceptions().first();
    EXPECT_EQ(holiday.name, "Holiday");
    EXPECT_EQ(holiday.finish, QDate(2024, 12, 26));
    EXPECT_EQ(holiday.monthMonth, 12);
    ASSERT_TRUE(holiday.dayCalendar());
    // Row 600 has no rows in Time_Shifts, so the exception's day exists but has no working time.
    // That differs from having no day calendar at all, which the line before rules out.
    EXPECT_TRUE(holiday.dayCalendar()->shifts.isEmpty());
}

// Day 9 is refused although row 701 of the same week is valid: one bad row ends the whole load.
// The error carries two texts, words() naming the day and week, and details() naming the table,
// row and column.
TEST_F(EngineLoadTest, DayNumberOutOfRangeIsRefusedNamingTheRow) {
    // The schema refuses the row; a damaged file can still carry one. Skipping it would change
    // the week without a word: the document is refused instead.
    storage->ExecuteScript("PRAGMA ignore_check_constraints = ON;"
                           "INSERT INTO Work_Weeks (ID, Calendar_ID, Name, Time_Period_Start, Time_Period_Finish) "
                           "  VALUES (70, 1, 'Odd', '2025-01-01', '2025-01-31');"
                           "INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (700, 70, 0, 9);"
                           "INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (701, 70, 0, 2);"
                           "PRAGMA ignore_check_constraints = OFF;");
    // Created directly because newEngine() initialises before it returns. The exception would
    // leave no pointer, and the test still has to look at the project after the failure.
    auto broken = CHeapComObject<CountingEngine>::Create(config.get(), storage.get(), nullptr);
    try {
        broken->initialize(true);
        FAIL() << "the load must fail";
    } catch (const CModelLoadError &error) {
        EXPECT_EQ(error.words(), QStringLiteral("The project could not be loaded: Day 9 of work week 70: the day number "
                                                "\"9\" is not valid."));
        EXPECT_EQ(error.details(), QStringLiteral("Day_Calendars row 700: Day_Number holds the invalid value \"9\"."));
    }
    // The document's own four calendars are valid, yet none may remain: a failed load leaves an
    // empty model, not the part read before the error.
    EXPECT_TRUE(broken->project()->calendars().objects().isEmpty());
}

// Weeks A and B share 1 February to 31 March 2024. Each row is valid alone, so the refusal comes
// from building the calendar and not from reading a column.
TEST_F(EngineLoadTest, FailedLoadRefusesTheDocumentAndLeavesNoPartialModel) {
    // Two overlapping dated weeks: the calendar refuses the second.
    storage->ExecuteScript(
        "INSERT INTO Work_Weeks (ID, Calendar_ID, Name, Time_Period_Start, Time_Period_Finish) "
        "  VALUES (80, 1, 'A', '2024-01-01', '2024-03-31');"
        "INSERT INTO Work_Weeks (ID, Calendar_ID, Name, Time_Period_Start, Time_Period_Finish) "
        "  VALUES (81, 1, 'B', '2024-02-01', '2024-04-30');");
    auto broken = CHeapComObject<CountingEngine>::Create(config.get(), storage.get(), nullptr);
    try {
        broken->initialize(true);
        FAIL() << "the load must fail";
    } catch (const CModelLoadError &error) {
        EXPECT_TRUE(error.message().startsWith("The project could not be loaded: ")) << error.what();
    }
    EXPECT_TRUE(broken->project()->calendars().objects().isEmpty());
    // initialize(true) runs a scheduling pass when the load succeeds. A count of zero shows that
    // the error ends start-up before that pass.
    EXPECT_EQ(broken->passes, 0);
}

// One transaction adds a week with its day and shift, adds a calendar based on calendar 1 and
// renames calendar 1. Undo and redo must carry all of these through together.
TEST_F(EngineLoadTest, CalendarChangesFollowUndoAndRedo) {
    namedTransaction("Add work week",
                     "INSERT INTO Work_Weeks (ID, Calendar_ID, Name, Time_Period_Start, Time_Period_Finish) "
                     "  VALUES (90, 1, 'Winter', '2024-12-01', '2025-02-28');"
                     "INSERT INTO Day_Calendars (ID, Work_Week_ID, Use_Base, Day_Number) VALUES (900, 90, 0, 5);"
                     "INSERT INTO Time_Shifts (Day_Calendar_ID, start, finish) VALUES (900, '09:00:00', '13:00:00');"
                     "INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (9, 1, 'Crew');"
                     "UPDATE Calendars SET Name = 'Std' WHERE ID = 1;");
    EXPECT_EQ(engine->project()->GetCalendar(DBOID(1))->workWeeks().size(), 1);
    // The event loop has not run since the transaction, so the wish for a scheduling pass is still
    // waiting for the queued flush.
    EXPECT_TRUE(engine->needsRecalculation());
    expectModelMatchesFreshLoad();

    // The pointer is taken before the undo and used after it. Undo must change this object in
    // place, since replacing it would leave holders of the pointer with a dead calendar.
    ICalendar *standard = engine->project()->GetCalendar(DBOID(1));
    undoStack.undo();
    EXPECT_EQ(engine->project()->GetCalendar(DBOID(1)), standard) << "calendar objects keep their identity";
    EXPECT_EQ(standard->GetName(), "Standard");
    EXPECT_TRUE(standard->workWeeks().isEmpty());
    EXPECT_EQ(engine->project()->GetCalendar(DBOID(9)), nullptr);
    expectModelMatchesFreshLoad();

    undoStack.redo();
    expectModelMatchesFreshLoad();
    EXPECT_NE(engine->project()->GetCalendar(DBOID(9)), nullptr);
}

// After the transaction link 1 has a new type, link 2 is gone and link 3 exists. Following it
// correctly means asking whether each row exists now, because the recorded change bits alone do
// not tell: row 3 carries insert and update together.
TEST_F(EngineLoadTest, LinksLoadAndFollowUndoAndRedoByRowExistence) {
    storage->ExecuteScript(
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES "
        "  (2, 1, 1, 'A', 'false', 'false'), (3, 1, 2, 'B', 'false', 'false'), (4, 1, 3, 'C', 'false', 'false');"
        "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES "
        "  (1, 2, 3, 1, 0), (2, 3, 4, 2, -3600);");
    // The new engine loads the tasks and links just written and is connected, so it also follows
    // the transaction below.
    engine = newEngine();
    TaskLink *first = engine->project()->taskLinks().findById(DBOID(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine->project()->GetTaskLinks().size(), 2);
    EXPECT_EQ(engine->getPredecessorLinks(DBOID(4)).size(), 1);
    // Link 2 runs from task 3 to task 4, so it is the one predecessor link of task 4. Its negative
    // lag must keep its sign through the load.
    EXPECT_EQ(engine->getPredecessorLinks(DBOID(4)).first()->Lag, -3600);

    // One range: a row inserted and then updated (bits 3), an update and a delete.
    namedTransaction("Relink",
                     "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) "
                     "  VALUES (3, 2, 4, 1, 0);"
                     "UPDATE Tasks_Linkage SET Lag = 7200, Linkage_Type = 3 WHERE ID = 3;"
                     "UPDATE Tasks_Linkage SET Linkage_Type = 4 WHERE ID = 1;"
                     "DELETE FROM Tasks_Linkage WHERE ID = 2;");
    // Row 3 was inserted with lag 0 and type 1, then updated to 7200 and 3. The model must hold
    // the final values, as a fresh load reads them.
    expectModelMatchesFreshLoad();
    EXPECT_EQ(engine->project()->taskLinks().findById(DBOID(1)), first) << "records keep their identity";
    EXPECT_EQ(first->LinkType, TaskLink::StartToFinish);
    EXPECT_TRUE(engine->needsRecalculation());

    // Undo reverses the roles: row 3 disappears although its bits say insert and update, and the
    // deleted row 2 returns.
    undoStack.undo();
    expectModelMatchesFreshLoad();
    EXPECT_EQ(engine->project()->taskLinks().findById(DBOID(3)), nullptr);
    undoStack.redo();
    expectModelMatchesFreshLoad();
    ASSERT_NE(engine->project()->taskLinks().findById(DBOID(3)), nullptr);
    EXPECT_EQ(engine->project()->taskLinks().findById(DBOID(3))->Lag, 7200);
}

// The check constraints are off just for the insert of type 9, so the row gets past the schema and
// the loader itself has to refuse it.
TEST_F(EngineLoadTest, LinkTypeOutOfRangeRefusesTheDocument) {
    storage->ExecuteScript(
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES "
        "  (2, 1, 1, 'A', 'false', 'false'), (3, 1, 2, 'B', 'false', 'false');"
        "PRAGMA ignore_check_constraints = ON;"
        "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES (1, 2, 3, 9, 0);"
        "PRAGMA ignore_check_constraints = OFF;");
    try {
        // Nothing is inspected after the failure, so the exception may leave newEngine() without
        // returning an engine.
        newEngine(false);
        FAIL() << "the load must fail";
    } catch (const CModelLoadError &error) {
        EXPECT_TRUE(error.message().contains("Linkage_Type")) << error.what();
    }
}

TEST_F(EngineLoadTest, ReloadReportsOnceWithTheWholeMap) {
    // Drains whatever start-up left queued, so the spy made below counts the signal of this
    // transaction alone.
    settle();
    engine->passes = 0;
    QSignalSpy spy(engine.get(), &CScheduleEngine::onProjectModified);
    namedTransaction("Settings", "INSERT INTO View_Settings (View_ID) VALUES ('{x}');");
    settle();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).value<ChangedTablesMap>().contains("View_Settings"));
    EXPECT_EQ(engine->passes, 0) << "a table without model objects asks for no scheduling pass";
}

}  // namespace

// Stored dates read straight from their bytes come out as the general reader makes them, and
// every other form (other separators, a zone, a date alone, out-of-range fields, padding, a
// number) falls back to that reader.
TEST_F(EngineLoadTest, StoredDatesReadFromBytesAsTheGeneralReaderReadsThem) {
    // The near misses matter most: 29 February exists in 2024 but not in 2023, hour 24 and minute
    // 60 lie just past their ranges, and one year has the letter O in place of a zero.
    const QVariant texts[] = {
        QStringLiteral("2031-01-06T08:00:00"), QStringLiteral("2031-01-06 17:30:59"), QStringLiteral("2024-02-29T00:00:00"),
        QStringLiteral("2023-02-29T08:00:00"), QStringLiteral("2031-01-06T24:00:00"), QStringLiteral("2031-01-06T08:60:00"),
        QStringLiteral("2031-01-06T08:00:00Z"), QStringLiteral("2031-01-06"), QStringLiteral(" 2031-01-06T08:00:00"),
        QStringLiteral("2031-01-06T08:00"), QStringLiteral("2031/01/06T08:00:00"), QStringLiteral("2O31-01-06T08:00:00"),
        QStringLiteral("0000-01-06T08:00:00"), QStringLiteral(""), QVariant(), QVariant(20310106), QVariant(2.5)};
    // The statement hands the bound value straight back, so column 0 can be a text, a null, an
    // integer or a real without a table for each.
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral("SELECT :v;"));
    for (const QVariant &text : texts) {
        query->bindValue(QStringLiteral(":v"), text);
        query->execute();
        ASSERT_TRUE(query->next());
        // Both readers take the same column of the same row. The general reader sets the
        // expectation, so the list needs no expected values of its own.
        const QDateTime expected = kvt::load::toDateTime(query->value(0));
        const QDateTime read = kvt::load::dateTimeAt(*query, 0);
        EXPECT_EQ(read, expected) << text.toString().toStdString();
        // QDateTime compares moments in time, so two equal values may still differ in time spec.
        // It needs its own check.
        EXPECT_EQ(read.timeSpec(), expected.timeSpec()) << text.toString().toStdString();
    }
    // The loop would also pass if both readers were wrong in the same way. This fixed UTC value
    // rules that out for the common form.
    query->bindValue(QStringLiteral(":v"), QStringLiteral("2031-01-06T08:00:00"));
    query->execute();
    ASSERT_TRUE(query->next());
    EXPECT_EQ(kvt::load::dateTimeAt(*query, 0), QDateTime(QDate(2031, 1, 6), QTime(8, 0), Qt::UTC));
}

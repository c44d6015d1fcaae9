// Task field edits: every column writes its row, sets the task, makes one named undo step and
// reports its recalculation flag; undo and redo alternate; equal values leave no trace; refused
// values change nothing; collapsing cascades to expanded summary subtasks.

#include "CommandsFixture.h"

#include "commands/EditValueText.h"
#include "storage/MessageError.h"
#include "storage/SqlException.h"

#include <QUuid>

#include <cmath>
#include <functional>

namespace kvt::test {
namespace {

// Built in UTC. The cases expect it stored as "2010-05-04T10:00:00", without a zone suffix, and
// the date order test derives its 09:59 finish from it.
const QDateTime kDate(QDate(2010, 5, 4), QTime(10, 0), Qt::UTC);

// One row of the table that drives the column tests. The expected text is compared with both the
// database column and the task in memory, so an edit that updates just one of them fails.
struct ColumnCase {
    const char *column;
    std::function<void(IScheduleEngine &, const DBOID &)> edit;  // sets the new value
    std::function<QString(const CTask &)> model;                 // the task's value as stored text
    QString expected;                                            // the stored text after the edit
    QString undoText;
    // Expected from needsRecalculation() right after the edit and again after its undo, even
    // though the undo puts the old value back.
    bool recalc;
    // Also decides the key column: rows of "Tasks" are looked up by ID, rows of another table by
    // Task_ID.
    const char *table = "Tasks";
    // What the task holds before the edit, written before the steps are counted.
    std::function<void(IScheduleEngine &, const DBOID &)> before = nullptr;
};

// Turns a pointer to a TaskRecord member into a reader for it. T is deduced from the member, so
// one helper serves text, dates, flags, numbers and IDs, and editValueText brings them all to the
// text form that the stored column is compared in.
template <class T>
std::function<QString(const CTask &)> field(T TaskRecord::*member) {
    return [member](const CTask &task) { return editValueText(task.storedRecord().*member); };
}

// The order matters to AnEqualValueLeavesNoTrace, which runs all cases on one task without calling
// their before step: Actual_Start has to precede Actual_Finish, as a finish is refused without a
// start. The quotes, percent signs and %1 markers in the texts would come out altered if a value
// were pasted into SQL or passed through QString::arg as a pattern.
std::vector<ColumnCase> columnCases() {
    return {
        {"Task_Name", [](IScheduleEngine &e, const DBOID &t) { e.editTaskName(t, "O'Neil 100% %1 %3"); },
         field(&TaskRecord::name), "O'Neil 100% %1 %3", "Edit Task Name", false},
        {"Task_Notes", [](IScheduleEngine &e, const DBOID &t) { e.editTaskNotes(t, "n'otes"); },
         field(&TaskRecord::notes), "n'otes", "Edit Task Notes", false},
        {"Task_Hyperlink", [](IScheduleEngine &e, const DBOID &t) { e.editTaskHyperlink(t, "site"); },
         field(&TaskRecord::hyperlink), "site", "Edit Task Hyperlink", false},
        {"Task_Address", [](IScheduleEngine &e, const DBOID &t) { e.editTaskAddress(t, "http://x/"); },
         field(&TaskRecord::hyperlinkAddress), "http://x/", "Edit Task Address", false},
        {"Task_Subaddress", [](IScheduleEngine &e, const DBOID &t) { e.editTaskSubaddress(t, "#a"); },
         field(&TaskRecord::hyperlinkSubAddress), "#a", "Edit Task Subaddress", false},
        {"Task_Type", [](IScheduleEngine &e, const DBOID &t) { e.editTaskType(t, ETaskType::FixedWork); },
         field(&TaskRecord::taskType), "5", "Edit Task Type", false},
        {"Constraint_Type",
         [](IScheduleEngine &e, const DBOID &t) { e.editTaskConstraintType(t, ETaskConstraintType::MustStartOn); },
         field(&TaskRecord::constraintType), "7", "Edit Task Constraint Type", true},
        {"Constraint_Date", [](IScheduleEngine &e, const DBOID &t) { e.editTaskConstraintDate(t, kDate); },
         field(&TaskRecord::constraintDate), "2010-05-04T10:00:00", "Edit Task Constraint Date", true},
        {"Actual_Start", [](IScheduleEngine &e, const DBOID &t) { e.editTaskActualStart(t, kDate); },
         field(&TaskRecord::actualStart), "2010-05-04T10:00:00", "Edit Task Actual Start Date", true},
        {"Actual_Finish", [](IScheduleEngine &e, const DBOID &t) { e.editTaskActualFinish(t, kDate); },
         field(&TaskRecord::actualFinish), "2010-05-04T10:00:00", "Edit Task Actual Finish Date", true, "Tasks",
         [](IScheduleEngine &e, const DBOID &t) { e.editTaskActualStart(t, kDate.addDays(-1)); }},
        {"Priority", [](IScheduleEngine &e, const DBOID &t) { e.editTaskPriority(t, 7); },
         field(&TaskRecord::priority), "7", "Edit Task Priority", false},
        {"Estimated_Flag", [](IScheduleEngine &e, const DBOID &t) { e.setTaskEstimated(t, false); },
         field(&TaskRecord::estimated), "false", "Mark Task As Non-estimated", false},
        {"Milestone_Flag", [](IScheduleEngine &e, const DBOID &t) { e.setTaskMilestone(t, true); },
         field(&TaskRecord::milestone), "true", "Mark Task As Milestone", true},
        {"Duration_Display_Type",
         [](IScheduleEngine &e, const DBOID &t) { e.editTaskDurationDisplayType(t, DurationType(EDurationType::Hour)); },
         field(&TaskRecord::durationDisplayType), "5", "Edit Task Duration", false},
        {"Ignore_Resource_Calendars", [](IScheduleEngine &e, const DBOID &t) { e.setTaskIgnoreResourceCalendars(t, true); },
         field(&TaskRecord::ignoreResourceCalendars), "true", "Set Task To Ignore Resource Calendars", true},
        {"Task_Accrue_Type", [](IScheduleEngine &e, const DBOID &t) { e.editTaskAccrueType(t, EAccrueAtType::Start); },
         field(&TaskRecord::fixedCostAccrual), "1", "Edit Task Accrue Type", false},
        {"Fixed_Cost", [](IScheduleEngine &e, const DBOID &t) { e.editTaskFixedCost(t, 1234.5); },
         field(&TaskRecord::fixedCost), "1234.5", "Edit Task Fixed Cost", false},
        {"External_ID", [](IScheduleEngine &e, const DBOID &t) { e.setTaskExternalId(t, DBOID(42)); },
         field(&TaskRecord::externalId), "42", "Set Task External ID", false},
        {"External_Path", [](IScheduleEngine &e, const DBOID &t) { e.setTaskExternalPath(t, "/p/o'k.kvt"); },
         field(&TaskRecord::externalPath), "/p/o'k.kvt", "Set Task External Path", false},
        {"Calendar_ID", [](IScheduleEngine &e, const DBOID &t) { e.editTaskCalendar(t, DBOID(4)); },
         field(&TaskRecord::calendarId), "4", "Edit Task Calendar", true},
        {"Expanded_Flag", [](IScheduleEngine &e, const DBOID &t) { e.setTaskExpanded(t, false); },
         field(&TaskRecord::expanded), "false", "Collapse Task", false, "Tasks_Attributes"},
        {"Rollup_Flag", [](IScheduleEngine &e, const DBOID &t) { e.setTaskRollup(t, true); },
         field(&TaskRecord::rollup), "true", "Edit Task RollUp Property", false, "Tasks_Attributes"},
    };
}

using TaskFieldEdits = CommandsFixture;

// Each case works on a new task, with IDs counting up from 10, so a value set by one column cannot
// influence the next. The settle() calls separate the phases, and the flag and pending tables are
// read before the settle() that follows an edit.
TEST_P(TaskFieldEdits, EachColumnWritesItsRowSetsTheTaskAndUndoes) {
    int nextId = 10;
    for (const ColumnCase &c : columnCases()) {
        SCOPED_TRACE(c.column);
        CTask *task = addTask(nextId++);
        const int id = task->GetID().value();
        const QString key = QString::fromLatin1(c.table) == "Tasks" ? "ID" : "Task_ID";
        // Settled before stepsBefore is taken, so the preparing edit adds neither to the counted
        // steps nor to the flag checked later. Actual_Finish uses this to get a start one day
        // earlier.
        if (c.before) {
            c.before(*m_engine, task->GetID());
            settle();
        }
        const QString before = c.model(*task);
        // An assertion, not an expectation: the undo checks compare row and task with this one
        // value, which makes sense only if the two agree at the outset.
        ASSERT_EQ(stored(id, c.column, c.table, key), before);
        const int stepsBefore = steps();

        c.edit(*m_engine, task->GetID());
        EXPECT_EQ(stored(id, c.column, c.table, key), c.expected);
        EXPECT_EQ(c.model(*task), c.expected);
        EXPECT_EQ(m_engine->needsRecalculation(), c.recalc);
        EXPECT_TRUE(m_engine->pendingTables().contains(c.table));
        settle();

        // Without a stack the edit has still been checked in full above; what is left to show is
        // that no step was counted, and the undo rounds are skipped.
        if (!withStack()) {
            EXPECT_EQ(steps(), 0);
            continue;
        }
        ASSERT_EQ(steps(), stepsBefore + 1);
        EXPECT_EQ(m_undoStack->text(steps() - 1), c.undoText);
        // Repeated because a single round would not reveal a step that loses its old or new value
        // while being undone or redone. Row and task are checked in both directions.
        for (int round = 0; round < 3; ++round) {
            m_undoStack->undo();
            EXPECT_EQ(stored(id, c.column, c.table, key), before);
            EXPECT_EQ(c.model(*task), before);
            EXPECT_EQ(m_engine->needsRecalculation(), c.recalc) << "undo reports the redo's flag";
            settle();
            m_undoStack->redo();
            EXPECT_EQ(stored(id, c.column, c.table, key), c.expected);
            EXPECT_EQ(c.model(*task), c.expected);
            settle();
        }
    }
}

// Three traces are watched: undo steps, undo log rows and the onProjectModified signal. All cases
// share one task, and the name and cost set first differ from the values in the table, so the
// first call for those columns is a real change.
TEST_P(TaskFieldEdits, AnEqualValueLeavesNoTrace) {
    CTask *task = addTask(10);
    const DBOID id = task->GetID();
    m_engine->editTaskName(id, "Same");
    m_engine->editTaskFixedCost(id, 100.0);
    settle();
    const int stepsBefore = steps();
    QSignalSpy modified(m_engine.get(), &CScheduleEngine::onProjectModified);

    for (const ColumnCase &c : columnCases()) {
        c.edit(*m_engine, id);  // the first call changes the value, the second must not
        settle();
        const int after = steps();
        const qlonglong logAfter = undoLogRows();
        // Cleared after the first edit has settled, so the count below covers the second, equal
        // edit alone.
        modified.clear();
        c.edit(*m_engine, id);
        settle();
        EXPECT_EQ(steps(), after) << c.column;
        EXPECT_EQ(undoLogRows(), logAfter) << c.column;
        EXPECT_EQ(modified.count(), 0) << c.column;
    }
    // The loop left the actual start at kDate, so this edit is an equal one, and its false result
    // reports that nothing changed.
    EXPECT_FALSE(m_engine->editTaskActualStart(id, kDate));
    // The loop left "n'otes" here, so this is a real change. It is made before the log is counted,
    // leaving the null text below to be compared with an empty one.
    m_engine->editTaskNotes(id, QStringLiteral(""));
    const qlonglong logBeforeName = undoLogRows();
    m_engine->editTaskName(id, "O'Neil 100% %1 %3");
    m_engine->editTaskNotes(id, QString());  // null and empty text are equal
    EXPECT_EQ(undoLogRows(), logBeforeName);
    m_engine->editTaskName(id, "o'neil 100% %1 %3");  // another letter case is a change
    EXPECT_GT(undoLogRows(), logBeforeName);
    m_engine->editTaskFixedCost(id, 1234.5);
    const qlonglong logBeforeCost = undoLogRows();
    // nextafter gives the neighbouring double of 1234.5 in the direction of 2000, so a comparison
    // with a tolerance, or one on rounded text, would wrongly skip this edit.
    m_engine->editTaskFixedCost(id, std::nextafter(1234.5, 2000.0));  // the smallest step is a change
    EXPECT_GT(undoLogRows(), logBeforeCost);
    EXPECT_EQ(task->GetFixedCost(), std::nextafter(1234.5, 2000.0));
    // Guards against an empty proof: the equal step counts above would also hold if edits were
    // never counted.
    if (withStack())
        EXPECT_GT(steps(), stepsBefore);
}

TEST_P(TaskFieldEdits, ClearingADateStoresTheEmptyText) {
    CTask *task = addTask(10);
    // A date is set first, because clearing a task that has none would be an equal value and write
    // nothing.
    m_engine->editTaskConstraintDate(task->GetID(), kDate);
    m_engine->editTaskConstraintDate(task->GetID(), QDateTime());
    // quote() yields '' for empty text but NULL for a null column, a difference that toString() on
    // the plain value would hide.
    EXPECT_EQ(scalar(*m_storage, "SELECT quote(Constraint_Date) FROM Tasks WHERE ID = 10").toString(), "''");
    EXPECT_FALSE(task->GetConstraintDate().isValid());
}

TEST_P(TaskFieldEdits, ARefusedUpdateChangesNothing) {
    CTask *task = addTask(10);
    const DBOID id = task->GetID();
    settle();
    // This dump is not filtered as StructureFixture::dump() is, so the comparison also catches
    // rows left in the undo log by a refused edit.
    const QStringList before = dumpTables(*m_storage);
    const int stepsBefore = steps();
    // The three edits are refused by the database: a priority out of range, a calendar ID with no
    // row, and a number outside the accepted task types. The checks below make sure that the task
    // in memory did not run ahead of the refused row.
    EXPECT_THROW(m_engine->editTaskPriority(id, 5000), CSqlException);
    EXPECT_THROW(m_engine->editTaskCalendar(id, DBOID(999)), CSqlException);
    EXPECT_THROW(m_engine->editTaskType(id, static_cast<ETaskType>(9)), CSqlException);
    EXPECT_EQ(dumpTables(*m_storage), before);
    EXPECT_EQ(task->GetPriority(), 500);
    EXPECT_FALSE(isValid(task->GetCalendarID()));
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_FALSE(m_engine->isModified());
    // The stack and the storage still work afterwards.
    m_engine->editTaskPriority(id, 900);
    EXPECT_EQ(stored(10, "Priority"), "900");
}

// Opening a document refuses a task whose actual finish lies before its actual start: no edit
// stores such a pair, whichever of the two dates it writes.
TEST_P(TaskFieldEdits, ActualDatesOutOfOrderAreRefusedAndChangeNothing) {
    CTask *task = addTask(10);
    const DBOID id = task->GetID();
    m_engine->editTaskActualStart(id, kDate);
    settle();
    const QStringList before = dumpTables(*m_storage);
    const int stepsBefore = steps();
    // Caught by hand instead of with EXPECT_THROW because the wording is checked too. ADD_FAILURE
    // records the failure without throwing, so it does not end up in the catch block.
    try {
        m_engine->editTaskActualFinish(id, kDate.addSecs(-60));
        ADD_FAILURE() << "a finish before the start was stored";
    } catch (const CMessageError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Task \"%1\": its actual finish 2010-05-04 09:59 cannot be before its actual start "
                                 "2010-05-04 10:00.")
                      .arg(task->GetName()));
    }
    EXPECT_EQ(dumpTables(*m_storage), before);
    EXPECT_EQ(steps(), stepsBefore);

    // With the finish written down, a start after it is refused the same way.
    m_engine->editTaskActualFinish(id, kDate.addDays(1));
    settle();
    const QStringList withFinish = dumpTables(*m_storage);
    // The start would fall on 6 May and the recorded finish is 5 May, so the check has to run when
    // the start is written as well, not just when the finish is.
    EXPECT_THROW(m_engine->editTaskActualStart(id, kDate.addDays(2)), CMessageError);
    EXPECT_EQ(dumpTables(*m_storage), withFinish);
    EXPECT_EQ(task->GetRecordedActualStart(), kDate);
    // Dates in order are taken; clearing the start clears the finish in the same step.
    m_engine->editTaskActualStart(id, kDate.addDays(1));
    settle();
    const int stepsBeforeClearing = steps();
    // The start has just been moved to 5 May 10:00, exactly the finish, which shows that equal
    // dates count as in order. Clearing it has to take the finish along, or a finish without a
    // start would remain.
    m_engine->editTaskActualStart(id, QDateTime());
    EXPECT_FALSE(task->GetRecordedActualStart().isValid());
    EXPECT_FALSE(task->GetRecordedActualFinish().isValid());
    if (withStack()) {
        EXPECT_EQ(steps(), stepsBeforeClearing + 1);
        // One undo has to bring both dates back, since they were cleared in one step.
        m_undoStack->undo();
        EXPECT_EQ(task->GetRecordedActualStart(), kDate.addDays(1));
        EXPECT_EQ(task->GetRecordedActualFinish(), kDate.addDays(1));
        // Clears the dates again after the undo, so the part below starts without dates whether or
        // not there is a stack.
        m_engine->editTaskActualStart(id, QDateTime());
    }

    // A finish without a start is refused in words: no edit stores one.
    const QStringList withoutDates = dumpTables(*m_storage);
    try {
        m_engine->editTaskActualFinish(id, kDate.addDays(-3));
        ADD_FAILURE() << "a finish without a start was stored";
    } catch (const CMessageError &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("Task \"%1\": an actual finish needs an actual start. Enter the actual start first.")
                      .arg(task->GetName()));
    }
    EXPECT_EQ(dumpTables(*m_storage), withoutDates);
}

// The error is a std::logic_error and not the CSqlException of a refused row. Both an ID with no
// task and the ID 0 are covered, and as no task is added here, the step count has to stay at zero.
TEST_P(TaskFieldEdits, AnUnknownTaskIsRefusedBeforeAnythingChanges) {
    const QStringList before = dumpTables(*m_storage);
    EXPECT_THROW(m_engine->editTaskName(DBOID(999), "x"), std::logic_error);
    EXPECT_THROW(m_engine->setTaskExpanded(DBOID(0), false), std::logic_error);
    EXPECT_EQ(dumpTables(*m_storage), before);
    EXPECT_EQ(steps(), 0);
}

TEST_P(TaskFieldEdits, CollapsingCascadesToExpandedSummarySubtasksDeepestFirst) {
    addTask(10);      // P
    addTask(11, 10);  // C, summary
    addTask(12, 11);  // G, summary
    addTask(13, 12);  // leaf
    addTask(14, 10);  // plain child of P: stays as it is
    QSignalSpy collapsed(m_engine.get(), &CScheduleEngine::onTaskExpandedCollapsed);

    // One call on task 10 also collapses 11 and 12, which have children and are expanded. Task 14
    // has no children, so its flag keeps its value.
    m_engine->setTaskExpanded(DBOID(10), false);

    for (int id : {10, 11, 12})
        EXPECT_EQ(stored(id, "Expanded_Flag", "Tasks_Attributes", "Task_ID"), "false") << id;
    EXPECT_EQ(stored(14, "Expanded_Flag", "Tasks_Attributes", "Task_ID"), "true");
    // Asserted because the lines below index into the spy. The signals come in the order 12, 11,
    // 10, so a subtask is reported before the task that contains it.
    ASSERT_EQ(collapsed.count(), 3);
    EXPECT_EQ(collapsed.at(0).at(0).value<DBOID>(), DBOID(12));
    EXPECT_EQ(collapsed.at(2).at(0).value<DBOID>(), DBOID(10));
    EXPECT_FALSE(m_engine->needsRecalculation());
    settle();
    if (!withStack())
        return;
    // The cascade makes one step per collapsed task rather than a single joint one, so the undo
    // below reopens task 10 while 11 stays collapsed.
    ASSERT_EQ(steps(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_undoStack->text(i), "Collapse Task");
    m_undoStack->undo();  // the outermost task's step is the last one
    EXPECT_TRUE(m_engine->getTask(DBOID(10))->IsExpanded());
    EXPECT_FALSE(m_engine->getTask(DBOID(11))->IsExpanded());
    // Undoes the remaining two steps at once; setIndex(3) further down redoes all three.
    m_undoStack->setIndex(0);
    for (int id : {10, 11, 12})
        EXPECT_EQ(stored(id, "Expanded_Flag", "Tasks_Attributes", "Task_ID"), "true") << id;
    m_undoStack->setIndex(3);
    EXPECT_FALSE(m_engine->getTask(DBOID(12))->IsExpanded());
    // A redo that went through the cascade again could add steps of its own; the count of three
    // shows that it replays just the recorded ones.
    EXPECT_EQ(steps(), 3) << "redo does not push again";
    // Expanding leaves the subtasks alone.
    m_engine->setTaskExpanded(DBOID(10), true);
    EXPECT_FALSE(m_engine->getTask(DBOID(11))->IsExpanded());
}

// Settings for the view ID in gantt come back byte for byte, while those for a random view ID are
// dropped without an error. None of these writes makes an undo step.
TEST_P(TaskFieldEdits, ViewSettingsAreWrittenOnlyForViewsThatKeepThem) {
    addTask(10);
    const QUuid gantt(QStringLiteral("{9d6422dd-a237-40b5-9f0b-1e6bde70a09a}"));
    // The length is given because the data holds a zero byte, at which the constructor would
    // otherwise stop after one byte. The quote character checks that the bytes are not pasted into
    // the SQL text.
    const QByteArray blob("\x01\x00'x", 4);
    m_engine->setTaskViewSettings(DBOID(10), gantt, blob);
    m_engine->setTaskViewSettings(DBOID(10), QUuid::createUuid(), "ignored");
    // Filled beforehand so that a getter which leaves its output alone is noticed. The calls below
    // tell two outcomes apart: an unknown view or a task without a row empties the array, while an
    // unset task ID leaves it untouched.
    QByteArray read("stale");
    m_engine->getTaskViewSettings(DBOID(10), gantt, read);
    EXPECT_EQ(read, blob);
    m_engine->getTaskViewSettings(DBOID(10), QUuid::createUuid(), read);
    EXPECT_TRUE(read.isEmpty());
    read = "kept";
    m_engine->getTaskViewSettings(DBOID(), gantt, read);
    EXPECT_EQ(read, "kept");
    m_engine->getTaskViewSettings(DBOID(77), gantt, read);  // no Tasks_Attributes row
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(steps(), 0);
}

// Runs each test twice, with and without an undo stack, so the edits are shown to work when there
// is nothing to record them. Checks on steps and undo inside the tests therefore branch on
// withStack().
INSTANTIATE_TEST_SUITE_P(UndoStack, TaskFieldEdits, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "WithUndoStack" : "WithoutUndoStack"; });

}  // namespace
}  // namespace kvt::test

// The trigger-written undo log: replays restore rows and rowids exactly, undo and redo of named
// transactions any number of times, trimming, and undo triggers of an opened file.

#include "SqlTestSupport.h"

#include "storage/SqlStorageTransaction.h"
#include "storage/SqlUndoCommand.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

int logCount(CSqlStorage &storage) { return scalar(storage, "SELECT COUNT(*) FROM __UNDO_TABLE;").toInt(); }

// One named transaction that inserts, updates and deletes rows of several kinds of table.
void mixedEdit(CSqlStorage &storage, int n) {
    CSqlStorageTransaction transaction(&storage, QStringLiteral("Edit %1").arg(n));
    CSqlQueryPtr q = storage.GetQuery("INSERT INTO Tasks (Parent_ID, Task_Number, Task_Name, Estimated_Flag, "
                                      "Milestone_Flag, Fixed_Cost, Task_Notes) VALUES (1, :n, :name, 'false', 'false', :cost, :notes);");
    q->bindValue("n", n);
    q->bindValue("name", QStringLiteral("Task '%1' \"q\"").arg(n));
    q->bindValue("cost", 0.1 + 0.2 * n);
    q->bindValue("notes", QString());
    q->execute();
    const qint64 id = q->lastInsertRowId();
    storage.ExecuteScript(QStringLiteral("INSERT INTO Tasks_Attributes (Task_ID, Veiw3_Settings) VALUES (%1, X'00FF10');").arg(id));
    storage.ExecuteScript("UPDATE Time_Shifts SET finish = '17:30:00' WHERE Day_Calendar_ID = 1;"
                          "DELETE FROM Time_Shifts WHERE Day_Calendar_ID = 30;"
                          "UPDATE Resources SET Max_Units = Max_Units + 0.3 WHERE ID = 1;");
    transaction.commit(true);
}

// Runs script as one named step on a new document (after setup, which is no step), then undoes
// and redoes it twice: each undo must give back the document as it was, each redo the document the
// step left.
void expectStepUndoesAndRedoesExactly(const QString &script, const QString &setup = QString()) {
    QUndoStack stack;
    auto storage = newDocument(&stack);
    if (!setup.isEmpty())
        storage->ExecuteScript(setup);
    const QStringList before = dumpTables(*storage);
    {
        CSqlStorageTransaction transaction(storage.get(), "Edit");
        storage->ExecuteScript(script);
        transaction.commit(true);
    }
    const QStringList after = dumpTables(*storage);
    ASSERT_NE(after, before);
    ASSERT_EQ(stack.count(), 1);
    for (int round = 0; round < 2; ++round) {
        stack.undo();
        EXPECT_EQ(dumpTables(*storage), before) << round;
        stack.redo();
        EXPECT_EQ(dumpTables(*storage), after) << round;
    }
}

}  // namespace

TEST(SqlUndoLog, EachChangeLogsOneRowAndReplayRestoresExactly) {
    auto storage = newDocument();
    const QStringList before = dumpTables(*storage);
    storage->BeginTransaction();
    const int first = logCount(*storage);
    storage->ExecuteScript("INSERT INTO Calendars (Base_Calendar_ID, Name) VALUES (1, 'x');"
                           "UPDATE Calendars SET Name = Name WHERE ID = 1;"  // changes nothing, still logged
                           "DELETE FROM Time_Shifts WHERE rowid = 3;");
    EXPECT_EQ(rows(*storage, QStringLiteral("SELECT TableName, ModificationType FROM __UNDO_TABLE WHERE ID > %1 "
                                            "ORDER BY ID;").arg(first)),
              (QStringList{"Calendars|1", "Calendars|2", "Time_Shifts|4"}));
    storage->EndTransaction(false, false);
    EXPECT_EQ(dumpTables(*storage), before);
}

TEST(SqlUndoLog, TimeShiftsTriggersListAllThreeColumns) {
    auto storage = newDocument();
    const QString sql = scalar(*storage, "SELECT sql FROM sqlite_master WHERE name = '_Time_Shifts_u_undo_trigger';").toString();
    EXPECT_TRUE(sql.contains("Day_Calendar_ID='||quote(old.Day_Calendar_ID)||',start='||quote(old.start)||',"
                             "finish='||quote(old.finish)||'"))
        << sql.toStdString();
}

TEST(SqlUndoLog, UndoRedoRestoreRowsAndRowidsAnyNumberOfTimes) {
    QUndoStack stack;
    auto storage = newDocument(&stack);
    const QStringList initial = dumpTables(*storage);
    mixedEdit(*storage, 1);
    mixedEdit(*storage, 2);
    const QStringList edited = dumpTables(*storage);
    ASSERT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.undoText(), "Edit 2");

    QSignalSpy modified(storage.get(), &CSqlStorage::OnStorageModified);
    for (int round = 0; round < 3; ++round) {
        stack.undo();
        stack.undo();
        EXPECT_EQ(dumpTables(*storage), initial) << round;
        stack.redo();
        stack.redo();
        EXPECT_EQ(dumpTables(*storage), edited) << round;
    }
    EXPECT_EQ(modified.count(), 12);
    const auto tables = modified.last().at(0).value<ChangedTablesMap>();
    EXPECT_TRUE(tables.contains("Tasks"));
    EXPECT_TRUE(tables.contains("Time_Shifts"));

    // A new edit after an undo drops the undone command and trims the unowned replay rows.
    stack.undo();
    const QStringList afterOneUndo = dumpTables(*storage);
    mixedEdit(*storage, 3);
    EXPECT_EQ(stack.count(), 2);
    stack.undo();
    EXPECT_EQ(dumpTables(*storage), afterOneUndo);
    stack.undo();
    EXPECT_EQ(dumpTables(*storage), initial);
    const TransactionID owned = static_cast<const CSqlUndoCommand *>(stack.command(0))->undoRange();
    stack.clear();  // commands delete their rows
    EXPECT_EQ(scalar(*storage, QStringLiteral("SELECT COUNT(*) FROM __UNDO_TABLE WHERE ID >= %1 AND ID <= %2;")
                                   .arg(owned.first).arg(owned.second)).toInt(), 0);
}

TEST(SqlUndoLog, TrimKeepsRangesOfLiveCommands) {
    QUndoStack stack;
    auto storage = newDocument(&stack);
    mixedEdit(*storage, 1);
    mixedEdit(*storage, 2);
    stack.undo();
    const auto *second = static_cast<const CSqlUndoCommand *>(stack.command(1));
    const TransactionID redo = second->redoRange();
    ASSERT_GT(redo.second, redo.first);
    // An anonymous transaction logs rows above the trim point.
    storage->ExecuteScript("UPDATE Calendars SET Name = 'n' WHERE ID = 5;");
    const int unowned = scalar(*storage, "SELECT MAX(ID) FROM __UNDO_TABLE;").toInt();
    mixedEdit(*storage, 3);  // named begin trims, then the push deletes command 2 and its rows
    EXPECT_EQ(scalar(*storage, QStringLiteral("SELECT COUNT(*) FROM __UNDO_TABLE WHERE ID = %1;").arg(unowned)).toInt(), 0);
    const auto *first = static_cast<const CSqlUndoCommand *>(stack.command(0));
    EXPECT_EQ(scalar(*storage, QStringLiteral("SELECT COUNT(*) FROM __UNDO_TABLE WHERE ID >= %1 AND ID <= %2;")
                                   .arg(first->undoRange().first).arg(first->undoRange().second)).toInt(),
              first->undoRange().second - first->undoRange().first + 1);
}

TEST(SqlUndoLog, ASaveLeavesOutTheRowsNoStepOwnsAndKeepsEveryStepUndoable) {
    QUndoStack stack;
    auto storage = newDocument(&stack);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    mixedEdit(*storage, 1);
    mixedEdit(*storage, 2);
    const QStringList edited = dumpTables(*storage);
    stack.undo();
    const QStringList afterUndo = dumpTables(*storage);
    const auto *first = static_cast<const CSqlUndoCommand *>(stack.command(0));
    const auto *second = static_cast<const CSqlUndoCommand *>(stack.command(1));
    const auto rowsIn = [&](TransactionID range) {
        return scalar(*storage, QStringLiteral("SELECT COUNT(*) FROM __UNDO_TABLE WHERE ID >= %1 AND ID <= %2;")
                                    .arg(range.first).arg(range.second)).toInt();
    };
    const int firstRows = rowsIn(first->undoRange());
    const int secondRows = rowsIn(second->undoRange());
    const int redoRows = rowsIn(second->redoRange());
    ASSERT_GT(redoRows, 0);
    const int logged = logCount(*storage);
    // Settings written outside any step, as a window stores its views' state before each save:
    // the same values each time, a save after each. Every save has the size of the first.
    QList<qint64> sizes;
    for (int save = 0; save < 30; ++save) {
        storage->ExecuteScript("UPDATE Calendars SET Name = Name WHERE ID = 1;"
                               "UPDATE Resources SET Max_Units = Max_Units WHERE ID = 1;");
        const QString path = dir.filePath(QStringLiteral("plan%1.kvt").arg(save));
        storage->Save(path);
        sizes << QFileInfo(path).size();
    }
    EXPECT_EQ(sizes, QList<qint64>(30, sizes[0]));
    EXPECT_EQ(logCount(*storage), logged) << "rows of no step were kept";
    EXPECT_EQ(rowsIn(first->undoRange()), firstRows);
    EXPECT_EQ(rowsIn(second->undoRange()), secondRows);
    EXPECT_EQ(rowsIn(second->redoRange()), redoRows);
    // The steps on the stack replay as before.
    stack.redo();
    EXPECT_EQ(dumpTables(*storage), edited);
    stack.undo();
    EXPECT_EQ(dumpTables(*storage), afterUndo);
    stack.undo();
    stack.redo();
    stack.redo();
    EXPECT_EQ(dumpTables(*storage), edited);
}

TEST(SqlUndoLog, CommandOfADestroyedStorageDoesNothing) {
    QUndoStack stack;
    auto storage = newDocument(&stack);
    mixedEdit(*storage, 1);
    storage.reset();
    stack.undo();
    stack.redo();
    stack.clear();
}

TEST(SqlUndoLog, UndoOfAnUpdateRewritesNoUnchangedReference) {
    // The replay of an update sets every column again: the summary task keeps its NULL parent and
    // an assignment keeps its actual overtime work.
    QUndoStack stack;
    auto storage = newDocument(&stack);
    storage->ExecuteScript("INSERT INTO Actual_Overtime_Work (Assignment_ID, Load) VALUES (1, 5);");
    const QStringList before = dumpTables(*storage);
    {
        CSqlStorageTransaction transaction(storage.get(), "Edit");
        storage->ExecuteScript("UPDATE Tasks SET Task_Name = 'Plan' WHERE ID = 1;"
                               "UPDATE Assignments SET Units = 50 WHERE ID = 1;");
        transaction.commit(false);
    }
    stack.undo();
    EXPECT_EQ(dumpTables(*storage), before);
    stack.redo();
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM Actual_Overtime_Work;").toInt(), 1);
}

// A step that inserts rows and then updates them, with later rows inserted in between: the undo
// leaves out updates of rows it deletes anyway, but never one that a deletion before the row's
// own reads (a task made the parent of a task inserted after it). Each step undoes and redoes
// exactly, twice.
TEST(SqlUndoLog, UpdatesOfRowsTheStepInsertedUndoWhateverTheyReferTo) {
    const char *const insertTasks =
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag) VALUES "
        "(10, 1, 10, 'false', 'false'), (11, 1, 11, 'false', 'false'), (12, 1, 12, 'false', 'false');";
    const struct {
        const char *name;
        const char *script;  // after the three tasks are inserted
    } cases[] = {
        {"fields after whole rows", "UPDATE Tasks SET Task_Name = 'A', Constraint_Type = 2 WHERE ID >= 10;"
                                    "UPDATE Tasks SET Parent_ID = 10 WHERE ID > 10;"},
        {"an earlier task under a later one", "UPDATE Tasks SET Parent_ID = 12 WHERE ID = 10;"
                                              "UPDATE Tasks SET Task_Name = 'A' WHERE ID = 10;"},
        {"under a later one and back", "UPDATE Tasks SET Parent_ID = 12 WHERE ID = 10;"
                                       "UPDATE Tasks SET Parent_ID = 1 WHERE ID = 10;"},
        {"a chain upwards", "UPDATE Tasks SET Parent_ID = 11 WHERE ID = 10; UPDATE Tasks SET Parent_ID = 12 WHERE ID = 11;"},
        {"an assignment moved to a later task",
         "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID) SELECT 50, 10, Resource_ID, ID "
         "FROM Resource_Rate_Groups LIMIT 1; INSERT INTO Tasks (ID, Parent_ID, Task_Number, Estimated_Flag, "
         "Milestone_Flag) VALUES (13, 1, 13, 'false', 'false'); UPDATE Assignments SET Task_ID = 13 WHERE ID = 50;"},
    };
    for (const auto &step : cases) {
        SCOPED_TRACE(step.name);
        expectStepUndoesAndRedoesExactly(QString::fromLatin1(insertTasks) + QString::fromLatin1(step.script));
    }
}

// A step that inserts many rows undoes them table by table: rows that refer to others go first,
// whatever order the step wrote them in, and rows of one table that refer to each other keep the
// order they were written in. Each step undoes and redoes exactly, twice.
TEST(SqlUndoLog, ManyInsertedRowsUndoTableByTableInReferenceOrder) {
    QString calendarsThenResources;  // each resource after its calendar, one more calendar last
    for (int i = 0; i < 60; ++i)
        calendarsThenResources += QStringLiteral(
            "INSERT INTO Calendars (ID, Base_Calendar_ID) VALUES (%1, 1);"
            "INSERT INTO Resources (Resource_Number, Resource_Name, Resource_Type, Calendar_ID) VALUES (%2, 'R', 1, %1);")
                                      .arg(1000 + i)
                                      .arg(5000 + i);
    calendarsThenResources += QStringLiteral("INSERT INTO Calendars (ID, Base_Calendar_ID) VALUES (2000, 1);");
    const QString chainOfTasks = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Estimated_Flag, Milestone_Flag) "
        "SELECT i, CASE WHEN i = 100 THEN 1 ELSE i - 1 END, i, 'false', 'false' FROM n;");
    const QString calendarsAndWeeks = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 3000 UNION ALL SELECT i + 1 FROM n WHERE i < 3099) "
        "INSERT INTO Calendars (ID, Base_Calendar_ID) SELECT i, CASE WHEN i % 2 = 0 THEN 1 ELSE i - 1 END FROM n;"
        "INSERT INTO Work_Weeks (Calendar_ID, Name) SELECT ID, 'W' FROM Calendars WHERE ID >= 3000;");
    const struct {
        const char *name;
        QString script;
    } cases[] = {
        {"resources written between their calendars", calendarsThenResources},
        {"each task under the one before", chainOfTasks},
        {"calendars based on each other, then their weeks", calendarsAndWeeks},
    };
    for (const auto &step : cases) {
        SCOPED_TRACE(step.name);
        expectStepUndoesAndRedoesExactly(step.script);
    }
}

// A step that deletes many rows puts them back, on undo, table by table: rows that others refer
// to first, whatever order the step deleted them in, and rows of one table that refer to each
// other in the order they were deleted in reverse. Each step undoes and redoes exactly, twice.
TEST(SqlUndoLog, ManyDeletedRowsComeBackTableByTableInReferenceOrder) {
    QString calendarsAndResources;  // setup: a resource on each of 60 calendars
    QString resourcesThenCalendars;  // each resource deleted just before its calendar
    for (int i = 0; i < 60; ++i) {
        calendarsAndResources += QStringLiteral(
            "INSERT INTO Calendars (ID, Base_Calendar_ID) VALUES (%1, 1);"
            "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Calendar_ID) "
            "VALUES (%2, %2, 'R''s %1', 1, %1);")
                                     .arg(1000 + i)
                                     .arg(5000 + i);
        resourcesThenCalendars +=
            QStringLiteral("DELETE FROM Resources WHERE ID = %2; DELETE FROM Calendars WHERE ID = %1;").arg(1000 + i).arg(5000 + i);
    }
    const QString chainOfTasks = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag, Fixed_Cost) "
        "SELECT i, CASE WHEN i = 100 THEN 1 ELSE i - 1 END, i, 'T' || i, 'false', 'false', i / 7.0 FROM n;");
    QString deepestTaskFirst;
    for (int id = 199; id >= 100; --id)
        deepestTaskFirst += QStringLiteral("DELETE FROM Tasks WHERE ID = %1;").arg(id);
    const QString calendarsAndWeeks = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 3000 UNION ALL SELECT i + 1 FROM n WHERE i < 3099) "
        "INSERT INTO Calendars (ID, Base_Calendar_ID) SELECT i, CASE WHEN i % 2 = 0 THEN 1 ELSE i - 1 END FROM n;"
        "INSERT INTO Work_Weeks (Calendar_ID, Name) SELECT ID, 'W' FROM Calendars WHERE ID >= 3000;");
    QString weekThenCalendar;  // the derived calendars before their bases
    for (int id = 3099; id >= 3000; --id)
        weekThenCalendar +=
            QStringLiteral("DELETE FROM Work_Weeks WHERE Calendar_ID = %1; DELETE FROM Calendars WHERE ID = %1;").arg(id);
    const struct {
        const char *name;
        QString setup;
        QString step;
    } cases[] = {
        {"resources deleted each before its calendar", calendarsAndResources, resourcesThenCalendars},
        {"a chain of tasks deleted from its deepest", chainOfTasks, deepestTaskFirst},
        {"calendars based on each other, each after its week", calendarsAndWeeks, weekThenCalendar},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectStepUndoesAndRedoesExactly(c.step, c.setup);
    }
}

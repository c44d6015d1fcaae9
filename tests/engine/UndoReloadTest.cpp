// Ordinary sequences of edits, undo and redo on a real document: none crashes, and after each the
// live model and schedule equal a fresh load of the database.

#include "LiveDocumentFixture.h"
#include "TestSupport.h"

#include "commands/UndoStackMacroGuard.h"
#include "model/Resource.h"
#include "model/Task.h"
#include "storage/KVTStreamFile.h"
#include "storage/MemVfs.h"

#include <sqlite3.h>

#include <functional>

namespace {

using kvt::test::LiveDocument;

constexpr std::int64_t kDay = 8 * 3600;

TEST(UndoReload, ResourceAddedDeletedAndBothUndoneIsFreedOnce) {
    LiveDocument d;
    d.addTasks(1);
    const DBOID resource = d.engine().addResource(-1)->GetID();
    d.engine().deleteResource(resource);
    d.undoStack().undo();
    d.undoStack().undo();
    d.expectEqualsFreshLoad();
    d.undoStack().redo();
    d.expectEqualsFreshLoad();
    d.engine().addTask(-1);
    d.expectEqualsFreshLoad();
    // The document going away frees every object once.
}

TEST(UndoReload, UndoneTaskAdditionLeavesTheTaskGraph) {
    LiveDocument d;
    d.addTasks(2);
    d.engine().addTask(-1);
    d.settle();
    d.undoStack().undo();
    d.engine().editTaskDuration(d.id(1), Duration(3 * kDay), false);
    d.expectEqualsFreshLoad();
    d.undoStack().redo();  // the duration edit is gone from the redo side: nothing happens
    d.undoStack().undo();
    d.undoStack().redo();
    d.expectEqualsFreshLoad();
}

TEST(UndoReload, UndoneTaskDeletionRestoresDatesAndTimePhases) {
    LiveDocument d;
    d.addTasks(3);
    const DBOID resource = d.engine().addResource(-1)->GetID();
    d.engine().assignResourceWithUnits(d.id(2), resource, QString(), 100.0, true);
    d.engine().addTaskPredecessors(d.id(3), {TaskLink(d.id(2), d.id(3))});
    d.expectEqualsFreshLoad();
    d.engine().deleteTask(d.id(2), true);
    d.expectEqualsFreshLoad();
    d.undoStack().undo();
    d.expectEqualsFreshLoad();
    d.undoStack().redo();
    d.expectEqualsFreshLoad();
}

TEST(UndoReload, LinkDeletionUndoneAndRedoneMovesTheSuccessor) {
    LiveDocument d;
    d.addTasks(2);
    d.engine().addTaskPredecessors(d.id(2), {TaskLink(d.id(1), d.id(2))});
    d.expectEqualsFreshLoad();
    const QDateTime linkedStart = d.task(2)->GetStart();
    d.engine().deletePredecessorLink(d.id(2), d.id(1));
    d.expectEqualsFreshLoad();
    EXPECT_NE(d.task(2)->GetStart(), linkedStart);
    d.undoStack().undo();
    d.expectEqualsFreshLoad();
    EXPECT_EQ(d.task(2)->GetStart(), linkedStart);
    d.undoStack().redo();
    d.expectEqualsFreshLoad();
    EXPECT_NE(d.task(2)->GetStart(), linkedStart);
}

TEST(UndoReload, UndoneIndentLeavesNoSummaryBehind) {
    LiveDocument d;
    d.addTasks(3);
    d.engine().editTaskDuration(d.id(2), Duration(4 * kDay), false);
    d.engine().editTaskParent(d.id(2), d.id(1));
    d.expectEqualsFreshLoad();
    EXPECT_TRUE(d.task(1)->IsSummary());
    d.undoStack().undo();
    d.expectEqualsFreshLoad();
    EXPECT_FALSE(d.task(1)->IsSummary());
    EXPECT_EQ(d.task(1)->GetFinish(), d.task(3)->GetFinish());
    d.undoStack().redo();
    d.expectEqualsFreshLoad();
}

TEST(UndoReload, OutlineNumbersFollowTaskOrder) {
    LiveDocument d;
    d.addTasks(3);
    d.engine().insertTask(2);
    d.expectEqualsFreshLoad();
    QStringList numbers;
    for (int number = 1; number <= 4; ++number)
        numbers << d.task(number)->GetOutlineNumber();
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4"}));

    d.engine().editTaskParent(d.id(3), d.id(2));
    d.expectEqualsFreshLoad();
    EXPECT_EQ(d.task(3)->GetOutlineNumber(), QStringLiteral("2.1"));
    EXPECT_EQ(d.task(4)->GetOutlineNumber(), QStringLiteral("3"));
    d.undoStack().undo();
    d.expectEqualsFreshLoad();
    EXPECT_EQ(d.task(3)->GetOutlineNumber(), QStringLiteral("3"));
    EXPECT_EQ(d.task(4)->GetOutlineNumber(), QStringLiteral("4"));
}

// A task inserted at the top, the first task deleted, and a summary deleted with its subtasks, in a
// project with links and assignments (and once with the unique index on task numbers that files of
// earlier versions have): after each step, its undo and its redo the model equals a fresh load, the
// stored numbers run from 1 without gaps, and the undo gives back every task row as it was.
TEST(UndoReload, StructureEditsAtTheTopUndoneAndRedone) {
    for (const bool uniqueNumbers : {false, true}) {
        SCOPED_TRACE(uniqueNumbers ? "numbers uniquely indexed" : "numbers not indexed");
        LiveDocument d;
        if (uniqueNumbers)
            d.sql(QStringLiteral("CREATE UNIQUE INDEX Earlier_Task_Numbers ON Tasks (Task_Number);"));
        d.addTasks(6);
        const DBOID resource = d.engine().addResource(-1)->GetID();
        d.engine().editTaskParent(d.id(3), d.id(2));
        d.engine().editTaskParent(d.id(4), d.id(2));
        d.engine().assignResourceWithUnits(d.id(1), resource, QString(), 100.0, true);
        d.engine().assignResourceWithUnits(d.id(3), resource, QString(), 50.0, true);
        d.engine().addTaskPredecessors(d.id(3), {TaskLink(d.id(1), d.id(3))});
        d.engine().addTaskPredecessors(d.id(5), {TaskLink(d.id(4), d.id(5))});
        d.engine().addTaskPredecessors(d.id(6), {TaskLink(d.id(2), d.id(6))});
        d.expectEqualsFreshLoad();
        ASSERT_TRUE(d.task(2)->IsSummary());

        // ID, parent and number of every task row, in number order.
        const auto taskRows = [&] {
            QStringList rows;
            CSqlQueryPtr query = d.storage().GetQuery(
                QStringLiteral("SELECT ID, Parent_ID, Task_Number FROM Tasks ORDER BY Task_Number, ID;"));
            query->execute();
            while (query->next())
                rows << QStringLiteral("%1/%2/%3")
                            .arg(query->value(0).toString(), query->value(1).toString(), query->value(2).toString());
            return rows;
        };
        const auto expectNumbersWithoutGaps = [&] {
            CSqlQueryPtr query = d.storage().GetQuery(QStringLiteral(
                "SELECT COUNT(*), MIN(Task_Number), MAX(Task_Number), COUNT(DISTINCT Task_Number) FROM Tasks "
                "WHERE Task_Number > 0;"));
            query->execute();
            ASSERT_TRUE(query->next());
            const int count = query->value(0).toInt();
            EXPECT_EQ(query->value(1).toInt(), 1);
            EXPECT_EQ(query->value(2).toInt(), count);
            EXPECT_EQ(query->value(3).toInt(), count);
            EXPECT_EQ(d.project().GetLastTaskNumber(), count);
        };
        const QStringList before = taskRows();
        const int linksBefore = int(d.project().GetTaskLinks().size());

        struct Step {
            const char *name;
            std::function<void()> run;
            int tasksAfter;
        };
        const Step steps[] = {
            {"insert at the top", [&] { d.engine().insertTask(1); }, 7},
            {"delete the first task", [&] { d.engine().deleteTasks({1}, false); }, 5},
            {"delete the summary with its subtasks", [&] { d.engine().deleteTasks({2}, true); }, 3},
        };
        for (const Step &step : steps) {
            SCOPED_TRACE(step.name);
            const int undoSteps = d.undoStack().index();
            step.run();
            d.expectEqualsFreshLoad();
            expectNumbersWithoutGaps();
            EXPECT_EQ(d.project().GetLastTaskNumber(), step.tasksAfter);
            EXPECT_EQ(d.undoStack().index(), undoSteps + 1) << "one undo step";
            d.undoStack().undo();
            d.expectEqualsFreshLoad();
            EXPECT_EQ(taskRows(), before);
            EXPECT_EQ(int(d.project().GetTaskLinks().size()), linksBefore);
            d.undoStack().redo();
            d.expectEqualsFreshLoad();
            expectNumbersWithoutGaps();
            d.undoStack().undo();
            d.expectEqualsFreshLoad();
            EXPECT_EQ(taskRows(), before);
        }
    }
}

TEST(UndoReload, FailedRowReloadReadsTheModelAgainWithoutFreeingHeldObjects) {
    LiveDocument d;
    d.addTasks(2);
    d.engine().addTaskPredecessors(d.id(2), {TaskLink(d.id(1), d.id(2))});
    d.engine().addResource(-1);
    d.settle();
    // Time phases of an assignment the model does not know: the row-by-row reload cannot place
    // them and falls back to reading the whole model. (The assignment is the project summary
    // task's, of a resource no command touches, so that no undo below takes it away.)
    d.sql(QStringLiteral(
        "INSERT INTO Calendars (ID, Base_Calendar_ID, Name) VALUES (50, 1, 'X');"
        "INSERT INTO Resources (ID, Resource_Number, Resource_Name, Resource_Type, Calendar_ID) VALUES (50, 50, 'X', 1, 50);"
        "INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (50, 50, 'A', 'true');"
        "INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES (90, 1, 50, 50, 100);"));
    d.namedTransaction(QStringLiteral("INSERT INTO Time_Phased (ID, Assignment_ID, Time_Type, Duration, Load, "
                                      "Load_Units) VALUES (900, 90, 2, 3600, 3600, 2);"));
    d.expectEqualsFreshLoad();
    // The commands on the stack and the task graph held the objects read before.
    while (d.undoStack().canUndo()) {
        d.undoStack().undo();
        d.expectEqualsFreshLoad();
    }
    while (d.undoStack().canRedo()) {
        d.undoStack().redo();
        d.expectEqualsFreshLoad();
    }
    d.engine().editTaskDuration(d.id(1), Duration(2 * kDay), false);
    d.expectEqualsFreshLoad();
}

TEST(UndoReload, FailedFlushIsReportedAndTheNextChangeFlushesAgain) {
    LiveDocument d;
    d.addTasks(1);
    int notifications = 0;
    QObject::connect(&d.engine(), &CScheduleEngine::onProjectModified, [&] { ++notifications; });
    // A project calendar without any working time: the scheduling pass cannot place a task.
    d.namedTransaction(QStringLiteral("DELETE FROM Day_Calendars; DELETE FROM Time_Shifts;"));
    d.settle();
    ASSERT_FALSE(d.services.messages.isEmpty());
    EXPECT_TRUE(d.services.messages.last().startsWith(QStringLiteral("Schedule update failed: ")))
        << d.services.messages.last().toStdString();
    EXPECT_GT(d.services.messages.last().size(), QStringLiteral("Schedule update failed: ").size());
    const int before = notifications;
    d.undoStack().undo();
    d.settle();
    EXPECT_GT(notifications, before);
    d.expectEqualsFreshLoad();
}

}  // namespace

namespace {

using kvt::test::LiveDocument;

QString importFailure(LiveDocument &d, const QString &path) {
    try {
        d.document->NewFromFile(path);
    } catch (const QString &message) {
        return message;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

TEST(UndoReload, FailedImportLeavesTheOpenDocumentAsItWas) {
    LiveDocument d;
    d.addTasks(2);
    const QStringList rows = d.allRows();
    const int steps = d.undoStack().count();
    // Missing file, garbage read half-way (rows already written to the new database), cancel.
    const struct {
        const char *message;
        bool writesFirst;
    } cases[] = {{"The file does not exist", false}, {"Invalid format - error of XML data parsing", true},
                 {"Cancelled", true}};
    for (const auto &c : cases) {
        d.services.import = [&](IScheduleEngine *engine, const QString &) {
            if (c.writesFirst)
                static_cast<CScheduleEngine *>(engine)->addTask(-1);
            throw QString::fromLatin1(c.message);
        };
        EXPECT_EQ(importFailure(d, QStringLiteral("plan.xml")), QString::fromLatin1(c.message));
        EXPECT_EQ(d.allRows(), rows) << c.message;
        EXPECT_EQ(d.undoStack().count(), steps) << c.message;
        SCOPED_TRACE(c.message);
        d.expectEqualsFreshLoad();
        d.undoStack().undo();
        {
            SCOPED_TRACE("undone");
            d.expectEqualsFreshLoad();
        }
        d.undoStack().redo();
    }
    // A good import replaces the document.
    d.services.import = [](IScheduleEngine *engine, const QString &) {
        static_cast<CScheduleEngine *>(engine)->addTask(-1);
    };
    EXPECT_EQ(importFailure(d, QStringLiteral("plan.xml")), QString());
    EXPECT_FALSE(d.undoStack().canUndo());
    EXPECT_EQ(d.project().GetTasks().size(), 2);  // the project summary task and the imported one
    d.expectEqualsFreshLoad();
}

QString openFailure(LiveDocument &d, const QString &path) {
    try {
        d.document->Open(path);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Runs SQL on the database of a saved document with the schema's checks off, as a damaged or
// foreign file could hold it.
void damage(const QString &path, const char *sql) {
    CKVTStreamFile container;
    ASSERT_TRUE(container.Open(path));
    auto memory =
        openMemoryDatabase(static_cast<CKVTStreamDatabase *>(container.FindStream(QStringLiteral("baseline_0"))));
    ASSERT_EQ(sqlite3_exec(memory->db, "PRAGMA ignore_check_constraints = ON;", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(memory->db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(container.SaveAs(path));
}

TEST(UndoReload, FailedOpenLeavesTheOpenDocumentAsItWas) {
    kvt::test::TempDir dir;
    // A file whose database opens but whose model cannot be read (a task type out of range).
    const QString unreadable = dir.file(QStringLiteral("unreadable.kvt"));
    {
        LiveDocument other;
        other.addTasks(1);
        other.document->Save(unreadable);
    }
    damage(unreadable, "UPDATE Tasks SET Task_Type = 77 WHERE Task_Number = 1;");
    const QString garbage = dir.file(QStringLiteral("garbage.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(garbage, QByteArray(4096, 'x')));

    LiveDocument d;
    d.addTasks(2);
    const QString saved = dir.file(QStringLiteral("plan.kvt"));
    d.document->Save(saved);
    d.engine().addTask(-1);
    d.settle();
    const QStringList rows = d.allRows();
    const int steps = d.undoStack().index();
    const struct {
        QString path;
        const char *message;  // how the message begins
    } cases[] = {{dir.file(QStringLiteral("missing.kvt")), "Cannot open the file. The file does not exist."},
                 {dir.path(), "Cannot open the file. The path names a folder"},
                 {garbage, "Cannot open the file"},
                 {unreadable, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString message = openFailure(d, c.path);
        EXPECT_FALSE(message.isEmpty());
        EXPECT_TRUE(message.startsWith(QString::fromLatin1(c.message))) << message.toStdString();
        EXPECT_EQ(d.document->GetFilePath(), saved);
        EXPECT_EQ(d.allRows(), rows);
        EXPECT_EQ(d.undoStack().index(), steps);
        EXPECT_FALSE(d.undoStack().isClean());
        d.expectEqualsFreshLoad();
        d.undoStack().undo();
        d.expectEqualsFreshLoad();
        d.undoStack().redo();
        d.engine().editTaskDuration(d.id(1), Duration(2 * kDay), false);
        d.expectEqualsFreshLoad();
        d.undoStack().undo();
    }
    // A document that never opened stays without one.
    auto never = CHeapComObject<CDocument>::Create(&d.services);
    never->Initialize();
    EXPECT_THROW(never->Open(garbage), std::exception);
    EXPECT_TRUE(never->GetFilePath().isEmpty());
    EXPECT_TRUE(never->GetProject()->GetTasks().isEmpty());
    // A good open replaces the document.
    d.document->Open(saved);
    d.settle();
    EXPECT_EQ(d.project().GetTasks().size(), 3);  // the project summary task and the two saved
    EXPECT_EQ(d.undoStack().count(), 0);
    d.expectEqualsFreshLoad();
}

TEST(UndoReload, SavedDocumentWhoseScheduleFailsOpensAndReportsIt) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("plan.kvt"));
    {
        LiveDocument d;
        d.addTasks(2);
        // A project calendar without any working time: no pass can place a task.
        d.namedTransaction(QStringLiteral("DELETE FROM Day_Calendars; DELETE FROM Time_Shifts;"));
        d.settle();
        d.document->Save(path);
    }
    LiveDocument d;
    ASSERT_NO_THROW(d.document->Open(path));
    d.settle();
    EXPECT_EQ(d.document->GetFilePath(), path);
    EXPECT_EQ(d.project().GetTasks().size(), 3);
    ASSERT_FALSE(d.services.messages.isEmpty());
    // Named by the task, the calendar and the date searched from.
    EXPECT_TRUE(d.services.messages.last().startsWith(
        QStringLiteral("Schedule update failed: Working time is absent in the current calendar.\nTask 1 ")))
        << d.services.messages.last().toStdString();
    EXPECT_TRUE(d.services.messages.last().contains(QStringLiteral("cannot be scheduled: the calendar \"Unassigned\" of its "
                                                                   "resource \"Unassigned\" has no working time from ")))
        << d.services.messages.last().toStdString();
    d.expectEqualsFreshLoad();
}

TEST(UndoReload, RefusedValuesChangeNothing) {
    LiveDocument d;
    d.addTasks(1);
    const DBOID resource = d.engine().addResource(-1)->GetID();
    d.settle();
    const QStringList rows = d.allRows();
    EXPECT_THROW(d.engine().editTaskFixedCost(d.id(1), std::nan("")), std::invalid_argument);
    EXPECT_THROW(d.engine().editResourceMaxUnits(resource, -1.0), std::invalid_argument);
    EXPECT_EQ(d.allRows(), rows);
}

TEST(UndoReload, UndoneEditsGiveBackTheStoredValues) {
    LiveDocument d;
    d.addTasks(1);
    const QStringList rows = d.allRows();
    const int before = d.undoStack().index();
    // A new task's texts are stored as '', a zero-duration task shows as a milestone though its
    // stored flag is off: the undo of each edit writes back the stored value.
    d.engine().editTaskNotes(d.id(1), QStringLiteral("note"));
    d.engine().editTaskDuration(d.id(1), Duration(0), false);
    d.settle();
    EXPECT_TRUE(d.task(1)->IsMilestone());
    d.engine().setTaskMilestone(d.id(1), true);
    d.engine().editTaskDuration(d.id(1), Duration(8 * 3600), false);
    d.settle();
    d.undoStack().setIndex(before);
    d.settle();
    EXPECT_EQ(d.allRows(), rows);
    d.expectEqualsFreshLoad();
}

}  // namespace

namespace {

// Resources added in one undo step (each with its calendar), an exception of the calendar they
// are based on, a resource's own exception, a removed resource: after each step, its undo and its
// redo only the calendars of the changed rows are read again, and the model equals a fresh load.
// A calendar no changed row belongs to keeps its object.
TEST(UndoReload, CalendarRowsReadBackOnlyTheirCalendars) {
    LiveDocument d;
    d.addTasks(3);
    ICalendar *standard = d.project().GetProjectCalendar();
    ASSERT_NE(standard, nullptr);
    std::vector<DBOID> resources;
    {
        CUndoStackMacroGuard macro(&d.undoStack(), QStringLiteral("Paste Resource(s)"));
        for (int i = 0; i < 5; ++i)
            resources.push_back(d.engine().insertResource(i + 1)->GetID());
    }
    d.expectEqualsFreshLoad();
    const qsizetype calendarsWithResources = d.project().calendars().objects().size();
    const auto holiday = [](const char *start, const char *finish) {
        CalendarException e;
        e.name = QStringLiteral("Holiday");
        e.start = QDate::fromString(QString::fromLatin1(start), Qt::ISODate);
        e.finish = QDate::fromString(QString::fromLatin1(finish), Qt::ISODate);
        e.type = CalendarException::Daily;
        e.setDayCalendar(DayCalendar());
        return e;
    };
    const auto calendarOf = [&](const DBOID &resource) { return d.project().GetResource(resource)->GetCalendar(); };
    ICalendar *untouched = calendarOf(resources[4]);

    struct Step {
        const char *name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"exception of the base calendar", [&] { standard->addException(holiday("2030-05-01", "2030-05-03")); }},
        {"exception of a resource calendar", [&] { calendarOf(resources[1])->addException(holiday("2030-06-01", "2030-06-02")); }},
        {"resource removed", [&] { d.engine().deleteResource(resources[2]); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        d.expectEqualsFreshLoad();
        d.undoStack().undo();
        d.expectEqualsFreshLoad();
        d.undoStack().redo();
        d.expectEqualsFreshLoad();
        EXPECT_EQ(calendarOf(resources[4]), untouched);
    }
    // Every step undone, then the resources: the calendars are those of the start again.
    for (int i = 0; i < 3; ++i)
        d.undoStack().undo();
    d.expectEqualsFreshLoad();
    EXPECT_EQ(d.project().calendars().objects().size(), calendarsWithResources);
    d.undoStack().undo();
    d.expectEqualsFreshLoad();
    EXPECT_EQ(d.project().calendars().objects().size(), calendarsWithResources - 5);
    d.undoStack().redo();
    d.expectEqualsFreshLoad();
    EXPECT_EQ(d.project().calendars().objects().size(), calendarsWithResources);
}

}  // namespace

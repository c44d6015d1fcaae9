// The reader builds a project as one bulk import: nothing to undo afterwards, no undo log left
// behind, the stored rows the same as the model, links checked for cycles once at the end, and a
// refused document leaves the project as it was.

#include "ProjectXmlFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Four tasks under one summary; links "predecessor>successor" by UID.
QString plan(const QStringList &links) {
    QString tasks = QStringLiteral("<Task><UID>1</UID><ID>1</ID><Name>Phase</Name><OutlineNumber>1</OutlineNumber>"
                                   "<OutlineLevel>1</OutlineLevel><Summary>1</Summary></Task>");
    for (int uid = 2; uid <= 5; ++uid) {
        tasks += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Step %1</Name><OutlineNumber>1.%2</OutlineNumber>"
                                "<OutlineLevel>2</OutlineLevel><Start>2031-01-06T08:00:00</Start>"
                                "<Finish>2031-01-06T17:00:00</Finish>")
                     .arg(uid)
                     .arg(uid - 1);
        for (const QString &link : links)
            if (link.section(QLatin1Char('>'), 1).toInt() == uid)
                tasks += QStringLiteral("<PredecessorLink><PredecessorUID>%1</PredecessorUID><Type>1</Type>"
                                        "</PredecessorLink>")
                             .arg(link.section(QLatin1Char('>'), 0, 0));
        tasks += QStringLiteral("</Task>");
    }
    return QStringLiteral("<?xml version=\"1.0\"?><Project><Name>Bulk</Name><Tasks>%1</Tasks></Project>").arg(tasks);
}

int count(ISqlStorage *storage, const QString &table) {
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(table));
    query->execute();
    return query->value(0).toInt();
}

}  // namespace

TEST(ProjectXmlBulkImport, LeavesNoUndoStepNoLogAndRowsThatMatchTheModel) {
    auto document = newXmlDocument();
    IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(plan({"2>3", "3>4", "2>5"}));
    ISqlStorage *storage = document->GetStorage();
    EXPECT_EQ(document->GetProject()->GetTasksList().size(), 6);
    EXPECT_EQ(count(storage, QStringLiteral("Tasks_Linkage")), 3);
    EXPECT_FALSE(document->GetUndoStack()->canUndo());
    // The rows the import wrote left no undo log behind (the schedule afterwards may log its own
    // writes of task and phase rows, never links).
    EXPECT_EQ(count(storage, CSqlStorage::kUndoTableName + QStringLiteral(" WHERE TableName = 'Tasks_Linkage'")), 0);
    EXPECT_TRUE(document->CheckConsistency());  // a model read from the rows equals this one

    // Scheduled once at the end: the chain runs day after day.
    const IProject *project = document->GetProject();
    const ITask *second = project->GetTaskByNumber(3);
    const ITask *third = project->GetTaskByNumber(4);
    EXPECT_GE(third->GetStart(), second->GetFinish());
    EXPECT_EQ(project->GetTask(second->GetParentID())->GetName(), QStringLiteral("Phase"));

    // Edits after the import are undone as usual.
    document->GetScheduleEngine()->editTaskName(second->GetID(), QStringLiteral("Renamed"));
    ASSERT_TRUE(document->GetUndoStack()->canUndo());
    document->GetUndoStack()->undo();
    EXPECT_EQ(second->GetName(), QStringLiteral("Step 3"));
}

TEST(ProjectXmlBulkImport, ALinkGivenTwiceIsWrittenOnceAndNamedByBothTasks) {
    auto document = newXmlDocument();
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
    tool.importFromText(plan({"2>3", "2>3", "3>4"}));
    EXPECT_EQ(count(document->GetStorage(), QStringLiteral("Tasks_Linkage")), 2);
    EXPECT_TRUE(tool.warnings().contains(QStringLiteral(
        "The link from task 2 \"Step 2\" to task 3 \"Step 3\" was not kept: the file holds that link more than once")))
        << tool.warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(document->GetUndoStack()->canUndo());
    EXPECT_TRUE(document->CheckConsistency());
}

// A cycle refuses the document naming its tasks: those of a circle of links, or a subtask and the
// summary task it is linked to.
TEST(ProjectXmlBulkImport, ACycleAmongTheLinksRefusesTheDocumentAndKeepsTheProject) {
    const struct {
        QStringList links;
        const char *message;
    } cases[] = {
        {{"2>3", "3>4", "4>2"},
         "You have entered task predecessor(s) that create a cycle. Tasks 2 \"Step 2\", 3 \"Step 3\" and 4 \"Step 4\" follow "
         "one another in a circle of links, so they have no order to be scheduled in. Remove one of those links."},
        {{"1>3"},
         "You have entered task predecessor(s) that create a cycle. Task 3 \"Step 3\" follows its own summary task 1 "
         "\"Phase\": a summary task and its subtasks cannot be linked. Remove that link."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.links.join(u' ').toStdString());
        auto document = newXmlDocument();
        try {
            IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(plan(c.links));
            ADD_FAILURE() << "no refusal";
        } catch (const std::exception &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        ISqlStorage *storage = document->GetStorage();
        EXPECT_EQ(document->GetProject()->GetTasksList().size(), 1);  // the project summary task
        EXPECT_EQ(count(storage, QStringLiteral("Tasks")), 1);
        EXPECT_EQ(count(storage, QStringLiteral("Tasks_Linkage")), 0);
        EXPECT_FALSE(document->GetUndoStack()->canUndo());
        EXPECT_TRUE(document->CheckConsistency());
        // The document still takes a good plan.
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(plan({"2>3"}));
        EXPECT_EQ(document->GetProject()->GetTasksList().size(), 6);
    }
}

TEST(ProjectXmlBulkImport, ALinkRowTheDatabaseRefusesRollsBackAndLeavesTheUndoLogWorking) {
    auto document = newXmlDocument();
    IScheduleEngine *engine = document->GetScheduleEngine();
    ISqlStorage *storage = document->GetStorage();
    const QString allTriggers = QStringLiteral("sqlite_master WHERE type = 'trigger'");
    const int triggers = count(storage, allTriggers);
    // A guard that refuses one link row stands for any row the database refuses: the import
    // filters what it can tell is wrong, the database has the last word.
    const auto guard = [&](const char *sql) { storage->GetQuery(QString::fromLatin1(sql))->execute(); };
    guard("CREATE TEMP TRIGGER refuse_link BEFORE INSERT ON Tasks_Linkage "
          "BEGIN SELECT RAISE(ABORT, 'this link is refused'); END;");
    EXPECT_ANY_THROW(IETool::ProjectXmlTool(engine, nullptr).importFromText(plan({"2>3"})));
    guard("DROP TRIGGER refuse_link;");
    EXPECT_EQ(count(storage, allTriggers), triggers);
    EXPECT_EQ(count(storage, QStringLiteral("Tasks")), 1);
    EXPECT_EQ(count(storage, QStringLiteral("Tasks_Linkage")), 0);
    EXPECT_FALSE(document->GetUndoStack()->canUndo());
    EXPECT_TRUE(document->CheckConsistency());

    IETool::ProjectXmlTool(engine, nullptr).importFromText(plan({"2>3"}));
    // The tables written without logging log again: every undo trigger is back.
    for (const char *table : {"Tasks", "Tasks_Attributes", "Assignments", "Tasks_Linkage"})
        EXPECT_EQ(count(storage, QStringLiteral("sqlite_master WHERE type = 'trigger' AND name LIKE '\\_%1\\__\\_undo\\_trigger' "
                                                "ESCAPE '\\'")
                                     .arg(QLatin1String(table))),
                  3)
            << table;
    // So is every reference check the import set aside.
    EXPECT_EQ(count(storage, allTriggers), triggers);
    const IProject *project = document->GetProject();
    const DBOID fourth = project->GetTaskByNumber(4)->GetID();
    engine->addTaskPredecessors(fourth, {TaskLink(project->GetTaskByNumber(5)->GetID(), fourth)});
    EXPECT_EQ(count(storage, QStringLiteral("Tasks_Linkage")), 2);
    document->GetUndoStack()->undo();
    EXPECT_EQ(count(storage, QStringLiteral("Tasks_Linkage")), 1);
    EXPECT_TRUE(document->CheckConsistency());
}

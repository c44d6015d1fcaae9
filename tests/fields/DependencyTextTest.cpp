#include "EditingFakes.h"

#include "fields/TaskDependencyParser.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Tasks numbered 1 to 12 with identifiers number + 10; the edited task is number 7.
class DependencyTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int number = 1; number <= 12; ++number) {
            tasks.push_back(std::make_unique<CEditTask>(&log, number + 10, number));
            project.tasks.append(tasks.back().get());
        }
        task = tasks[6].get();
    }
    TaskLink *link(int predecessor, int successor, std::int32_t type = 1, std::int32_t lag = 0) {
        links.push_back(std::make_unique<TaskLink>(DBOID(predecessor + 10), DBOID(successor + 10)));
        links.back()->LinkType = type;
        links.back()->Lag = lag;
        return links.back().get();
    }

    CallLog log;
    CEditProject project;
    std::vector<std::unique_ptr<CEditTask>> tasks;
    std::vector<std::unique_ptr<TaskLink>> links;
    CEditTask *task = nullptr;
};

TEST_F(DependencyTextTest, TextsListNumbersAscendingOnce) {
    task->predecessors = {link(12, 7), link(3, 7, 2, 3600), link(5, 7), link(3, 7)};
    task->successors = {link(7, 9, 4)};
    CTaskDependencyParser parser(&project, task);
    EXPECT_EQ(parser.predecessorsText, QStringLiteral("3;5;12"));
    EXPECT_EQ(parser.successorsText, QStringLiteral("9"));
    EXPECT_TRUE(CTaskDependencyParser(&project, tasks[0].get()).predecessorsText.isEmpty());
}

TEST_F(DependencyTextTest, PredecessorsAreReplacedByFinishToStartLinks) {
    // Commas separate the numbers as semicolons do.
    for (const QString &text : {QStringLiteral(" 3; 5 ;007"), QStringLiteral("3,5, 7"), QStringLiteral("3;5,7")}) {
        SCOPED_TRACE(text.toStdString());
        log.calls.clear();
        task->predecessors = {link(3, 7, 2, 3600)};
        CTaskDependencyParser(&project, task).setPredecessors(text);
        EXPECT_EQ(log.calls, QStringList({QStringLiteral("t17.RemoveAllPredecessors"),
                                          QStringLiteral("t17.AddPredecessors(13>17/1/0 15>17/1/0 17>17/1/0)")}));
    }
}

TEST_F(DependencyTextTest, EmptyTextRemovesEveryLink) {
    for (const QString &text : {QString(), QStringLiteral("   ")}) {
        log.calls.clear();
        CTaskDependencyParser(&project, task).setPredecessors(text);
        EXPECT_EQ(log.calls, QStringList({QStringLiteral("t17.RemoveAllPredecessors"), QStringLiteral("t17.AddPredecessors()")}));
    }
    task->successors = {link(7, 9), link(7, 10)};
    log.calls.clear();
    CTaskDependencyParser(&project, task).setSuccessors(QString());
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t17.RemoveSuccessor(19)"), QStringLiteral("t17.RemoveSuccessor(20)"),
                                      QStringLiteral("t17.AddSuccessors()")}));
}

TEST_F(DependencyTextTest, SuccessorsStillListedKeepTheirLinks) {
    task->successors = {link(7, 9, 2, 7200), link(7, 10)};
    CTaskDependencyParser(&project, task).setSuccessors(QStringLiteral("9;11"));
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t17.RemoveSuccessor(20)"), QStringLiteral("t17.AddSuccessors(17>21/1/0)")}));
}

struct RefusedText {
    const char *text;
    const char *predecessorMessage;
};

TEST_F(DependencyTextTest, RefusedTextsChangeNothing) {
    const char *invalid = "You have entered invalid predecessors data";
    const char *missing = "You are linking to predecessor that doesn't exist";
    const RefusedText cases[] = {
        {"3,", invalid}, {"3,;5", invalid}, {"3.5", invalid}, {"3;", invalid}, {";3", invalid}, {"3;;5", invalid}, {"a", invalid}, {"-3", invalid},
        {"\t", invalid}, {"3;99", missing}, {"0", missing}, {"99999999999999999999", missing}, {"3;4294967299", missing},
    };
    for (const RefusedText &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CTaskDependencyParser(&project, task).setPredecessors(QString::fromLatin1(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error &error) {
            EXPECT_STREQ(error.what(), c.predecessorMessage);
        }
        EXPECT_TRUE(log.calls.isEmpty());
    }
    try {
        CTaskDependencyParser(&project, task).setSuccessors(QStringLiteral("3;99"));
        ADD_FAILURE() << "accepted";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "You are linking to successor that doesn't exist");
    }
    EXPECT_THROW(CTaskDependencyParser(&project, task).setSuccessors(QStringLiteral("x")), std::logic_error);
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(DependencyTextTest, RefusalsOfTheTaskPassOnAfterTheRemoval) {
    task->refuseLinks = true;
    EXPECT_THROW(CTaskDependencyParser(&project, task).setPredecessors(QStringLiteral("3")), std::logic_error);
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t17.RemoveAllPredecessors")}));
}

}  // namespace

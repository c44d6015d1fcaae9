/*
 * Checks the text form of a task's links, in which predecessors and successors are listed by task
 * number. Reading builds sorted texts from the link lists; writing compares the typed numbers with
 * the existing links and calls the task only for the differences. The fake tasks write their calls
 * to a shared log, so the tests check which calls are made and in what order. A text is checked as
 * a whole before the first call, so a refused one leaves the log empty.
 */
#include "EditingFakes.h"

#include "fields/TaskDependencyParser.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace kvt::test;

namespace {

// Tasks numbered 1 to 12 with identifiers number + 10; the edited task is number 7.
class DependencyTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Identifiers differ from numbers so that mixing them up shows in the log: the edited task
        // number 7 appears there as t17.
        for (int number = 1; number <= 12; ++number) {
            tasks.push_back(std::make_unique<CEditTask>(&log, number + 10, number));
            project.tasks.append(tasks.back().get());
        }
        task = tasks[6].get();
    }
    // Takes task numbers and stores identifiers. The fixture keeps ownership, and each link is
    // allocated separately, so returned pointers stay valid while the vector grows.
    TaskLink *link(int predecessor, int successor, std::int32_t type = 1, std::int32_t lag = 0) {
        links.push_back(std::make_unique<TaskLink>(DBOID(predecessor + 10), DBOID(successor + 10)));
        links.back()->LinkType = type;
        links.back()->Lag = lag;
        return links.back().get();
    }

    // Declared before the tasks, which hold its address, so it is destroyed after them.
    CallLog log;
    CEditProject project;
    std::vector<std::unique_ptr<CEditTask>> tasks;
    std::vector<std::unique_ptr<TaskLink>> links;
    CEditTask *task = nullptr;
};

// Numbers are sorted by value, so 12 comes after 5, and task 3 appears once although two links
// lead to it.
TEST_F(DependencyTextTest, TextsListNumbersAscendingOnce) {
    task->predecessors = {link(12, 7), link(3, 7, 2, 3600), link(5, 7), link(3, 7)};
    task->successors = {link(7, 9, 4)};
    CTaskDependencyParser parser(&project, task);
    EXPECT_EQ(parser.predecessorsText, QStringLiteral("3;5;12"));
    EXPECT_EQ(parser.successorsText, QStringLiteral("9"));
    EXPECT_TRUE(CTaskDependencyParser(&project, tasks[0].get()).predecessorsText.isEmpty());
}

struct PredecessorEdit {
    const char *text;
    std::vector<std::array<int, 3>> existing;  // predecessor number, link type, lag
    QStringList calls;
};

// Predecessors still listed keep their links, type and lag included; only those left out are
// removed and only new ones are added, as finish-to-start links without lag. The text shown,
// typed back, changes nothing.
TEST_F(DependencyTextTest, PredecessorsStillListedKeepTheirLinks) {
    // In the row for 3;12, task 3 keeps its link, 5 is removed as identifier 15 and 12 is added as
    // 22, the removal coming first. When no number is new, no add call is made at all.
    const PredecessorEdit cases[] = {
        {"3", {{3, 3, 0}}, {}},
        {"3;5", {{5, 1, 0}, {3, 2, 3600}}, {}},
        {"3", {{3, 2, 3600}, {5, 3, -7200}}, {QStringLiteral("t17.RemovePredecessor(15)")}},
        {"3;12", {{3, 3, 0}, {5, 1, 0}},
         {QStringLiteral("t17.RemovePredecessor(15)"), QStringLiteral("t17.AddPredecessors(22>17/1/0)")}},
        {"5", {{3, 3, 0}}, {QStringLiteral("t17.RemovePredecessor(13)"), QStringLiteral("t17.AddPredecessors(15>17/1/0)")}},
        // Commas separate the numbers as semicolons do; blanks are dropped; "007" is task 7.
        {" 3; 5 ;007", {{3, 2, 3600}}, {QStringLiteral("t17.AddPredecessors(15>17/1/0 17>17/1/0)")}},
        {"3,5, 7", {}, {QStringLiteral("t17.AddPredecessors(13>17/1/0 15>17/1/0 17>17/1/0)")}},
        {"3;5,7", {{7, 4, 0}}, {QStringLiteral("t17.AddPredecessors(13>17/1/0 15>17/1/0)")}},
    };
    for (const PredecessorEdit &c : cases) {
        SCOPED_TRACE(c.text);
        // The fixture lives through the whole loop, so calls of the previous row must go before
        // the next one.
        log.calls.clear();
        task->predecessors.clear();
        for (const auto &[number, type, lag] : c.existing)
            task->predecessors.append(link(number, 7, type, lag));
        CTaskDependencyParser(&project, task).setPredecessors(QString::fromLatin1(c.text));
        EXPECT_EQ(log.calls, c.calls);
    }
}

TEST_F(DependencyTextTest, EmptyTextRemovesEveryLink) {
    // A null text and one of blanks alone both mean no links, not a format error.
    for (const QString &text : {QString(), QStringLiteral("   ")}) {
        log.calls.clear();
        task->predecessors = {link(3, 7, 2, 3600), link(5, 7)};
        CTaskDependencyParser(&project, task).setPredecessors(text);
        EXPECT_EQ(log.calls, QStringList({QStringLiteral("t17.RemovePredecessor(13)"), QStringLiteral("t17.RemovePredecessor(15)")}));
    }
    task->successors = {link(7, 9), link(7, 10)};
    log.calls.clear();
    CTaskDependencyParser(&project, task).setSuccessors(QString());
    // Unlike the predecessors, clearing the successors ends with an add call that has an empty
    // list.
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t17.RemoveSuccessor(19)"), QStringLiteral("t17.RemoveSuccessor(20)"),
                                      QStringLiteral("t17.AddSuccessors()")}));
}

TEST_F(DependencyTextTest, SuccessorsStillListedKeepTheirLinks) {
    task->successors = {link(7, 9, 2, 7200), link(7, 10)};
    CTaskDependencyParser(&project, task).setSuccessors(QStringLiteral("9;11"));
    // For successors the edited task stands on the left of the new link: 17>21 runs from task 7 to
    // task 11.
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t17.RemoveSuccessor(20)"), QStringLiteral("t17.AddSuccessors(17>21/1/0)")}));
}

struct RefusedText {
    const char *text;
    const char *predecessorMessage;
};

TEST_F(DependencyTextTest, RefusedTextsChangeNothing) {
    const char *invalid = "You have entered invalid predecessors data";
    const char *missing = "You are linking to predecessor that doesn't exist";
    // A malformed text and an unknown number get different messages. The number 4294967299 is 2 to
    // the power of 32 plus 3, so cutting it to 32 bits would wrongly find task 3. A tab is
    // refused, though blanks are dropped.
    const RefusedText cases[] = {
        {"3,", invalid}, {"3,;5", invalid}, {"3.5", invalid}, {"3;", invalid}, {";3", invalid}, {"3;;5", invalid}, {"a", invalid}, {"-3", invalid},
        {"\t", invalid}, {"3;99", missing}, {"0", missing}, {"99999999999999999999", missing}, {"3;4294967299", missing},
    };
    for (const RefusedText &c : cases) {
        SCOPED_TRACE(c.text);
        try {
            CTaskDependencyParser(&project, task).setPredecessors(QString::fromLatin1(c.text));
            // Reached only when no exception came; it records the failure and lets the remaining
            // rows run.
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error &error) {
            EXPECT_STREQ(error.what(), c.predecessorMessage);
        }
        // Also holds for 3;99, where the first number is good: nothing is added before all numbers
        // are known to exist.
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

// The removal runs before the addition and is not rolled back when the task refuses the new link,
// so callers must expect a half-done change after this exception.
TEST_F(DependencyTextTest, RefusalsOfTheTaskPassOnAfterTheRemoval) {
    task->refuseLinks = true;
    task->predecessors = {link(5, 7)};
    EXPECT_THROW(CTaskDependencyParser(&project, task).setPredecessors(QStringLiteral("3")), std::logic_error);
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t17.RemovePredecessor(15)")}));
}

}  // namespace

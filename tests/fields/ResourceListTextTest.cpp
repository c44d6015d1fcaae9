/*
 * Checks the text forms of resource assignments and the linking of tasks. An entry such as "Welder
 * [50%]" is split into name and bracket, the bracket is read into units and label, and a typed
 * text is applied to the assignments of a task. The fakes share one log that also knows the undo
 * stack, so tests can compare both the order of calls and their grouping into undo steps. The
 * linking tests extend the same fixture with nine tasks.
 */
#include "EditingFakes.h"

#include "fields/ResourceAssignText.h"
#include "fields/ResourceEntryText.h"
#include "fields/ResourceNamesText.h"
#include "fields/TaskLinking.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class ResourceListTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        stack = std::make_unique<CKvtUndoStack>();
        document.project = &project;
        document.engine = &engine;
        document.stack = stack.get();
        log.stack = stack.get();
        document.config = &config;
        project.resources = {&placeholder, &welder, &crane, &cement};
        cement.materialLabel = QStringLiteral("t");
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The fixture owns the assignment and the task gets a raw pointer. Calls on it are logged
    // under the resource's identifier, so the welder's shows as a2.
    CEditAssignment *assign(CEditResource &resource, double units) {
        assignments.push_back(std::make_unique<CEditAssignment>(&log, &resource, units));
        task.assignments.append(assignments.back().get());
        return assignments.back().get();
    }
    // The top-level undo steps since the start: "text[calls...]".
    QStringList steps() const {
        // A macro's text is followed by the texts of its children, so one string shows both that
        // the calls fell into a single step and their order.
        QStringList result;
        for (int i = 0; i < stack->count(); ++i) {
            const QUndoCommand *command = stack->command(i);
            QStringList children;
            for (int c = 0; c < command->childCount(); ++c)
                children << command->child(c)->text();
            result << (children.isEmpty() ? command->text() : command->text() + QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']'));
        }
        return result;
    }

    CallLog log;
    std::unique_ptr<CKvtUndoStack> stack;
    CMapConfig config;
    CEditProject project;
    CEditEngine engine{&log, &project};
    CEditDocument document;
    CRecordingFieldServices services;
    CEditResource placeholder{&log, 1, QStringLiteral("UNASSIGNED"), EResourceType::Work};
    CEditResource welder{&log, 2, QStringLiteral("Welder"), EResourceType::Work};
    CEditResource crane{&log, 3, QStringLiteral("Crane"), EResourceType::Work};
    CEditResource cement{&log, 4, QStringLiteral("Cement"), EResourceType::Material};
    CEditTask task{&log, 20, 5};
    std::vector<std::unique_ptr<CEditAssignment>> assignments;
};

TEST_F(ResourceListTextTest, EntriesSplitIntoNameAndBracket) {
    // The name ends at the first bracket: "A [x] [3]" gives A and passes on "[x] [3]" whole, which
    // the unit parser in the next test refuses. A single unreadable bracket such as "[abc]"
    // already fails here.
    struct Case {
        const char *entry;
        bool ok;
        const char *name;
        const char *bracket;
    } cases[] = {
        {"Welder [50%]", true, "Welder", "[50%]"},   {"Crane", true, "Crane", ""},
        {"Cement  [2.5 t]", true, "Cement", "[2.5 t]"}, {"Welder [abc]", false, "", ""},
        {"", false, "", ""},                          {"A [x] [3]", true, "A", "[x] [3]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Both outputs start out as "stale" so that a refused entry is seen to clear them.
        QString name = QStringLiteral("stale"), bracket = QStringLiteral("stale");
        EXPECT_EQ(splitResourceEntry(QString::fromLatin1(c.entry), name, bracket), c.ok);
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        EXPECT_EQ(bracket, QString::fromLatin1(c.bracket));
    }
}

TEST_F(ResourceListTextTest, BracketsReadUnitsAndLabel) {
    // Units come back as written, "2.5 t" giving 2.5; turning that into the 250 of a material
    // assignment happens later. A refused bracket sets the units to 100.
    struct Case {
        const char *bracket;
        bool ok;
        double units;
        const char *label;
    } cases[] = {
        {"[50%]", true, 50, ""},     {"[50 %]", true, 50, ""},   {"[2.5 t]", true, 2.5, "t"}, {"[3 kg]", true, 3, "kg"},
        {"[10]", true, 10, ""},      {"[abc]", false, 100, ""},  {"", false, 100, ""},        {"[2.5 t kg]", false, 100, ""},
        {"[x] [3]", false, 100, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bracket);
        QString label;
        double units = 0;
        EXPECT_EQ(parseAssignmentUnits(label, QString::fromLatin1(c.bracket), units), c.ok);
        EXPECT_DOUBLE_EQ(units, c.units);
        if (c.ok)
            EXPECT_EQ(label, QString::fromLatin1(c.label));
    }
}

TEST_F(ResourceListTextTest, EntryTextsKeepPercentSignsOfNames) {
    // The names hold %1 and %2, which QString::arg takes for placeholders, so filling in name and
    // units one after the other would change the name itself. Material units are in hundredths:
    // 250 is written as 2.5.
    EXPECT_EQ(workResourceText(QStringLiteral("A%2"), 50), QStringLiteral("A%2 [50%]"));
    EXPECT_EQ(materialResourceText(QStringLiteral("B%1"), QStringLiteral("%2"), 250), QStringLiteral("B%1 [2.5 %2]"));
}

TEST_F(ResourceListTextTest, TableFormOfAText) {
    // The empty entry and "[3]", which has no name, give no row, so two of the four entries
    // remain. A bare "Welder" counts as 0 here, though typed for a task a bare name means 100.
    const IDataTablePtr table = resourceNamesTable(QStringLiteral("Welder [50%];;Welder;[3]"));
    ASSERT_EQ(table->getRowCount(), 2);
    ASSERT_EQ(table->getColumnCount(), 3);
    EXPECT_EQ(table->getData(0, 0).toString(), QStringLiteral("Welder [50%]"));
    EXPECT_EQ(table->getData(0, 1).toString(), QStringLiteral("Welder"));
    EXPECT_EQ(table->getData(0, 2).toDouble(), 50.0);
    EXPECT_EQ(table->getData(1, 0).toString(), QStringLiteral("Welder [0%]"));
    EXPECT_EQ(table->getData(1, 2).toDouble(), 0.0);
}

TEST_F(ResourceListTextTest, TypedTextReweighsAndUnassignsInOneStep) {
    assign(welder, 50);
    assign(crane, 100);
    assign(placeholder, 100);
    // The text is the complete new list: Crane is missing from it and is unassigned before Welder
    // gets its units. The placeholder, missing too, is left without a call.
    assignResourcesFromText(&task, QStringLiteral("Welder [75%]"), &document);
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("UnassignResource(3)"), QStringLiteral("a2.SetUnits(75)"),
                                      QStringLiteral("recalculate")}));
    EXPECT_EQ(steps(), QStringList({QStringLiteral("Assign Resource(s)[UnassignResource(3),a2.SetUnits(75),recalculate]")}));
}

TEST_F(ResourceListTextTest, NewNamesBecomeResources) {
    assignResourcesFromText(&task, QStringLiteral("Driver;Loader [3 kg];Crane [50%];Cement [2.5 t]"), &document);
    // Driver has no bracket and gets 100 units. The label kg makes Loader a material, with
    // initials k and 3 kg assigned as 300. Cement already has its label, yet it is written again.
    // Each entry ends in its own recalculation.
    EXPECT_EQ(log.calls, QStringList({
                             QStringLiteral("addResource(-1)->r100"), QStringLiteral("r100.SetName(Driver)"),
                             QStringLiteral("AssignResource(100,,100)"), QStringLiteral("recalculate"),
                             QStringLiteral("addResource(-1)->r101"), QStringLiteral("r101.SetName(Loader)"),
                             QStringLiteral("r101.SetType(2)"), QStringLiteral("r101.SetMaterialLabel(kg)"),
                             QStringLiteral("r101.SetInitials(k)"), QStringLiteral("AssignResource(101,,300)"),
                             QStringLiteral("recalculate"), QStringLiteral("AssignResource(3,,50)"),
                             QStringLiteral("recalculate"), QStringLiteral("AssignResource(4,,250)"),
                             QStringLiteral("r4.SetMaterialLabel(t)"), QStringLiteral("r4.SetInitials(t)"),
                             QStringLiteral("recalculate"),
                         }));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->text(0), QStringLiteral("Assign Resource(s)"));
}

TEST_F(ResourceListTextTest, UnreadableEntriesAreDropped) {
    assign(welder, 50);
    assign(crane, 100);
    // None of these three texts yields a name with readable units, and the existing assignments
    // are then kept rather than cleared.
    assignResourcesFromText(&task, QStringLiteral("Welder [abc]"), &document);
    assignResourcesFromText(&task, QStringLiteral(";;"), &document);
    assignResourcesFromText(&task, QStringLiteral("[50%]"), &document);  // no name
    EXPECT_TRUE(log.calls.isEmpty());
    // One readable entry is enough to apply the list: the dropped Welder counts as missing and is
    // unassigned, while Crane, having no bracket, goes to 100.
    assignResourcesFromText(&task, QStringLiteral("Welder [abc];Crane"), &document);
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("UnassignResource(2)"), QStringLiteral("a3.SetUnits(100)"),
                                      QStringLiteral("recalculate")}));
    log.calls.clear();
    // A truly empty text, unlike ";;" above, means no resources and clears the task in one call.
    assignResourcesFromText(&task, QString(), &document);
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("UnassignAllResources")}));
}

TEST_F(ResourceListTextTest, RefusalClosesTheMacroAndPassesOn) {
    class CRefusingTask : public CEditTask {
    public:
        using CEditTask::CEditTask;
        DBOID AssignResource(const DBOID &, const QString &, double) override { throw std::logic_error("refused"); }
    } refusing(&log, 21, 6);
    EXPECT_THROW(assignResourcesFromText(&refusing, QStringLiteral("Crane"), &document), std::logic_error);
    EXPECT_EQ(stack->count(), 0);  // the failed step was rolled back
    // If one were still open, this macro would be nested in it instead of becoming a step of its
    // own.
    stack->beginMacro(QStringLiteral("after"));  // no macro was left open
    stack->endMacro();
    EXPECT_EQ(stack->count(), 1);
}

// Tasks 1..9 with identifiers number + 40.
class TaskLinkingTest : public ResourceListTextTest {
protected:
    void SetUp() override {
        // Has to be called by hand because this override replaces it; it gives the document its
        // project and undo stack.
        ResourceListTextTest::SetUp();
        for (int number = 1; number <= 9; ++number) {
            tasks.push_back(std::make_unique<CEditTask>(&log, number + 40, number));
            project.tasks.append(tasks.back().get());
        }
    }
    // Takes a task number from 1 to 9, not an identifier: t(1) is the task logged as t41.
    CEditTask *t(int number) { return tasks[std::size_t(number - 1)].get(); }

    std::vector<std::unique_ptr<CEditTask>> tasks;
};

TEST_F(TaskLinkingTest, LinksNeighboursInTheOrderGiven) {
    // Plain integers are task numbers, DBOID values are identifiers. The order given sets the
    // direction without sorting: 5, 3, 8 links 45 to 43 and 43 to 48.
    linkTasks(&document, QList<int>{5, 3, 8});
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t45.AddSuccessors(45>43/1/0)"), QStringLiteral("t43.AddSuccessors(43>48/1/0)")}));
    EXPECT_EQ(steps(), QStringList({QStringLiteral("Link Tasks[t45.AddSuccessors(45>43/1/0),t43.AddSuccessors(43>48/1/0)]")}));
    log.calls.clear();
    linkTasks(&document, QList<DBOID>{DBOID(42), DBOID(41)});
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t42.AddSuccessors(42>41/1/0)")}));
    EXPECT_TRUE(services.warnings.isEmpty());
}

TEST_F(TaskLinkingTest, TooFewTasksAreRefused) {
    // Number 99 names no task, so the last list comes down to one task and is refused like the
    // second.
    for (const QList<int> &numbers : {QList<int>{}, QList<int>{3}, QList<int>{3, 99}}) {
        try {
            linkTasks(&document, numbers);
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error &error) {
            EXPECT_STREQ(error.what(), "You must link 2 or more tasks");
        }
    }
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(TaskLinkingTest, SummaryTaskIsNotLinkedWithItsSubtasks) {
    t(2)->parent = t(1);
    t(3)->parent = t(2);
    // Task 3 lies below 1 by way of 2, so the check has to look beyond the direct parent. Both 3
    // and 2 are passed over, 1 is joined to 4, and a single warning is given.
    linkTasks(&document, QList<int>{1, 3, 2, 4});
    EXPECT_EQ(services.warnings, QStringList({QStringLiteral("Summary task cannot be linked to one of its subtasks.")}));
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t41.AddSuccessors(41>44/1/0)")}));
}

TEST_F(TaskLinkingTest, TasksWithProgressAreLeftOut) {
    const QString warning = QStringLiteral("You can't link a task which has actual work");
    // In a pair, progress on the first task does no harm: 1 to 2 is linked, while 2 to 1 is
    // refused with a warning.
    t(1)->percentComplete = 10;
    linkTasks(&document, QList<int>{1, 2});
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t41.AddSuccessors(41>42/1/0)")}));
    EXPECT_TRUE(services.warnings.isEmpty());

    log.calls.clear();
    linkTasks(&document, QList<int>{2, 1});
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_EQ(services.warnings, QStringList({warning}));

    services.warnings.clear();
    t(3)->percentWorkComplete = 5;
    // In this longer list the first task gets no such exception: 1 and 3 both have progress and
    // drop out, 2 is joined to 4, and the warning comes once.
    linkTasks(&document, QList<int>{1, 2, 3, 4});
    EXPECT_EQ(log.calls, QStringList({QStringLiteral("t42.AddSuccessors(42>44/1/0)")}));
    EXPECT_EQ(services.warnings, QStringList({warning}));
}

TEST_F(TaskLinkingTest, RefusedLinkClosesTheMacroAndPassesOn) {
    // Task 3 refuses in the middle of the list, so the exception has to reach the caller and leave
    // no half-made step on the stack.
    t(3)->refuseLinks = true;
    EXPECT_THROW(linkTasks(&document, QList<int>{2, 3, 4}), std::logic_error);
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(TaskLinkingTest, UnlinkingOneTaskRemovesAllItsLinks) {
    unlinkTasks(&document, QList<DBOID>{DBOID(42)});
    EXPECT_EQ(steps(), QStringList({QStringLiteral("Unlink Tasks[t42.RemoveAllPredecessors,t42.RemoveAllSuccessors]")}));
    // An empty list adds no step: the count stays at the one made above.
    unlinkTasks(&document, QList<DBOID>{});
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(TaskLinkingTest, UnlinkingSeveralTasksRemovesTheLinksAmongThem) {
    t(1)->refuseRemoval = true;  // pairs without a link are normal
    unlinkTasks(&document, QList<int>{1, 2, 99, 3});
    // Three known tasks make three pairs, each handled once by calls on the earlier task in both
    // directions; 99 is skipped. The refusals of task 1 do not stop the work on task 2.
    EXPECT_EQ(log.calls, QStringList({
                             QStringLiteral("t41.RemovePredecessor(42)"), QStringLiteral("t41.RemoveSuccessor(42)"),
                             QStringLiteral("t41.RemovePredecessor(43)"), QStringLiteral("t41.RemoveSuccessor(43)"),
                             QStringLiteral("t42.RemovePredecessor(43)"), QStringLiteral("t42.RemoveSuccessor(43)"),
                         }));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->text(0), QStringLiteral("Unlink Tasks"));
}

}  // namespace

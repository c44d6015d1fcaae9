// Field editing on a real document: resource-list texts, dependency texts and Link/Unlink Tasks
// write the database and the model through the engine, each as one undo step.

#include "TaskEditFixture.h"

#include "fields/IFieldEditDocument.h"
#include "fields/ResourceAssignText.h"
#include "fields/ResourceFieldAccess.h"
#include "fields/ResourceNamesText.h"
#include "fields/TaskFieldEditing.h"
#include "fields/TaskLinking.h"
#include "model/IResource.h"

#include <QLocale>

using namespace kvt::test;

namespace {

class CFixtureDocument : public IFieldEditDocument {
public:
    explicit CFixtureDocument(TaskEditFixture &fixture) : m_f(fixture) {}
    IProject *GetProject() const override { return &m_f.project(); }
    IConfig *GetConfig() const override { return m_f.config.get(); }
    QString GetName() const override { return QStringLiteral("Plan"); }
    QUndoStack *GetUndoStack() const override { return &m_f.undoStack; }
    IScheduleEngine *GetScheduleEngine() const override { return m_f.engine.get(); }
    IDocument *GetDocument() const override { return nullptr; }

private:
    TaskEditFixture &m_f;
};

// Tasks 2 to 5 (numbers 1 to 4) with the placeholder resource; resources Ann, Bob, Cid, Mat.
class FieldEditingDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (int id = 2; id <= 5; ++id)
            f.addTask(id);
        f.start();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QStringList links() {
        return rows(*f.storage, QStringLiteral("SELECT printf('%d>%d', Predecessor_Task_ID, Successor_Task_ID) "
                                               "FROM Tasks_Linkage ORDER BY ID"));
    }

    TaskEditFixture f;
    CFixtureDocument document{f};
};

TEST_F(FieldEditingDocumentTest, ResourceNamesTextAssignsAndUndoes) {
    assignResourcesFromText(f.task(2), QStringLiteral("Ann [50%];Bob;Mat [2.5 t]"), &document);
    f.settle();
    EXPECT_EQ(resourceNamesText(f.task(2), true), QStringLiteral("Ann [50%];Bob;Mat [2.5 t]"));
    EXPECT_EQ(f.storedAssignments(2).size(), 3);
    EXPECT_EQ(f.project().GetResource(DBOID(5))->GetMaterialLabel(), QStringLiteral("t"));
    ASSERT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), QStringLiteral("Assign Resource(s)"));

    assignResourcesFromText(f.task(2), QStringLiteral("Bob [75%]"), &document);
    f.settle();
    EXPECT_EQ(resourceNamesText(f.task(2), true), QStringLiteral("Bob [75%]"));
    EXPECT_EQ(f.storedAssignments(2), f.assignments(2));

    f.undoStack.undo();
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(f.storedAssignments(2), QStringList({QStringLiteral("1:100")}));
    EXPECT_EQ(f.assignments(2), QStringList({QStringLiteral("1:100")}));
}

TEST_F(FieldEditingDocumentTest, DependencyTextsWriteLinks) {
    setTaskFieldValue(4136, f.task(4), &document, QStringLiteral(" 1;2 "));
    f.settle();
    EXPECT_EQ(links(), QStringList({QStringLiteral("2>4"), QStringLiteral("3>4")}));
    setTaskFieldValue(4137, f.task(2), &document, QStringLiteral("3;4"));
    f.settle();
    EXPECT_EQ(links().size(), 3);
    EXPECT_TRUE(links().contains(QStringLiteral("2>5")));
    setTaskFieldValue(4136, f.task(4), &document, QString());
    f.settle();
    EXPECT_EQ(links(), QStringList({QStringLiteral("2>5")}));
    EXPECT_THROW(setTaskFieldValue(4136, f.task(4), &document, QStringLiteral("9")), std::logic_error);
    EXPECT_EQ(links(), QStringList({QStringLiteral("2>5")}));
}

TEST_F(FieldEditingDocumentTest, LinkAndUnlinkTasksAreOneStepEach) {
    linkTasks(&document, QList<int>{4, 2, 3});
    f.settle();
    EXPECT_EQ(links(), QStringList({QStringLiteral("5>3"), QStringLiteral("3>4")}));
    ASSERT_EQ(f.undoStack.count(), 1);
    EXPECT_EQ(f.undoStack.text(0), QStringLiteral("Link Tasks"));

    unlinkTasks(&document, QList<DBOID>{DBOID(3), DBOID(4), DBOID(5)});
    f.settle();
    EXPECT_TRUE(links().isEmpty());
    EXPECT_TRUE(f.project().GetTaskLinks().isEmpty());
    EXPECT_EQ(f.undoStack.count(), 2);
    f.undoStack.undo();
    f.settle();
    EXPECT_EQ(links().size(), 2);
}

}  // namespace

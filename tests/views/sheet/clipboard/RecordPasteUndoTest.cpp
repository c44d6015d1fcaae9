// Pasted task and resource records are one bulk edit: one undo step whose undo and redo replay
// everything it wrote at once and read the changed rows back. Checked on a plan with links,
// summaries and assignments: after the paste, its undo and its redo the live model equals a fresh
// load of the database, and undo gives back every stored row as it was.

#include "LiveDocumentFixture.h"

#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "views/sheet/clipboard/RecordPaste.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Tasks A..F with a summary (B over C and D), links A->B and C->E, and a resource on A and D.
struct PlanWithStructure : LiveDocument {
    PlanWithStructure() {
        addTasks(6);
        engine().insertResource(1)->SetName(QStringLiteral("Worker"));
        settle();
        const DBOID worker = project().GetResourceByNumber(1)->GetID();
        task(3)->SetParent(id(2));
        task(4)->SetParent(id(2));
        engine().addTaskPredecessors(id(2), {TaskLink(id(1), id(2))});
        TaskLink lagged(id(3), id(5));
        lagged.Lag = 4 * 3600;
        engine().addTaskPredecessors(id(5), {lagged});
        task(1)->AssignResource(worker, QString(), 1);
        task(4)->AssignResource(worker, QStringLiteral("half"), 0.5);
        settle();
        undoStack().clear();
    }
};

// A copied branch: summary S over X and Y (Y a milestone with a constraint date), and Z on its
// own; X -> Y and X -> Z linked, Worker on X and Z.
QList<CTaskRecord> copiedBranch() {
    QList<CTaskRecord> records;
    auto add = [&](qint32 id, qint32 parent, const char *name, qint32 seconds) {
        CTaskRecord r;
        r.id = id;
        r.parentId = parent;
        r.number = int(records.size()) + 1;
        r.name = QString::fromLatin1(name);
        r.notes = QStringLiteral("notes of ") + r.name;
        r.durationSeconds = seconds;
        records << r;
    };
    add(100, 1, "S", 8 * 3600);
    add(101, 100, "X", 16 * 3600);
    add(102, 100, "Y", 0);
    add(103, 1, "Z", 24 * 3600);
    records[2].milestone = true;
    records[2].constraintType = 4;  // must start on
    records[2].constraintDate = QDateTime(QDate(2030, 3, 4), QTime(8, 0), Qt::UTC);
    return records;
}

CTaskRelations copiedRelations() {
    CTaskRelations relations;
    relations.links = {{101, 102, 1, 0}, {101, 103, 2, -3600}};
    relations.assignments = {{101, 4242, QStringLiteral("Worker"), 1, QString()},
                             {103, 4242, QStringLiteral("Worker"), 0.25, QStringLiteral("quarter")}};
    return relations;
}

// Paste, undo, redo and undo again: after each, the model equals a fresh load; undo gives back
// the stored rows as they were and redo those of the paste.
void expectUndoRedoExact(PlanWithStructure &plan, const std::function<void()> &paste) {
    const QStringList before = plan.allRows();
    const int steps = plan.undoStack().index();
    paste();
    plan.settle();
    EXPECT_EQ(plan.undoStack().index(), steps + 1);
    plan.expectEqualsFreshLoad();
    const QStringList pasted = plan.allRows();
    EXPECT_NE(pasted, before);
    for (int round = 0; round < 2; ++round) {
        plan.undoStack().undo();
        plan.expectEqualsFreshLoad();
        EXPECT_EQ(plan.allRows(), before) << "undo, round " << round;
        plan.undoStack().redo();
        plan.expectEqualsFreshLoad();
        EXPECT_EQ(plan.allRows(), pasted) << "redo, round " << round;
    }
    plan.undoStack().undo();
    plan.expectEqualsFreshLoad();
    EXPECT_EQ(plan.allRows(), before);
}

TEST(RecordPasteUndo, TasksWithLinksSummariesAndAssignmentsUndoAndRedoExactly) {
    for (int first : {1, 3, 7}) {  // above the summary, inside it, below the last task
        SCOPED_TRACE(first);
        PlanWithStructure plan;
        expectUndoRedoExact(plan, [&] {
            ASSERT_EQ(pasteTaskRecords(*plan.document, copiedBranch(), first, copiedRelations()), 4);
            ITask *x = plan.task(first + 1);
            ASSERT_NE(x, nullptr);
            EXPECT_EQ(x->GetName(), QStringLiteral("X"));
            EXPECT_EQ(x->GetParent(), plan.task(first));
            EXPECT_TRUE(plan.task(first)->IsSummary());
            EXPECT_EQ(plan.task(first + 2)->GetPredecessors().size(), 1);
            EXPECT_TRUE(x->IsResourceAssigned(plan.project().GetResourceByNumber(1)->GetID()));
        });
    }
}

TEST(RecordPasteUndo, ResourcesUndoAndRedoExactly) {
    PlanWithStructure plan;
    QList<CResourceRecord> records;
    for (int i = 0; i < 3; ++i) {
        CResourceRecord r;
        r.name = QStringLiteral("R%1").arg(i);
        r.initials = QStringLiteral("I%1").arg(i);
        r.standardRate = 10 * i;
        r.group = QStringLiteral("crew");
        records << r;
    }
    records[2].type = 2;
    records[2].materialLabel = QStringLiteral("kg");
    records[2].maxUnits = 0;
    expectUndoRedoExact(plan, [&] {
        ASSERT_EQ(pasteResourceRecords(*plan.document, records, 1), 3);
        EXPECT_EQ(plan.project().GetResourceByNumber(1)->GetName(), QStringLiteral("R0"));
        EXPECT_EQ(plan.project().GetResourceByNumber(4)->GetName(), QStringLiteral("Worker"));
    });
}

// A paste refused half way (a duration the calendar cannot hold) leaves the document as it was
// and no undo step.
TEST(RecordPasteUndo, RefusedPasteLeavesNothing) {
    PlanWithStructure plan;
    const QStringList before = plan.allRows();
    QList<CTaskRecord> records = copiedBranch();
    records[3].durationSeconds = std::numeric_limits<qint32>::max();
    EXPECT_ANY_THROW(pasteTaskRecords(*plan.document, records, 2, copiedRelations()));
    plan.settle();
    EXPECT_EQ(plan.undoStack().count(), 0);
    EXPECT_EQ(plan.allRows(), before);
    plan.expectEqualsFreshLoad();
}

}  // namespace

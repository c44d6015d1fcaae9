// Inserting and deleting rows of the resource sheet with renumbering and undo, through the
// proxy as the sheet shows it, and the resource drag data dropped on a task.

#include "ResourceSheetFixture.h"

#include "model/IAssignment.h"
#include "model/ITask.h"
#include "views/sheet/resource/ResourceDragMimeData.h"
#include "views/sheet/resource/ResourceRowEdits.h"

#include <QSignalSpy>

using namespace kvt::test;

namespace {

using ResourceRows = ResourceSheetFixture;

TEST_F(ResourceRows, DeletingTwoAndFourOfFiveRenumbersAndUndoRestores) {
    const int steps = undoStack().index();
    deleteResourceRows(document.get(), proxy.get(), {1, 3});
    EXPECT_EQ(names(), QStringLiteral("Ann Cement Eve"));
    EXPECT_EQ(model->rowCount(), 505 - 2);
    EXPECT_EQ(undoStack().index(), steps + 1);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Delete Resource(s)"));
    EXPECT_EQ(model->data(cell(2, 0x0003)).toString(), QStringLiteral("Eve"));
    undoStack().undo();
    EXPECT_EQ(names(), QStringLiteral("Ann Bob Cement Dan Eve"));
    EXPECT_EQ(model->rowCount(), 505);
    // Dan's assignment came back with him.
    EXPECT_EQ(resource(4)->GetAssignments().size(), 1);
    undoStack().redo();
    EXPECT_EQ(names(), QStringLiteral("Ann Cement Eve"));

    // Rows beyond the last resource, and no rows, do nothing.
    const int after = undoStack().index();
    deleteResourceRows(document.get(), proxy.get(), {3, 40, 499});
    deleteResourceRows(document.get(), proxy.get(), {});
    EXPECT_EQ(undoStack().index(), after);
    EXPECT_EQ(names(), QStringLiteral("Ann Cement Eve"));
}

TEST_F(ResourceRows, DeletingOnAFilteredSheetDeletesTheShownResources) {
    proxy->execute(CResourceSheetProxyModel::filterCommandId(3), QVariant());  // material: Cement
    ASSERT_EQ(proxy->resourceAtProxyRow(0)->GetName(), QStringLiteral("Cement"));
    EXPECT_EQ(resourceSheetSourceRow(proxy.get(), 0), 2);
    deleteResourceRows(document.get(), proxy.get(), {0});
    EXPECT_EQ(names(), QStringLiteral("Ann Bob Dan Eve"));
    // A free number stays free: only the deleted numbers close up.
    undoStack().undo();
    proxy->execute(CResourceSheetProxyModel::filterCommandId(0), QVariant());
    insertResourceRows(document.get(), model.get(), 1, 1);
    ASSERT_EQ(names(), QStringLiteral("Ann - Bob Cement Dan Eve"));
    deleteResourceRows(document.get(), model.get(), {0, 3});
    EXPECT_EQ(names(), QStringLiteral("- Bob Dan Eve"));
}

TEST_F(ResourceRows, GoToFindsTheRowThatShowsANumber) {
    EXPECT_EQ(resourceSheetRowShowing(proxy.get(), 4), 3);
    EXPECT_EQ(resourceSheetRowShowing(proxy.get(), 6), -1);  // past the last resource
    proxy->execute(CResourceSheetProxyModel::filterCommandId(3), QVariant());
    EXPECT_EQ(resourceSheetRowShowing(proxy.get(), 3), 0);
    EXPECT_EQ(resourceSheetRowShowing(proxy.get(), 1), -1);  // filtered out
    proxy->execute(CResourceSheetProxyModel::groupingCommandId(3), QVariant());
    proxy->execute(CResourceSheetProxyModel::filterCommandId(0), QVariant());
    EXPECT_EQ(resourceSheetRowShowing(proxy.get(), 1), 4);  // Ann has the highest standard rate
}

TEST_F(ResourceRows, InsertRowsOpensNumbersAtTheFirstRow) {
    const int steps = undoStack().index();
    insertResourceRows(document.get(), proxy.get(), 1, 2);
    EXPECT_EQ(names(), QStringLiteral("Ann - - Bob Cement Dan Eve"));
    EXPECT_EQ(undoStack().index(), steps + 1);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Insert Row(s)"));
    EXPECT_EQ(model->rowCount(), 505);  // enough empty rows followed
    undoStack().undo();
    EXPECT_EQ(names(), QStringLiteral("Ann Bob Cement Dan Eve"));

    // At row 0 every resource moves; count 0 and row -1 do nothing.
    insertResourceRows(document.get(), proxy.get(), 0, 1);
    EXPECT_EQ(names(), QStringLiteral("- Ann Bob Cement Dan Eve"));
    const int after = undoStack().index();
    insertResourceRows(document.get(), proxy.get(), 0, 0);
    insertResourceRows(document.get(), proxy.get(), -1, 3);
    EXPECT_EQ(undoStack().index(), after);
}

TEST_F(ResourceRows, InsertRowsAddsModelRowsWhenTooFewEmptyRowsFollow) {
    ASSERT_TRUE(model->removeRows(8, 497));  // rows for five resources and three empty rows
    ASSERT_EQ(model->rowCount(), 8);
    insertResourceRows(document.get(), proxy.get(), 2, 4);
    EXPECT_EQ(names(), QStringLiteral("Ann Bob - - - - Cement Dan Eve"));
    // Before the move count + 1 empty rows followed the last resource: one is left after it.
    EXPECT_EQ(model->rowCount(), 9 + 1);
    undoStack().undo();
    EXPECT_EQ(model->rowCount(), 8);
    EXPECT_EQ(names(), QStringLiteral("Ann Bob Cement Dan Eve"));
}

TEST_F(ResourceRows, ADropAssignsInAscendingNumberAsOneUndoStep) {
    ITask *mix = project().GetTaskByNumber(2);
    const DBOID mixId = mix->GetID();
    CResourceDragMimeData drag(document.get());
    drag.setResourceNumbers({5, 1});
    EXPECT_EQ(drag.formats(), QStringList{QStringLiteral("kvt/resources")});
    ASSERT_TRUE(CResourceDragMimeData::isResourceDragFrom(&drag, document.get()));

    QSignalSpy modified(&engine(), &CScheduleEngine::onProjectModified);
    const int steps = undoStack().index();
    drag.assignResourcesTo(mix);
    EXPECT_EQ(undoStack().index(), steps + 1);
    EXPECT_EQ(undoStack().undoText(), QStringLiteral("Assign Resource(s)"));
    EXPECT_EQ(modified.count(), 1);
    QStringList assigned;
    for (IAssignment *assignment : project().GetTask(mixId)->GetAssignments())
        assigned << assignment->GetResource()->GetName() + QLatin1Char(' ') + QString::number(assignment->GetUnits());
    EXPECT_EQ(assigned, QStringList({"Cement 250", "Ann 100", "Eve 100"}));
    undoStack().undo();
    EXPECT_EQ(project().GetTask(mixId)->GetAssignments().size(), 1);

    // Resources deleted before the drop: nothing assigned, nothing marked modified.
    CResourceDragMimeData gone(document.get());
    gone.setResourceNumbers({7, 9});
    modified.clear();
    gone.assignResourcesTo(project().GetTask(mixId));
    gone.assignResourcesTo(nullptr);
    EXPECT_EQ(undoStack().index(), steps);
    EXPECT_EQ(modified.count(), 0);
}

TEST_F(ResourceRows, DragsFromElsewhereAreRefused) {
    CResourceDragMimeData drag(document.get());
    drag.addResourceNumber(1);
    auto other = sheetDocumentFromSql(dir.file(QStringLiteral("other.kvt")), QString::fromUtf8(kResourcePlanSql));
    EXPECT_FALSE(CResourceDragMimeData::isResourceDragFrom(&drag, other.get()));
    EXPECT_FALSE(CResourceDragMimeData::isResourceDragFrom(nullptr, document.get()));
    // Outside data that offers the same format name is not a resource drag.
    QMimeData foreign;
    foreign.setData(QStringLiteral("kvt/resources"), QByteArray("1"));
    EXPECT_FALSE(CResourceDragMimeData::isResourceDragFrom(&foreign, document.get()));
}

}  // namespace

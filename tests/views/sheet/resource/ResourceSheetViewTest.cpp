// The resource sheet view as the view class factory creates it over the test plan, driven
// offscreen: commands through the view's command target, information, notes and double-click on
// a filtered sheet, Go To, Insert and Delete on selected rows, the drag data of the selection and
// the row menu. A picture of the sheet goes to the build folder's shots/.

#include "ResourcePlan.h"
#include "TestSheet.h"
#include "TestSupport.h"

#include "model/IProject.h"
#include "model/IResource.h"
#include "ui/CommandIds.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/sheet/models/ResourceSheetModel.h"
#include "views/sheet/models/ResourceSheetProxyModel.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"
#include "views/sheet/resource/ResourceDragMimeData.h"
#include "views/sheet/resource/ResourceSheetRegistration.h"
#include "views/sheet/resource/ResourceSheetView.h"
#include "views/sheet/resource/ResourceViewVerticalHeader.h"

#include <QCoreApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QMenu>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class CRecordingLauncher : public IResourceDialogLauncher {
public:
    bool runResourceInformation(IDocument *, int number, QWidget *, bool notesPage) override {
        opened << QStringLiteral("%1%2").arg(number).arg(notesPage ? QStringLiteral(" notes") : QString());
        return true;
    }
    void runGoTo(IDocument *, QWidget *, const std::function<void(int)> &picked) override {
        for (int number : pick)
            picked(number);
    }
    QStringList opened;
    QList<int> pick;
};

class ResourceSheetViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        setResourceDialogLauncher(launcher);
        document = sheetDocumentFromSql(dir.file(QStringLiteral("plan.kvt")), QString::fromUtf8(kResourcePlanSql));
        CViewClassFactory factory(&frame, document.get());
        registerResourceSheetViews(factory);
        widget = factory.createView(ViewId::ResourceSheetView);
        sheet = qobject_cast<CResourceSheetView *>(widget.get());
        ASSERT_NE(sheet, nullptr);
        sheet->resize(1000, 400);
        sheet->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (sheet)
            sheet->OnBeforeViewDestroy();
        widget.reset();
        document->GetUndoStack()->clear();
        document.reset();
        setResourceDialogLauncher(nullptr);
    }

    void run(const char *command) { sheet->execute(QString::fromLatin1(command), QVariant()); }
    void selectRows(std::initializer_list<int> rows) {
        sheet->selectionModel()->clearSelection();
        for (int row : rows)
            sheet->selectionModel()->select(sheet->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString names() {
        IProject &project = *document->GetProject();
        QStringList list;
        for (int number = 1; number <= project.GetLastResourceNumber(); ++number)
            list << (project.GetResourceByNumber(number) ? project.GetResourceByNumber(number)->GetName()
                                                          : QStringLiteral("-"));
        return list.join(QLatin1Char(' '));
    }

    TempDir dir;
    CTestFrame frame;
    std::shared_ptr<CRecordingLauncher> launcher = std::make_shared<CRecordingLauncher>();
    std::shared_ptr<CBaseDocument> document;
    std::shared_ptr<QWidget> widget;
    CResourceSheetView *sheet = nullptr;
};

TEST_F(ResourceSheetViewTest, TheFactoryBuildsTheSheetWithItsModelsHeadersAndMenus) {
    EXPECT_EQ(sheet->getViewClassId(), ViewId::ResourceSheetView);
    ASSERT_NE(sheet->resourceModel(), nullptr);
    EXPECT_EQ(sheet->model(), sheet->resourceProxy());
    EXPECT_EQ(sheet->resourceModel()->columnCount(), 38);
    EXPECT_EQ(sheet->rowCount(), 5);
    EXPECT_FALSE(sheet->isEmptyRow(4));
    EXPECT_TRUE(sheet->isEmptyRow(5));
    EXPECT_EQ(sheet->horizontalHeader()->height(), 29);
    // Filters and groupings are the proxy's commands, reached through the view.
    EXPECT_TRUE(sheet->isChecked(QString::fromLatin1(CommandId::Show_All_Resources)));

    auto *rows = qobject_cast<CResourceViewVerticalHeader *>(sheet->verticalHeader());
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(rows->rowMenu(), nullptr);
    EXPECT_EQ(rows->rowMenu()->actions().size(), 13);
    EXPECT_EQ(rows->rowMenu()->actions().last()->objectName(), QString::fromLatin1(CommandId::show_Resource_Notes));
    ASSERT_NE(sheet->contextMenu(), nullptr);
    EXPECT_EQ(sheet->contextMenu()->actions().size(), 15);
    EXPECT_EQ(sheet->contextMenu()->actions().last()->objectName(), QString::fromLatin1(CommandId::Format_Column_Views));

    QDir().mkpath(QStringLiteral("shots"));
    sheet->grab().save(QStringLiteral("shots/resource-sheet.png"));
}

TEST_F(ResourceSheetViewTest, InformationNotesAndDoubleClickOpenTheResourceTheRowShows) {
    run(CommandId::Show_Work_Resources);  // Ann, Bob, Dan, Eve
    QAbstractItemModel &shown = *sheet->model();
    sheet->onRowDoubleClicked(shown.index(2, 1));
    sheet->setCurrentIndex(shown.index(3, 1));
    run(CommandId::Resource_Information);
    run(CommandId::show_Resource_Notes);
    EXPECT_EQ(launcher->opened, QStringList({"4", "5", "5 notes"}));

    // Grouped by standard rate the first row is Bob (10): his number, not 1.
    run(CommandId::Show_All_Resources);
    sheet->execute(CResourceSheetProxyModel::groupingCommandId(3), QVariant());
    launcher->opened.clear();
    sheet->onRowDoubleClicked(shown.index(0, 1));
    EXPECT_EQ(launcher->opened, QStringList({"3"}));  // Cement, 4

    // An empty row opens the dialog for a new resource; without a launcher nothing opens.
    launcher->opened.clear();
    sheet->onRowDoubleClicked(shown.index(9, 1));
    EXPECT_EQ(launcher->opened, QStringList({"10"}));
    setResourceDialogLauncher(nullptr);
    EXPECT_FALSE(sheet->isAcceptable(QString::fromLatin1(CommandId::Resource_Information)));
    run(CommandId::Resource_Information);
    EXPECT_EQ(launcher->opened.size(), 1);
}

TEST_F(ResourceSheetViewTest, GoToMakesTheRowThatShowsTheNumberCurrent) {
    launcher->pick = {4};
    run(CommandId::Edit_Go_To);
    EXPECT_EQ(sheet->currentIndex().row(), 3);
    EXPECT_EQ(sheet->currentIndex().column(), 0);
    // A resource the filter hides leaves the current row where it is.
    run(CommandId::Show_Material_Resources);
    sheet->setCurrentIndex(sheet->model()->index(0, 1));
    launcher->pick = {1};
    run(CommandId::Edit_Go_To);
    EXPECT_EQ(sheet->currentIndex().row(), 0);
    EXPECT_EQ(sheet->currentIndex().column(), 1);
}

TEST_F(ResourceSheetViewTest, InsertAndDeleteWorkOnTheSelectedRows) {
    selectRows({1, 3});
    run(CommandId::Delete_Rows);
    EXPECT_EQ(names(), QStringLiteral("Ann Cement Eve"));
    document->GetUndoStack()->undo();
    EXPECT_EQ(names(), QStringLiteral("Ann Bob Cement Dan Eve"));

    selectRows({1, 2});
    run(CommandId::Insert_Rows);
    EXPECT_EQ(names(), QStringLiteral("Ann - - Bob Cement Dan Eve"));
    EXPECT_EQ(document->GetUndoStack()->undoText(), QStringLiteral("Insert Row(s)"));
    // The row header numbers the new gap.
    EXPECT_EQ(sheet->model()->headerData(1, Qt::Vertical).toInt(), 2);
    EXPECT_EQ(sheet->model()->headerData(3, Qt::Vertical).toInt(), 4);
}

TEST_F(ResourceSheetViewTest, TheDragCarriesTheSelectedResources) {
    selectRows({2, 0});
    EXPECT_EQ(sheet->getSelection(), ObjectsSelection({DBOID(1), DBOID(3)}));
    std::unique_ptr<QMimeData> data(sheet->createMimeData());
    QPixmap pixmap;
    ASSERT_TRUE(sheet->fillMimeData({}, data.get(), &pixmap));
    EXPECT_FALSE(pixmap.isNull());
    auto *drag = qobject_cast<CResourceDragMimeData *>(data.get());
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->resourceNumbers(), std::set<int>({1, 3}));
    EXPECT_TRUE(CResourceDragMimeData::isResourceDragFrom(data.get(), document.get()));
    // Other data, or no selection, is refused.
    QMimeData plain;
    EXPECT_FALSE(sheet->fillMimeData({}, &plain, &pixmap));
    sheet->selectionModel()->clearSelection();
    std::unique_ptr<QMimeData> empty(sheet->createMimeData());
    EXPECT_FALSE(sheet->fillMimeData({}, empty.get(), &pixmap));
    EXPECT_TRUE(sheet->canStartDrag());
    EXPECT_FALSE(sheet->acceptsDrops());
}

}  // namespace

// Document windows: the panes and their headers, the view undo commands, the project file
// watcher, and a picture of a window with an imported project.

#include "DocumentWindowFixture.h"

#include "engine/IDocument.h"
#include "storage/IConfig.h"
#include "ui/ViewIds.h"
#include "views/framework/InsertDeleteRowsCmd.h"
#include "views/framework/ShowHideOutlineSymbolsUndoCmd.h"
#include "views/framework/document/ActivateViewUndoCommand.h"
#include "views/framework/document/SplitSwitchCmd.h"
#include "views/framework/document/ViewPortHeader.h"
#include "widgets/SplitterEx.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QtTest/qtestmouse.h>
#include <QUndoStack>

namespace kvt::test {
namespace {

CStubView *stubIn(CMdiChildViewDocker *docker) { return qobject_cast<CStubView *>(docker->currentView()); }

QUndoStack *stackOf(CMdiChild *window) { return window->document()->GetUndoStack(); }

TEST_F(DocumentWindowTest, DockerCachesViewsAndSkipsTheViewShown) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    CMdiChildViewDocker *upper = window->docker(0);
    upper->showView(ViewId::TaskSheetView);
    CStubView *sheet = stubIn(upper);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->calls, (QStringList{QStringLiteral("restore"), QStringLiteral("activate")}));
    EXPECT_EQ(upper->header()->windowTitle(), QStringLiteral("Task Sheet"));

    QSignalSpy shown(upper, &CMdiChildViewDocker::OnSubViewActivated);
    upper->showView(ViewId::TaskSheetView);
    EXPECT_EQ(shown.count(), 0);

    upper->showView(ViewId::ResourceSheetView);
    upper->showView(ViewId::TaskSheetView);
    EXPECT_EQ(stubIn(upper), sheet);  // the same object, restored once
    EXPECT_EQ(sheet->calls.count(QStringLiteral("restore")), 1);
    EXPECT_EQ(sheet->calls.mid(2), (QStringList{QStringLiteral("deactivate"), QStringLiteral("activate")}));
    EXPECT_EQ(shown.count(), 2);

    // The view's own signals reach the window: a view edit marks it modified.
    EXPECT_FALSE(window->isWindowModified());
    emit sheet->OnViewModified();
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(DocumentWindowTest, UnknownViewIsReportedAndThePaneKeepsItsView) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    window->showView(ViewId::TaskSheetView, true);
    window->showView(QUuid::createUuid(), true);
    EXPECT_EQ(window->docker(0)->currentViewId(), ViewId::TaskSheetView);
    ASSERT_EQ(boxes->requests.size(), 1);
    EXPECT_EQ(boxes->requests[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes->requests[0].text.startsWith(QStringLiteral("Can`t find view with ID:")));
    EXPECT_EQ(host->checkedViews.last(), ViewId::TaskSheetView);
}

TEST_F(DocumentWindowTest, HeaderClickActivatesTheInactivePaneOnly) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    window->toggleSplit();
    QCoreApplication::processEvents();
    CViewPortHeader *lowerHeader = window->docker(1)->header();
    EXPECT_EQ(lowerHeader->width(), CViewPortHeader::ExpandedWidth);
    QSignalSpy activated(window->docker(1), &CMdiChildViewDocker::OnViewDockerActivated);
    QTest::mouseClick(lowerHeader, Qt::LeftButton);
    EXPECT_EQ(window->activePane(), 1);
    EXPECT_TRUE(window->docker(1)->isActive());
    EXPECT_FALSE(window->docker(0)->isActive());
    const int once = activated.count();
    EXPECT_GE(once, 1);
    QTest::mouseClick(lowerHeader, Qt::LeftButton);
    EXPECT_EQ(activated.count(), once);

    // The tool box collapses every header.
    emit host->toolBoxVisibilityChanged(true);
    EXPECT_TRUE(lowerHeader->isCollapsed());
    EXPECT_EQ(lowerHeader->minimumWidth(), CViewPortHeader::CollapsedWidth);
    EXPECT_TRUE(window->docker(0)->header()->isCollapsed());
}

TEST_F(DocumentWindowTest, SplitterMovesAndDoubleClicksChooseTheActivePane) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    window->toggleSplit();
    window->docker(1)->activate();
    // The handle double-click collapses the lower pane and activates the upper one.
    QMetaObject::invokeMethod(window, "OnDblClickSplitter");
    EXPECT_FALSE(window->isSplit());
    EXPECT_EQ(window->activePane(), 0);
    QMetaObject::invokeMethod(window, "OnDblClickSplitter");
    EXPECT_TRUE(window->isSplit());
    // Dragged until the upper pane vanishes: the lower pane becomes active.
    window->splitter()->setSizes({0, 200});
    QMetaObject::invokeMethod(window, "OnSplitterResize");
    EXPECT_EQ(window->activePane(), 1);
}

TEST_F(DocumentWindowTest, ViewSwitchUndoesIntoTheRecordedPaneAndRedoesIntoTheActiveOne) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    QUndoStack *stack = stackOf(window);
    const QUuid old = window->activeViewId();
    auto *command = new CActivateViewUndoCommand(ViewId::TaskSheetView, old, window);
    command->setText(QStringLiteral("View apply 'Task Sheet'"));
    stack->push(command);
    EXPECT_EQ(window->docker(0)->currentViewId(), ViewId::TaskSheetView);
    EXPECT_EQ(host->checkedViews.last(), ViewId::TaskSheetView);
    stack->undo();
    EXPECT_EQ(window->docker(0)->currentViewId(), old);
    EXPECT_EQ(host->checkedViews.last(), old);

    window->toggleSplit();
    window->docker(1)->activate();
    stack->redo();
    EXPECT_EQ(window->docker(1)->currentViewId(), ViewId::TaskSheetView);
    EXPECT_EQ(window->docker(0)->currentViewId(), old);
    stack->undo();  // back in the upper pane, where it was recorded
    EXPECT_EQ(window->docker(0)->currentViewId(), old);
    EXPECT_EQ(CActivateViewUndoCommand(old, old, window).id(), 894165198);
}

TEST_F(DocumentWindowTest, SplitCommandIsItsOwnInverseAndChecksTheAction) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    QUndoStack *stack = stackOf(window);
    auto *split = new CSplitSwitchCmd(window, host->split);
    EXPECT_EQ(split->text(), QStringLiteral("Split Window"));
    stack->push(split);
    EXPECT_TRUE(window->isSplit());
    EXPECT_TRUE(host->split->isChecked());
    auto *unsplit = new CSplitSwitchCmd(window, host->split);
    EXPECT_EQ(unsplit->text(), QStringLiteral("Remove Split Window"));
    window->docker(1)->activate();
    stack->push(unsplit);
    EXPECT_FALSE(window->isSplit());
    EXPECT_EQ(window->activePane(), 0);
    EXPECT_FALSE(host->split->isChecked());
    stack->undo();
    EXPECT_TRUE(window->isSplit());
    EXPECT_TRUE(host->split->isChecked());
    stack->undo();
    EXPECT_FALSE(window->isSplit());
    stack->redo();
    EXPECT_TRUE(window->isSplit());
}

TEST_F(DocumentWindowTest, OutlineSymbolsCommandSwitchesTheDocumentProperty) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    IConfig *config = window->document()->GetConfig();
    QUndoStack *stack = stackOf(window);
    for (bool show : {true, false}) {
        auto *command = new CShowHideOutlineSymbolsUndoCmd(show, config);
        EXPECT_EQ(command->text(), show ? QStringLiteral("Show outline symbols") : QStringLiteral("Hide outline symbols"));
        stack->push(command);
        EXPECT_EQ(config->GetProperty(QStringLiteral("show_outline_syms")).toBool(), show);
        stack->undo();
        EXPECT_EQ(config->GetProperty(QStringLiteral("show_outline_syms")).toBool(), !show);
        stack->redo();
        EXPECT_TRUE(window->isWindowModified());
    }
    CShowHideOutlineSymbolsUndoCmd without(true, nullptr);
    without.redo();  // nothing to switch
}

TEST(InsertDeleteRowsCmd, InsertsAndRemovesExactlyItsRows) {
    QStandardItemModel model(10, 1);
    for (int row = 0; row < 10; ++row)
        model.setItem(row, 0, new QStandardItem(QString::number(row)));
    auto column = [&] {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, 0).data().toString();
        return texts.join(QLatin1Char(','));
    };
    CInsertDeleteRowsCmd insert(CInsertDeleteRowsCmd::InsertMode, &model, 5, 3);
    insert.redo();
    EXPECT_EQ(column(), QStringLiteral("0,1,2,3,4,,,,5,6,7,8,9"));
    insert.undo();
    EXPECT_EQ(column(), QStringLiteral("0,1,2,3,4,5,6,7,8,9"));
    CInsertDeleteRowsCmd remove(CInsertDeleteRowsCmd::DeleteMode, &model, 5, 3);
    remove.redo();
    EXPECT_EQ(column(), QStringLiteral("0,1,2,3,4,8,9"));
    remove.undo();
    EXPECT_EQ(column(), QStringLiteral("0,1,2,3,4,,,,8,9"));
    CInsertDeleteRowsCmd other(7, &model, 0, 2);
    other.redo();
    other.undo();
    EXPECT_EQ(model.rowCount(), 10);
}

// Appends a byte to the file, as another program would.
void touchFromOutside(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n");
}

TEST_F(DocumentWindowTest, WatcherHearsOutsideWritesButNotTheProgramsOwnSave) {
    const QString path = dir.file(QStringLiteral("Watched.kvt"));
    {
        CMdiChild *window = newDocument();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->saveTo(path));
        window->close();
    }
    QCoreApplication::processEvents();
    CMdiChild *window = openFile(path);
    ASSERT_TRUE(window);
    ASSERT_TRUE(host->watcher->isWatching(path));
    QSignalSpy changed(host->watcher, &CKvtProjectFileWatcher::fileChanged);

    editProject(window);
    ASSERT_TRUE(window->save());
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(host->watcher->isWatching(path));

    // The notice of a write is pending on the watcher as soon as the write returns.
    touchFromOutside(path);
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), path);

    // Saving under a new name moves the watch to the new file.
    const QString other = dir.file(QStringLiteral("Moved.kvt"));
    ASSERT_TRUE(window->saveTo(other));
    EXPECT_FALSE(host->watcher->isWatching(path));
    EXPECT_TRUE(host->watcher->isWatching(other));
    window->close();
    EXPECT_FALSE(host->watcher->isWatching(other));
}

TEST_F(DocumentWindowTest, WithoutWatcherFilesOpenSaveAndClose) {
    host->mode = 1;
    host->watcher = nullptr;
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    const QString path = dir.file(QStringLiteral("Unwatched.kvt"));
    ASSERT_TRUE(window->saveTo(path));
    EXPECT_TRUE(window->close());
    QCoreApplication::processEvents();
    CMdiChild *reopened = openFile(path);
    ASSERT_TRUE(reopened);
    editProject(reopened);
    EXPECT_TRUE(reopened->save());
}

TEST_F(DocumentWindowTest, PictureOfAnImportedProject) {
    CMdiChild *window = importFile(planFile());
    ASSERT_TRUE(window);
    window->toggleSplit();
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + QStringLiteral("/document_window.png");
    EXPECT_TRUE(host->grab().save(file));
}

}  // namespace
}  // namespace kvt::test

// The main window: command bindings and routing to a fake command target, the Open filter, the
// File commands and files dropped on the window.

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "app/mainwindow/MenuWidget.h"
#include "app/mainwindow/UndoRedoView.h"
#include "engine/IDocument.h"
#include "ui/CommandIds.h"
#include "views/framework/IView.h"
#include "views/framework/document/MdiChild.h"

#include "tests/app/FakeViewBase.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>

#include <memory>

namespace {

// Reads a tab-separated table from the test data directory and returns one list of columns per
// row, leaving out empty lines and lines that start with '#'. The path is joined from adjacent
// literals, so KVT_APP_TEST_DATA must itself be a string literal. A file that cannot be opened
// records a failure but does not stop the test, so callers must check the number of rows before
// indexing into them.
QList<QStringList> readTable(const QString &name) {
    QFile file(QStringLiteral(KVT_APP_TEST_DATA "/") + name);
    // Text mode turns "\r\n" into "\n", so the last column of a row never ends in a carriage
    // return.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<QStringList> rows;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            rows.append(QString::fromUtf8(line).split(QLatin1Char('\t')));
    return rows;
}

// A view whose command target accepts and checks the identifiers it is told, and records what
// it executes.
class FakeView : public kvt::test::FakeViewBase, public ICmdUITarget {
public:
    QSet<QString> acceptable;
    QSet<QString> checked;
    // Keeps the order of execution and any repeats, so a test can tell one call from two.
    QStringList executed;

    bool isAcceptable(const QString &id) override { return acceptable.contains(id); }
    bool isChecked(const QString &id) override { return checked.contains(id); }
    void execute(const QString &id, const QVariant &) override { executed.append(id); }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { window.show(); }
    // Runs after the locals of the test body are gone and before the window member is destroyed.
    // The view is unbound first, then the remaining document windows are removed.
    void TearDown() override {
        window.bindActiveView(nullptr);
        // subWindowList returns its list by value, so deleting the windows inside the loop does
        // not disturb the iteration.
        for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
            sub->setWindowModified(false);
            // A direct delete sends no close event, so the window has no chance to ask about or
            // refuse its removal.
            delete sub;
        }
    }
    // Looks the identifier up through the command mapper, the same way the window binds it. The
    // cast gives null when the mapped object is not a QAction, and the tests use the result
    // unchecked, so pass only identifiers that are bound.
    QAction *action(const char *id) { return qobject_cast<QAction *>(window.commandMapper().actionOf(QLatin1String(id))); }

    // GoogleTest builds a new fixture for each test, so every test starts with its own window and
    // no state carries over.
    CMainWindow window;
};

TEST_F(MainWindowTest, The79CommandIdsAreBoundInTableOrderAndDisabledAtStart) {
    const QList<QStringList> rows = readTable(QStringLiteral("MainWindowCommandIds.txt"));
    // The loop below indexes both lists up to 79, so both sizes are asserted, which stops the
    // test, rather than merely expected.
    ASSERT_EQ(rows.size(), 79);
    const QList<CMenuSignalMapper::Registration> &bindings = window.commandMapper().registrations();
    ASSERT_EQ(bindings.size(), 79);
    for (int i = 0; i < 79; ++i) {
        // Adds the command identifier to any failure reported in this pass, since the index alone
        // would not say which row is wrong.
        SCOPED_TRACE(rows[i][0].toStdString());
        // Column 0 is the identifier and column 1 the object name of its action. Both are compared
        // at the same index, so two swapped registrations fail even though the set of commands is
        // unchanged.
        EXPECT_EQ(bindings[i].first, rows[i][0]);
        EXPECT_EQ(bindings[i].second->objectName(), rows[i][1]);
        EXPECT_FALSE(qobject_cast<QAction *>(bindings[i].second)->isEnabled());
    }
}

TEST_F(MainWindowTest, CommandStatesFollowTheActiveCommandTarget) {
    FakeView view;
    // Edit_Cut is accepted only, Show_Critical_Tasks is accepted and checked, and Edit_Copy is in
    // neither set, so enabling and checking are shown to be separate answers from the view.
    view.acceptable = {QLatin1String(CommandId::Edit_Cut), QLatin1String(CommandId::Show_Critical_Tasks)};
    view.checked = {QLatin1String(CommandId::Show_Critical_Tasks)};
    window.bindActiveView(&view);
    ASSERT_EQ(window.commandTarget(), &view);
    window.OnUpdateUIState();
    EXPECT_TRUE(action(CommandId::Edit_Cut)->isEnabled());
    EXPECT_TRUE(action(CommandId::Show_Critical_Tasks)->isEnabled());
    EXPECT_TRUE(action(CommandId::Show_Critical_Tasks)->isChecked());
    EXPECT_FALSE(action(CommandId::Show_All_Tasks)->isChecked());  // checked in the form, not by the view
    EXPECT_FALSE(action(CommandId::Edit_Copy)->isEnabled());

    // Without a target every bound action is disabled and keeps its checked state.
    window.bindActiveView(nullptr);
    window.OnUpdateUIState();
    EXPECT_FALSE(action(CommandId::Edit_Cut)->isEnabled());
    EXPECT_TRUE(action(CommandId::Show_Critical_Tasks)->isChecked());
}

TEST_F(MainWindowTest, TriggeredActionsExecuteOnTheActiveTargetOnly) {
    FakeView view;
    view.acceptable = {QLatin1String(CommandId::Zoom_In)};
    window.bindActiveView(&view);
    // Bound actions start disabled, and QAction::trigger does nothing on a disabled action, so the
    // state has to be refreshed before the trigger below can reach the view.
    window.OnUpdateUIState();
    action(CommandId::Zoom_In)->trigger();
    EXPECT_EQ(view.executed, QStringList{QLatin1String(CommandId::Zoom_In)});
    window.bindActiveView(nullptr);
    // Calls the slot directly, so the outcome does not depend on whether the action is still
    // enabled. With no target bound, the count must stay at 1.
    window.OnMenuAction(action(CommandId::Zoom_In));
    EXPECT_EQ(view.executed.size(), 1);
}

TEST_F(MainWindowTest, IdentifiersAreCaseSensitive) {
    FakeView view;
    // The view accepts only the lower-case spelling, while the window asks with the identifier as
    // it is declared. The test needs an identifier with at least one upper-case letter, or the two
    // spellings would be equal.
    view.acceptable = {QString::fromLatin1(CommandId::Edit_Paste).toLower()};
    window.bindActiveView(&view);
    window.OnUpdateUIState();
    EXPECT_FALSE(action(CommandId::Edit_Paste)->isEnabled());
}

TEST_F(MainWindowTest, TheMainFrameHandsOutBoundActionsAndFreshSeparators) {
    EXPECT_EQ(window.createAction(QLatin1String(CommandId::Edit_Copy)), window.ui().action_Edit_Copy);
    QAction *first = window.createAction(QLatin1String(CommandId::Separator));
    QAction *second = window.createAction(QLatin1String(CommandId::Separator));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isSeparator());
    // Each separator is a new object owned by the form's separator action, so it is freed with
    // that action at the latest and the caller need not delete it.
    EXPECT_EQ(first->parent(), window.ui().action_Separator);
    EXPECT_EQ(window.createAction(QStringLiteral("{no-such-command}")), nullptr);
}

TEST_F(MainWindowTest, NoTwoActiveActionsShareAShortcut) {
    QHash<QKeySequence, QString> owners;
    // The search is recursive and takes in disabled actions too, so a key may not be shared even
    // by commands that are never enabled together.
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->shortcut().isEmpty())
            continue;
        // value() returns an empty string for a key not seen yet, which is what marks the shortcut
        // as free.
        const QString owner = owners.value(action->shortcut());
        EXPECT_TRUE(owner.isEmpty()) << action->shortcut().toString().toStdString() << ": "
                                     << owner.toStdString() << " and " << action->objectName().toStdString();
        owners.insert(action->shortcut(), action->objectName());
    }
}

TEST_F(MainWindowTest, StartsWithoutDocumentCommandsAndWithTheLocalFileMenu) {
    const CMainWindowUi &ui = window.ui();
    for (QAction *action : {ui.action_File_Close, ui.action_File_CloseAll, ui.action_File_Save, ui.action_File_SaveAs,
                            ui.action_File_Print,
                            ui.action_File_PrintPreview, ui.action_File_PageSetup, ui.action_Reports,
                            ui.action_Statistic, ui.action_Assign_Resources, ui.action_Edit_Undo, ui.action_Edit_Redo})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(ui.action_File_New->isEnabled());
    EXPECT_TRUE(ui.action_File_Open->isEnabled());
    EXPECT_FALSE(ui.toolBox->isEnabled());
    const QList<QAction *> menus = ui.mainMenu->actions();
    ASSERT_GE(menus.size(), 2);
    EXPECT_EQ(menus[0], ui.menuFile->menuAction());
    EXPECT_EQ(menus[1], ui.menuEdit->menuAction());
    // Both menus exist in the form but must not be attached to the menu bar.
    EXPECT_FALSE(menus.contains(ui.menuFile_Online->menuAction()));
    EXPECT_FALSE(menus.contains(ui.menuFile_Offline->menuAction()));
    EXPECT_TRUE(ui.action_Custom_Fields->isVisible());  // in the Project menu, disabled without a sheet
    EXPECT_EQ(ui.mainToolBar->iconSize(), QSize(24, 24));
    // The View menu starts with the Main Views entries, band by band, then a separator before
    // "More Views...".
    QStringList entries;
    for (QAction *action : ui.menuView->actions()) {
        // The walk stops at the submenu itself, so the separator just before it is still collected
        // and gives the expected text its final "-".
        if (action == ui.menuMore_Views->menuAction())
            break;
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(entries.join(QLatin1Char('|')), QStringLiteral("Calendar|Gantt Chart|Network Diagram|-|Resource "
                                                             "Graph|Resource Sheet|-|Task Usage|Resource Usage|-"));
    auto *undoButton = qobject_cast<QToolButton *>(ui.mainToolBar->widgetForAction(ui.action_Edit_Undo));
    ASSERT_NE(undoButton, nullptr);
    // In this mode a click on the button runs the action, and only the arrow beside it opens the
    // drop-down.
    EXPECT_EQ(undoButton->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(undoButton->menu(), window.undoDropDown());
}

TEST_F(MainWindowTest, OpenFilterListsSortedPlugInFiltersAndAllFilesLast) {
    EXPECT_EQ(CMainWindow::openFileFilter({}),
              QStringLiteral("Microsoft XML Files (*.xml);;Quorvel Project Plans (*.kvt);;All Files (*.kvt *.xml)"));
    // "All Files" holds the documents and every plug-in's patterns, each once.
    EXPECT_EQ(CMainWindow::openFileFilter({{QStringLiteral("Microsoft Project Files (*.mpp);;"), QStringLiteral("mpp")},
                                           {QStringLiteral("Microsoft Excel Files (*.xlsx *.xls);;"),
                                            QStringLiteral("xlsx")}}),
              QStringLiteral("Microsoft Excel Files (*.xlsx *.xls);;Microsoft Project Files (*.mpp);;Microsoft XML "
                             "Files (*.xml);;Quorvel Project Plans (*.kvt);;All Files (*.kvt *.xml *.mpp *.xlsx "
                             "*.xls)"));
    // A plug-in without filter or extension adds nothing.
    EXPECT_EQ(CMainWindow::openFileFilter({{QString(), QString()}}), CMainWindow::openFileFilter({}));
}

TEST_F(MainWindowTest, NewMakesADocumentWindowAndClosingTheLastDisablesTheDocumentCommands) {
    window.on_action_File_New_triggered();
    QMdiArea *area = window.ui().mdiArea;
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Create new document"));
    EXPECT_TRUE(window.ui().action_File_Save->isEnabled());
    EXPECT_TRUE(window.ui().toolBox->isEnabled());
    ASSERT_NE(window.activeDocumentWindow(), nullptr);
    EXPECT_EQ(window.undoGroup().activeStack(), window.activeDocumentWindow()->document()->GetUndoStack());

    window.on_action_File_Close_triggered();
    // No event loop runs here, so objects handed to deleteLater stay alive until their deferred
    // delete events are sent explicitly. Without this, the search below could still find the
    // closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->findChildren<CMdiChild *>().isEmpty());
    EXPECT_FALSE(window.ui().action_File_Save->isEnabled());
    EXPECT_FALSE(window.ui().toolBox->isEnabled());
    EXPECT_EQ(window.commandTarget(), nullptr);
}

TEST_F(MainWindowTest, ChoosingAnotherViewInTheToolBoxIsOneUndoableStep) {
    window.on_action_File_New_triggered();
    CMdiChild *child = window.activeDocumentWindow();
    ASSERT_NE(child, nullptr);
    QUndoStack *stack = child->document()->GetUndoStack();
    const QUuid before = child->activeViewId();
    // Changes are measured against this count, so the test does not rely on a new document
    // starting with an empty undo stack.
    const int count = stack->count();
    window.OnToolBoxAction(before);  // the view already shown: nothing
    EXPECT_EQ(stack->count(), count);
    const QUuid sheet(QStringLiteral("{5295f637-12d9-45b3-a529-8784f1101db5}"));
    window.OnToolBoxAction(sheet);
    ASSERT_EQ(stack->count(), count + 1);
    // The new command sits at the index equal to the old count: with 0 commands before, its text
    // is at index 0. The assertion above guarantees that the index exists.
    EXPECT_EQ(stack->text(count), QStringLiteral("View apply 'Resource Sheet'"));
    EXPECT_EQ(child->activeViewId(), sheet);
    stack->undo();
    EXPECT_EQ(child->activeViewId(), before);
}

TEST_F(MainWindowTest, ADroppedFileUrlOpensTheFile) {
    kvt::test::TempDir temp;
    // A document of the program's own format, saved from a new window, then dropped.
    window.on_action_File_New_triggered();
    CMdiChild *child = window.activeDocumentWindow();
    ASSERT_NE(child, nullptr);
    const QString path = temp.file(QStringLiteral("dropped.kvt"));
    ASSERT_TRUE(child->saveTo(path));
    // Removes the source window, so the single window counted after the drop can only be the one
    // opened from the file.
    delete child;

    QMimeData data;
    // The web address comes first on purpose: it must neither block the drop nor open a window,
    // and the local file after it must still be found.
    data.setUrls({QUrl(QStringLiteral("https://example.com/plan.kvt")), QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    ASSERT_EQ(window.ui().mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(window.activeDocumentWindow()->document()->GetFilePath(), path);
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of crashing.
    EXPECT_EQ(window.recentFiles().value(0), path);

    QMimeData text;
    text.setText(QStringLiteral("plain text"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Starts the event as refused, so it could end up accepted only if a handler accepted it.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(&window, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// The main window destroys its document windows first in its destructor, while the area, the
// menus and the tool box they report their closing to are whole; no notice of the area reaches a
// window that is already being destroyed (the active one goes while another is left).
TEST(MainWindowTeardown, DocumentWindowsGoFirstWhileTheAreaIsWhole) {
    // Held by pointer so that the test can destroy the window at a chosen moment and inspect the
    // results afterwards.
    auto window = std::make_unique<CMainWindow>();
    window->show();
    window->on_action_File_New_triggered();
    window->on_action_File_New_triggered();
    QPointer<QMdiArea> area = window->ui().mdiArea;
    const QList<CMdiChild *> children = area->findChildren<CMdiChild *>();
    ASSERT_EQ(children.size(), 2);
    // The second window made is the active one, which sets up the case where the active window is
    // destroyed while another still exists.
    ASSERT_EQ(window->activeDocumentWindow(), children.last());
    QList<QPointer<CMdiChild>> guards;
    QList<bool> areaWhole;
    for (CMdiChild *child : children) {
        guards << child;
        // The signal is emitted during each child's destruction, and the QPointer reads null once
        // the area's own destruction has begun, so each entry records whether the area was still
        // whole. The lambda refers to locals by reference, and they outlive the reset below.
        QObject::connect(child, &QObject::destroyed, [&] { areaWhole << !area.isNull(); });
    }
    window.reset();
    // Two entries also show that each of the two windows reported its destruction exactly once.
    EXPECT_EQ(areaWhole, QList<bool>({true, true}));
    for (const QPointer<CMdiChild> &guard : guards)
        EXPECT_TRUE(guard.isNull());
}

}  // namespace

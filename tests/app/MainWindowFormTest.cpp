// The main window's form against the tables of its actions, menus and tool bars kept in data/,
// the view tool box, and the undo history drop-down.

#include "app/mainwindow/MainWindowToolBox.h"
#include "app/mainwindow/MainWindowUi.h"
#include "app/mainwindow/MenuWidget.h"
#include "app/mainwindow/UndoRedoModel.h"
#include "app/mainwindow/UndoRedoView.h"
#include "views/framework/ViewsDispatcher.h"
#include "widgets/ToolButtonEx.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

// The lines of a data file without comments, each split at tabs.
QList<QStringList> readFormTable(const QString &name) {
    // The macro must be a string literal, since it is joined with "/" at compile time. A file that
    // cannot be opened fails the expectation but the function goes on and returns no rows, so the
    // row count asserted first in each calling test is what stops that test.
    QFile file(QStringLiteral(KVT_APP_TEST_DATA "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
    QList<QStringList> rows;
    // A final newline leaves an empty last piece after the split, and the check for empty lines
    // drops it.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Empty fields are kept, so an action without a shortcut or icon still gives its full
        // number of columns as long as the tabs are there.
        rows.append(QString::fromUtf8(line).split(QLatin1Char('\t')));
    }
    return rows;
}

// The settings of an action in the words of the form tables, as a set.
QSet<QString> settingsOf(QAction *action) {
    // A word is added only where the action departs from QAction's defaults, so an action left at
    // its defaults gives an empty set and matches an empty settings column.
    QSet<QString> settings;
    // A hidden action also reads as disabled: ask for the enabled state while it is shown.
    const bool visible = action->isVisible();
    action->setVisible(true);
    const bool enabled = action->isEnabled();
    // Put back before the hidden check below, which would otherwise find every action visible.
    action->setVisible(visible);
    if (action->isCheckable())
        settings.insert(QStringLiteral("checkable"));
    if (action->isChecked())
        settings.insert(QStringLiteral("checked"));
    if (!action->isVisible())
        settings.insert(QStringLiteral("hidden"));
    if (!enabled)
        settings.insert(QStringLiteral("disabled"));
    if (action->shortcutContext() == Qt::ApplicationShortcut)
        settings.insert(QStringLiteral("shortcut works application-wide"));
    if (!action->autoRepeat())
        settings.insert(QStringLiteral("no auto-repeat"));
    if (action->menuRole() == QAction::NoRole)
        settings.insert(QStringLiteral("menu role: none"));
    return settings;
}

// Qt's tool tip and icon text of an action that sets neither: the text without "&" and "...".
QString strippedText(QString text) {
    // "Save &As..." becomes "Save As". Trimming comes last because the removals can leave a space
    // at an end.
    return text.remove(QStringLiteral("...")).remove(QLatin1Char('&')).trimmed();
}

// The settings column: the flags, and the tool tip and icon text (empty when not given).
QSet<QString> parseSettings(const QString &column, QString *toolTip, QString *iconText) {
    QSet<QString> settings;
    // Semicolons split first, then a comma followed by a space, so neither may occur inside a tool
    // tip or icon text in the table. The two output strings are written only when their entry is
    // found; the caller passes them empty and reads empty as "not given".
    for (const QString &part : column.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (QString word : part.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            word = word.trimmed();
            // The prefix is 9 characters long with its space. What follows loses its last and then
            // its first character, the quoting marks: tool tip "Undo" gives Undo. The icon text
            // below works the same way with a prefix of 10.
            if (word.startsWith(QLatin1String("tool tip ")))
                *toolTip = word.mid(9).chopped(1).mid(1);
            else if (word.startsWith(QLatin1String("icon text ")))
                *iconText = word.mid(10).chopped(1).mid(1);
            else
                settings.insert(word);
        }
    }
    return settings;
}

// The entries of a container as the data file writes them.
QString entriesOf(const QWidget *container) {
    QStringList entries;
    for (const QAction *action : container->actions()) {
        // A separator becomes "-", a submenu ">" with the name of the menu and not of the action
        // that opens it, and anything else the action's own name. A cut entry, a separator and a
        // submenu read "action_Edit_Cut - >menuFile_Online".
        if (action->isSeparator())
            entries.append(QStringLiteral("-"));
        else if (action->menu())
            entries.append(QLatin1Char('>') + action->menu()->objectName());
        else
            entries.append(action->objectName());
    }
    return entries.join(QLatin1Char(' '));
}

// Builds the form anew for each test, so a test may toggle actions or show the window without
// affecting the next. The window is declared before the form object and therefore outlives it.
class MainWindowFormTest : public ::testing::Test {
protected:
    void SetUp() override { ui.setupUi(&window); }

    QMainWindow window;
    CMainWindowUi ui;
};

TEST_F(MainWindowFormTest, EveryActionHasTheTextsShortcutIconAndSettingsOfTheTable) {
    const QList<QStringList> rows = readFormTable(QStringLiteral("MainWindowActions.txt"));
    // The number is fixed so that a row lost from the table, or an action added without one, fails
    // here. A new action needs its row and a change of the three counts in this test.
    ASSERT_EQ(rows.size(), 160);
    const QList<QAction *> actions = ui.allActions();
    ASSERT_EQ(actions.size(), 160);
    QSet<QString> names;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        // Asserted before any column is read, because the indexes 0 to 4 below rely on it.
        ASSERT_EQ(row.size(), 5) << row.join(QLatin1Char('|')).toStdString();
        QAction *action = window.findChild<QAction *>(row[0]);
        ASSERT_NE(action, nullptr) << row[0].toStdString();
        SCOPED_TRACE(row[0].toStdString());
        // The table must list the actions in the order of allActions(). Looking the action up by
        // name and comparing it with position i checks both the name and the order.
        EXPECT_EQ(action, actions[i]);
        EXPECT_EQ(action->parent(), &window);
        EXPECT_EQ(action->text(), row[1]);
        // An empty column makes an empty key sequence, which equals the shortcut of an action that
        // has none.
        EXPECT_EQ(action->shortcut(), QKeySequence(row[2]));
        EXPECT_EQ(action->icon().isNull(), row[3].isEmpty());
        // An icon made from a file name is not null even when the file does not exist, so the
        // resource itself is looked up as well.
        if (!row[3].isEmpty())
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/GUI/Icons/") + row[3])) << row[3].toStdString();
        QString toolTip, iconText;
        // This call also fills toolTip and iconText, so it has to come before the two comparisons
        // that use them.
        EXPECT_EQ(settingsOf(action), parseSettings(row[4], &toolTip, &iconText));
        EXPECT_EQ(action->toolTip(), toolTip.isEmpty() ? strippedText(row[1]) : toolTip);
        EXPECT_EQ(action->iconText(), iconText.isEmpty() ? strippedText(row[1]) : iconText);
        names.insert(row[0]);
    }
    // A set drops repeats, so a name listed twice would leave fewer than 160.
    EXPECT_EQ(names.size(), 160);
}

TEST_F(MainWindowFormTest, MenusAndToolBarsHoldTheirEntriesInOrder) {
    const QList<QStringList> rows = readFormTable(QStringLiteral("MainWindowContainers.txt"));
    ASSERT_EQ(rows.size(), 32);
    for (const QStringList &row : rows) {
        // These lines have the form "name: entries" and are cut at the first colon. The entries
        // are compared as one string, so a changed order fails just as a missing entry does.
        const QString line = row.value(0);
        const QString name = line.section(QLatin1Char(':'), 0, 0);
        const QString entries = line.section(QLatin1Char(':'), 1).trimmed();
        QWidget *container = window.findChild<QWidget *>(name);
        ASSERT_NE(container, nullptr) << name.toStdString();
        EXPECT_EQ(entriesOf(container), entries) << name.toStdString();
    }
}

TEST_F(MainWindowFormTest, MenusAndToolBarsHaveTheirTitlesAndSettings) {
    const QList<QStringList> rows = readFormTable(QStringLiteral("MainWindowMenus.txt"));
    ASSERT_EQ(rows.size(), 31);
    int menus = 0;
    for (const QStringList &row : rows) {
        SCOPED_TRACE(row[0].toStdString());
        // value(2) gives an empty string when the row has no third column, so such a row counts as
        // a menu without tear-off.
        if (row.value(2) == QLatin1String("toolbar")) {
            auto *toolBar = window.findChild<QToolBar *>(row[0]);
            ASSERT_NE(toolBar, nullptr);
            EXPECT_EQ(toolBar->windowTitle(), row[1]);
            EXPECT_EQ(window.toolBarArea(toolBar), Qt::TopToolBarArea);
            continue;
        }
        ++menus;
        auto *menu = window.findChild<QMenu *>(row[0]);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), row[1]);
        EXPECT_EQ(menu->isTearOffEnabled(), row.value(2) == QLatin1String("tear-off"));
        // The form's lookup by name must return the same object that the window holds under that
        // name.
        EXPECT_EQ(ui.menu(row[0]), menu);
    }
    // 27 of the 31 rows are menus, which leaves 4 tool bars. The count of the window's own menus
    // below catches a menu that has no row in the table.
    EXPECT_EQ(menus, 27);
    EXPECT_EQ(window.findChildren<QMenu *>().size(), 27);
}

TEST_F(MainWindowFormTest, WindowLayoutIsTheFirstStartLayout) {
    EXPECT_EQ(window.objectName(), QStringLiteral("CMainWindowClass"));
    EXPECT_EQ(window.size(), QSize(966, 763));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kavetra"));
    EXPECT_EQ(window.centralWidget(), ui.centralwidget);
    EXPECT_EQ(window.menuBar(), ui.mainMenu);
    EXPECT_EQ(window.statusBar(), ui.statusbar);
    EXPECT_EQ(ui.mdiArea->parentWidget(), ui.centralwidget);
    EXPECT_EQ(ui.toolBox->minimumWidth(), 100);
    // A tool box with pages opens on the first one; without pages Qt reports -1.
    EXPECT_EQ(ui.toolBox->currentIndex(), ui.toolBox->count() > 0 ? 0 : -1);
    EXPECT_FALSE(window.toolBarBreak(ui.mainToolBar));
    EXPECT_FALSE(window.toolBarBreak(ui.formatToolBar));
    // A break means that the tool bar starts a new line in its area; the other three checked here
    // continue the line they are on.
    EXPECT_TRUE(window.toolBarBreak(ui.customFormsToolBar));
    EXPECT_FALSE(window.toolBarBreak(ui.TrackingToolBar));
    EXPECT_EQ(ui.mainToolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(MainWindowFormTest, ViewBarShowsAndHidesTheToolBox) {
    // Children of a window that is not shown report themselves as invisible, so the checks below
    // need the window on screen.
    window.show();
    ASSERT_TRUE(ui.toolBox->isVisible());
    ui.action_View_View_Bar->setChecked(false);
    EXPECT_FALSE(ui.toolBox->isVisible());
    ui.action_View_View_Bar->setChecked(true);
    EXPECT_TRUE(ui.toolBox->isVisible());
}

TEST_F(MainWindowFormTest, AnActionInSeveralPlacesIsOneObject) {
    // contains() compares pointers, so this holds only if both places share the action. Disabling
    // or checking it once then takes effect in both.
    EXPECT_TRUE(ui.menuEdit->actions().contains(ui.action_Edit_Cut));
    EXPECT_TRUE(ui.mainToolBar->actions().contains(ui.action_Edit_Cut));
    EXPECT_TRUE(ui.menuFile_Online->actions().contains(ui.action_File_Online_New));
    EXPECT_TRUE(ui.menuFile_Offline->actions().contains(ui.action_File_Online_New));
}

// --- view tool box ---

QStringList buttonNames(QWidget *page) {
    QStringList names;
    const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    // A button without the property counts as shown, and one with the property set to false is
    // left out. The property is read in place of isVisible(), which would be false for every
    // button here because these tests never show the box.
    for (QToolButtonEx *button : page->findChildren<QToolButtonEx *>())
        if (button->property("markedAsVisible").toBool() || !button->property("markedAsVisible").isValid())
            names.append(dispatcher.getViewName(button->viewId()));
    return names;
}

QStringList pageTitles(const QToolBox &box) {
    QStringList titles;
    // One string for each page, "title:view,view", so that a single comparison covers the pages,
    // their order and their buttons.
    for (int i = 0; i < box.count(); ++i)
        titles.append(box.itemText(i) + QLatin1Char(':') + buttonNames(box.widget(i)).join(QLatin1Char(',')));
    return titles;
}

TEST(MainWindowToolBoxTest, GroupsAndBandsFollowTheRegisteredViews) {
    CMainWindowToolBox box;
    EXPECT_EQ(pageTitles(box),
              (QStringList{QStringLiteral("Main Views:Calendar,Gantt Chart,Network Diagram,Resource Graph,Resource "
                                          "Sheet,Task Usage,Resource Usage"),
                           QStringLiteral("More Views:Relationship Diagram,Descriptive Network Diagram,Task "
                                          "Sheet,Milestone Rollup,Milestone Date Rollup"),
                           QStringLiteral("Forms:Task Details,Task Form,Task Name,Task Usage Form,Resource Form,Resource "
                                          "Name")}));
    EXPECT_TRUE(CMainWindowToolBox::otherViews().isEmpty());
    // The first button sets the width that the others must share. Without any button it would stay
    // -1, and the check after the loop would fail.
    int width = -1;
    for (QToolButtonEx *button : box.findChildren<QToolButtonEx *>()) {
        if (width < 0)
            width = button->minimumWidth();
        EXPECT_EQ(button->minimumWidth(), width);
        EXPECT_EQ(button->maximumWidth(), 73);
        // Looking the button up by its view id must lead back to the same button, so two buttons
        // cannot stand for one view.
        EXPECT_EQ(box.viewButton(button->viewId()), button);
        ASSERT_NE(button->action(), nullptr);
    }
    EXPECT_GT(width, 0);
    // A single pane of the Gantt group has no button of its own.
    EXPECT_EQ(box.viewButton(QUuid(QStringLiteral("{73fe556d-70f4-4633-a891-9ee6cbc83055}"))), nullptr);
}

TEST(MainWindowToolBoxTest, ResourcePoolFilterShowsOnlyResourceViewsAndRestoresThePages) {
    CMainWindowToolBox box;
    // A page left without a resource view disappears altogether, as "More Views" does here, and
    // does not stay as an empty page.
    box.updateViewFilter(true);
    EXPECT_EQ(pageTitles(box), (QStringList{QStringLiteral("Main Views:Resource Graph,Resource Sheet,Resource Usage"),
                                            QStringLiteral("Forms:Resource Form,Resource Name")}));
    box.updateViewFilter(false);
    QStringList titles;
    for (int i = 0; i < box.count(); ++i)
        titles.append(box.itemText(i));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Main Views"), QStringLiteral("More Views"), QStringLiteral("Forms")}));
    // Four commas mean five views, so the page has its buttons back and not just its title.
    EXPECT_EQ(pageTitles(box).value(1).count(QLatin1Char(',')), 4);
}

TEST(MainWindowToolBoxTest, ClickingAButtonIntoTheCheckedStateSelectsItsView) {
    CMainWindowToolBox box;
    QList<QUuid> selected;
    QObject::connect(&box, &CMainWindowToolBox::viewButtonSelected, [&](QUuid id) { selected.append(id); });
    QToolButtonEx *sheet = box.viewButton(QUuid(QStringLiteral("{5295f637-12d9-45b3-a529-8784f1101db5}")));
    ASSERT_NE(sheet, nullptr);
    sheet->click();
    ASSERT_FALSE(selected.isEmpty());
    // Compared as a set, so the signal may come more than once for a click as long as it names no
    // other view.
    EXPECT_EQ(QSet<QUuid>(selected.begin(), selected.end()), QSet<QUuid>{sheet->viewId()});
    // Checking the button's action (a View menu entry) switches as well.
    QToolButtonEx *calendar = box.viewButton(CMainWindowToolBox::mainViews().value(0));
    ASSERT_NE(calendar, nullptr);
    calendar->action()->setChecked(true);
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_EQ(selected.last(), calendar->viewId());
}

// --- undo history drop-down ---

class NamedCommand : public QUndoCommand {
public:
    // Pushing a command calls its redo(), which is empty here, so the stack's index is the only
    // thing that moves. Commands without an id of their own are not merged, so each push adds a
    // row.
    explicit NamedCommand(const QString &text) : QUndoCommand(text) {}
    void redo() override {}
    void undo() override {}
};

QStringList rowsOf(const QAbstractItemModel &model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.index(row, 0).data().toString());
    return rows;
}

// Starts each test with "Edit 1" to "Edit 5" done and the index at 5. Members are destroyed in
// reverse order: the stack first, then the group, then the window.
class UndoDropDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stack has to join the group first, because setActiveStack() ignores a stack that is
        // not a member.
        group.addStack(&stack);
        group.setActiveStack(&stack);
        // The stack takes ownership of the commands it is given and deletes them.
        for (int i = 1; i <= 5; ++i)
            stack.push(new NamedCommand(QStringLiteral("Edit %1").arg(i)));
    }
    QWidget window;
    QUndoGroup group;
    QUndoStack stack;
};

TEST_F(UndoDropDownTest, UndoRowsAreNewestFirstAndRedoRowsNextFirst) {
    CMenuWidget *undo = CMenuWidget::createUndoDropDown(&window, &group, 0);
    CMenuWidget *redo = CMenuWidget::createUndoDropDown(&window, &group, 1);
    // Takes back "Edit 5" and "Edit 4" after both lists were made, so the models must follow the
    // index and not keep the rows they had at creation.
    stack.setIndex(3);
    EXPECT_EQ(rowsOf(*undo->view()->model()),
              (QStringList{QStringLiteral("Edit 3"), QStringLiteral("Edit 2"), QStringLiteral("Edit 1")}));
    EXPECT_EQ(rowsOf(*redo->view()->model()), (QStringList{QStringLiteral("Edit 4"), QStringLiteral("Edit 5")}));
    const QAbstractItemModel &model = *undo->view()->model();
    // The model has one column and, at this index, three rows, so column 1 and row 3 are out of
    // range.
    EXPECT_FALSE(model.index(0, 1).isValid());
    EXPECT_FALSE(model.index(3, 0).isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::ToolTipRole).isValid());
}

TEST_F(UndoDropDownTest, HoveringSelectsFromTheTopAndClickingUndoesThatMany) {
    CMenuWidget *undo = CMenuWidget::createUndoDropDown(&window, &group, 0);
    CUndoRedoView *view = undo->view();
    // Stands in for the mouse resting on the third row: rows 0 to 2 are selected, which makes
    // three actions.
    view->selectUpTo(view->model()->index(2, 0));
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 3);
    EXPECT_EQ(undo->statusLine()->text(), QStringLiteral("Undo 3 action(s)"));
    // The signal is emitted directly, so the view needs no size or position on screen. Row 2 means
    // three steps, from index 5 to 2.
    emit view->clicked(view->model()->index(2, 0));
    EXPECT_EQ(stack.index(), 2);

    CMenuWidget *redo = CMenuWidget::createUndoDropDown(&window, &group, 1);
    redo->view()->selectUpTo(redo->view()->model()->index(1, 0));
    EXPECT_EQ(redo->statusLine()->text(), QStringLiteral("Redo 2 action(s)"));
    // At index 2 the redo rows are "Edit 3", "Edit 4" and "Edit 5". Row 1 means two steps, to
    // index 4.
    emit redo->view()->clicked(redo->view()->model()->index(1, 0));
    EXPECT_EQ(stack.index(), 4);
}

TEST_F(UndoDropDownTest, OpeningSizesForAtMostTenRowsOfTheWidestEntry) {
    // Makes 20 commands, twice the number of rows shown, with the widest text at the twelfth and
    // so neither the first nor the last row.
    for (int i = 6; i <= 20; ++i)
        stack.push(new NamedCommand(i == 12 ? QStringLiteral("The longest command text") : QStringLiteral("Edit %1").arg(i)));
    CMenuWidget *undo = CMenuWidget::createUndoDropDown(&window, &group, 0);
    emit undo->aboutToShow();
    // The menu's actions are placeholders that give it its size: ten for the height, the first
    // with the widest text for the width.
    const QList<QAction *> rows = undo->actions();
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows.first()->text(), QStringLiteral("The longest command text"));
    // Opening selects the newest entry at once, so the status line already speaks of one action
    // before the mouse moves.
    EXPECT_EQ(undo->statusLine()->text(), QStringLiteral("Undo 1 action(s)"));
    EXPECT_TRUE(undo->statusLine()->isReadOnly());
    EXPECT_EQ(undo->view()->selectionModel()->selectedIndexes().size(), 1);
    emit undo->aboutToShow();  // the placeholders are replaced, not added
    EXPECT_EQ(undo->actions().size(), 10);
}

TEST_F(UndoDropDownTest, FollowsTheActiveStackAndForgetsADestroyedOne) {
    CMenuWidget *undo = CMenuWidget::createUndoDropDown(&window, &group, 0);
    // Allocated separately because the test deletes it below; a QUndoGroup does not own its
    // stacks.
    auto *other = new QUndoStack;
    group.addStack(other);
    other->push(new NamedCommand(QStringLiteral("Other")));
    group.setActiveStack(other);
    EXPECT_EQ(rowsOf(*undo->view()->model()), QStringList{QStringLiteral("Other")});
    delete other;
    // A destroyed stack leaves its group, which then has no active stack. The list is empty
    // although the fixture's stack, with its five commands, is still a member.
    EXPECT_EQ(undo->view()->model()->rowCount(), 0);
}

}  // namespace

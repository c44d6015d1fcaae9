// CMainWindow: construction, settings, closing, the registration of document windows and the
// host interfaces handed to plug-ins and document windows.

#include "app/mainwindow/MainWindow.h"

#include "app/WorkingMode.h"
#include "app/mainwindow/ActionState.h"
#include "app/mainwindow/DocumentWindow.h"
#include "app/mainwindow/FormatToolBar.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "app/mainwindow/MainWindowTools.h"
#include "app/mainwindow/MenuWidget.h"
#include "app/mainwindow/UndoStepProgress.h"
#include "app/mainwindow/WindowFieldServices.h"
#include "app/plugins/ExtResMenuHandler.h"
#include "app/plugins/GuiEngineImpl.h"
#include "app/plugins/PluginManagerDlg.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "pluginhost/PluginManager.h"
#include "storage/GlobalConfig.h"
#include "ui/ApplicationStyle.h"
#include "ui/CommandIds.h"
#include "ui/ExceptionReport.h"
#include "ui/SaveTarget.h"
#include "app/mainwindow/ToolsDialogs.h"
#include "update/UpdateChecker.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/table/BaseTableView.h"
#include "widgets/HunSpellChecker.h"
#include "widgets/ToolButtonEx.h"

#include <cstdint>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QScreen>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Commands whose handlers belong to parts of the program not built yet: they stay disabled.
const char *const unbuiltCommands[] = {
    "action_Tools_Spelling",
    "action_Tools_ChangeWorkingTime", "action_Assign_Resources", "action_Tools_Level_resources",
    "action_Tools_Leveling_exceptions",
    "action_Tools_Options", "action_Reports", "action_XSR_Reports", "action_Help_Check_for_updates",
    "action_Help_Proxy_Settings",
    "action_KVT_ViewMenu", "action_KVT_EditMenu", "action_KVT_FormatMenu", "actionCreate_new_baseline",
    "actionChange_baseline", "actionRemove_baseline", "action_Format_Bold_Font", "action_Format_ItalicFont",
    "action_Format_Underline_Font", "action_Format_Strikeout_Font", "action_Format_Align_Left",
    "action_Format_Align_Center", "action_Format_Align_Right",
};

}  // namespace

// The order of the steps matters: the form comes first because all the rest uses its actions, the
// tool bar and tools objects come before the saved layout and the empty-window state are applied,
// and plug-ins load last, into a window that is otherwise set up.
CMainWindow::CMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), m_resourceMenu(std::make_unique<ExtResMenuHandler>()),
      m_fieldServices(std::make_unique<CWindowFieldServices>()) {
    // Set before setupUi, so the provider is already in place when the form's widgets are created.
    QToolButtonEx::setViewNameProvider(
        [](const QUuid &id) { return CViewsDispatcher::instance().getViewName(id); });
    m_ui.setupUi(this);
    setupViewMenus();
    setAcceptDrops(true);
    CGlobalConfig &config = CGlobalConfig::instance();
    statusBar()->setVisible(config.GetProperty(QStringLiteral("@show_status_bar"), true).toBool());

    connect(m_ui.mdiArea, &QMdiArea::subWindowActivated, this, &CMainWindow::OnMdiActivated);
    m_ui.mainToolBar->setIconSize(QSize(24, 24));
    connect(m_ui.toolBox, &CMainWindowToolBox::viewButtonSelected, this,
            qOverload<const QUuid &>(&CMainWindow::OnToolBoxAction));
    // An action added to the window itself answers its shortcut even when no visible menu holds
    // it.
    addAction(m_ui.action_KVT_ViewMenu);
    addAction(m_ui.action_KVT_EditMenu);
    addAction(m_ui.action_KVT_FormatMenu);
    setupStyles();
    setupUndoRedo();
    bindCommandIds();
    connect(m_ui.menuView, &QMenu::aboutToShow, this, &CMainWindow::onUpdateTableEntryMenu);
    setupWindowMenu();
    // No document is open yet. This has to follow setupWindowMenu, which creates the tile, cascade
    // and split actions and the documents separator that the call changes.
    setEnabledViewsButtons(false);
    setupRecentFiles();
    // The mapped object is the document window that addDocumentWindow registered for the triggered
    // menu entry.
    connect(&m_windowMapper, &QSignalMapper::mappedObject, this,
            [this](QObject *window) { setActiveWindow(qobject_cast<QWidget *>(window)); });
    setupLanguagesMenu();
    setupTrayIcon();
    setupAutoSave();
    // A save over a file names the window that shows it, whichever command writes the file, and
    // leaves that window marked changed.
    setOpenDocumentLookup([this](const QString &path) {
        // Canonical paths make two spellings of one file equal, through links or "..". The path is
        // empty for a file that does not exist, so the isEmpty test below keeps a save to a new
        // file from matching a document that has no file on disk either.
        const QString wanted = QFileInfo(path).canonicalFilePath();
        QList<COpenDocumentWindow> holding;
        for (QMdiSubWindow *window : m_ui.mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            auto *child = qobject_cast<CMdiChild *>(window);
            IDocument *document = child ? child->document() : nullptr;
            if (document && !wanted.isEmpty() && QFileInfo(document->GetFilePath()).canonicalFilePath() == wanted) {
                // The callback may run after the window has gone, so it holds a guarded pointer
                // and then does nothing.
                const QPointer<CMdiChild> held(child);
                holding << COpenDocumentWindow{child, child->titleWithoutMark(), [held] {
                                                   if (held)
                                                       held->markChangedBesideUndo();
                                               }};
            }
        }
        return holding;
    });
    connect(m_ui.action_Statistic, &QAction::triggered, this, [this] { on_action_Statistic_trigged(); });

    m_ui.toolBox->installEventFilter(this);
    // A filter on the application sees the events of other objects too, not just this window's, so
    // the handler has to pick out the ones it wants. The destructor takes both filters off again.
    qApp->installEventFilter(this);
    connect(m_ui.action_View_View_Bar, &QAction::toggled, this, &CMainWindow::toolBoxVisibilityChanged);
    QToolButtonEx::setToolBox(m_ui.toolBox);
    // The connection above comes first because toggled is emitted only when the state changes: a
    // stored value that differs from the form's then reaches toolBoxVisibilityChanged.
    m_ui.action_View_View_Bar->setChecked(config.GetProperty(QStringLiteral("@views_tb_visible"), true).toBool());
    applyWorkingModeToMenus(1);
    // Runs after bindCommandIds and before m_tools exists, so releaseAvailableCommands below works
    // on commands that are already marked.
    disableUnbuiltCommands();
    // Table-cell formats and the tools and project commands.
    m_formatToolBar = new CFormatToolBar(this);
    if (const auto &makeUpdateChecker = CToolsDialogs::instance().makeUpdateChecker) {
        m_updateChecker = makeUpdateChecker();
        m_updateChecker->setVersion(QStringLiteral("1.3.0"));
    }
    m_tools = new CMainWindowTools(this);
    m_tools->releaseAvailableCommands();

    // restoreState finds tool bars by object name, so they must exist by now. The version 0 has to
    // equal the one closeEvent passes to saveState; with another number Qt rejects the saved state
    // and leaves the layout as it is.
    const QByteArray state = config.GetProperty(QStringLiteral("@main_window_state")).toByteArray();
    if (!state.isEmpty())
        restoreState(state, 0);
    // Null means that no window is closing. The area is empty, so this takes the last-window
    // branch and puts commands, format controls and view buttons into their no-document state;
    // m_formatToolBar and m_tools must therefore exist.
    documentWindowClosed(nullptr);

    runReportingExceptions([this] {
        CPluginManager::instance().loadPlugins(std::make_shared<plugin::CMainWindowGuiFactory>(this), this, this);
    });
    m_resourceMenu->parentMenu = m_ui.menuInsert;
    // Comes after the plug-ins are loaded and the parent menu is set.
    m_resourceMenu->update();
}

CMainWindow::~CMainWindow() {
    // The lookup captures this window, so it is withdrawn before anything it reads is torn down.
    setOpenDocumentLookup(nullptr);
    CPluginManager::instance().unloadAll();
    // Document windows report their closing to this window while they are destroyed: destroy
    // them while the actions, menus and tool box they reach still exist.
    // A closed window waiting for its deferred deletion is no longer listed by the area.
    for (CMdiChild *window : m_ui.mdiArea->findChildren<CMdiChild *>())
        delete window;
    clearViewMenus();
    // The tool box is a child of this window and is destroyed with it, so the pointer shared by
    // the buttons is cleared first.
    QToolButtonEx::setToolBox(nullptr);
    m_ui.toolBox->removeEventFilter(this);
    qApp->removeEventFilter(this);
}

void CMainWindow::disableUnbuiltCommands() {
    for (const char *name : unbuiltCommands) {
        // A name with no action in the form is skipped.
        if (QAction *action = m_ui.action(QLatin1String(name)))
            markUnbuilt(action);
    }
}

void CMainWindow::setupViewMenus() {
    const QList<QUuid> main = CMainWindowToolBox::mainViews();
    const QList<QUuid> more = CMainWindowToolBox::moreViews();
    const QList<QUuid> forms = CMainWindowToolBox::formViews();
    const QList<QUuid> other = CMainWindowToolBox::otherViews();
    // With no views in any group the menus are left exactly as they are.
    if (main.isEmpty() && more.isEmpty() && forms.isEmpty() && other.isEmpty())
        return;
    QAction *moreAction = m_ui.menuMore_Views->menuAction();
    fillViewMenu(m_ui.toolBox, main, m_ui.menuView, moreAction);
    // The separator goes directly before the More Views entry, and only when there are views on
    // both sides for it to divide.
    if (!main.isEmpty() && !more.isEmpty())
        m_ui.menuView->insertSeparator(moreAction);
    fillViewMenu(m_ui.toolBox, more, m_ui.menuMore_Views, nullptr);
    fillViewMenu(m_ui.toolBox, forms, m_ui.menuForms, nullptr);
    fillViewMenu(m_ui.toolBox, other, m_ui.menuOther_Views, nullptr);
}

void CMainWindow::finishCellEditing() {
    // The search is recursive, so it reaches tables nested at any depth, but only in the active
    // document window; editors in other windows stay open.
    if (CMdiChild *child = activeDocumentWindow())
        for (CBaseTableView *table : child->findChildren<CBaseTableView *>())
            table->finishCellEditing();
}

namespace {
// The tasks of the document window's plan; 0 without one.
std::int64_t mainWindowPlanTasks(CMdiChild *child) {
    IDocument *document = child ? child->document() : nullptr;
    IProject *project = document ? document->GetProject() : nullptr;
    // A missing window, document or project each gives 0, so callers need no checks of their own.
    return project ? std::int64_t(project->GetTasksList().size()) : 0;
}
}  // namespace

void CMainWindow::setupUndoRedo() {
    QAction *undo = m_ui.action_Edit_Undo;
    QAction *redo = m_ui.action_Edit_Redo;
    // The group's signals report changes only, so the starting state is copied by hand here and
    // again for redo.
    undo->setEnabled(m_undoGroup.canUndo());
    connect(&m_undoGroup, &QUndoGroup::canUndoChanged, undo, &QAction::setEnabled);
    // An open cell editor writes its text into its own cell before the plan's rows move.
    connect(undo, &QAction::triggered, this, [this] {
        finishCellEditing();
        // The flag selects the direction: true undoes, false redoes. The task count is taken after
        // the cell editor has been closed, so it includes whatever that edit did to the plan.
        runUndoStep(m_undoGroup, this, true, mainWindowPlanTasks(activeDocumentWindow()));
    });
    redo->setEnabled(m_undoGroup.canRedo());
    connect(&m_undoGroup, &QUndoGroup::canRedoChanged, redo, &QAction::setEnabled);
    connect(redo, &QAction::triggered, this, [this] {
        finishCellEditing();
        runUndoStep(m_undoGroup, this, false, mainWindowPlanTasks(activeDocumentWindow()));
    });

    // The last argument tells the lists apart: 0 for undo, 1 for redo.
    m_undoDropDown = CMenuWidget::createUndoDropDown(this, &m_undoGroup, 0);
    m_redoDropDown = CMenuWidget::createUndoDropDown(this, &m_undoGroup, 1);
    // widgetForAction gives null when the tool bar does not hold the action; the list is then not
    // attached. With MenuButtonPopup the arrow opens the list while the button itself still runs a
    // single step.
    if (auto *button = qobject_cast<QToolButton *>(m_ui.mainToolBar->widgetForAction(undo))) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setMenu(m_undoDropDown);
    }
    if (auto *button = qobject_cast<QToolButton *>(m_ui.mainToolBar->widgetForAction(redo))) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setMenu(m_redoDropDown);
    }
}

// Links the command ids to the form's actions through m_commandMapper, which createAction later
// searches by id. Each bound action starts disabled, and the mapper's onAction signal leads to
// OnMenuAction. Bindings without an action in the form are passed over.
void CMainWindow::bindCommandIds() {
    for (const CommandId::Binding &binding : CommandId::bindings) {
        if (QAction *action = m_ui.action(QLatin1String(binding.actionName))) {
            m_commandMapper.registerAction(QLatin1String(binding.id), action);
            action->setEnabled(false);
        }
    }
    connect(&m_commandMapper, &CMenuSignalMapper::onAction, this, &CMainWindow::OnMenuAction);
}

void CMainWindow::setupWindowMenu() {
    QMenu *menu = m_ui.menuWindow;
    m_tileAction = menu->addAction(tr("&Tile"));
    m_tileAction->setStatusTip(tr("Tile the windows"));
    connect(m_tileAction, &QAction::triggered, m_ui.mdiArea, &QMdiArea::tileSubWindows);
    m_cascadeAction = menu->addAction(tr("&Cascade"));
    m_cascadeAction->setStatusTip(tr("Cascade the windows"));
    connect(m_cascadeAction, &QAction::triggered, m_ui.mdiArea, &QMdiArea::cascadeSubWindows);
    menu->addSeparator();
    m_splitAction = menu->addAction(tr("&Split"));
    m_splitAction->setCheckable(true);
    m_splitAction->setStatusTip(tr("Split the active window"));
    // Added last on purpose: addDocumentWindow appends the window entries to the end of this menu,
    // so they land below this separator.
    m_documentsSeparator = menu->addSeparator();
    m_documentsSeparator->setText(tr("Documents:"));
}

CMdiChild *CMainWindow::activeDocumentWindow() const {
    // Null when no sub-window is active or the active one is not a CMdiChild, so callers have to
    // test the result.
    return qobject_cast<CMdiChild *>(m_ui.mdiArea->activeSubWindow());
}

void CMainWindow::updateActiveUndoStack() {
    CMdiChild *child = activeDocumentWindow();
    IDocument *document = child ? child->document() : nullptr;
    QUndoStack *stack = document ? document->GetUndoStack() : nullptr;
    // A stack joins the group the first time its document becomes active.
    if (stack && !m_undoGroup.stacks().contains(stack))
        m_undoGroup.addStack(stack);
    // A null stack is passed on deliberately: the group then has nothing to undo or redo, and its
    // signals disable both actions.
    m_undoGroup.setActiveStack(stack);
}

void CMainWindow::addDocumentWindow(CMdiChild *child) {
    runReportingExceptions([&] {
        if (child && child->document()) {
            if (QAction *action = child->windowAction()) {
                m_ui.menuWindow->addAction(action);
                // The unique connection keeps a window that is registered twice from being mapped
                // twice by a single click.
                connect(action, &QAction::triggered, &m_windowMapper, qOverload<>(&QSignalMapper::map),
                        Qt::UniqueConnection);
                m_windowMapper.setMapping(action, child);
            }
            enable(m_ui.action_Reports, true);
            enable(m_ui.action_XSR_Reports, true);
            enable(m_ui.action_Tools_Spelling, CHunSpellChecker::instance().isDictionaryLoaded());
        }
        // Works on the active window, which need not be the child just added, and so runs even
        // when child is null.
        updateDocumentActions();
    });
}

void CMainWindow::updateDocumentActions() {
    CMdiChild *child = activeDocumentWindow();
    IDocument *document = child ? child->document() : nullptr;
    // Without a document the actions keep their state; documentWindowClosed handles the case where
    // no window is left.
    if (!document)
        return;
    // A resource pool disables the whole group below, menus included; for any other document the
    // group is enabled.
    const bool enabled = !document->IsResourcePool();
    for (QAction *action :
         {m_ui.action_Tools_ChangeWorkingTime, m_ui.menuCreate_BaseLine->menuAction(), m_ui.actionCreate_new_baseline,
          m_ui.actionChange_baseline, m_ui.actionRemove_baseline, m_ui.action_Statistic,
          m_ui.action_Tools_Level_resources, m_ui.action_Tools_Leveling_exceptions, m_ui.action_Share_Resources,
          m_ui.action_Shared_Resources_Create_Master_Project_For_Resource_Pool,
          m_ui.action_Shared_Resources_Refresh_Resource_data, m_ui.action_Shared_Resources_Synchronize_Resource_Pool,
          m_ui.menuTask_Filters->menuAction(), m_ui.menuTask_Groups->menuAction()})
        enable(action, enabled);
}

// Called for a document window that is closing, or with null to apply the state without documents.
// Work falls into three parts: releasing the bindings if the window is the current one, disabling
// the document commands if no other window remains, and removing the window's menu entry in either
// case.
void CMainWindow::documentWindowClosed(CMdiChild *child) {
    runReportingExceptions([&] {
        keepAutoSaveCopyOf(child);
        // Closing a window in the background leaves the bindings to the current one untouched.
        if (child && child == m_currentDocumentWindow) {
            clearActiveBindings(nullptr);
            // An open Assign Resources window lets go of the closing document at once.
            if (m_tools)
                m_tools->followActiveView();
        }
        // The area may still list the closing window, so it is not counted. With A and B open,
        // closing B finds A and last becomes false; with only B listed, last stays true.
        bool last = true;
        for (QMdiSubWindow *window : m_ui.mdiArea->subWindowList())
            if (window != child)
                last = false;
        if (last) {
            // A null child never meets the condition above, so its bindings are cleared here.
            if (!child)
                clearActiveBindings(nullptr);
            for (QAction *action : {m_ui.action_Reports, m_ui.action_XSR_Reports, m_ui.action_Tools_ChangeWorkingTime,
                                    m_ui.actionCreate_new_baseline, m_ui.actionChange_baseline,
                                    m_ui.actionRemove_baseline, m_ui.action_Assign_Resources,
                                    m_ui.action_Tools_Spelling, m_ui.action_Statistic,
                                    m_ui.action_Tools_Level_resources, m_ui.action_Tools_Leveling_exceptions})
                enable(action, false);
            m_ui.action_Assign_Resources->setChecked(false);
            if (m_formatToolBar)
                m_formatToolBar->setEnabledTableCellFormatActions(false);
            if (m_tools)
                m_tools->closeAssignResourcesDialog();
            setEnabledViewsButtons(false);
            clearViewMenus();
        }
        if (child && child->windowAction())
            m_ui.menuWindow->removeAction(child->windowAction());
    });
}

// Makes the given window current, or none for null, and drops every target that belonged to the
// previous one, so commands cannot go on addressing its views.
void CMainWindow::clearActiveBindings(CMdiChild *documentWindow) {
    m_currentDocumentWindow = documentWindow;
    m_activeView = nullptr;
    m_cellFormatTarget = nullptr;
    m_printTarget = nullptr;
    m_commandTarget = nullptr;
    m_objectsView = nullptr;
}

// Switches what needs an open document: the view buttons, the tool box, and the view, file and
// window commands. The actions made by setupWindowMenu are included.
void CMainWindow::setEnabledViewsButtons(bool enabled) {
    QToolButtonEx::setButtonsEnabled(enabled);
    m_ui.toolBox->setEnabled(enabled);
    for (QAction *action : {m_ui.menuMore_Views->menuAction(), m_ui.menuForms->menuAction(), m_ui.action_View_View_Bar,
                            m_ui.menuViewTables->menuAction(), m_ui.action_File_Print, m_ui.action_File_PageSetup,
                            m_ui.action_File_PrintPreview, m_ui.action_File_Save, m_ui.action_File_SaveAs,
                            m_ui.action_File_Export, m_ui.action_File_Close, m_ui.action_File_CloseAll, m_tileAction,
                            m_cascadeAction, m_splitAction})
        enable(action, enabled);
    // Split is a checkable action, so it is also unchecked; otherwise it would still show a split
    // with no window open.
    if (!enabled && m_splitAction)
        m_splitAction->setChecked(false);
    if (m_documentsSeparator)
        m_documentsSeparator->setVisible(enabled);
}

// Builds a menu from the View menu's entries up to and including Forms, followed by the view bar
// switch. The actions are shared with the main menu, so their checked and enabled states agree.
// Each call makes a new menu, which lives until it is deleted or this window is destroyed.
QMenu *CMainWindow::createViewsContextMenu() {
    auto *menu = new QMenu(this);
    const QList<QAction *> actions = m_ui.menuView->actions();
    for (QAction *action : actions) {
        menu->addAction(action);
        if (action == m_ui.menuForms->menuAction())
            break;
    }
    menu->addAction(m_ui.action_View_View_Bar);
    return menu;
}

void CMainWindow::closeEvent(QCloseEvent *event) {
    const bool accepted = runReportingExceptions([&] {
        const QList<QMdiSubWindow *> windows = m_ui.mdiArea->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow *window : windows) {
            // Changed windows are closed first, since they are the likely ones to refuse. If B is
            // changed and refuses, an unchanged A is still open and the program goes on as before.
            if (window->isWindowModified()) {
                if (!window->close()) {
                    event->ignore();
                    return;
                }
                // Deleted at once rather than later, so the area no longer lists the window when
                // the check further down counts what is left.
                delete window;
            }
        }
        // The list is read again because the first pass deleted windows from it.
        for (QMdiSubWindow *window : m_ui.mdiArea->subWindowList(QMdiArea::CreationOrder))
            if (window->close())
                delete window;
        // A window that refused in the second pass, or a document window still bound as current,
        // keeps the main window open.
        if (m_currentDocumentWindow || !m_ui.mdiArea->subWindowList().isEmpty()) {
            event->ignore();
            return;
        }
        event->accept();
        // Reached only when no document window is left, so a cancelled close neither writes
        // settings nor removes the auto-save copies.
        CGlobalConfig &config = CGlobalConfig::instance();
        config.SetProperty(QStringLiteral("@views_tb_visible"), m_ui.action_View_View_Bar->isChecked());
        config.SetProperty(QStringLiteral("@application_style"), styleCode);
        config.SetProperty(QStringLiteral("@main_window_state"), saveState(0));
        config.SetProperty(QStringLiteral("@main_window_geometry"), saveGeometry());
        removeOwnAutoSaveCopies();
    });
    // The early returns above leave only the lambda and have already ignored the event. This
    // covers a false result, where the event may have been accepted before the settings were
    // written.
    if (!accepted)
        event->ignore();
}

void CMainWindow::showWithStoredGeometry() {
    // The size, place and maximised state of the last session; the first time, the whole screen.
    const QByteArray geometry =
        CGlobalConfig::instance().GetProperty(QStringLiteral("@main_window_geometry")).toByteArray();
    // restoreGeometry returns false for data it cannot read, and the window then opens as on the
    // first start.
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        show();
        return;
    }
    // The available area leaves out task bars and docks. It is set before maximising so that the
    // window has a sensible size to return to.
    if (QScreen *shownOn = screen())
        setGeometry(shownOn->availableGeometry());
    showMaximized();
}

bool CMainWindow::event(QEvent *event) {
    bool result = false;
    // Qt does not support exceptions passing through its event loop, so they are stopped here, and
    // the event counts as not handled.
    if (!runReportingExceptions([&] { result = QMainWindow::event(event); }))
        return false;
    return result;
}

void CMainWindow::showStatusMessage(const QString &text, int timeout) {
    statusBar()->showMessage(text, timeout);
}

int CMainWindow::workingMode() {
    // The :: is needed: without it the name would mean this member function and not the global
    // variable.
    return ::workingMode;
}

bool CMainWindow::isViewToolBoxVisible() {
    // Also false while the main window itself is hidden, because isVisible takes the parents into
    // account.
    return m_ui.toolBox->isVisible();
}

void CMainWindow::checkViewButton(const QUuid &viewId) {
    runReportingExceptions([&] {
        // An unknown view or a button already checked changes nothing here, but the two updates
        // below run in every case.
        if (QToolButtonEx *button = m_ui.toolBox->viewButton(viewId))
            if (!button->isChecked())
                button->setChecked(true);
        OnUpdateUIState();
        OnMdiSubViewActivated();
    });
}

bool CMainWindow::isViewButtonUnchecked(const QUuid &viewId) {
    QToolButtonEx *button = m_ui.toolBox->viewButton(viewId);
    // A view without a button gives false, so false does not prove that the button is checked.
    return button && !button->isChecked();
}

QAction *CMainWindow::createAction(const QString &commandId) {
    if (commandId == QLatin1String(CommandId::Separator)) {
        // Each call makes a new separator, owned by the form's separator action. Other ids return
        // the one shared action registered in bindCommandIds, which the caller must not delete.
        auto *separator = new QAction(m_ui.action_Separator);
        separator->setSeparator(true);
        return separator;
    }
    return qobject_cast<QAction *>(m_commandMapper.actionOf(commandId));
}

void CMainWindow::setUpdatesLocked(bool locked) {
    setUpdatesLockedFlag(locked);
    // Only unlocking asks for a repaint, and only of the active document window, after the flag
    // has been changed.
    if (!locked)
        if (CMdiChild *child = activeDocumentWindow())
            child->update();
}

void CMainWindow::on_actionPlug_in_Manager_triggered() {
    runReportingExceptions([this] {
        PluginManagerDlg dialog(this);
        // Must come before exec, which does not return until the dialog is closed.
        dialog.setResourceMenuHandler(m_resourceMenu.get());
        dialog.exec();
    });
}

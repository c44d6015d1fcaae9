// CMainWindow: command states, menu routing, document window and view activation, the
// view-specific menus, the undoable view switch and the event filter.

#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/ActionState.h"
#include "app/mainwindow/DocumentWindow.h"
#include "app/mainwindow/FormatToolBar.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "app/mainwindow/MainWindowTools.h"
#include "engine/IDocument.h"
#include "model/IObjectsDisplay.h"
#include "print/IPrintable.h"
#include "ui/ExceptionReport.h"
#include "views/framework/ITableInterfaces.h"
#include "views/framework/IView.h"
#include "views/framework/IViewGroup.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/framework/document/ActivateViewUndoCommand.h"
#include "widgets/ToolButtonEx.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMenu>
#include <QUndoStack>

Q_LOGGING_CATEGORY(lcMainWindow, "kvt.mainwindow", QtWarningMsg)

void CMainWindow::OnUpdateUIState() {
    runReportingExceptions([this] {
        if (!isVisible())
            return;
        // A snapshot: a command target may change the bindings while it answers.
        const QList<CMenuSignalMapper::Registration> bindings = m_commandMapper.registrations();
        ICmdUITarget *target = m_commandTarget;
        for (const CMenuSignalMapper::Registration &binding : bindings) {
            auto *action = qobject_cast<QAction *>(binding.second);
            if (!action)
                continue;
            const bool enabled = target && target->isAcceptable(binding.first);
            if (action->isEnabled() != enabled)
                action->setEnabled(enabled);
            if (target && action->isCheckable()) {
                const bool checked = target->isChecked(binding.first);
                if (action->isChecked() != checked)
                    action->setChecked(checked);
            }
        }
    });
}

void CMainWindow::OnMenuAction(QObject *action) {
    runReportingExceptions([&] {
        if (!action || !m_commandTarget)
            return;
        m_commandTarget->execute(m_commandMapper.commandIdOf(action), QVariant());
    });
}

void CMainWindow::OnMdiActivated(QMdiSubWindow *window) {
    runReportingExceptions([&] {
        auto *child = qobject_cast<CMdiChild *>(window);
        if (!isVisible() || !child || child == m_currentDocumentWindow)
            return;
        IDocument *newDocument = child->document();
        const bool newPool = newDocument && newDocument->IsResourcePool();
        bool poolSwitch = true;
        if (m_currentDocumentWindow) {
            IDocument *oldDocument = m_currentDocumentWindow->document();
            poolSwitch = (oldDocument && oldDocument->IsResourcePool()) != newPool;
        }
        clearActiveBindings(child);
        if (poolSwitch) {
            m_ui.toolBox->updateViewFilter(newPool);
            updateDocumentActions();
            for (QMenu *menu : {m_ui.menuMore_Views, m_ui.menuForms, m_ui.menuOther_Views})
                menu->menuAction()->setVisible(!menu->isEmpty());
        }
        updateActiveUndoStack();
        qCDebug(lcMainWindow) << "active view:" << CViewsDispatcher::instance().getViewName(child->activeViewId());
        checkViewButton(child->activeViewId());
        if (QAction *action = child->windowAction())
            action->setChecked(true);
        OnMdiSubViewActivated();
        OnUpdateUIState();
    });
}

void CMainWindow::OnMdiSubViewActivated() {
    runReportingExceptions([this] {
        if (!isVisible() || !m_currentDocumentWindow)
            return;
        IView *view = dynamic_cast<IView *>(m_currentDocumentWindow->activeView());
        if (view == m_activeView)
            return;
        bindActiveView(view);
        enable(m_ui.action_File_Print, m_printTarget != nullptr);
        enable(m_ui.action_File_PageSetup, m_printTarget != nullptr);
        enable(m_ui.action_File_PrintPreview, m_printTarget != nullptr);
        if (m_formatToolBar)
            m_formatToolBar->setEnabledTableCellFormatActions(m_cellFormatTarget != nullptr);
        if (m_activeView)
            OnUpdateDynamicMenus();
        else
            clearViewMenus();
        enable(m_ui.action_Assign_Resources, m_objectsView && m_objectsView->getObjectsType() == 0);
        if (m_tools)
            m_tools->followActiveView();
    });
}

void CMainWindow::bindActiveView(IView *view) {
    if (view == m_activeView)
        return;
    m_activeView = view;
    m_cellFormatTarget = nullptr;
    m_printTarget = nullptr;
    m_commandTarget = nullptr;
    m_objectsView = nullptr;
    if (view) {
        if (view->isKindOf(FormattableCellsViewKind)) {
            if (view->isKindOf(ViewGroupKind)) {
                if (auto *group = dynamic_cast<IViewGroup *>(view)) {
                    m_cellFormatTarget = dynamic_cast<ITableCellFormatSupport *>(group->firstView());
                    if (!m_cellFormatTarget)
                        m_cellFormatTarget = dynamic_cast<ITableCellFormatSupport *>(group->secondView());
                }
            } else {
                m_cellFormatTarget = dynamic_cast<ITableCellFormatSupport *>(view);
            }
        }
        if (view->isKindOf(PrintableViewKind))
            m_printTarget = dynamic_cast<IPrintable *>(view);
        m_commandTarget = dynamic_cast<ICmdUITarget *>(view);
    }
    if (m_currentDocumentWindow)
        m_objectsView = m_currentDocumentWindow->activeObjectsView();
}

void CMainWindow::OnUpdateDynamicMenus() {
    runReportingExceptions([this] {
        if (!isVisible())
            return;
        clearViewMenus();
        if (!m_activeView)
            return;
        for (int kind : {ColumnMenu, InsertMenu, FormatMenu})
            setViewMenu(kind, m_activeView->createMenu(kind));
    });
}

void CMainWindow::clearViewMenus() {
    for (int kind : {ColumnMenu, InsertMenu, FormatMenu})
        setViewMenu(kind, nullptr);
}

void CMainWindow::setViewMenu(int kind, QMenu *menu) {
    QMenu *const targets[] = {m_ui.menuViewTables, m_ui.menuInsert, m_ui.menuFormat};
    QAction *const anchors[] = {m_ui.action_View_Tables_NoTablesAvailable, m_ui.action_Insert_Project,
                                m_ui.action_Format_Column_Views};
    QMenu *target = targets[kind];
    if (QMenu *old = m_viewMenus[kind]) {
        for (QAction *action : old->actions()) {
            target->removeAction(action);
            if (!action->parent())
                delete action;
        }
        if (kind == ColumnMenu)
            old->setParent(nullptr);
        delete old;
        m_viewMenus[kind] = nullptr;
        if (kind == ColumnMenu)
            m_ui.action_View_Tables_NoTablesAvailable->setVisible(true);
    }
    m_viewMenus[kind] = menu;
    if (!menu)
        return;
    if (!menu->parent())
        menu->setParent(this, menu->windowFlags());
    if (!menu->actions().isEmpty()) {
        if (kind == ColumnMenu)
            m_ui.action_View_Tables_NoTablesAvailable->setVisible(false);
        target->insertActions(anchors[kind], menu->actions());
    }
    if (kind == ColumnMenu)
        onUpdateTableEntryMenu();
}

void CMainWindow::onUpdateTableEntryMenu() {
    runReportingExceptions([this] {
        const QList<QAction *> entries = m_viewMenus[ColumnMenu] ? m_viewMenus[ColumnMenu]->actions() : QList<QAction *>();
        if (entries.isEmpty()) {
            m_ui.menuViewTables->setTitle(tr("Tables: (No Tables)"));
            return;
        }
        QString checked;
        for (QAction *entry : entries) {
            if (entry->isChecked()) {
                checked = entry->text();
                break;
            }
        }
        m_ui.menuViewTables->setTitle(tr("Tables: %1").arg(checked));
    });
}

void CMainWindow::OnToolBoxAction(const QUuid &viewId) {
    runReportingExceptions([&] {
        CMdiChild *child = m_currentDocumentWindow;
        if (viewId.isNull() || !child)
            return;
        const QUuid current = child->activeViewId();
        if (viewId == current)
            return;
        auto *command = new CActivateViewUndoCommand(viewId, current, child);
        command->setText(tr("View apply '%1'").arg(CViewsDispatcher::instance().getViewName(viewId)));
        if (QUndoStack *stack = m_undoGroup.activeStack())
            stack->push(command);
        else
            delete command;
    });
}

void CMainWindow::OnToolBoxAction(const QString &viewId) {
    auto *button = qobject_cast<QToolButtonEx *>(m_toolButtonMapper.mapping(viewId));
    if (button && button->isChecked())
        OnToolBoxAction(button->viewId());
}

void CMainWindow::setActiveWindow(QWidget *window) {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window))
        m_ui.mdiArea->setActiveSubWindow(sub);
}

void CMainWindow::on_action_Edit_Undo_triggered() {
    m_ui.action_Edit_Undo->setEnabled(false);
}

void CMainWindow::on_action_Edit_Redo_triggered() {
    m_ui.action_Edit_Redo->setEnabled(false);
}

bool CMainWindow::eventFilter(QObject *watched, QEvent *event) {
    const bool toolBoxMenu = watched == m_ui.toolBox && event->type() == QEvent::ContextMenu;
    const bool activation = watched == qApp && event->type() == QEvent::ApplicationActivate;
    if (!toolBoxMenu && !activation)
        return QMainWindow::eventFilter(watched, event);
    bool result = false;
    runReportingExceptions([&] {
        if (toolBoxMenu) {
            if (QMenu *menu = createViewsContextMenu()) {
                menu->exec(static_cast<QContextMenuEvent *>(event)->globalPos());
                delete menu;
            }
            result = true;
            return;
        }
        result = QMainWindow::eventFilter(watched, event);
        QCoreApplication::sendPostedEvents();
    });
    return result;
}

void CMainWindow::fillViewMenu(CMainWindowToolBox *toolBox, const QList<QUuid> &ids, QMenu *menu, QAction *before) {
    if (!toolBox || ids.isEmpty() || !menu)
        return;
    const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    QList<QUuid> groups[4];
    for (const QUuid &id : ids) {
        const int flags = id.isNull() ? 0 : dispatcher.getViewFlags(id);
        groups[(flags & 1) ? 0 : (flags & 2) ? 1 : (flags & 4) ? 2 : 3].append(id);
    }
    for (int g = 0; g < 4; ++g) {
        if (groups[g].isEmpty())
            continue;
        if (g > 0 && !groups[g - 1].isEmpty())
            menu->insertSeparator(before);
        for (const QUuid &id : groups[g]) {
            QToolButtonEx *button = toolBox->viewButton(id);
            if (button && button->action())
                menu->insertAction(before, button->action());
        }
    }
    menu->menuAction()->setVisible(!menu->isEmpty());
}

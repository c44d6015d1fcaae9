// The network scene's context menu: over a box the plan commands of the selected boxes and the
// main window's task commands, over empty space the chart settings; the zoom pair always. The
// edit commands stay out while the main window's updates lock is on.

#include "views/network/NetworkTaskScene.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/CommandIds.h"
#include "ui/ExceptionReport.h"
#include "ui/MainFrame.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/TaskSelectionAccessor.h"
#include "views/sheet/task/TaskLookup.h"
#include "widgets/hyperlink/HyperLinkDlg.h"
#include "widgets/hyperlink/HyperLinkEditPanel.h"

#include <QAction>
#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QSet>

namespace {
// One runner serves all scenes, because the static lives for the whole program. While it is empty,
// contextMenuEvent runs the menu itself at the cursor position.
CNetWorkTaskSceneEx::MenuRunner &networkMenuRunner() {
    static CNetWorkTaskSceneEx::MenuRunner runner;
    return runner;
}

// Null when there is no main window widget or when it does not implement IMainFrame;
// createContextMenu then builds no menu.
IMainFrame *networkMainFrame() { return qobject_cast<IMainFrame *>(mainFrameWidget()); }

CNetWorkTaskSceneEx::HyperlinkPrompt &networkHyperlinkPrompt() {
    static CNetWorkTaskSceneEx::HyperlinkPrompt prompt;
    return prompt;
}
}  // namespace

void CNetWorkTaskSceneEx::setMenuRunner(MenuRunner runner) { networkMenuRunner() = std::move(runner); }

void CNetWorkTaskSceneEx::setHyperlinkPrompt(HyperlinkPrompt prompt) { networkHyperlinkPrompt() = std::move(prompt); }

// Gives every selected task the same address. Without a project or a selection, or with neither a
// main window nor an installed prompt to ask through, nothing happens.
void CNetWorkTaskSceneEx::onInsertHyperlink() {
    runReportingExceptions([&] {
        IProject *project = m_document ? m_document->GetProject() : nullptr;
        if (!project || m_selection.empty() || (!mainFrameWidget() && !networkHyperlinkPrompt()))
            return;
        // Ids first: each edit may rebuild the scene.
        const QList<DBOID> ids = selectedTaskIds();
        // The set folds equal links together, so its size tells whether the tasks agree. Links
        // "a", "a", "a" leave one entry and the editor starts with "a"; "a" and "b" leave two and
        // it starts empty. A task without a link counts as well: "a" and "" also start empty.
        QSet<QString> links;
        for (const DBOID &id : ids)
            if (const ITask *task = findTaskById(project, id))
                links.insert(task->GetHyperlink());
        const QString initial = links.size() == 1 ? *links.begin() : QString();
        // No value means the user cancelled and the tasks stay untouched. An accepted empty string
        // is a value and is written like any other address.
        std::optional<QString> address;
        if (networkHyperlinkPrompt()) {
            address = networkHyperlinkPrompt()(m_document, initial);
        } else {
            CHyperLinkDlg dialog(mainFrameWidget(), m_document, initial);
            if (dialog.exec() == QDialog::Accepted)
                address = dialog.panel()->normalizeDocumentLinkText();
        }
        if (!address)
            return;
        // Each task is looked up again by its identifier, since the dialog and the previous edits
        // have run since the first loop. One that is no longer found is skipped.
        for (const DBOID &id : ids)
            if (ITask *task = findTaskById(project, id))
                task->SetHyperlink(*address);
    });
}

// The menu has no parent, so the caller owns it. Returns null without a main frame, as the shared
// commands come from there.
QMenu *CNetWorkTaskSceneEx::createContextMenu(bool boxAtPoint) {
    IMainFrame *frame = networkMainFrame();
    if (!frame)
        return nullptr;
    auto *menu = new QMenu;
    auto addCommand = [&](QMenu *to, const char *id) {
        // An identifier for which the frame returns no action simply adds no entry.
        if (QAction *action = frame->createAction(QString::fromLatin1(id)))
            to->addAction(action);
    };
    // The box commands act on the selection, not on the point, so a box under the cursor is not
    // enough. contextMenuEvent therefore updates the selection before it calls this.
    const bool onSelectedBox = boxAtPoint && !m_selection.empty() && m_selection.front();
    const bool locked = isUpdatesLocked();
    if (!onSelectedBox) {
        QAction *settings = menu->addAction(tr("&Chart Settings"));
        settings->setObjectName(QStringLiteral("ChartSettings"));
        connect(settings, SIGNAL(triggered(bool)), this, SLOT(onFormatChartDlg()));
    } else if (!locked) {
        QAction *remove = menu->addAction(tr("&Delete Task"));
        remove->setObjectName(QStringLiteral("DeleteTask"));
        connect(remove, SIGNAL(triggered(bool)), this, SLOT(onDeleteTask()));
        menu->addSeparator();
        QAction *format = menu->addAction(tr("&Format Box"));
        format->setObjectName(QStringLiteral("FormatBox"));
        format->setEnabled(hasSingleSelection());
        connect(format, SIGNAL(triggered(bool)), this, SLOT(onFormatDlg()));
    }
    // These two stay available under the lock. A locked menu over a selected box holds just them
    // and the zoom pair.
    if (onSelectedBox) {
        addCommand(menu, CommandId::Task_Information);
        addCommand(menu, CommandId::show_Task_Notes);
    }
    menu->addSeparator();
    addCommand(menu, CommandId::Zoom_In);
    addCommand(menu, CommandId::Zoom_Out);
    if (!locked && onSelectedBox) {
        menu->addSeparator();
        addCommand(menu, CommandId::Outlining_Outdent);
        addCommand(menu, CommandId::Outlining_Indent);
        menu->addSeparator();
        for (const char *form : {CommandId::Enter_Form, CommandId::Cost_Form, CommandId::Work_Form,
                                 CommandId::Tracking_Form, CommandId::Link_Form})
            addCommand(menu, form);
        menu->addSeparator();
        QMenu *progress = menu->addMenu(tr("Task Progress"));
        progress->setObjectName(QStringLiteral("TaskProgress"));
        for (const char *percent : {CommandId::Percent_0, CommandId::Percent_25, CommandId::Percent_50,
                                    CommandId::Percent_75, CommandId::Percent_100})
            addCommand(progress, percent);
    }
    return menu;
}

void CNetWorkTaskSceneEx::contextMenuEvent(QGraphicsSceneContextMenuEvent *event) {
    QGraphicsScene::contextMenuEvent(event);
    runReportingExceptions([&] {
        // Drops a started rubber band or link drag and its cursor before the menu opens, so that
        // neither carries on after it closes.
        m_rubberBand.reset();
        m_linkDrag.reset();
        const QList<QGraphicsView *> shownIn = views();
        if (!shownIn.isEmpty()) {
            shownIn.first()->unsetCursor();
            shownIn.first()->viewport()->unsetCursor();
        }
        update();
        CBaseNetworkGraphTaskItem *box = boxAt(event->scenePos());
        // A box that is already selected keeps the whole selection, so the commands reach all of
        // it. With three boxes selected, a click on one of them leaves three; a click on a fourth
        // leaves that one alone. The scene's list and the accessor are cleared and filled together
        // to stay in step.
        if (box && !box->itemSelected() &&
            std::find(m_selection.begin(), m_selection.end(), box) == m_selection.end()) {
            clearSelectionQuietly();
            if (m_accessor)
                m_accessor->clearSelection();
            m_selection.push_back(box);
            box->setSelectedState(true, true);
            if (m_accessor)
                m_accessor->selectTask(box->task()->GetNumber());
            publishSelection();
            emit UpdateSelectedTasks();
        }
        // Owns the parentless menu until the lambda ends, after the runner or exec has returned.
        std::unique_ptr<QMenu> menu(createContextMenu(box != nullptr));
        if (!menu)
            return;
        // Emitted once the menu exists but before it is shown, so that listeners can bring command
        // states up to date first.
        emit OnUpdateUIState();
        if (networkMenuRunner())
            networkMenuRunner()(*menu);
        else
            menu->exec(QCursor::pos());
    });
    // Outside the lambda, so the event is accepted even when no menu was built.
    event->accept();
}

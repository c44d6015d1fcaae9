// CNetWorkTaskSceneEx: the two format dialogs, Format Box and Network Diagram Options, each
// accepted edit one undo step named after the dialog's title.

#include "views/network/NetworkTaskScene.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/network/NetworkDiagramChartFormatDlg.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramFormatDlg.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkStyleCommands.h"

#include <QGraphicsView>
#include <QUndoStack>

namespace {
CNetWorkTaskSceneEx::DialogRunner &networkDialogRunner() {
    // Local to the function, so it is constructed on first use, whichever translation unit asks
    // first.
    static CNetWorkTaskSceneEx::DialogRunner runner;
    return runner;
}

// A runner that has been set takes the place of exec, and its result is compared with
// QDialog::Accepted in the same way.
int runNetworkDialog(QDialog &dialog) { return networkDialogRunner() ? networkDialogRunner()(dialog) : dialog.exec(); }
}  // namespace

void CNetWorkTaskSceneEx::setDialogRunner(DialogRunner runner) { networkDialogRunner() = std::move(runner); }

QWidget *CNetWorkTaskSceneEx::dialogParent() const {
    const QList<QGraphicsView *> shown = views();
    // Without a view the dialog gets no parent.
    return shown.isEmpty() ? nullptr : shown.front()->window();
}

void CNetWorkTaskSceneEx::onFormatDlg() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    QUndoStack *stack = m_document ? m_document->GetUndoStack() : nullptr;
    if (!hasSingleSelection() || !project || !stack)
        return;
    CBaseNetworkGraphTaskItem *selected = m_selection.front();
    ITask *task = project->GetTask(selected->task()->GetID());
    if (!task)
        return;
    CBaseNetworkGraphTaskItem *preview = createTaskItem(task, renderInfo(task));
    if (!preview)
        return;
    // Copied before the template and the dialog can change the preview, so that undo returns to
    // the style the box had. The unique_ptr frees the copy when the dialog is cancelled.
    std::unique_ptr<CNetworkDiagramRenderInfo> oldStyle(static_cast<CNetworkDiagramRenderInfo *>(preview->style()->clone()));
    applyTemplate(preview);
    CNetworkDiagramFormatDlg dialog(preview, this, dialogParent());
    if (runNetworkDialog(dialog) != QDialog::Accepted)
        return;
    setRenderInfo(task, *dialog.renderInfo());
    restyleBox(task);
    // Read back from the scene after it was set, and cloned, so the command holds a copy of its
    // own that later edits of the scene's style do not reach.
    auto *newStyle = static_cast<CNetworkDiagramRenderInfo *>(renderInfo(task)->clone());
    // Pushing redoes the command once, which applies the new style again.
    stack->push(new CNetworkDiagramItemCmd(oldStyle.release(), newStyle, task->GetID(), this, dialog.windowTitle()));
}

void CNetWorkTaskSceneEx::onFormatChartDlg() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    QUndoStack *stack = m_document ? m_document->GetUndoStack() : nullptr;
    if (!project || !stack)
        return;
    CNetworkDiagramChartFormatDlg dialog(m_chartStyle.get(), dialogParent(), this);
    if (runNetworkDialog(dialog) != QDialog::Accepted)
        return;
    // The dialog was given m_chartStyle itself, so by now that holds the accepted state and the
    // earlier one has to come from the dialog's backup. Both are cloned because the dialog ends
    // with this function and m_chartStyle goes on changing.
    auto *before = static_cast<CNetworkDiagramChartRenderInfo *>(dialog.backup()->clone());
    auto *after = static_cast<CNetworkDiagramChartRenderInfo *>(m_chartStyle->clone());
    stack->push(new CNetworkDiagramChartCmd(before, after, this, dialog.windowTitle()));
}

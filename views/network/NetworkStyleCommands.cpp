/*
 * Swaps stored styles in and out of a live network scene for undo and redo. Both commands hold a
 * before and an after value and send the chosen one through their own apply, which also refreshes
 * what depends on it. The chart command changes the scene's shared style, while the item command
 * changes the style of a single task.
 */
#include "views/network/NetworkStyleCommands.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkTaskScene.h"

CNetworkDiagramChartCmd::CNetworkDiagramChartCmd(CNetworkDiagramChartRenderInfo *undoValue,
                                                 CNetworkDiagramChartRenderInfo *redoValue, CNetWorkTaskSceneEx *scene,
                                                 const QString &text)
    : QUndoCommand(text), m_undoValue(undoValue), m_redoValue(redoValue), m_scene(scene) {}

// Defined here because the header only forward declares the style type, and unique_ptr needs the
// complete type to delete it.
CNetworkDiagramChartCmd::~CNetworkDiagramChartCmd() = default;

void CNetworkDiagramChartCmd::undo() { apply(m_undoValue.get()); }

void CNetworkDiagramChartCmd::redo() { apply(m_redoValue.get()); }

void CNetworkDiagramChartCmd::apply(const CNetworkDiagramChartRenderInfo *value) {
    if (!m_scene || !value)
        return;
    // Copies into the scene's existing style object, leaving the stored value intact for the next
    // undo or redo. The background and links are refreshed after the copy so that they pick up the
    // new values.
    m_scene->chartStyle()->copyFrom(value);
    m_scene->updateBackground();
    m_scene->updateLinkStyles();
    m_scene->update();
}

CNetworkDiagramItemCmd::CNetworkDiagramItemCmd(CNetworkDiagramRenderInfo *undoValue, CNetworkDiagramRenderInfo *redoValue,
                                               const DBOID &taskId, CNetWorkTaskSceneEx *scene, const QString &text)
    : QUndoCommand(text), m_undoValue(undoValue), m_redoValue(redoValue), m_taskId(taskId), m_scene(scene) {}

CNetworkDiagramItemCmd::~CNetworkDiagramItemCmd() = default;

void CNetworkDiagramItemCmd::undo() { apply(m_undoValue.get()); }

void CNetworkDiagramItemCmd::redo() { apply(m_redoValue.get()); }

void CNetworkDiagramItemCmd::apply(const CNetworkDiagramRenderInfo *value) {
    if (!m_scene || !value)
        return;
    // The task is found by identifier on every run, so no task pointer is kept between undo and
    // redo. If the lookup gives null, nothing changes.
    IProject *project = m_scene->document() ? m_scene->document()->GetProject() : nullptr;
    ITask *task = project ? project->GetTask(m_taskId) : nullptr;
    if (!task)
        return;
    // Always the task's own style: the defaults of the diagram stay as they are.
    m_scene->setRenderInfo(task, *value);
    m_scene->restyleBox(task);
    m_scene->update();
}

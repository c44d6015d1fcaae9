#pragma once
// The undo commands of the network diagram's two format dialogs: the chart style
// (CNetworkDiagramChartCmd, Network Diagram Options) and one task's own box style
// (CNetworkDiagramItemCmd, Format Box). Each keeps the style before and after the edit and writes
// one or the other into the diagram, which repaints. Once the scene is gone they do nothing.

#include "model/DBOID.h"

#include <QPointer>
#include <QUndoCommand>

#include <memory>

class CNetWorkTaskSceneEx;
class CNetworkDiagramChartRenderInfo;
class CNetworkDiagramRenderInfo;

class CNetworkDiagramChartCmd : public QUndoCommand {
public:
    // The values are taken over; the live style is the scene's.
    CNetworkDiagramChartCmd(CNetworkDiagramChartRenderInfo *undoValue, CNetworkDiagramChartRenderInfo *redoValue,
                            CNetWorkTaskSceneEx *scene, const QString &text);
    ~CNetworkDiagramChartCmd() override;
    void undo() override;
    void redo() override;

private:
    void apply(const CNetworkDiagramChartRenderInfo *value);

    std::unique_ptr<CNetworkDiagramChartRenderInfo> m_undoValue;
    std::unique_ptr<CNetworkDiagramChartRenderInfo> m_redoValue;
    QPointer<CNetWorkTaskSceneEx> m_scene;
};

class CNetworkDiagramItemCmd : public QUndoCommand {
public:
    CNetworkDiagramItemCmd(CNetworkDiagramRenderInfo *undoValue, CNetworkDiagramRenderInfo *redoValue,
                           const DBOID &taskId, CNetWorkTaskSceneEx *scene, const QString &text);
    ~CNetworkDiagramItemCmd() override;
    void undo() override;
    void redo() override;

private:
    void apply(const CNetworkDiagramRenderInfo *value);

    std::unique_ptr<CNetworkDiagramRenderInfo> m_undoValue;
    std::unique_ptr<CNetworkDiagramRenderInfo> m_redoValue;
    DBOID m_taskId;
    QPointer<CNetWorkTaskSceneEx> m_scene;
};

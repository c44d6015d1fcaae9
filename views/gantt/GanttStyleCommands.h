#pragma once
// The two undo commands of the Gantt-like charts: an edit of the chart style (grid, links,
// working and non-working time, time scale) and an edit of one task's bar styles. Both do nothing
// once the chart's scene is gone.

#include "model/DBOID.h"
#include "views/gantt/GanttBarRenderInfo.h"
#include "views/gantt/GanttChartRenderInfo.h"
#include "views/gantt/RenderInfoUndoRedoCmd.h"

class CBaseGanttScene;

// Every dependency link item of the scene recomputes its route and shape.
void refreshGanttLinkItems(QGraphicsScene *scene);

class CGanttChartCmd : public CRenderInfoUndoRedoCmd<CGanttChartRenderInfo, QGraphicsScene> {
public:
    using CRenderInfoUndoRedoCmd::CRenderInfoUndoRedoCmd;
    // The link items first, then the whole scene.
    void refresh() override;
};

class CGanttChartItemCmd : public CRenderInfoUndoRedoCmd<CGanttBarRenderInfo_X16, CBaseGanttScene> {
public:
    // undoValue and redoValue are taken over.
    CGanttChartItemCmd(CGanttBarRenderInfo_X16 *undoValue, CGanttBarRenderInfo_X16 *redoValue, CBaseGanttScene *scene,
                       const DBOID &taskId);
    // The task's own set takes the value when its bar is in the scene; the bar is laid out again.
    void undo() override;
    void redo() override;

    const DBOID &taskId() const { return m_taskId; }

private:
    void applyToTask(CGanttBarRenderInfo_X16 *value);

    DBOID m_taskId;  // the task whose bar styles changed
};

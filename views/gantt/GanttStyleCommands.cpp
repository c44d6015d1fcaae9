/*
 * Carries out undo and redo of style edits and brings the scene up to date. A chart edit lays out
 * the links before the base class refreshes. A task edit copies the value into the container's set
 * for that task, gives that set to the bar, lays the bar out and refreshes last.
 */
#include "views/gantt/GanttStyleCommands.h"

#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttLinkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IRenderInfoContainer.h"

void refreshGanttLinkItems(QGraphicsScene *scene) {
    if (!scene)
        return;
    // The scene lists child items too, so links are found although a layer is their parent.
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items)
        if (item->type() == GanttItemType::Link)
            if (auto *link = dynamic_cast<CBaseGanttAbstractItem *>(item))
                link->updateGeometry();
}

void CGanttChartCmd::refresh() {
    if (!scene())
        return;
    refreshGanttLinkItems(scene());
    CRenderInfoUndoRedoCmd::refresh();
}

CGanttChartItemCmd::CGanttChartItemCmd(CGanttBarRenderInfo_X16 *undoValue, CGanttBarRenderInfo_X16 *redoValue,
                                       CBaseGanttScene *scene, const DBOID &taskId)
    : CRenderInfoUndoRedoCmd(nullptr, undoValue, redoValue, scene), m_taskId(taskId) {}

void CGanttChartItemCmd::undo() { applyToTask(undoValue()); }

void CGanttChartItemCmd::redo() { applyToTask(redoValue()); }

void CGanttChartItemCmd::applyToTask(CGanttBarRenderInfo_X16 *value) {
    CBaseGanttScene *target = scene();
    IRenderInfoContainer *container = target ? target->renderInfoContainer() : nullptr;
    if (!value || !container)
        return;
    // A task whose bar is not in the scene keeps its stored styles (and gets no set of its own).
    CBaseGanttTaskItemEx *item = target->getTaskItemByTaskId(m_taskId);
    if (item) {
        CGanttBarRenderInfo_X16 *current = container->getOrCreateRenderInfo(m_taskId);
        // The value is copied, not handed over: the command keeps it for the next undo or redo.
        if (current && !current->isEqual(value))
            current->copyFrom(value);
        // setBarStyles returns early if the bar already uses this set, so contents changed in
        // place reach the bar through the updateGeometry that follows.
        item->setBarStyles(current);
        item->updateGeometry();
    }
    refresh();
}

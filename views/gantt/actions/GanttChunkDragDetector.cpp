#include "views/gantt/actions/GanttChunkDragDetector.h"

#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/gantt/GanttTaskItemEx.h"

#include <QLineF>

#include <cmath>

CGanttChunkDragDetector::CGanttChunkDragDetector(IBaseGanttScene *scene, CBaseGanttTaskItemEx *item,
                                                 const QPointF &pressPoint, QWidget *view)
    : m_pressPoint(pressPoint), m_item(item), m_scene(scene), m_view(view), m_cursors(acquireGanttCursors()) {
    const bool milestone = item && item->unit() && item->unit()->IsMilestone();
    m_cursors->applyCursor(milestone ? GanttMilestoneCursor : GanttMoveCursor, m_view.data());
}

CGanttChunkDragDetector::~CGanttChunkDragDetector() {
    m_cursors->applyCursor(GanttArrowCursor, m_view.data());
    releaseGanttCursors(m_cursors);
}

CGanttChunkDragDetector::Choice CGanttChunkDragDetector::detect(const QPointF &scenePos) const {
    const QLineF drag(m_pressPoint, scenePos);
    if (!m_scene || drag.length() < m_scene->dragThreshold())
        return Undecided;
    return std::abs(drag.dy()) < std::abs(drag.dx()) ? Move : Link;
}

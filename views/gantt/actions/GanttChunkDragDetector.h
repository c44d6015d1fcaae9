#pragma once
// CGanttChunkDragDetector: a press on a bar body or a milestone that waits for the drag to show
// whether the user moves (mostly horizontal) or links (mostly vertical, or exactly diagonal). It
// shows the move cursor (the milestone cursor for a milestone) while it exists.

#include "views/gantt/actions/GanttCursors.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

class CBaseGanttTaskItemEx;
class IBaseGanttScene;

class CGanttChunkDragDetector {
public:
    enum Choice { Undecided = 0, Move = 1, Link = 2 };

    // view: the chart view that shows the cursor; may be null.
    CGanttChunkDragDetector(IBaseGanttScene *scene, CBaseGanttTaskItemEx *item, const QPointF &pressPoint, QWidget *view);
    ~CGanttChunkDragDetector();
    CGanttChunkDragDetector(const CGanttChunkDragDetector &) = delete;
    CGanttChunkDragDetector &operator=(const CGanttChunkDragDetector &) = delete;

    // Undecided below the scene's drag threshold, else Move or Link by the drag's direction.
    Choice detect(const QPointF &scenePos) const;

    CBaseGanttTaskItemEx *item() const { return m_item; }
    const QPointF &pressPoint() const { return m_pressPoint; }

private:
    QPointF m_pressPoint;          // scene
    CBaseGanttTaskItemEx *m_item;  // the pressed bar; not owned
    IBaseGanttScene *m_scene;      // not owned
    QPointer<QWidget> m_view;      // shows the cursor
    GanttCursorsRef m_cursors;     // one reference for the detector's life
};

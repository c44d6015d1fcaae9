#pragma once
// CBaseGanttSceneMouseMoveBaseAction: a drag action that moves a list of rectangles horizontally
// with the pointer (the moved bar or segments); the feedback is every rectangle moved right by
// currentX - pressX, drawn with the yellow pen.

#include "views/gantt/actions/GanttTaskAction.h"

#include <QList>
#include <QRectF>

class CBaseGanttSceneMouseMoveBaseAction : public CBaseGanttSceneTaskAction {
    Q_OBJECT

public:
    using CBaseGanttSceneTaskAction::CBaseGanttSceneTaskAction;

    // Replaces the list; bounds span the first rectangle and every rectangle with a positive
    // width and height.
    void setRects(const QList<QRectF> &rects);
    QRectF feedbackRect() override;
    void paintFeedback(QPainter *painter) override;
    void reset() override;

    const QRectF &bounds() const { return m_bounds; }
    const QList<QRectF> &rects() const { return m_rects; }
    double offset() const { return m_currentX - m_pressX; }

protected:
    QRectF m_bounds;             // bounding rectangle of the dragged rectangles (scene)
    QList<QRectF> m_rects;       // rectangles dragged with the pointer, in order
    double m_currentX = 0.0;     // scene x of the pointer now
    double m_pressX = 0.0;       // scene x of the pointer at the press
    bool m_hasLeftLimit = false; // the left edge may not go below m_leftLimit
    double m_leftLimit = 0.0;    // scene x
};

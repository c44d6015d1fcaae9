#pragma once
// CBaseGanttSceneTaskAction: a Gantt drag action that the tracker starts. While the pointer is
// held outside the chart's viewport it scrolls the chart by 30 scroll-bar units at once and then
// every 100 ms, and lets the action follow the pointer over the scrolled chart (onAutoScrolled).
// The tracker starts an action with begin (or beginRolledUp for a rolled-up milestone).

#include "views/gantt/actions/GanttMouseAction.h"

#include <QPointF>
#include <QTimer>

class CBaseGanttAbstractItem;

class CBaseGanttSceneTaskAction : public CBaseGanttSceneMouseAction {
    Q_OBJECT

public:
    CBaseGanttSceneTaskAction(IBaseGanttScene *scene, int kind, QObject *owner, bool active, QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void reset() override;
    // Called after an auto-scroll step.
    virtual void onAutoScrolled() {}
    virtual bool canScrollHorizontally() { return true; }
    virtual bool canScrollVertically() { return true; }
    // Starts the drag on the item pressed at the scene point: a task bar for the move, link and
    // progress actions, a segment for the segment resize action. Nothing by default.
    virtual void begin(CBaseGanttAbstractItem *item, const QPointF &scenePos);
    // Starts moving a rolled-up milestone (the move action). Nothing by default.
    virtual void beginRolledUp(CBaseGanttAbstractItem *item, const QPointF &scenePos);

    QTimer &autoScrollTimer() { return m_autoScroll; }

protected slots:
    // One auto-scroll step; stops the timer while the pointer is inside the viewport.
    void scrollScene();

private:
    QTimer m_autoScroll;  // 100 ms while the pointer is outside the viewport
};

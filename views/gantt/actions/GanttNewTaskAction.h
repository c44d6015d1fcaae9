#pragma once
// CBaseGanttSceneMouseNewTaskAction: draws a bar with the left button on empty chart space. On an
// empty row the span becomes a new task inserted at that row's number with the span's dates (one
// undo step "Add Task"); on the row of a task it resizes that task, the span staying inside the
// free space between the segments around the press. The left edge keeps the leftmost point
// reached, the right edge follows the pointer. Dates are snapped to the project calendar's
// working time: the start to the start of work, the finish to the end of work of its day.

#include "views/gantt/actions/GanttTaskAction.h"

#include <QDateTime>
#include <QRectF>

class CGanttChartContentPEV2;

class CBaseGanttSceneMouseNewTaskAction : public CBaseGanttSceneTaskAction {
    Q_OBJECT

public:
    // tracker: owner and Qt parent. contentPainter gives the bar height.
    CBaseGanttSceneMouseNewTaskAction(IBaseGanttScene *scene, CGanttChartContentPEV2 *contentPainter, QObject *tracker);

    int getCursorShape() override { return GanttNewTaskCursor; }
    bool isCursorActive() override;
    bool isGlobalCursor() override { return false; }
    bool isToolTipEnabled() override { return m_start.isValid(); }
    void commit() override;
    void reset() override;
    void showToolTipAt(const QPointF &scenePos) override;
    void paintFeedback(QPainter *painter) override;
    QRectF feedbackRect() override { return m_span; }
    void onAutoScrolled() override;
    bool canScrollHorizontally() override { return m_start.isValid(); }
    bool canScrollVertically() override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Where a span pressed at the scene point starts (origin) and how high it is; false when no
    // span may start there (outside the rows, a summary or milestone row, inside a segment).
    virtual bool createSpanRect(const QPointF &scenePos, QPointF &origin, double &height);
    // Adds or resizes the task of the span's row; false when nothing was done.
    virtual bool createTask();

    const QRectF &span() const { return m_span; }
    const QDateTime &start() const { return m_start; }
    const QDateTime &finish() const { return m_finish; }

private:
    void updateSpanAt(double x);
    // The date-time moved to working time of the project calendar: a day off goes back to the
    // last working moment, else the start (or end, for a finish) of the day's work.
    QDateTime snapToWork(const QDateTime &dateTime, bool isStart) const;

    QRectF m_span;          // scene rectangle drawn
    QDateTime m_start;      // at the span's left edge; invalid while idle
    QDateTime m_finish;     // at the span's right edge
    bool m_hasMinX = false; // the span stays right of m_minX (end of the segment before the press)
    double m_minX = 0.0;
    bool m_hasMaxX = false; // the span stays left of m_maxX (start of the segment after the press)
    double m_maxX = 0.0;
    CGanttChartContentPEV2 *m_contentPainter;  // not owned
};

#pragma once
// CBaseGanttSceneChunkResizer: changes where one segment of a task bar ends by dragging the resize
// handle at its right end (for a task of one segment, the task's finish). A magenta frame shows
// the new extent, which may not pass the next segment's start; the popup shows the new finish and
// the duration from the task's start (off the bar, that a release there changes nothing). A left
// release within the bar's height that changed the end resizes the segment to the midnight that
// ends the day whose end lies nearest the pointer. The tracker starts it on a press in the resize
// zone of a segment.

#include "views/gantt/actions/GanttTaskAction.h"

#include <QDateTime>
#include <QVariant>

class CBaseGanttChunkItemEx;

class CBaseGanttSceneChunkResizer : public CBaseGanttSceneTaskAction {
    Q_OBJECT

public:
    // Kind 64, inactive; the tracker is its owner and Qt parent.
    CBaseGanttSceneChunkResizer(IBaseGanttScene *scene, QObject *tracker);
    ~CBaseGanttSceneChunkResizer() override;

    int getCursorShape() override;
    bool isCursorActive() override { return m_segment != nullptr; }
    bool isGlobalCursor() override { return false; }
    void restoreCursor() override;
    void commit() override;
    void reset() override;
    void showToolTipAt(const QPointF &scenePos) override;
    void paintFeedback(QPainter *painter) override;
    QRectF feedbackRect() override;
    void onAutoScrolled() override;
    bool canScrollHorizontally() override { return m_hasLimit == 0.0 || m_limitX > m_x; }
    bool canScrollVertically() override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The finish the drop gives the segment, and the one it has.
    QVariant dropValue() override;
    QVariant storedValue() override;

    // A drag of the segment's end from the scene point.
    void begin(CBaseGanttAbstractItem *item, const QPointF &pressPoint) override;

    CBaseGanttChunkItemEx *segment() const { return m_segment; }
    int segmentIndex() const { return m_segmentIndex; }
    // Scene x of the new right end.
    double endX() const { return m_x; }
    // The finish a drop at the scene x gives: the end of work of the day whose end lies nearest
    // x (a bar's finish at the end of a day's work is drawn on that day's right edge), or the
    // last working time before it on a day off. The frame, the popup and the drop all take it.
    QDateTime finishAt(double x);

private:
    void updateAt(double px);
    // The pointer's scene y lies within the rectangle's height.
    bool isPointerWithin(const QRectF &rect);

    CBaseGanttChunkItemEx *m_segment = nullptr;  // the segment resized; none while idle
    double m_x = 0.0;                            // scene x of the new right end
    double m_limitX = 0.0;                       // scene x of the next segment's left edge
    double m_hasLimit = 0.0;                     // 1.0 when a next segment exists
    int m_segmentIndex = -1;                     // the segment in its bar's list; -1 while idle
};

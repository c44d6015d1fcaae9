#pragma once
// CBaseGanttSceneMoveAction: moves a task along the time axis by dragging: the whole task, one
// segment of a split task between its neighbours, the unfinished remainder right of the progress
// date, a milestone, or a milestone rolled up onto its summary bar. The dragged rectangles follow
// the pointer horizontally; on release the dates under their edges, cut to whole days, go to the
// task's edit. The tracker starts it after a mostly horizontal drag from a bar body or a
// milestone, or at once on a press on a rolled-up milestone.

#include "views/gantt/actions/GanttMoveBaseAction.h"

#include <QDateTime>
#include <QPicture>
#include <QVariant>

#include <memory>

class CBaseGanttAbstractItem;
class CBaseGanttChunkItemEx;
class CBaseGanttTaskComponentItem;
class CBaseGanttTaskItemEx;

class CBaseGanttSceneMoveAction : public CBaseGanttSceneMouseMoveBaseAction {
    Q_OBJECT

public:
    // Kind 8, inactive; the tracker is its owner and Qt parent.
    CBaseGanttSceneMoveAction(IBaseGanttScene *scene, QObject *tracker);
    ~CBaseGanttSceneMoveAction() override;

    int getCursorShape() override;
    bool isCursorActive() override;
    bool isGlobalCursor() override { return false; }
    void commit() override;
    void reset() override;
    void showToolTipAt(const QPointF &scenePos) override;
    void paintFeedback(QPainter *painter) override;
    void onAutoScrolled() override;
    bool canScrollHorizontally() override { return true; }
    bool canScrollVertically() override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Where the drop starts what it moves (the task, the segment, the work still to do, the
    // milestone), as the popup shows it, and where that starts now.
    QVariant dropValue() override;
    QVariant storedValue() override;

    // A drag from a task bar at the scene point: a milestone moves as a whole, any other task by
    // the segment under the point. Nothing without a task or while a move is under way.
    void begin(CBaseGanttAbstractItem *item, const QPointF &pressPoint) override;
    // A drag of a rolled-up milestone.
    void beginRolledUp(CBaseGanttAbstractItem *item, const QPointF &pressPoint) override;

    // GanttDrag::MoveMode of the drag; 0 while idle.
    int mode() const { return m_mode; }
    CBaseGanttTaskComponentItem *item() const { return m_item; }
    int segmentIndex() const { return m_segmentIndex; }

private:
    void beginWhole(CBaseGanttTaskComponentItem *item, const QPointF &pressPoint, int mode, double opacity);
    void beginSegmentMove(CBaseGanttChunkItemEx *segment, const QPointF &pressPoint);
    // Follows the pointer at scene x within the limits.
    void updateAt(double x);
    // The moved item is a milestone task bar.
    bool isMilestoneBar() const;
    // The day under the scene x (00:00).
    QDateTime dayAtX(double x);
    // The first working moment of that day in the moved task's calendar.
    QDateTime landingDay(double x);
    // Whether the drag moves the whole task (its start).
    bool wholeTaskMove() const;
    // Whether the dragged task's start follows predecessors (its own or a summary task's).
    bool followsPredecessors();
    // The start and finish the whole-task move would give, as the popup shows them.
    QList<QDateTime> movedDates();
    // The start of the work still to do and the task's finish that moving the remainder gives,
    // as the popup shows them.
    QList<QDateTime> remainderDates();
    // The start and finish of the dragged segment after the drop, as the popup shows them.
    QList<QDateTime> segmentDates();
    // The task edit of the drop; true when it was made.
    bool commitTaskBar();

    CBaseGanttTaskComponentItem *m_item = nullptr;  // the bar or rolled-up milestone moved; none while idle
    int m_mode = 0;                                 // GanttDrag::MoveMode
    bool m_hasRightLimit = false;                   // the bounds' right edge may not pass m_rightLimit
    double m_rightLimit = 0.0;                      // scene x
    int m_segmentIndex = -1;                        // the dragged segment in its bar's list; -1: none
    std::unique_ptr<QPicture> m_picture;            // image of the moved milestone
};

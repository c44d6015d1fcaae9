#pragma once
// CBaseGanttSceneProgressAction: records progress by dragging the progress handle of a bar. The
// complete-through point follows the pointer along the task's segments, keeping the distance at
// which the handle was grabbed (in a gap it snaps to the end of the segment before it); the
// outline of the progress up to it is drawn over the bar and the popup shows the complete-through
// date and the percent complete the release records. A left release within the bar's height
// records that date with the task's progress edit; off the bar the popup says that a release
// there changes nothing, and shows the progress the task keeps. The tracker starts it on a press
// in the progress zone of a segment.

#include "model/Duration.h"
#include "views/gantt/actions/GanttTaskAction.h"

#include <QDateTime>
#include <QVariant>

class CBaseGanttTaskItemEx;

class CBaseGanttSceneProgressAction : public CBaseGanttSceneTaskAction {
    Q_OBJECT

public:
    // Kind 32, inactive; the tracker is its owner and Qt parent.
    CBaseGanttSceneProgressAction(IBaseGanttScene *scene, QObject *tracker);
    ~CBaseGanttSceneProgressAction() override;

    int getCursorShape() override;
    bool isCursorActive() override { return m_item != nullptr; }
    bool isGlobalCursor() override { return false; }
    void commit() override;
    void reset() override;
    void showToolTipAt(const QPointF &scenePos) override;
    void paintFeedback(QPainter *painter) override;
    QRectF feedbackRect() override;
    void onAutoScrolled() override;
    bool canScrollHorizontally() override { return m_minX < m_x && m_x < m_maxX; }
    bool canScrollVertically() override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    // A drag of the bar's progress from the scene point; nothing while one is under way.
    void begin(CBaseGanttAbstractItem *item, const QPointF &pressPoint) override;

    CBaseGanttTaskItemEx *item() const { return m_item; }
    // Scene x of the complete-through point.
    double progressX() const { return m_x; }
    // The complete-through date-time the drop would record now.
    QDateTime snappedDate();
    // The work done through the drop's date, and the task's now.
    QVariant dropValue() override;
    QVariant storedValue() override;

private:
    // What a release records: the complete-through date-time, the work done through it and the
    // percent complete the task then holds. Off the bar a release records nothing: the task's
    // own progress. The popup shows it and the commit records it.
    struct Drop {
        QDateTime date;
        Duration done;
        int percent = 0;
    };
    Drop drop(bool onBar);
    // The date-time a complete-through point at x stands for: at a time unit of a day or more the
    // middle of the day whose end lies nearest x, else the date-time under x.
    QDateTime momentAt(double x);
    // The task's complete-through date (its first chunk's start without one).
    QDateTime storedProgressDate();
    void updateAt(const QPointF &scenePos);
    // The pointer's scene y lies within the bar's height.
    bool isPointerOnBar();
    // Draws the outline of the progress over the segments up to x; returns its rectangle.
    QRectF paintProgressOutline(QPainter *painter);

    CBaseGanttTaskItemEx *m_item = nullptr;  // the task being tracked; none while idle
    double m_x = 0.0;                        // scene x of the complete-through point
    double m_offset = 0.0;                   // pointer x at the press minus the progress x then
    double m_minX = 0.0;                     // x of the first chunk's start (the outline's start once painted)
    double m_maxX = 0.0;                     // x of the last chunk's finish
    bool m_minXAdjusted = false;             // m_minX was taken from the painted outline
};

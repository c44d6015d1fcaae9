/*
 * Scrolls the chart while a drag holds the pointer outside the viewport. A mouse move outside
 * scrolls at once and restarts the timer, which repeats the step while the pointer rests; a move
 * back inside stops it. After a step the subclass is told through onAutoScrolled.
 */
#include "views/gantt/actions/GanttTaskAction.h"

#include <QEvent>
#include <QGraphicsView>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int kGanttAutoScrollStep = 30;

// Moves the bar one step towards the side the pointer is on (-1, 0, 1), within its range.
void ganttScrollBarStep(QScrollBar *bar, int direction) {
    if (!bar || direction == 0)
        return;
    // The last step is cut to the range: from 90 with a maximum of 100 the bar goes to 100, not
    // 120.
    const int value = direction > 0 ? std::min(bar->value() + kGanttAutoScrollStep, bar->maximum())
                                    : std::max(bar->value() - kGanttAutoScrollStep, bar->minimum());
    if (value != bar->value())
        bar->setValue(value);
}
}  // namespace

CBaseGanttSceneTaskAction::CBaseGanttSceneTaskAction(IBaseGanttScene *scene, int kind, QObject *owner, bool active,
                                                     QObject *parent)
    : CBaseGanttSceneMouseAction(scene, kind, owner, active, parent) {
    m_autoScroll.setInterval(100);
    connect(&m_autoScroll, &QTimer::timeout, this, &CBaseGanttSceneTaskAction::scrollScene);
}

void CBaseGanttSceneTaskAction::begin(CBaseGanttAbstractItem *, const QPointF &) {}

void CBaseGanttSceneTaskAction::beginRolledUp(CBaseGanttAbstractItem *, const QPointF &) {}

bool CBaseGanttSceneTaskAction::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseMove && isActive() && !isLocked()) {
        if (!isInsideViewport(pointerPos())) {
            // Stopping first makes the next tick come a full interval after this step, not shortly
            // after it.
            m_autoScroll.stop();
            scrollScene();
            m_autoScroll.start();
        } else {
            m_autoScroll.stop();
        }
    }
    return CBaseGanttSceneMouseAction::eventFilter(watched, event);
}

void CBaseGanttSceneTaskAction::reset() {
    CBaseGanttSceneMouseAction::reset();
    m_autoScroll.stop();
}

void CBaseGanttSceneTaskAction::scrollScene() {
    QGraphicsView *chart = view();
    const QRect area = chart ? chart->viewport()->rect() : QRect();
    const QPoint pointer = chart ? chart->viewport()->mapFromGlobal(pointerPos()) : QPoint();
    if (!chart || !area.isValid() || area.contains(pointer)) {
        m_autoScroll.stop();
        return;
    }
    // right() is the last pixel inside, so the strict tests agree with contains. A pointer that is
    // just above the viewport gives direction 0 here.
    if (canScrollHorizontally())
        ganttScrollBarStep(chart->horizontalScrollBar(), pointer.x() > area.right() ? 1 : pointer.x() < area.left() ? -1 : 0);
    if (canScrollVertically())
        ganttScrollBarStep(chart->verticalScrollBar(), pointer.y() > area.bottom() ? 1 : pointer.y() < area.top() ? -1 : 0);
    // Called even when both bars are at their limits and nothing moved.
    onAutoScrolled();
}

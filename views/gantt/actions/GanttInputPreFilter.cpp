/*
 * Sits on the application object and sees input before its receiver does. Each watched mouse event
 * first updates the record of the left button's press and travel, and then the event is offered to
 * the registered actions until one consumes it. That order lets an action that handles a release
 * ask whether the pointer has travelled far enough for a drag.
 */
#include "views/gantt/actions/GanttInputPreFilter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {
QPointer<CBaseGanttSceneMouseAction::CInputEventPreFilter> &ganttPreFilterInstance() {
    // The guarded pointer turns null when the application object deletes the filter, so instance()
    // never returns a dangling one.
    static QPointer<CBaseGanttSceneMouseAction::CInputEventPreFilter> instance;
    return instance;
}
}  // namespace

CBaseGanttSceneMouseAction::CInputEventPreFilter::CInputEventPreFilter(QObject *application) : QObject(application) {
    application->installEventFilter(this);
}

CBaseGanttSceneMouseAction::CInputEventPreFilter *CBaseGanttSceneMouseAction::CInputEventPreFilter::instance(bool create) {
    QPointer<CInputEventPreFilter> &instance = ganttPreFilterInstance();
    if (!instance && create && QCoreApplication::instance())
        instance = new CInputEventPreFilter(QCoreApplication::instance());
    return instance.data();
}

void CBaseGanttSceneMouseAction::CInputEventPreFilter::add(CBaseGanttSceneMouseAction *action) {
    m_actions.append(QPointer<CBaseGanttSceneMouseAction>(action));
}

void CBaseGanttSceneMouseAction::CInputEventPreFilter::remove(CBaseGanttSceneMouseAction *action) {
    // Entries whose action has been deleted are swept out on the same pass.
    m_actions.removeIf([action](const QPointer<CBaseGanttSceneMouseAction> &entry) {
        return entry.isNull() || entry.data() == action;
    });
}

void CBaseGanttSceneMouseAction::CInputEventPreFilter::followLeftButton(const QMouseEvent &event) {
    const QPoint at = event.globalPosition().toPoint();
    const bool press = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
    if (press && event.button() == Qt::LeftButton) {
        // A press passed on to the parents of its receiver comes again, at the same point.
        m_pastDragDistance = false;
        m_pressSeen = true;
        m_pressAt = at;
        return;
    }
    const bool held = event.type() == QEvent::MouseMove && (event.buttons() & Qt::LeftButton);
    const bool released = event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton;
    // Once set, the flag stays until the next left press, even if the pointer returns to where it
    // started. The distance is the sum of both axes: with a drag distance of 10, a move by (6, 5)
    // counts 11 and passes, while (5, 5) does not.
    if (m_pressSeen && !m_pastDragDistance && (held || released) &&
        (at - m_pressAt).manhattanLength() > QApplication::startDragDistance())
        m_pastDragDistance = true;
}

bool CBaseGanttSceneMouseAction::CInputEventPreFilter::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (!isWatchedType(int(type)))
        return QObject::eventFilter(watched, event);
    // Only these types arrive as QMouseEvent. The watched key, tool-tip and graphics-scene events
    // have other classes, so the cast must not reach them.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick ||
        type == QEvent::MouseMove)
        followLeftButton(*static_cast<const QMouseEvent *>(event));
    if (m_actions.isEmpty())
        return QObject::eventFilter(watched, event);
    // The loop runs over a copy because an action may add or remove entries while it handles the
    // event. The guarded pointers skip an action deleted meanwhile.
    const QList<QPointer<CBaseGanttSceneMouseAction>> actions = m_actions;
    for (const QPointer<CBaseGanttSceneMouseAction> &action : actions)
        if (action && action->eventFilter(watched, event))
            return true;
    return QObject::eventFilter(watched, event);
}

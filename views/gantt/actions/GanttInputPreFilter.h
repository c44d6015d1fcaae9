#pragma once
// CBaseGanttSceneMouseAction::CInputEventPreFilter: the application's event filter that hands
// mouse, key and tool-tip events to the registered Gantt actions, in registration order, until
// one consumes the event. The type test comes first: every other event passes at the cost of one
// comparison. Actions are held by guarded pointers, so an action deleted while registered drops
// out. One instance lives under the application object until it is destroyed.
//
// It also follows the left button's presses as the window system delivers them, whoever receives
// them: the drag actions ask it whether the pointer went past the desktop's drag distance
// (QApplication::startDragDistance) between the last left press and its release, so that a press
// and release in place, a click, records nothing.

#include "views/gantt/actions/GanttMouseAction.h"

#include <QList>
#include <QPoint>
#include <QObject>
#include <QPointer>

class QMouseEvent;

class CBaseGanttSceneMouseAction::CInputEventPreFilter : public QObject {
public:
    // The instance, created and installed when create is true and there is none; null without
    // an application object.
    static CInputEventPreFilter *instance(bool create);

    void add(CBaseGanttSceneMouseAction *action);
    // Removes every occurrence.
    void remove(CBaseGanttSceneMouseAction *action);
    qsizetype registeredCount() const { return m_actions.size(); }
    // The pointer went past the drag distance from the last left press while the button was held
    // (or at its release); true when no press was seen.
    bool isPastDragDistance() const { return !m_pressSeen || m_pastDragDistance; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    // The event types the actions see: mouse press to key release (2 to 7), tool tip (110) and
    // the graphics-scene mouse events (155 to 158).
    static bool isWatchedType(int type) { return (type >= 2 && type <= 7) || type == 110 || (type >= 155 && type <= 158); }

private:
    explicit CInputEventPreFilter(QObject *application);
    void followLeftButton(const QMouseEvent &event);

    QList<QPointer<CBaseGanttSceneMouseAction>> m_actions;  // registration order
    QPoint m_pressAt;                 // global point of the last left press
    bool m_pressSeen = false;         // a left press was delivered
    bool m_pastDragDistance = false;  // the pointer left m_pressAt by more than the drag distance
};

#include "views/gantt/actions/GanttInputPreFilter.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
QPointer<CBaseGanttSceneMouseAction::CInputEventPreFilter> &ganttPreFilterInstance() {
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
    m_actions.removeIf([action](const QPointer<CBaseGanttSceneMouseAction> &entry) {
        return entry.isNull() || entry.data() == action;
    });
}

bool CBaseGanttSceneMouseAction::CInputEventPreFilter::eventFilter(QObject *watched, QEvent *event) {
    if (!isWatchedType(int(event->type())) || m_actions.isEmpty())
        return QObject::eventFilter(watched, event);
    const QList<QPointer<CBaseGanttSceneMouseAction>> actions = m_actions;
    for (const QPointer<CBaseGanttSceneMouseAction> &action : actions)
        if (action && action->eventFilter(watched, event))
            return true;
    return QObject::eventFilter(watched, event);
}

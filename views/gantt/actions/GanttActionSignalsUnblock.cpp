#include "views/gantt/actions/GanttActionSignalsUnblock.h"

#include "views/gantt/actions/GanttMouseAction.h"

#include <QDebug>

#include <exception>

CBaseGanttSceneMouseActionSignalsUnblock::CBaseGanttSceneMouseActionSignalsUnblock(QObject *engine,
                                                                                   CBaseGanttSceneMouseAction *action)
    : CSignalsUnBlock(engine), m_action(action) {}

CBaseGanttSceneMouseActionSignalsUnblock::~CBaseGanttSceneMouseActionSignalsUnblock() {
    unblock();
    try {
        if (m_action) {
            m_action->restoreCursor();
            m_action->setResult(GanttActionResult::Refused);
        }
        if (m_action)
            QMetaObject::invokeMethod(m_action.data(), "finalizationRequired");
    } catch (const std::exception &error) {
        qWarning() << "Gantt action finish:" << error.what();
    } catch (...) {
        qWarning() << "Gantt action finish: unknown exception";
    }
}

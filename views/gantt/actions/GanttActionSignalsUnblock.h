#pragma once
// CBaseGanttSceneMouseActionSignalsUnblock: the end of an action's finish protocol. When it goes
// it unblocks the engine's signals, restores the action's cursor, makes the result 0 when the
// commit set none and emits the action's finalizationRequired(); nothing thrown by the receivers
// leaves the destructor.

#include "ui/SignalsUnBlock.h"

#include <QPointer>

class CBaseGanttSceneMouseAction;

class CBaseGanttSceneMouseActionSignalsUnblock : public CSignalsUnBlock {
public:
    // engine: the engine's QObject or null.
    CBaseGanttSceneMouseActionSignalsUnblock(QObject *engine, CBaseGanttSceneMouseAction *action);
    ~CBaseGanttSceneMouseActionSignalsUnblock() override;

private:
    QPointer<CBaseGanttSceneMouseAction> m_action;  // the action that finishes
};

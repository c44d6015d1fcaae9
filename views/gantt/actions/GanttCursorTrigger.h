#pragma once
// CBaseGanttSceneCursorTrigger: the root of the Gantt mouse actions. It binds an action to its
// scene and holds one reference to the Gantt cursor storage for the action's life.

#include "views/gantt/actions/GanttCursors.h"

#include <QObject>

class IBaseGanttScene;

class CBaseGanttSceneCursorTrigger : public QObject {
    Q_OBJECT

public:
    // scene: not owned; it outlives the action (the scene owns its actions).
    CBaseGanttSceneCursorTrigger(IBaseGanttScene *scene, QObject *parent);
    ~CBaseGanttSceneCursorTrigger() override;

    IBaseGanttScene *scene() const { return m_scene; }
    const GanttCursorsRef &cursors() const { return m_cursors; }

private:
    IBaseGanttScene *m_scene;   // not owned
    GanttCursorsRef m_cursors;  // one reference, released (arrow on the active window) at the end
};

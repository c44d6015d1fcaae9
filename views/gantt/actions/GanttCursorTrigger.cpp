/*
 * Takes one reference to the shared cursor storage at construction and returns it at destruction.
 */
#include "views/gantt/actions/GanttCursorTrigger.h"

CBaseGanttSceneCursorTrigger::CBaseGanttSceneCursorTrigger(IBaseGanttScene *scene, QObject *parent)
    : QObject(parent), m_scene(scene), m_cursors(acquireGanttCursors()) {}

CBaseGanttSceneCursorTrigger::~CBaseGanttSceneCursorTrigger() { releaseGanttCursors(m_cursors); }

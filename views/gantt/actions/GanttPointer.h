#pragma once
// The Gantt mouse actions read the pointer through the framework's scene pointer
// (views/framework/ScenePointer.h), which every chart and diagram shares; these names stay for
// the actions and their tests.

#include "views/framework/ScenePointer.h"

using IGanttPointer = IScenePointer;

inline IGanttPointer &ganttPointer() { return scenePointer(); }
inline IGanttPointer *setGanttPointer(IGanttPointer *pointer) { return setScenePointer(pointer); }

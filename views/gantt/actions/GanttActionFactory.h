#pragma once
// The actions a Gantt tracker starts, made by kind (GanttActionKind) with the tracker as owner and
// Qt parent; null for a kind that has no action.

class CBaseGanttSceneTaskAction;
class CBaseGanttSceneTracker;
class CGanttChartContentPEV2;
class IBaseGanttScene;

CBaseGanttSceneTaskAction *createGanttTrackerAction(int kind, IBaseGanttScene *scene,
                                                    CGanttChartContentPEV2 *contentPainter,
                                                    CBaseGanttSceneTracker *tracker);

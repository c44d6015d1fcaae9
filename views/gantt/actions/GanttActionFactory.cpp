#include "views/gantt/actions/GanttActionFactory.h"

#include "views/gantt/actions/GanttLinkAction.h"
#include "views/gantt/actions/GanttNewTaskAction.h"
#include "views/gantt/actions/GanttTracker.h"

CBaseGanttSceneTaskAction *createGanttTrackerAction(int kind, IBaseGanttScene *scene,
                                                    CGanttChartContentPEV2 *contentPainter,
                                                    CBaseGanttSceneTracker *tracker) {
    switch (kind) {
    case GanttActionKind::NewTask:
        return new CBaseGanttSceneMouseNewTaskAction(scene, contentPainter, tracker);

    case GanttActionKind::Link:
        return new CBaseGanttSceneLinkAction(scene, tracker);

    case GanttActionKind::Move:
        return nullptr;  // the move action

    case GanttActionKind::Progress:
        return nullptr;  // the progress action

    case GanttActionKind::SegmentResize:
        return nullptr;  // the segment resize action

    default:
        return nullptr;
    }
}

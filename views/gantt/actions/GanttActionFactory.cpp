#include "views/gantt/actions/GanttActionFactory.h"

#include "views/gantt/actions/GanttChunkResizer.h"
#include "views/gantt/actions/GanttLinkAction.h"
#include "views/gantt/actions/GanttMoveAction.h"
#include "views/gantt/actions/GanttNewTaskAction.h"
#include "views/gantt/actions/GanttProgressAction.h"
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
        return new CBaseGanttSceneMoveAction(scene, tracker);

    case GanttActionKind::Progress:
        return new CBaseGanttSceneProgressAction(scene, tracker);

    case GanttActionKind::SegmentResize:
        return new CBaseGanttSceneChunkResizer(scene, tracker);

    default:
        return nullptr;
    }
}

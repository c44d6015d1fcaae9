#pragma once
// IRenderInfoContainer: where a Gantt scene finds the bar styles of a task. A task without a set
// of its own is drawn with the container's default set.

#include "model/DBOID.h"

class CGanttBarRenderInfo_X16;

class IRenderInfoContainer {
public:
    virtual ~IRenderInfoContainer() = default;
    // Null for the invalid identifier; the task's own set, else the default set (isDefault says
    // which; it may be null).
    virtual CGanttBarRenderInfo_X16 *getRenderInfo(const DBOID &taskId, bool *isDefault) = 0;
    // Null for the invalid identifier; the task's own set, created from the defaults when missing.
    virtual CGanttBarRenderInfo_X16 *getOrCreateRenderInfo(const DBOID &taskId) = 0;
    // Deletes the task's own set, if any.
    virtual void removeRenderInfo(const DBOID &taskId) = 0;
};

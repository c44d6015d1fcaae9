#pragma once
// TaskBarStyleTable: the bar-style sets of the tasks that have their own, and the default set
// every other task is drawn with. The table owns every set.

#include "model/DBOID.h"
#include "views/gantt/GanttBarRenderInfo.h"

#include <map>
#include <memory>

struct TaskBarStyleTable {
    std::map<int, std::unique_ptr<CGanttBarRenderInfo_X16>> styles;  // task id -> its own set
    CGanttBarRenderInfo_X16 defaultStyles;                          // set of the other tasks
};

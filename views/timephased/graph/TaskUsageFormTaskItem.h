#pragma once
// CTaskUsageFormTaskItem: the task's bar in the task usage form chart, on the chart's first row;
// its body is tinted (237, 57, 121) under the bar's segments.

#include "views/gantt/GanttTaskItemEx.h"

class CTaskUsageFormTaskItem : public CBaseGanttTaskItemEx {
public:
    CTaskUsageFormTaskItem(ITask *task, CGanttChartContentPEV2 *painter, IDocument *document,
                           CGanttBarRenderInfo_X16 *barStyles);

    int row() override { return 0; }
    void paintContent(QPainter *painter) override;
};

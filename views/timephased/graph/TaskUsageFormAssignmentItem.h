#pragma once
// CTaskUsageFormAssignmentItem: the bar of one assignment in the task usage form chart, on its
// own row below the task; its body is tinted (236, 235, 33) under the assignment's work segments.

#include "views/gantt/GanttTaskItemEx.h"

class CTaskUsageFormAssignmentItem : public CBaseGanttTaskItemEx {
public:
    CTaskUsageFormAssignmentItem(GanttUnitPtr unit, int row, CGanttChartContentPEV2 *painter, IDocument *document,
                                 CGanttBarRenderInfo_X16 *barStyles);

    int row() override { return m_row; }
    void paintContent(QPainter *painter) override;

private:
    int m_row;  // the chart row: 1 for the first assignment
};

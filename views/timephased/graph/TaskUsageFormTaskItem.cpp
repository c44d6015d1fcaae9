/*
 * Draws the chosen task's bar over a translucent pink-red background.
 */
#include "views/timephased/graph/TaskUsageFormTaskItem.h"

#include <QPainter>

CTaskUsageFormTaskItem::CTaskUsageFormTaskItem(ITask *task, CGanttChartContentPEV2 *painter, IDocument *document,
                                               CGanttBarRenderInfo_X16 *barStyles)
    : CBaseGanttTaskItemEx(task, painter, document, barStyles) {}

void CTaskUsageFormTaskItem::paintContent(QPainter *painter) {
    // Filled before the base call, so that the segments are drawn over the tint and not under it.
    painter->fillRect(rect(), QBrush(QColor(237, 57, 121, 100), Qt::SolidPattern));
    CBaseGanttTaskItemEx::paintContent(painter);
}

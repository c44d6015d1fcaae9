/*
 * Draws an assignment's bar over a translucent yellow background and reports the row it was given.
 */
#include "views/timephased/graph/TaskUsageFormAssignmentItem.h"

#include <QPainter>

CTaskUsageFormAssignmentItem::CTaskUsageFormAssignmentItem(GanttUnitPtr unit, int row,
                                                           CGanttChartContentPEV2 *painter, IDocument *document,
                                                           CGanttBarRenderInfo_X16 *barStyles)
    : CBaseGanttTaskItemEx(std::move(unit), painter, document, barStyles), m_row(row) {}

void CTaskUsageFormAssignmentItem::paintContent(QPainter *painter) {
    // The fill must come before the base call, or the tint would lie over the work segments.
    painter->fillRect(rect(), QBrush(QColor(236, 235, 33, 100), Qt::SolidPattern));
    CBaseGanttTaskItemEx::paintContent(painter);
}

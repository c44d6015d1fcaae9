/*
 * Finds the row and top of a unit's bar through the painter's converter, and gives component items
 * their Qt side: no outline, a widened bounding rectangle and painting from the recorded drawing.
 */
#include "views/gantt/GanttTaskComponentItem.h"

#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"

namespace {
// Room around the local rectangle for the caps (7 px each side) and the shadow line.
constexpr double kMarginX = 9.0;
constexpr double kMarginY = 3.0;
}  // namespace

CBaseGanttTaskItemBase::CBaseGanttTaskItemBase(GanttUnitPtr unit, CGanttChartContentPEV2 *painter)
    : CBaseGanttAbstractItem(painter), m_unit(std::move(unit)) {}

int CBaseGanttTaskItemBase::row() {
    CGanttChartContentPEV2 *painter = contentPainter();
    if (!painter || !painter->converter() || !m_unit)
        return -1;
    return painter->converter()->rowOfTaskId(m_unit->GetID());
}

double CBaseGanttTaskItemBase::barTop() {
    const int itemRow = row();
    if (itemRow < 0)
        return 0.0;
    // A row of 0 or more from row() above also means that the painter and converter exist, so they
    // are not tested again. A row at y 40 gives 44.
    return contentPainter()->converter()->rowToY(itemRow) + 4;
}

CBaseGanttTaskComponentItem::CBaseGanttTaskComponentItem(GanttUnitPtr unit, CBaseGanttTaskComponentItem *parentBar,
                                                         CGanttChartContentPEV2 *painter)
    : CBaseGanttTaskItemBase(std::move(unit), painter), QGraphicsRectItem(parentBar) {
    setAcceptHoverEvents(false);
    setPen(Qt::NoPen);
}

void CBaseGanttTaskComponentItem::rebuildChildren() { setZValue(type()); }

// A rectangle of 50 by 12 becomes 68 by 18. Anything drawn outside these bounds could leave traces
// when the item moves.
QRectF CBaseGanttTaskComponentItem::boundingRect() const { return rect().adjusted(-kMarginX, -kMarginY, kMarginX, kMarginY); }

void CBaseGanttTaskComponentItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    replayDrawing(painter);
}

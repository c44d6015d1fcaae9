#include "views/gantt/GanttChunkBuddies.h"

#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/IBaseGanttScene.h"
#include "views/gantt/IBaseGanttSceneUnit.h"

CBaseGanttChunkBuddy::CBaseGanttChunkBuddy(GanttUnitPtr unit, CBaseGanttTaskItemEx *bar,
                                           CGanttChartContentPEV2 *painter, CBaseGanttChunkItemEx *owner)
    : CBaseGanttChunkPrimitive(std::move(unit), bar, painter), m_owner(owner) {}

bool CBaseGanttChunkBuddy::progressEndsAtOwner() const {
    return m_owner && unit()->GetProgressDate() == m_owner->finish();
}

CBaseGanttChunksSpacer::CBaseGanttChunksSpacer(GanttUnitPtr unit, CBaseGanttTaskItemEx *bar,
                                               CGanttChartContentPEV2 *painter, const QDateTime &start,
                                               const QDateTime &finish, CBaseGanttChunkItemEx *owner)
    : CBaseGanttChunkBuddy(std::move(unit), bar, painter, owner), m_start(start), m_finish(finish) {}

int CBaseGanttChunksSpacer::type() const { return GanttItemType::ChunksSpacer; }

void CBaseGanttChunksSpacer::updateGeometry() {
    CGanttChartContentPEV2 *painter = contentPainter();
    const double x0 = painter->dateTimeToX(m_start);
    setPos(x0 - taskStartX(), 0);
    setRect(0, 0, painter->dateTimeToX(m_finish) - x0, painter->summaryBarHeight());
    setPaintRect(QRectF(scenePos(), rect().size()));
    setSceneRect(QRectF(scenePos(), rect().size()));
    clearDrawing();
}

void CBaseGanttChunksSpacer::paintContent(QPainter *painter) {
    contentPainter()->paintSpacer(painter, QPointF(0, contentPainter()->barHeight()), m_start, m_finish);
}

int CBaseGanttChunksSpacer::hitZone(const QPointF &scenePos) {
    if (!progressEndsAtOwner())
        return GanttHitZone::None;
    QRectF zone = getPaintRect();
    zone.setWidth(contentPainter()->converter()->dragThreshold());
    return zone.contains(scenePos) ? GanttHitZone::Progress : GanttHitZone::None;
}

CBaseGanttChunkFinish::CBaseGanttChunkFinish(GanttUnitPtr unit, CBaseGanttTaskItemEx *bar,
                                             CGanttChartContentPEV2 *painter, CBaseGanttChunkItemEx *owner)
    : CBaseGanttChunkBuddy(std::move(unit), bar, painter, owner) {}

int CBaseGanttChunkFinish::type() const { return GanttItemType::ChunkFinish; }

void CBaseGanttChunkFinish::updateGeometry() {
    CGanttChartContentPEV2 *painter = contentPainter();
    if (ownerSegment())
        setPos(painter->dateTimeToX(ownerSegment()->finish()) - taskStartX(), 0);
    setRect(0, 0, painter->converter()->dragThreshold(), painter->barHeight());
    setPaintRect(QRectF(scenePos(), rect().size()));
    setSceneRect(QRectF(scenePos(), rect().size()));
    clearDrawing();
}

int CBaseGanttChunkFinish::hitZone(const QPointF &) {
    return progressEndsAtOwner() ? GanttHitZone::Progress : GanttHitZone::None;
}

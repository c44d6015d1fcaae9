#pragma once
// The segments of a normal task. CBaseGanttChunkPrimitive: a component of a bar that tells the
// mouse actions which handle a point falls on (hitZone). CBaseGanttChunkItemEx: one piece of the
// task with its start, end, body and progress handles; its neighbours are a spacer before the
// first piece (when the task starts earlier), spacers between pieces and a finish handle after
// the last piece. Positions are relative to the bar, whose own position is x(task start).

#include "views/gantt/GanttChartContentPE.h"
#include "views/gantt/GanttTaskComponentItem.h"

class CBaseGanttChunkBuddy;
class CBaseGanttChunksSpacer;
class CBaseGanttTaskItemEx;
class CGanttBarRenderInfo_X16;

namespace GanttHitZone {
constexpr int None = 0;
constexpr int Resize = 1;
constexpr int Progress = 2;
constexpr int Move = 3;
}  // namespace GanttHitZone

class CBaseGanttChunkPrimitive : public CBaseGanttTaskComponentItem {
public:
    using CBaseGanttTaskComponentItem::CBaseGanttTaskComponentItem;

    CBaseGanttTaskComponentItem *parentComponent() override;
    // GanttHitZone of the scene point.
    virtual int hitZone(const QPointF &scenePos) = 0;
    // The bar this item belongs to; null without one.
    CBaseGanttTaskItemEx *taskBar();

protected:
    // Left edge of the bar: x of the task start.
    double taskStartX();
};

class CBaseGanttChunkItemEx : public CBaseGanttChunkPrimitive {
public:
    CBaseGanttChunkItemEx(GanttUnitPtr unit, CBaseGanttTaskItemEx *bar, CGanttChartContentPEV2 *painter,
                          CGanttBarRenderInfo_X16 *barStyles, const GanttDates &dates);
    ~CBaseGanttChunkItemEx() override;

    void updateGeometry() override;
    int type() const override;
    void paintContent(QPainter *painter) override;
    void rebuildChildren() override;
    CBaseGanttAbstractItem *getChild(int kind) override;
    int hitZone(const QPointF &scenePos) override;

    const QDateTime &start() const { return m_start; }
    const QDateTime &finish() const { return m_finish; }
    CGanttBarRenderInfo_X16 *barStyles() const { return m_barStyles; }
    void setBarStyles(CGanttBarRenderInfo_X16 *styles) { m_barStyles = styles; }
    const QRectF &progressHandle() const { return m_progressHandle; }
    const QRectF &startHandle() const { return m_startHandle; }
    const QRectF &endHandle() const { return m_endHandle; }
    const QRectF &bodyHandle() const { return m_bodyHandle; }

private:
    void deleteChildren();
    void computeHandles();
    bool isFirst() const;

    QDateTime m_start;                           // first moment of the piece
    QDateTime m_finish;                          // last moment of the piece
    CBaseGanttChunksSpacer *m_before = nullptr;  // kind 1: spacer from the task start (first piece only)
    CBaseGanttChunkBuddy *m_after = nullptr;     // kind 3: spacer to the next piece or the finish handle
    QRectF m_progressHandle;                     // scene rectangle where a press sets progress
    QRectF m_startHandle;                        // scene rectangle of the first piece's start cap
    QRectF m_endHandle;                          // scene rectangle of the end cap (resize)
    QRectF m_bodyHandle;                         // scene rectangle of the body (move)
    CGanttBarRenderInfo_X16 *m_barStyles;        // the task's styles; not owned
};

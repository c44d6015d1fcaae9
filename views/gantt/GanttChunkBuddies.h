#pragma once
// Items that belong to one segment: CBaseGanttChunksSpacer draws the dotted connection over a gap
// (before the first piece or between two pieces); CBaseGanttChunkFinish is the invisible handle
// after the last piece. Both answer the progress zone when the progress ends exactly at their
// segment's finish, so progress that stops at a piece's end can be picked up right of it.

#include "views/gantt/GanttChunkItem.h"

class CBaseGanttChunkBuddy : public CBaseGanttChunkPrimitive {
public:
    CBaseGanttChunkBuddy(GanttUnitPtr unit, CBaseGanttTaskItemEx *bar, CGanttChartContentPEV2 *painter,
                         CBaseGanttChunkItemEx *owner);

    CBaseGanttChunkItemEx *ownerSegment() const { return m_owner; }

protected:
    // Whether the progress date equals the owner segment's finish.
    bool progressEndsAtOwner() const;

private:
    CBaseGanttChunkItemEx *m_owner;  // the segment this item belongs to; not owned
};

class CBaseGanttChunksSpacer : public CBaseGanttChunkBuddy {
public:
    CBaseGanttChunksSpacer(GanttUnitPtr unit, CBaseGanttTaskItemEx *bar, CGanttChartContentPEV2 *painter,
                           const QDateTime &start, const QDateTime &finish, CBaseGanttChunkItemEx *owner);

    void updateGeometry() override;
    int type() const override;
    void paintContent(QPainter *painter) override;
    int hitZone(const QPointF &scenePos) override;

    const QDateTime &start() const { return m_start; }
    const QDateTime &finish() const { return m_finish; }

private:
    QDateTime m_start;   // start of the gap
    QDateTime m_finish;  // end of the gap
};

class CBaseGanttChunkFinish : public CBaseGanttChunkBuddy {
public:
    CBaseGanttChunkFinish(GanttUnitPtr unit, CBaseGanttTaskItemEx *bar, CGanttChartContentPEV2 *painter,
                          CBaseGanttChunkItemEx *owner);

    void updateGeometry() override;
    int type() const override;
    void paintContent(QPainter *) override {}
    int hitZone(const QPointF &scenePos) override;
};

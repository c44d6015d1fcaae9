#pragma once
// CBaseGanttTaskItemBase: a Gantt item that shows a unit (a task or an assignment), shared with
// the items of the same bar. CBaseGanttTaskComponentItem: such an item drawn as a rectangle item
// (bars, segments, spacers, handles); its Qt part replays the cached drawing.

#include "views/gantt/GanttAbstractItem.h"

#include <QGraphicsRectItem>

#include <memory>

class IBaseGanttSceneUnit;

using GanttUnitPtr = std::shared_ptr<IBaseGanttSceneUnit>;

class CBaseGanttTaskItemBase : public CBaseGanttAbstractItem {
public:
    CBaseGanttTaskItemBase(GanttUnitPtr unit, CGanttChartContentPEV2 *painter);

    // The scene row of the unit's task; -1 without a scene or when not shown.
    virtual int row();

    const GanttUnitPtr &unit() const { return m_unit; }

protected:
    // Top of the bars of the item's row: the row's top + 4; 0 without a row.
    double barTop();

private:
    GanttUnitPtr m_unit;  // shared by the bar and its children
};

class CBaseGanttTaskComponentItem : public CBaseGanttTaskItemBase, public QGraphicsRectItem {
public:
    // A child of parentBar's Qt item when a bar is given.
    CBaseGanttTaskComponentItem(GanttUnitPtr unit, CBaseGanttTaskComponentItem *parentBar,
                                CGanttChartContentPEV2 *painter);

    using CBaseGanttAbstractItem::contains;
    using QGraphicsRectItem::contains;
    // The Gantt type, also the Qt item type.
    int type() const override = 0;
    void rebuildChildren() override;
    double getZValue() const override { return zValue(); }
    QGraphicsItem *graphicsItem() override { return this; }

    // QGraphicsItem: the local rectangle widened for caps and shadows.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

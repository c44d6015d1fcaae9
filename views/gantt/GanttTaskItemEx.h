#pragma once
// CBaseGanttTaskItemEx: the bar of one task row. A summary task and a milestone draw themselves;
// a normal task is drawn by its segments (one per piece of the task). The bar owns two labels,
// left and right, showing the fields its bar style names, and a rich-text tool tip.

#include "views/gantt/GanttTaskComponentItem.h"

#include <QList>

class CBaseGanttChunkItemEx;
class CBaseGanttTaskTextItem;
class CGanttBarRenderInfo_X1;
class CGanttBarRenderInfo_X16;
class IDocument;
class ITask;

class CBaseGanttTaskItemEx : public CBaseGanttTaskComponentItem {
public:
    // A bar of the task (its unit is a CBaseGanttSceneTaskUnit).
    CBaseGanttTaskItemEx(ITask *task, CGanttChartContentPEV2 *painter, IDocument *document,
                         CGanttBarRenderInfo_X16 *barStyles);
    // A bar of any unit (an assignment in the task usage form chart).
    CBaseGanttTaskItemEx(GanttUnitPtr unit, CGanttChartContentPEV2 *painter, IDocument *document,
                         CGanttBarRenderInfo_X16 *barStyles);
    ~CBaseGanttTaskItemEx() override;

    // Summary or milestone: the stored rectangle; a normal task: its segments' span, from the
    // task start when that lies before the first segment.
    const QRectF &getSceneRect() override;
    void updateGeometry() override;
    int type() const override;
    void paintContent(QPainter *painter) override;
    CBaseGanttTaskComponentItem *parentComponent() override { return nullptr; }
    void rebuildChildren() override;
    void releaseChildren() override;
    CBaseGanttAbstractItem *getChild(int kind) override;
    // Whether the children made last still fit the task (both labels, and one segment for each
    // piece of a normal task, none for a summary or milestone): updateGeometry then suffices.
    bool childrenFitTask() const;

    // Takes a new style set and updates the segments and itself; null or the same set: nothing.
    void setBarStyles(CGanttBarRenderInfo_X16 *styles);
    CGanttBarRenderInfo_X16 *barStyles() const { return m_barStyles; }
    const QList<CBaseGanttChunkItemEx *> &segments() const { return m_segments; }
    // The style the set's selector chooses for the unit.
    CGanttBarRenderInfo_X1 *currentStyle() const;

private:
    void updateToolTip() override;
    void updateLabels();
    void deleteChildren(IBaseGanttScene *scene);

    QList<CBaseGanttChunkItemEx *> m_segments;        // the pieces of a normal task, in time order
    CBaseGanttTaskTextItem *m_leftLabel = nullptr;    // child kind 1
    CBaseGanttTaskTextItem *m_rightLabel = nullptr;   // child kind 3
    CGanttBarRenderInfo_X16 *m_barStyles;             // the task's six styles; not owned
    IDocument *m_document;                            // not owned; tool tips need it
};

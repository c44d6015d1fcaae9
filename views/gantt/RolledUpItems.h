#pragma once
// The bars of the roll-up charts. A sub-task whose roll-up flag is set, under a summary task whose
// flag is set too (not the project summary), puts a milestone-shaped marker at its start date on
// the summary's bar (CRolledUpMilestone, a Qt child of the summary bar owned by the sub-task's
// bar). In the milestone date roll-up chart the marker carries a label "day.month" above it.

#include "views/gantt/GanttTaskItemEx.h"
#include "views/gantt/GanttTaskTextItem.h"

class CGanttBarRenderInfo;
class CRolledUpMilestone;

class CRolledUpTaskItemEx : public CBaseGanttTaskItemEx {
public:
    CRolledUpTaskItemEx(ITask *task, CGanttChartContentPEV2 *painter, IDocument *document,
                        CGanttBarRenderInfo_X16 *barStyles);
    ~CRolledUpTaskItemEx() override;

    // The marker rule, then the bar's own children.
    void rebuildChildren() override;
    void updateGeometry() override;
    void paintContent(QPainter *painter) override;
    // A new marker on the summary bar; null without one.
    virtual CRolledUpMilestone *createRolledUpMarker(CBaseGanttTaskItemEx *summaryItem);

    ITask *task() const { return m_task; }
    CRolledUpMilestone *rolledUpMarker() const { return m_marker; }
    // The marker tells its owner it is gone (deleted with the summary bar).
    void forgetMarker() { m_marker = nullptr; }

private:
    ITask *m_task;                           // not owned
    CRolledUpMilestone *m_marker = nullptr;  // owned; a Qt child of the summary bar
};

class CRolledUpMilestone : public CBaseGanttTaskComponentItem {
public:
    CRolledUpMilestone(CRolledUpTaskItemEx *owner, CBaseGanttTaskItemEx *summaryItem);
    ~CRolledUpMilestone() override;

    int type() const override;
    CBaseGanttTaskComponentItem *parentComponent() override;
    void paintContent(QPainter *painter) override;
    // Centred on the sub-task's start date, vertically centred on the summary bar.
    void updateGeometry() override;

    CGanttBarRenderInfo *milestoneStyle() const { return m_style; }
    void setMilestoneStyle(CGanttBarRenderInfo *style) { m_style = style; }
    CRolledUpTaskItemEx *ownerItem() const { return m_owner; }

private:
    CRolledUpTaskItemEx *m_owner;  // the sub-task's bar; not owned
    CGanttBarRenderInfo *m_style;  // the sub-task set's milestone style; not owned
};

// The date roll-up chart's bar: its markers carry a date label.
class CDateRolledUpTaskItemEx : public CRolledUpTaskItemEx {
public:
    using CRolledUpTaskItemEx::CRolledUpTaskItemEx;
    CRolledUpMilestone *createRolledUpMarker(CBaseGanttTaskItemEx *summaryItem) override;
};

class CDateRolledUpText;

class CDateRolledUpMilestone : public CRolledUpMilestone {
public:
    using CRolledUpMilestone::CRolledUpMilestone;
    ~CDateRolledUpMilestone() override;

    void rebuildChildren() override;
    void updateGeometry() override;
    CBaseGanttAbstractItem *getChild(int kind) override;

private:
    CDateRolledUpText *m_dateLabel = nullptr;  // owned; null until built
};

// "day.month" of the unit's start, without leading zeros.
class CDateRolledUpText : public CBaseGanttTaskTextItem {
public:
    CDateRolledUpText(GanttUnitPtr unit, CGanttChartContentPEV2 *painter, CBaseGanttTaskComponentItem *owner);
    void refreshText() override;
};

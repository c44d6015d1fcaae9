#pragma once
// The charts of the milestone roll-up and milestone date roll-up view groups: Gantt charts whose
// scenes put markers of rolled-up sub-tasks on their summary bars (with a date label in the date
// roll-up chart). They store their own chart and bar styles under their own identifiers.

#include "views/gantt/BaseGanttChartView.h"

class CRollUpChartView : public CBaseGanttChartView {
    Q_OBJECT

public:
    explicit CRollUpChartView(QWidget *parent = nullptr);

    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    bool linkScrollable(IScrollable *other, int orientation) override;
};

class CDateRollUpChartView : public CBaseGanttChartView {
    Q_OBJECT

public:
    explicit CDateRollUpChartView(QWidget *parent = nullptr);

    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    bool linkScrollable(IScrollable *other, int orientation) override;
};

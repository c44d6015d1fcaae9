#pragma once
// CGanttChartView: the chart of the Gantt view group; its scene makes the ordinary Gantt bars.
// It scrolls vertically with the Gantt sheet and horizontally with the usage time grids, the
// roll-up charts and other Gantt charts.

#include "views/gantt/BaseGanttChartView.h"

class CGanttChartView : public CBaseGanttChartView {
    Q_OBJECT

public:
    explicit CGanttChartView(QWidget *parent = nullptr);

    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    bool linkScrollable(IScrollable *other, int orientation) override;
};

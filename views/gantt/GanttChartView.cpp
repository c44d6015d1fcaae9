#include "views/gantt/GanttChartView.h"

#include "ui/ViewIds.h"
#include "views/gantt/GanttBarScene.h"
#include "views/gantt/GanttTaskItemEx.h"

namespace {
using CGanttScene = TGanttBarScene<CBaseGanttTaskItemEx>;
}  // namespace

CGanttChartView::CGanttChartView(QWidget *parent) : CBaseGanttChartView(parent) {
    auto *scene = new CGanttScene(this);
    scene->setTaskItemsUpdatable(true);
    setGanttScene(scene);
    setScene(scene);
}

const QUuid &CGanttChartView::getViewClassId() {
    static const QUuid id = ViewId::GanttChartView;
    return id;
}

const QUuid &CGanttChartView::getCompanionViewId() {
    static const QUuid id = ViewId::GanttSheetView;
    return id;
}

bool CGanttChartView::linkScrollable(IScrollable *other, int orientation) {
    return acceptLink(other, orientation, {ViewId::GanttSheetView},
                      {ViewId::TaskUsageTimesView, ViewId::ResourceUsageTimesView, ViewId::RollUpChartView,
                       ViewId::DateRollUpChartView, ViewId::GanttChartView});
}

#include "views/gantt/RollUpChartViews.h"

#include "ui/ViewIds.h"
#include "views/gantt/GanttBarScene.h"
#include "views/gantt/RolledUpItems.h"

namespace {
using CRollUpScene = TGanttBarScene<CRolledUpTaskItemEx>;
using CDateRollUpScene = TGanttBarScene<CDateRolledUpTaskItemEx>;
}  // namespace

CRollUpChartView::CRollUpChartView(QWidget *parent) : CBaseGanttChartView(parent) {
    auto *scene = new CRollUpScene(this);
    setGanttScene(scene);
    setScene(scene);
}

const QUuid &CRollUpChartView::getViewClassId() {
    static const QUuid id = ViewId::RollUpChartView;
    return id;
}

const QUuid &CRollUpChartView::getCompanionViewId() {
    static const QUuid id = ViewId::RollUpSheetView;
    return id;
}

bool CRollUpChartView::linkScrollable(IScrollable *other, int orientation) {
    return acceptLink(other, orientation, {ViewId::RollUpSheetView},
                      {ViewId::TaskUsageTimesView, ViewId::ResourceUsageTimesView, ViewId::GanttChartView,
                       ViewId::DateRollUpChartView, ViewId::RollUpChartView});
}

CDateRollUpChartView::CDateRollUpChartView(QWidget *parent) : CBaseGanttChartView(parent) {
    auto *scene = new CDateRollUpScene(this);
    setGanttScene(scene);
    setScene(scene);
}

const QUuid &CDateRollUpChartView::getViewClassId() {
    static const QUuid id = ViewId::DateRollUpChartView;
    return id;
}

const QUuid &CDateRollUpChartView::getCompanionViewId() {
    static const QUuid id = ViewId::DateRollUpSheetView;
    return id;
}

bool CDateRollUpChartView::linkScrollable(IScrollable *other, int orientation) {
    return acceptLink(other, orientation, {ViewId::DateRollUpSheetView},
                      {ViewId::TaskUsageTimesView, ViewId::ResourceUsageTimesView, ViewId::GanttChartView,
                       ViewId::RollUpChartView, ViewId::DateRollUpChartView});
}

#include "views/gantt/GanttViews.h"

#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/gantt/GanttChartView.h"
#include "views/gantt/GanttViewGroups.h"
#include "views/gantt/RollUpChartViews.h"

namespace {
template <class View>
CViewClassFactory::Creator chartCreator() {
    return CViewClassFactory::viewCreator<View>(
        [](View &view, CViewClassFactory &factory) { view.setDocument(factory.mainFrame(), factory.document()); });
}
}  // namespace

void registerGanttViews(CViewClassFactory &factory) {
    factory.registerView(ViewId::GanttChartView, chartCreator<CGanttChartView>());
    factory.registerView(ViewId::RollUpChartView, chartCreator<CRollUpChartView>());
    factory.registerView(ViewId::DateRollUpChartView, chartCreator<CDateRollUpChartView>());
    factory.registerView(ViewId::GanttSheetViewGroup, CViewClassFactory::viewGroupCreator<CGanttSheetViewGroup>());
    factory.registerView(ViewId::MilestoneRollupGroup, CViewClassFactory::viewGroupCreator<CMilestoneRollupGroup>());
    factory.registerView(ViewId::MilestoneDateRollupGroup,
                         CViewClassFactory::viewGroupCreator<CMilestoneDateRollupGroup>());
}

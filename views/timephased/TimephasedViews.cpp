/*
 * Registers a creator for the task and resource usage sheets, their time grids and the groups,
 * each under its own view id, so that the factory can build them.
 */
#include "views/timephased/TimephasedViews.h"

#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/timephased/ResourceUsageView.h"
#include "views/timephased/TaskUsageView.h"
#include "views/timephased/UsageTimesViews.h"
#include "views/timephased/UsageViewGroups.h"

namespace {
// Each created view gets initView with the factory's main frame and document, so View must offer
// that method. The groups are registered through viewGroupCreator and do not pass through here.
template <class View>
CViewClassFactory::Creator initCreator() {
    return CViewClassFactory::viewCreator<View>(
        [](View &view, CViewClassFactory &factory) { view.initView(factory.mainFrame(), factory.document()); });
}
}  // namespace

void registerTimephasedViews(CViewClassFactory &factory) {
    factory.registerView(ViewId::TaskUsageView, initCreator<CTaskUsageView>());
    factory.registerView(ViewId::TaskUsageTimesView, initCreator<CTaskUsageTimesView>());
    factory.registerView(ViewId::TaskUsageViewGroup, CViewClassFactory::viewGroupCreator<CTaskUsageViewGroup>());
    factory.registerView(ViewId::ResourceUsageView, initCreator<CResourceUsageView>());
    factory.registerView(ViewId::ResourceUsageTimesView, initCreator<CResourceUsageTimesView>());
    factory.registerView(ViewId::ResourceUsageViewGroup, CViewClassFactory::viewGroupCreator<CResourceUsageViewGroup>());
}

/*
 * Pairs each of three view identifiers with a creator for its view class and a function that binds
 * the new view to the factory's document through initView.
 */
#include "views/network/NetworkViews.h"

#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/network/DescriptiveNetworkTaskView.h"
#include "views/network/NetworkTaskView.h"
#include "views/network/RelationShipView.h"

void registerNetworkViews(CViewClassFactory &factory) {
    // The document is read from the factory passed to the lambda when it runs, not captured here,
    // so registering needs no open document.
    factory.registerView(ViewId::RelationShipView,
                         CViewClassFactory::viewCreator<CRelationShipView>(
                             [](CRelationShipView &view, CViewClassFactory &f) { view.initView(f.document()); }));
    factory.registerView(ViewId::NetworkTaskView,
                         CViewClassFactory::viewCreator<CNetworkTaskView>(
                             [](CNetworkTaskView &view, CViewClassFactory &f) { view.initView(f.document()); }));
    factory.registerView(ViewId::DescriptiveNetworkTaskView,
                         CViewClassFactory::viewCreator<CDescriptiveNetworkTaskView>(
                             [](CDescriptiveNetworkTaskView &view, CViewClassFactory &f) { view.initView(f.document()); }));
}

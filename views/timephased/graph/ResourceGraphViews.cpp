/*
 * Tells the view factory how to create each view of the resource graph and the task usage form,
 * with a second step for the views that need the document.
 */
#include "views/timephased/graph/ResourceGraphViews.h"

#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/timephased/graph/ResourceGraphTableView.h"
#include "views/timephased/graph/ResourseGraphGroup.h"
#include "views/timephased/graph/ResourseGraphViewEx.h"
#include "views/timephased/graph/TaskUsageFormView.h"

void registerResourceGraphViews(CViewClassFactory &factory) {
    factory.registerView(ViewId::ResourseGraphViewEx,
                         CViewClassFactory::viewCreator<CResourseGraphViewEx>(
                             [](CResourseGraphViewEx &view, CViewClassFactory &creator) {
                                 // The document is handed over right after construction, as the
                                 // constructor takes only a parent.
                                 view.Initialize(creator.document());
                             }));
    // The table needs no such step: it gets its model, and through it the document, when
    // CResourseGraphViewEx::setCompanionView receives it.
    factory.registerView(ViewId::ResourceGraphTableView, CViewClassFactory::viewCreator<CResourceGraphTableView>());
    factory.registerView(ViewId::ResourseGraphGroup, CViewClassFactory::viewGroupCreator<CResourseGraphGroup>());
    factory.registerView(ViewId::TaskUsageFormView,
                         CViewClassFactory::viewCreator<CTaskUsageFormView>(
                             [](CTaskUsageFormView &form, CViewClassFactory &creator) {
                                 form.initView(creator.document());
                             }));
}

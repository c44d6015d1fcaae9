#include "views/sheet/task/SheetViewRegistration.h"

#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/sheet/task/TaskSheetView.h"

void registerSheetViews(CViewClassFactory &factory) {
    factory.registerView(ViewId::TaskSheetView,
                         CViewClassFactory::viewCreator<CTaskSheetView>([](CTaskSheetView &view, CViewClassFactory &f) {
                             view.initView(f.mainFrame(), f.document());
                         }));
}

#include "views/sheet/resource/ResourceSheetRegistration.h"

#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"
#include "views/sheet/resource/ResourceSheetView.h"

void registerResourceSheetViews(CViewClassFactory &factory) {
    factory.registerView(ViewId::ResourceSheetView,
                         CViewClassFactory::viewCreator<CResourceSheetView>([](CResourceSheetView &view, CViewClassFactory &f) {
                             view.initView(f.mainFrame(), f.document());
                         }));
}

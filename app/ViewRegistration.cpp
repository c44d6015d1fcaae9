#include "app/ViewRegistration.h"

#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewNames.h"
#include "views/sheet/resource/ResourceSheetRegistration.h"
#include "views/sheet/task/SheetViewRegistration.h"

void registerViews() {
    installViewNames();
    // Each view folder adds its creators here.
    CViewClassFactory &registry = CViewClassFactory::registry();
    registerSheetViews(registry);
    registerResourceSheetViews(registry);
}

#include "app/ViewRegistration.h"

#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewNames.h"
#include "views/sheet/resource/ResourceSheetRegistration.h"

void registerViews() {
    installViewNames();
    // Each view folder adds its creators here, for example
    //   registerSheetViews(CViewClassFactory::registry());
    [[maybe_unused]] CViewClassFactory &registry = CViewClassFactory::registry();
    registerResourceSheetViews(registry);
}

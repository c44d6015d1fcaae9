#include "app/ViewRegistration.h"

#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewNames.h"
#include "views/gantt/GanttViews.h"

void registerViews() {
    installViewNames();
    // Each view folder adds its creators here, for example
    //   registerSheetViews(CViewClassFactory::registry());
    CViewClassFactory &registry = CViewClassFactory::registry();
    registerGanttViews(registry);
}

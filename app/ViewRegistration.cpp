#include "app/ViewRegistration.h"

#include "app/mainwindow/SettingsDialogs.h"
#include "app/mainwindow/ToolsDialogs.h"
#include "dialogs/fields/CustomFieldsDialog.h"
#include "dialogs/objects/AssignResourceDialogEx.h"
#include "dialogs/objects/BaselineDialogs.h"
#include "dialogs/objects/ObjectDialogs.h"
#include "dialogs/objects/ObjectForms.h"
#include "dialogs/objects/ResourceInformationDlg.h"
#include "dialogs/settings/CalendarMainDialog.h"
#include "print/reports/ReportsDialog.h"
#include "views/calendar/CalendarViews.h"
#include "views/framework/CustomFieldsLauncher.h"
#include "views/framework/ViewClassFactory.h"
#include "views/framework/ViewNames.h"
#include "views/gantt/GanttViews.h"
#include "views/network/NetworkViews.h"
#include "views/sheet/gantt/GanttSheetViews.h"
#include "views/sheet/resource/ResourceSheetRegistration.h"
#include "views/sheet/task/SheetViewRegistration.h"
#include "views/timephased/TimephasedViews.h"
#include "views/timephased/graph/ResourceGraphViews.h"

void registerViews() {
    installViewNames();
    // Each view folder adds its creators here.
    CViewClassFactory &registry = CViewClassFactory::registry();
    registerSheetViews(registry);
    registerResourceSheetViews(registry);
    registerGanttSheetViews(registry);
    registerGanttViews(registry);
    registerObjectForms(registry);
    registerNetworkViews(registry);
    registerCalendarViews(registry);
    registerResourceGraphViews(registry);
    registerTimephasedViews(registry);
    // Dialogs the views open through launchers.
    setCustomFieldsDialogRunner(runCustomFieldsDialog);
    installObjectDialogs();
    // Change Working Time from the main window and for a resource's calendar.
    CToolsDialogs::instance().changeWorkingTime = [](QWidget *parent, IDocument *document) {
        runChangeWorkingTime(parent, document);
    };
    CResourceInformationDlg::setCalendarDialogRunner([](IDocument *document, QWidget *parent, int calendarId) {
        runChangeWorkingTime(parent, document, DBOID(calendarId));
    });
    CToolsDialogs::instance().createBaseline = runCreateBaselineDialog;
    CToolsDialogs::instance().chooseBaseline = runChooseBaselineDialog;
    CToolsDialogs::instance().reports = runReportsDialog;
    CToolsDialogs::instance().assignResources = [](QWidget *parent) -> IAssignResourcesDialog * {
        return new CAssignResourceDialogEx(parent);
    };
    installSettingsDialogs();
}

/*
 * Switches a session to the calendar by clicking its tool box button, and yields null if the
 * button or view is missing.
 */
#include "tests/app/CalendarViewOpening.h"

#include "app/mainwindow/MainWindowToolBox.h"
#include "ui/ViewIds.h"
#include "views/calendar/CalendarTableView.h"
#include "views/calendar/CalendarView.h"
#include "views/framework/document/MdiChild.h"
#include "widgets/ToolButtonEx.h"

namespace kvt::test {

CCalendarView *openCalendar(PlanSession &session) {
    auto *box = session.window().findChild<CMainWindowToolBox *>();
    QToolButtonEx *button = box ? box->viewButton(ViewId::CalendarView) : nullptr;
    if (!button)
        return nullptr;
    button->click();
    PlanSession::settle();
    auto *view = session.child() ? dynamic_cast<CCalendarView *>(session.child()->activeView()) : nullptr;
    if (view) {
        // Grabbing renders the viewport at once, so anything the table does while painting happens
        // before a caller works out mouse positions.
        view->tableView()->viewport()->grab();
        PlanSession::settle();
    }
    return view;
}

}  // namespace kvt::test

/*
 * Binds ViewId::CalendarView to a creator for CCalendarView whose callback passes the creating
 * factory's document to initView on the new view.
 */
#include "views/calendar/CalendarViews.h"

#include "ui/ViewIds.h"
#include "views/calendar/CalendarView.h"
#include "views/framework/ViewClassFactory.h"

void registerCalendarViews(CViewClassFactory &factory) {
    factory.registerView(ViewId::CalendarView,
                         CViewClassFactory::viewCreator<CCalendarView>(
                             [](CCalendarView &view, CViewClassFactory &creator) { view.initView(creator.document()); }));
}

#pragma once

// The calendars of a project (and its calendar templates); owns them.

#include <string>

#include "plugins/foreignimport/model/Calendar.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CProject;

class CCalendars : public TItemList<CCalendars, CCalendar, CProject, true> {
public:
    CCalendar *GetItem(int uid) const {
        return findFirst([uid](const CCalendar *c) { return c->GetUID() == uid; });
    }
    CCalendar *GetItem(const std::wstring &name) const {
        return findFirst([&](const CCalendar *c) { return c->GetName() == name; });
    }
};

}  // namespace FPM

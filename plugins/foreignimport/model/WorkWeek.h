#pragma once

// A work week of a calendar: its own week days over a range of dates, and the days generated
// from them.

#include "plugins/foreignimport/model/CustomDays.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/WorkWeekDays.h"

namespace FPM {

class CWorkWeeks;

class CWorkWeek : public TModelObject<CWorkWeeks> {
public:
    CWorkWeek() { m_workWeekDays.SetParent(this); }
    ~CWorkWeek() override { m_customDays.Delete(); }
    // Stores the pointer and passes it to the work-week days.
    void SetApplication(CApplication *application) {
        m_application = application;
        m_workWeekDays.SetApplication(application);
    }
    CWorkWeekDays *GetWorkWeekDays() { return &m_workWeekDays; }
    CCustomDays *GetCustomDays() { return &m_customDays; }

private:
    CWorkWeekDays m_workWeekDays;
    CCustomDays m_customDays;
};

}  // namespace FPM

#pragma once

// A work week of a calendar: its own week days over a range of dates, and the days generated
// from them for each date of the range.

#include <string>

#include "plugins/foreignimport/model/CivilTime.h"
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
    TTime GetStart() const { return m_start; }
    void SetStart(TTime t) { m_start = t; }
    TTime GetFinish() const { return m_finish; }
    void SetFinish(TTime t) { m_finish = t; }
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }
    // The stored type byte of day 1 (Sunday) to 7 (Saturday); 255 for any other number.
    unsigned char GetType(int day) const { return day >= 1 && day <= 7 ? m_types[day - 1] : 255; }
    void SetType(int day, unsigned char type) {
        if (day >= 1 && day <= 7)
            m_types[day - 1] = type;
    }
    CWorkWeekDays *GetWorkWeekDays() { return &m_workWeekDays; }
    CCustomDays *GetCustomDays() { return &m_customDays; }
    void Add(CWorkWeekDay *day) { m_workWeekDays.Add(day); }

    // Generates the custom days anew: one day for every date from the start's to the finish's
    // (both included), made from the work-week day of that date's weekday. A date whose weekday
    // has no work-week day is left out.
    void Initialize();

private:
    TTime m_start = 0;
    TTime m_finish = 0;
    std::wstring m_name;
    unsigned char m_types[7] = {0, 0, 0, 0, 0, 0, 0};
    CCustomDays m_customDays;
    CWorkWeekDays m_workWeekDays;
};

}  // namespace FPM

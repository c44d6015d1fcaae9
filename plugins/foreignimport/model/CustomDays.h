#pragma once

// Days generated for dates: the map from a date (the time of the day's start) to the week day
// that describes it. It has no application or parent. Its owner (a calendar, a work week or a
// calendar exception) calls Delete before it goes; the map's own destructor only forgets.

#include <map>
#include <utility>

#include "plugins/foreignimport/model/CivilTime.h"

namespace FPM {

class CWeekDay;

class CCustomDays {
public:
    using Map = std::map<TTime, CWeekDay *>;

    CCustomDays() = default;
    CCustomDays(const CCustomDays &) = delete;
    CCustomDays &operator=(const CCustomDays &) = delete;
    virtual ~CCustomDays() = default;

    int GetCount() const { return static_cast<int>(m_days.size()); }
    // Inserts the day under the date. When the date is present already, the existing day stays,
    // the new one is not taken (it remains the caller's) and the answer is false.
    bool Add(const std::pair<TTime, CWeekDay *> &day) { return m_days.insert(day).second; }
    // The day of that date, or null.
    CWeekDay *GetItem(TTime date) const {
        const auto found = m_days.find(date);
        return found == m_days.end() ? nullptr : found->second;
    }
    Map &GetMap() { return m_days; }
    const Map &GetMap() const { return m_days; }
    // Empties the map without deleting the days.
    void Clear() { m_days.clear(); }
    // Deletes every day and empties the map.
    void Delete();

private:
    Map m_days;
};

}  // namespace FPM

#pragma once

// A resource of a foreign project. It owns its assignments (which its tasks' lists also refer to),
// its availabilities and its cost-rate tables "A" to "E".
//
// A new resource has global and file unique ids -1, max units 1.0, is confirmed, has its start,
// finish and creation at 0 and its dates and custom starts and finishes unset.

#include <map>
#include <string>
#include <utility>

#include "plugins/foreignimport/model/Assignments.h"
#include "plugins/foreignimport/model/Availabilities.h"
#include "plugins/foreignimport/model/CostRateTables.h"
#include "plugins/foreignimport/model/Fields.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/Rate.h"
#include "plugins/foreignimport/model/TimephasedCache.h"
#include "plugins/foreignimport/model/UnsetTime.h"

namespace FPM {

class CCalendar;
class CProject;
class CResources;

class CResource : public TModelObject<CResources> {
public:
    // Values as the file stores them; 3 marks a blank row.
    enum eResType { eWork = 0, eMaterial = 1, eEmptyRow = 3 };

    CResource();
    ~CResource() override;

    // Stores the pointer and passes it to the availabilities, cost-rate tables and assignments.
    void SetApplication(CApplication *application);

    // The unique id across inserted projects. Set it through SetGlobalUID so that the resource
    // collection's index follows.
    long GetGlobalUID() const { return m_globalUID; }
    void SetGlobalUID(long uid);

    bool IsEmptyRow() const { return m_Type == eEmptyRow; }
    long &GetBookingType() { return m_bookingType; }
    CRate *GetStandardRate() { return &m_standardRate; }
    CRate *GetOvertimeRate() { return &m_overtimeRate; }

    // The plain number at index 0 and numbers 1 to 20 at indexes 1 to 20; another index reads
    // 0.0 and is not stored.
    double GetNumber() const { return m_numbers[0]; }
    double GetNumber(int index) const { return index >= 0 && index <= 20 ? m_numbers[index] : 0.0; }
    void SetNumber(int index, double value) {
        if (index >= 0 && index <= 20)
            m_numbers[index] = value;
    }
    double GetNumber1() const { return m_numbers[1]; }
    double GetNumber2() const { return m_numbers[2]; }
    double GetNumber3() const { return m_numbers[3]; }
    double GetNumber4() const { return m_numbers[4]; }
    double GetNumber5() const { return m_numbers[5]; }
    double GetNumber6() const { return m_numbers[6]; }
    double GetNumber7() const { return m_numbers[7]; }
    double GetNumber8() const { return m_numbers[8]; }
    double GetNumber9() const { return m_numbers[9]; }
    double GetNumber10() const { return m_numbers[10]; }
    double GetNumber11() const { return m_numbers[11]; }
    double GetNumber12() const { return m_numbers[12]; }
    double GetNumber13() const { return m_numbers[13]; }
    double GetNumber14() const { return m_numbers[14]; }
    double GetNumber15() const { return m_numbers[15]; }
    double GetNumber16() const { return m_numbers[16]; }
    double GetNumber17() const { return m_numbers[17]; }
    double GetNumber18() const { return m_numbers[18]; }
    double GetNumber19() const { return m_numbers[19]; }
    double GetNumber20() const { return m_numbers[20]; }

    std::map<int, std::wstring> &GetTexts() { return m_texts; }
    std::map<unsigned, std::pair<int, std::wstring>> &GetCustomFieldIndicators() { return m_indicators; }

    CAvailabilities *GetAvailabilities() { return &m_availabilities; }
    // The availability period current now (see CAvailabilities::GetAvailability).
    void GetAvailability(TTime &from, TTime &to, const CAvailabilities::Clock &clock = CAvailabilities::SystemClock()) const {
        m_availabilities.GetAvailability(from, to, clock);
    }
    CCostRateTables *GetCostRateTables() { return &m_costRateTables; }
    CAssignments *GetAssignments() { return &m_assignments; }
    // The resource's own calendar; not owned.
    CCalendar *GetCalendar() const { return m_calendar; }
    void SetCalendar(CCalendar *calendar) { m_calendar = calendar; }

    // Sums over a window of the same value of the resource's assignments; false without
    // assignments or when none has a value. The first value found for a window is kept.
    bool GetWorkTP(TTime from, TTime to, CDuration &out);
    bool GetRegularWorkTP(TTime from, TTime to, CDuration &out);
    bool GetRemainingWorkTP(TTime from, TTime to, CDuration &out);
    bool GetActualWorkTP(TTime from, TTime to, CDuration &out);
    bool GetCumulativeWorkTP(TTime from, TTime to, CDuration &out);
    bool GetCostTP(TTime from, TTime to, double &out);
    bool GetActualCostTP(TTime from, TTime to, double &out);
    bool GetCumulativeCostTP(TTime from, TTime to, double &out);
    // Availability in percent: the entries' time-weighted average, or the maximum units without
    // entries.
    bool GetAvailabilityTP(TTime from, TTime to, int &out);
    // Hours of work the resource can give in the window at that availability on its calendar;
    // false without a calendar or working time.
    bool GetWorkAvailabilityTP(TTime from, TTime to, CDuration &out);
    // Work availability left after the work, never below 0.
    bool GetRemainingAvailabilityTP(TTime from, TTime to, CDuration &out);
    // Work beyond the work availability (all work without availability).
    bool GetOverAllocationTP(TTime from, TTime to, CDuration &out);
    bool GetOverAllocatedTP(TTime from, TTime to, bool &out);
    // Work as a percentage of the work availability, rounded half up.
    bool GetPercentageAllocationTP(TTime from, TTime to, int &out);
    // The largest sum of the assignments' peak units between the points where any of them
    // changes, rounded half up.
    bool GetPeakUnitsTP(TTime from, TTime to, int &out);
    int GetPercentWorkComplete() const;
    CDuration GetWorkVariance() const;
    double GetCostVariance() const;

    FPM_FIELD(long, UID, -1)
    FPM_FIELD(int, Type, eWork)
    FPM_FIELD(bool, Overallocated, false)
    FPM_FIELD(bool, HasLinkedFields, false)
    FPM_FIELD(int, AccrueAt, 0)
    FPM_FIELD(double, ActualCost, 0.0)
    FPM_FIELD(double, ActualOvertimeCost, 0.0)
    FPM_DURATION(ActualWork, CDuration())
    FPM_TEXT(Code)
    FPM_FIELD(double, Cost, 0.0)
    FPM_FIELD(double, BaselineCost, 0.0)
    FPM_DURATION(BudgetWork, CDuration())
    FPM_FIELD(double, BudgetCost, 0.0)
    FPM_FIELD(double, CostPerUse, 0.0)
    FPM_FIELD(float, OLEObjectsCount, 0.0f)
    FPM_TEXT(EMailAddress)
    FPM_TEXT(Group)
    FPM_TEXT(Initials)
    FPM_TEXT(MaterialLabel)
    FPM_TEXT(Notes)
    FPM_FIELD(double, MaxUnits, 1.0)
    FPM_TEXT(Name)
    FPM_FIELD(double, OvertimeCost, 0.0)
    FPM_DURATION(BaselineWork, CDuration())
    FPM_DURATION(OvertimeWork, CDuration())
    FPM_DURATION(ActualOvertimeWork, CDuration())
    FPM_DURATION(Work, CDuration())
    FPM_DURATION(RemainingWork, CDuration())
    FPM_DURATION(RemainingOvertimeWork, CDuration())
    FPM_FIELD(double, RemainingOvertimeCost, 0.0)
    FPM_FIELD(double, RemainingCost, 0.0)
    FPM_FIELD(double, PeakUnits, 0.0)
    FPM_TEXT(Phonetics)
    FPM_TEXT(WindowsUserAccount)
    FPM_DURATION(RegularWork, CDuration())
    FPM_TEN(double, BaseLineCost, 0.0)
    FPM_TEN_DURATIONS(BaselineWork, CDuration(0.0, CTimeUnit(CTimeUnit::eWorkHours), nullptr))
    FPM_TEXT(Hyperlink)
    FPM_TEXT(HyperlinkAddress)
    FPM_TEXT(HyperlinkSubAddress)
    FPM_TEXT(HyperlinkScreenTip)
    FPM_TEXT(HyperlinkHREF)
    FPM_TEN(double, Cost, 0.0)
    FPM_FIELD(TTime, Date, UnsetTime())
    FPM_TEN(TTime, Date, UnsetTime())
    FPM_DURATION(Duration, CDuration())
    FPM_TEN_DURATIONS(Duration, CDuration())
    FPM_FIELD(TTime, Start, 0)
    FPM_TEN(TTime, Start, UnsetTime())
    FPM_FIELD(TTime, Finish, 0)
    FPM_TEN(TTime, Finish, UnsetTime())
    FPM_FIELD(TTime, Created, 0)
    FPM_FIELD(bool, Confirmed, true)
    FPM_FIELD(bool, ResponsePending, false)

private:
    long m_globalUID = -1;
    long m_bookingType = 0;
    CRate m_standardRate;
    CRate m_overtimeRate;
    double m_numbers[21] = {};
    std::map<int, std::wstring> m_texts;
    std::map<unsigned, std::pair<int, std::wstring>> m_indicators;
    CCalendar *m_calendar = nullptr;
    CAvailabilities m_availabilities;
    CCostRateTables m_costRateTables;
    CAssignments m_assignments;

    CProject *project() const;
    CDuration zeroWork() const;
    bool sumWork(TTime from, TTime to, CDuration &out, CTimephasedCache<CDuration> &cache,
                 bool (CAssignment::*op)(TTime, TTime, CDuration &));
    bool sumMoney(TTime from, TTime to, double &out, CTimephasedCache<double> &cache,
                  bool (CAssignment::*op)(TTime, TTime, double &));

    CTimephasedCache<bool> m_cacheOverAllocated;
    CTimephasedCache<int> m_cacheAvailability, m_cachePeakUnits, m_cachePercentageAllocation;
    CTimephasedCache<CDuration> m_cacheWork, m_cacheActualWork, m_cacheCumulativeWork, m_cacheRegularWork,
        m_cacheOverAllocation, m_cacheRemainingAvailability, m_cacheRemainingWork, m_cacheWorkAvailability;
    CTimephasedCache<double> m_cacheCost, m_cacheActualCost, m_cacheCumulativeCost;
};

}  // namespace FPM

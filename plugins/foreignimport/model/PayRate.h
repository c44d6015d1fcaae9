#pragma once

// One entry of a cost-rate table: standard and overtime rate (per hour when new), cost per use
// and the date the entry runs to. Its index is its position in the table, set when the table
// adds it (-1 before).

#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/Rate.h"

namespace FPM {

class CPayRates;

class CPayRate : public TModelObject<CPayRates> {
public:
    // The effective date is the present time unless given.
    CPayRate();
    explicit CPayRate(TTime effectiveDate);

    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    CRate *GetStandardRate() { return &m_standardRate; }
    CRate *GetOvertimeRate() { return &m_overtimeRate; }
    double GetCostPerUse() const { return m_costPerUse; }
    void SetCostPerUse(double v) { m_costPerUse = v; }
    TTime GetEffectiveDate() const { return m_effectiveDate; }
    void SetEffectiveDate(TTime t) { m_effectiveDate = t; }

private:
    CRate m_standardRate = CRate::PerHour();
    CRate m_overtimeRate = CRate::PerHour();
    double m_costPerUse = 0.0;
    TTime m_effectiveDate = 0;
    int m_index = -1;
};

}  // namespace FPM

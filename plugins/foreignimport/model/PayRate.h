#pragma once

// One entry of a cost-rate table: standard and overtime rate. Its index is its position in the
// table, set when the table adds it.

#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/Rate.h"

namespace FPM {

class CPayRates;

class CPayRate : public TModelObject<CPayRates> {
public:
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    CRate *GetStandardRate() { return &m_standardRate; }
    CRate *GetOvertimeRate() { return &m_overtimeRate; }

private:
    int m_index = 0;
    CRate m_standardRate;
    CRate m_overtimeRate;
};

}  // namespace FPM

#pragma once

#include <vector>

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/PayRate.h"

namespace FPM {

class CCostRateTable;

class CPayRates : public TItemList<CPayRates, CPayRate, CCostRateTable, true> {
public:
    // Also sets the pay rate's index to its position.
    void Add(CPayRate *payRate) {
        payRate->SetIndex(static_cast<int>(m_items.size()));
        TItemList::Add(payRate);
    }
    std::vector<CPayRate *> &GetPayRatesVec() { return m_items; }
    void DeletePayrates() { deleteItems(); }
};

}  // namespace FPM

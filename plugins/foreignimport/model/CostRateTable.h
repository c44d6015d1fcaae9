#pragma once

// One of a resource's cost-rate tables, with its pay rates.

#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/PayRates.h"

namespace FPM {

class CCostRateTables;

class CCostRateTable : public TModelObject<CCostRateTables> {
public:
    CCostRateTable() { m_payRates.SetParent(this); }
    void SetApplication(CApplication *application) {
        m_application = application;
        m_payRates.SetApplication(application);
    }
    CPayRates *GetPayRates() { return &m_payRates; }

private:
    CPayRates m_payRates;
};

}  // namespace FPM

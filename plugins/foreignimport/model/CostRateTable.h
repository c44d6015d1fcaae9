#pragma once

// One of a resource's cost-rate tables, with its pay rates.

#include <string>

#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/PayRates.h"

namespace FPM {

class CCostRateTables;

class CCostRateTable : public TModelObject<CCostRateTables> {
public:
    CCostRateTable() { m_payRates.SetParent(this); }
    explicit CCostRateTable(const std::wstring &name) : m_name(name) { m_payRates.SetParent(this); }
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }
    // Appends a pay rate (its index becomes its position).
    void Add(CPayRate *payRate) { m_payRates.Add(payRate); }
    void DeletePayrates() { m_payRates.DeletePayrates(); }
    void SetApplication(CApplication *application) {
        m_application = application;
        m_payRates.SetApplication(application);
    }
    CPayRates *GetPayRates() { return &m_payRates; }

private:
    std::wstring m_name;
    CPayRates m_payRates;
};

}  // namespace FPM

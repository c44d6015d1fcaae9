#pragma once

// A filter of the project's views.

#include <string>

#include "plugins/foreignimport/model/Fields.h"
#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CFilters;

class CFilter : public TModelObject<CFilters> {
public:
    FPM_FIELD(bool, ShowInMenu, false)
    FPM_FIELD(bool, ShowRelatedSummaryRows, false)
    FPM_FIELD(bool, IsTaskFilter, false)

public:
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }

private:
    std::wstring m_name;
};

}  // namespace FPM

#pragma once

// A filter of the project's views.

#include <string>

#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CFilters;

class CFilter : public TModelObject<CFilters> {
public:
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }

private:
    std::wstring m_name;
};

}  // namespace FPM

#pragma once

#include <string>

#include "plugins/foreignimport/model/Filter.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CProject;

class CFilters : public TItemList<CFilters, CFilter, CProject, true> {
public:
    CFilter *GetItem(const std::wstring &name) const {
        return findFirst([&](const CFilter *f) { return f->GetName() == name; });
    }
};

}  // namespace FPM

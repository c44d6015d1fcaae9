#pragma once

#include <string>

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/TableObj.h"

namespace FPM {

class CProject;

class CTablesCollection : public TItemList<CTablesCollection, CTableObj, CProject, true> {
public:
    CTableObj *GetItem(int uid) const {
        return findFirst([uid](const CTableObj *t) { return t->GetUID() == uid; });
    }
    CTableObj *GetItem(const std::wstring &name) const {
        return findFirst([&](const CTableObj *t) { return t->GetName() == name; });
    }
};

}  // namespace FPM

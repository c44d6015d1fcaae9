#pragma once

#include "plugins/foreignimport/model/CustomField.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CProject;

class CCustomFields : public TItemList<CCustomFields, CCustomField, CProject, true> {
public:
    // Stores the pointer only: the fields keep the application they got when they were added.
    void SetApplication(CApplication *application) { m_application = application; }
    CCustomField *GetItem(unsigned uid) const {
        return findFirst([uid](const CCustomField *f) { return f->GetUID() == uid; });
    }
};

}  // namespace FPM

#pragma once

#include "plugins/foreignimport/model/GroupCriterion.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CGroup;

class CGroupCriteria : public TItemList<CGroupCriteria, CGroupCriterion, CGroup, true> {
public:
    // Stores the pointer only: the criteria keep the application they got when they were added.
    void SetApplication(CApplication *application) { m_application = application; }
};

}  // namespace FPM

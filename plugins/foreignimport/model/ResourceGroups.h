#pragma once

// The groupings of a project; owns them.

#include "plugins/foreignimport/model/Group.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CProject;

class CResourceGroups : public TItemList<CResourceGroups, CGroup, CProject, true> {
public:
    void Add(CGroup *group) {
        group->SetParentResGroups(this);
        group->SetApplication(m_application);
        m_items.push_back(group);
    }
    // Stores the pointer only: the groups keep the application they got when they were added.
    void SetApplication(CApplication *application) { m_application = application; }
    CGroup *GetItem(int groupUID) const {
        return findFirst([groupUID](const CGroup *g) { return g->GetGroupUID() == groupUID; });
    }
};

}  // namespace FPM

#pragma once

// A grouping of the project's views, with its criteria.

#include "plugins/foreignimport/model/GroupCriteria.h"
#include "plugins/foreignimport/model/Fields.h"
#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CResourceGroups;

class CGroup : public TModelObject<CResourceGroups> {
public:
    CGroup() { m_criteria.SetParent(this); }
    // Stores the pointer and passes it to the criteria.
    void SetApplication(CApplication *application) {
        m_application = application;
        m_criteria.SetApplication(application);
    }
    CResourceGroups *GetParentResGroups() const { return m_parent; }
    void SetParentResGroups(CResourceGroups *groups) { m_parent = groups; }
    int GetGroupUID() const { return m_groupUID; }
    void SetGroupUID(int uid) { m_groupUID = uid; }
    CGroupCriteria *GetGroupCriteria() { return &m_criteria; }

    FPM_TEXT(Name)
    FPM_FIELD(bool, TaskGroup, false)
    FPM_FIELD(bool, ShowInMenu, false)
    FPM_FIELD(bool, ShowSummaryTasks, false)

public:
    bool GroupAssignments() const { return m_groupAssignments; }
    void SetGroupAssignments(bool v) { m_groupAssignments = v; }

private:
    int m_groupUID = 0;
    bool m_groupAssignments = false;
    CGroupCriteria m_criteria;
};

}  // namespace FPM

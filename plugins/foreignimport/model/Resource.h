#pragma once

// A resource of a foreign project. It owns its assignments (which its tasks' lists also refer to),
// its availabilities and its cost-rate tables.

#include <string>

#include "plugins/foreignimport/model/Assignments.h"
#include "plugins/foreignimport/model/Availabilities.h"
#include "plugins/foreignimport/model/CostRateTables.h"
#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CResources;

class CResource : public TModelObject<CResources> {
public:
    CResource();
    ~CResource() override;

    // Stores the pointer and passes it to the availabilities, cost-rate tables and assignments.
    void SetApplication(CApplication *application);

    // The unique id across inserted projects. Set it through SetGlobalUID so that the resource
    // collection's index follows.
    long GetGlobalUID() const { return m_globalUID; }
    void SetGlobalUID(long uid);
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }

    CAvailabilities *GetAvailabilities() { return &m_availabilities; }
    CCostRateTables *GetCostRateTables() { return &m_costRateTables; }
    CAssignments *GetAssignments() { return &m_assignments; }

private:
    long m_globalUID = -1;
    std::wstring m_name;
    CAvailabilities m_availabilities;
    CCostRateTables m_costRateTables;
    CAssignments m_assignments;
};

}  // namespace FPM

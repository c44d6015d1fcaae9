#include "plugins/foreignimport/model/Resource.h"

#include "plugins/foreignimport/model/Resources.h"

namespace FPM {

CResource::CResource() {
    m_availabilities.SetParent(this);
    m_costRateTables.SetParent(this);
    m_assignments.SetParentResource(this);
    for (const wchar_t *name : {L"A", L"B", L"C", L"D", L"E"})
        m_costRateTables.Add(new CCostRateTable(name));
}

CResource::~CResource() { m_assignments.DeleteAssignments(); }

void CResource::SetApplication(CApplication *application) {
    m_application = application;
    m_availabilities.SetApplication(application);
    m_costRateTables.SetApplication(application);
    m_assignments.SetApplication(application);
}

void CResource::SetGlobalUID(long uid) {
    m_globalUID = uid;
    if (m_parent)
        m_parent->InvalidateUidIndex();
}

}  // namespace FPM

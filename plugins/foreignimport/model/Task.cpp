#include "plugins/foreignimport/model/Task.h"

#include <cstdio>

#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Tasks.h"

namespace FPM {

CTask::CTask() {
    m_OutlineNumber = L"0";
    m_assignments.SetParentTask(this);
}

CTask::~CTask() {
    // The resources own the assignments; the collection owns the links.
    m_assignments.ClearAssignments();
}

void CTask::SetApplication(CApplication *application) {
    m_application = application;
    m_relations.SetApplication(application);
    m_predecessors.SetApplication(application);
    m_successors.SetApplication(application);
    m_assignments.SetApplication(application);
}

void CTask::SetUID(int uid) {
    m_UID = uid;
    if (m_parent)
        m_parent->InvalidateUidIndex();
}

void CTask::AddChild(CTask *child) {
    m_children.push_back(child);
    const std::wstring count = std::to_wstring(m_children.size());
    child->m_OutlineNumber = m_OutlineNumber == L"0" ? count : m_OutlineNumber + L"." + count;
    child->m_parentTask = this;
    if (m_Recurring > 0)
        child->m_Recurring = 1;
}

void CTask::SetApplicationExternal(CApplication *application) {
    if (application != m_applicationExternal.get())
        m_applicationExternal.reset(application);
}

CProject *CTask::GetSubproject() const {
    if (!m_applicationExternal || !GetIsSubproject())
        return nullptr;
    return m_applicationExternal->GetProjects()->GetAt(0);
}

CProject *CTask::project() const { return m_parent ? m_parent->GetParent() : nullptr; }

CCalendar *CTask::GetCalendar() const {
    CProject *owner = project();
    if (!owner)
        return nullptr;
    if (m_CalendarUID >= 0)
        return owner->GetCalendars()->GetItem(m_CalendarUID);
    if (CCalendar *allDay = owner->GetCalendarsTemplates()->GetItem(std::wstring(L"24 Hours")))
        return allDay;
    return owner->GetCalendars()->GetItem(owner->GetDefaultCalendar());
}

}  // namespace FPM

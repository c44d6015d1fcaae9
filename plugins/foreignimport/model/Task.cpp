#include "plugins/foreignimport/model/Task.h"

#include "plugins/foreignimport/model/Application.h"
#include "plugins/foreignimport/model/Tasks.h"

namespace FPM {

CTask::CTask() { m_assignments.SetParentTask(this); }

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

void CTask::SetApplicationExternal(CApplication *application) {
    if (application != m_applicationExternal.get())
        m_applicationExternal.reset(application);
}

void CTask::CalculateWorkingPeriods(CAssignment *) {
    // The task keeps no working periods of its own.
}

void CTask::CalculateSplitIntervals(CAssignment *) {}

}  // namespace FPM

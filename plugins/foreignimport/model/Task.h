#pragma once

// A task of a foreign project. Its three link lists refer to links owned by the task collection;
// its assignment list refers to assignments owned by the resources. A task that stands for an
// inserted project owns the application object that loaded that project.

#include <memory>
#include <string>

#include "plugins/foreignimport/model/Assignments.h"
#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/TaskDependencies.h"

namespace FPM {

class CTasks;

class CTask : public TModelObject<CTasks> {
public:
    CTask();
    ~CTask() override;

    // Stores the pointer and passes it to the three link lists and the assignment list.
    void SetApplication(CApplication *application);

    // The unique id. Set it through SetUID so that the task collection's index follows.
    int GetUID() const { return m_UID; }
    void SetUID(int uid);
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }

    CTaskDependencies *GetRelations() { return &m_relations; }
    CTaskDependencies *GetPredecessorTasks() { return &m_predecessors; }
    CTaskDependencies *GetSuccessorTasks() { return &m_successors; }
    CAssignments *GetAssignments() { return &m_assignments; }

    // The application object that holds the task's subproject file; the task owns it.
    void SetApplicationExternal(CApplication *application);
    CApplication *GetApplicationExternal() const { return m_applicationExternal.get(); }

    // Called by the task's assignment list for each assignment it adds, before appending it.
    void CalculateWorkingPeriods(CAssignment *assignment);
    void CalculateSplitIntervals(CAssignment *assignment);

private:
    int m_UID = -1;
    std::wstring m_name;
    CTaskDependencies m_relations;
    CTaskDependencies m_predecessors;
    CTaskDependencies m_successors;
    CAssignments m_assignments;
    std::unique_ptr<CApplication> m_applicationExternal;
};

}  // namespace FPM

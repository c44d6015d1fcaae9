#pragma once

// The assignments of a task or of a resource. Neither list deletes its assignments by itself: the
// resource calls DeleteAssignments when it goes, the task only ClearAssignments.

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/ItemList.h"

namespace FPM {

class CTask;
class CResource;

class CAssignments : public TItemList<CAssignments, CAssignment, void, false> {
public:
    // Sets the assignment's parent and application; on a task's list it then lets the task
    // compute the assignment's working periods and split intervals, and appends.
    void Add(CAssignment *assignment);

    CAssignment *GetItem(int uid) const {
        return findFirst([uid](const CAssignment *a) { return a->GetUID() == uid; });
    }

    CTask *GetParentTask() const { return m_parentTask; }
    void SetParentTask(CTask *task) { m_parentTask = task; }
    CResource *GetParentResource() const { return m_parentResource; }
    void SetParentResource(CResource *resource) { m_parentResource = resource; }

    // Deletes every assignment and empties the list.
    void DeleteAssignments() { deleteItems(); }
    // Empties the list without deleting.
    void ClearAssignments() { m_items.clear(); }

private:
    using TItemList::GetParent;
    using TItemList::SetParent;

    CTask *m_parentTask = nullptr;
    CResource *m_parentResource = nullptr;
};

}  // namespace FPM

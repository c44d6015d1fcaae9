#pragma once

// A list of task links. The list of the task collection owns its links and deletes them with
// Delete; the lists of a task (relations, predecessors, successors) only refer to them.

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/TaskDependency.h"

namespace FPM {

class CTasks;

class CTaskDependencies : public TItemList<CTaskDependencies, CTaskDependency, CTasks, false> {
public:
    CTaskDependency *GetItem(int uid) const {
        return findFirst([uid](const CTaskDependency *d) { return d->GetUID() == uid; });
    }
    // Deletes every link and empties the list.
    void Delete() { deleteItems(); }
};

}  // namespace FPM

#pragma once

// The tasks of a project, in file order; owns them and the project-wide list of links.

#include <map>
#include <string>

#include "plugins/foreignimport/model/ItemList.h"
#include "plugins/foreignimport/model/Task.h"
#include "plugins/foreignimport/model/TaskDependencies.h"
#include "plugins/foreignimport/model/UidIndex.h"

namespace FPM {

class CProject;

class CTasks : public TItemList<CTasks, CTask, CProject, false> {
public:
    CTasks();
    ~CTasks() override;

    void Add(CTask *task);
    // Stores the pointer and passes it to the link list only: tasks get the application when
    // they are added.
    void SetApplication(CApplication *application);

    // The first task with the unique id, or null (answered from an index).
    CTask *GetItem(int uid) const;
    // The first task with exactly that name, or null.
    CTask *GetItem(const std::wstring &name) const;
    // Takes the given task out of the list without deleting it; nothing when it is not there.
    void Remove(CTask *task);

    CTaskDependencies *GetDependencies() { return &m_dependencies; }
    // Unique id of a task that took an external placeholder's place -> the placeholder's
    // original unique id; filled by the project's structure pass.
    std::map<int, int> &GetOriginalUIDs() { return m_originalUIDs; }

    // A task's unique id changed.
    void InvalidateUidIndex() { m_uidIndex.invalidate(); }

private:
    std::map<int, int> m_originalUIDs;
    CTaskDependencies m_dependencies;
    TUidIndex<int, CTask> m_uidIndex;
};

}  // namespace FPM

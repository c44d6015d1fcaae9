#pragma once

// A link between two tasks: its type, its lag and the predecessor and successor. The
// project-wide list of the task collection owns the links; the three lists of a task refer to
// them. The links reader numbers them by their position.

#include "plugins/foreignimport/model/Fields.h"
#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CTask;
class CTaskDependencies;

class CTaskDependency : public TModelObject<CTaskDependencies> {
public:
    // Values as the file stores them.
    enum eRelationType { eFinishFinish = 0, eFinishStart = 1, eStartFinish = 2, eStartStart = 3, eNone = 4 };

    int GetUID() const { return m_UID; }
    void SetUID(int uid) { m_UID = uid; }
    CTask *GetFrom() const { return m_from; }
    void SetFrom(CTask *task) { m_from = task; }
    CTask *GetTo() const { return m_to; }
    void SetTo(CTask *task) { m_to = task; }

    FPM_FIELD(int, Type, eNone)
    FPM_DURATION(Duration, CDuration())

private:
    CTask *m_from = nullptr;
    CTask *m_to = nullptr;
    int m_UID = 0;
};

}  // namespace FPM

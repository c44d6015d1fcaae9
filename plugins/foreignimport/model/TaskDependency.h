#pragma once

// A link between two tasks. The project-wide list of the task collection owns the links; the
// three lists of a task refer to them.

#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CTaskDependencies;

class CTaskDependency : public TModelObject<CTaskDependencies> {
public:
    int GetUID() const { return m_UID; }
    void SetUID(int uid) { m_UID = uid; }

private:
    int m_UID = -1;
};

}  // namespace FPM

// The tasks whose constraint the schedule of the imported plan does not keep, named once it is
// scheduled (the engine says why).

#include "pluginhost/Xml2KvtImportImpl.h"

#include "engine/ConstraintConflicts.h"
#include "engine/ScheduleEngine.h"
#include "model/ITask.h"

#include <QHash>

namespace IETool {

void Xml2KvtImportImpl::reportConstraintConflicts() {
    auto *scheduler = dynamic_cast<CScheduleEngine *>(m_engine);
    if (!scheduler)
        return;
    const auto conflicts = scheduleConstraintConflicts(*scheduler);
    if (conflicts.empty())
        return;
    QHash<DBOID, int> uids;
    uids.reserve(m_taskUids.size());
    for (auto it = m_taskUids.cbegin(); it != m_taskUids.cend(); ++it)
        uids.insert(it.value(), it.key());
    for (const auto &[task, what] : conflicts)
        reportTask(task->GetName(), uids.value(task->GetID()), what);
}

}  // namespace IETool

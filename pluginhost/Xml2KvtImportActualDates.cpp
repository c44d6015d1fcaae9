// The reader's actual dates of tasks: a task with work done keeps the ActualStart and ActualFinish
// its element holds, once its assignments say how much of its work is done.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "engine/IScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/ITask.h"

namespace IETool {

namespace {

// Whether any of the task's assignments holds work of that kind.
bool holdsWork(const ITask &task, ETimePhaseType kind) {
    for (const IAssignment *assignment : task.GetAssignments())
        for (const TimePhasePtr &phase : assignment->GetTimePhases())
            if (phase && phase->timeType == kind && phase->duration > Duration(0))
                return true;
    return false;
}

}  // namespace

void Xml2KvtImportImpl::keepActualDates() {
    for (const auto &[uid, dates] : m_taskActualDates) {
        ITask *task = m_engine->getTask(m_taskUids.value(uid));
        // A summary task's progress is its subtasks'.
        if (!task || !task->GetChildren().isEmpty())
            continue;
        const auto &[start, finish] = dates;
        const QString name = task->GetName();
        if (!holdsWork(*task, ETimePhaseType::ActualWork)) {
            reportTask(name, uid,
                       QStringLiteral("ActualStart %1 was not kept: the task has no work done")
                           .arg(reportDate(start)));
            continue;
        }
        task->SetActualStart(start);
        if (!finish.isValid())
            continue;
        if (finish < start)
            reportTask(name, uid,
                       QStringLiteral("ActualFinish %1 lies before ActualStart %2 and was not kept")
                           .arg(reportDate(finish), reportDate(start)));
        else if (holdsWork(*task, ETimePhaseType::RemainingWork))
            reportTask(name, uid,
                       QStringLiteral("ActualFinish %1 was not kept: the task has work left to do")
                           .arg(reportDate(finish)));
        else
            task->SetActualFinish(finish);
    }
}

}  // namespace IETool

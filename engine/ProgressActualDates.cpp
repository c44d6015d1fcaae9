#include "engine/ProgressActualDates.h"

#include "engine/ScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/ITask.h"
#include "model/Task.h"

namespace {

// Whether the assignment has work done, and work to do, once its work up to the date is done.
struct Split {
    bool done = false;
    bool left = false;
};

Split splitAt(const IAssignment &assignment, const QDateTime &progress) {
    Split split;
    for (const TimePhasePtr &phase : assignment.GetTimePhases()) {
        if (!phase || phase->timeType == ETimePhaseType::Gap)
            continue;
        // As the progress edit marks them: a phase that ends by the date is done, one that starts
        // before it is done up to it, the rest is to do.
        if (!(progress < phase->finish) || phase->start < progress)
            split.done = true;
        if (progress < phase->finish && phase->duration > Duration(0))
            split.left = true;
    }
    return split;
}

}  // namespace

CProgressActualDates::CProgressActualDates(const ITask &task, const QList<IAssignment *> &edited,
                                           const QDateTime &progress)
    : m_task(task.GetID()), m_start(task.GetStart()), m_finish(task.GetFinish()) {
    for (IAssignment *assignment : task.GetAssignments()) {
        if (!assignment)
            continue;
        const bool done = assignment->GetActualDuration() > Duration(0);
        m_doneBefore = m_doneBefore || done;
        if (edited.contains(assignment)) {
            const Split split = splitAt(*assignment, progress);
            m_doneAfter = m_doneAfter || split.done;
            m_leftAfter = m_leftAfter || split.left;
        } else {
            m_doneAfter = m_doneAfter || done;
            m_leftAfter = m_leftAfter || assignment->GetRemainingDuration() > Duration(0);
        }
    }
}

void CProgressActualDates::record(CScheduleEngine &engine) const {
    // Looked up afresh before each write: an edit may have loaded the task objects again.
    const auto stored = [&] { return dynamic_cast<const CTask *>(engine.getTask(m_task)); };
    const CTask *task = stored();
    if (!task)
        return;
    if (!m_doneAfter) {
        // No work done: no actual start, and so no actual finish (the engine clears both).
        if (m_doneBefore && task->GetRecordedActualStart().isValid())
            engine.editTaskActualStart(m_task, QDateTime());
        return;
    }
    if (!task->GetRecordedActualStart().isValid() && m_start.isValid()) {
        engine.editTaskActualStart(m_task, m_start);
        task = stored();
        if (!task)
            return;
    }
    const QDateTime start = task->GetRecordedActualStart();
    if (m_leftAfter) {
        if (task->GetRecordedActualFinish().isValid())
            engine.editTaskActualFinish(m_task, QDateTime());
    } else if (!task->GetRecordedActualFinish().isValid() && m_finish.isValid() && start.isValid() &&
               !(m_finish < start)) {
        engine.editTaskActualFinish(m_task, m_finish);
    }
}

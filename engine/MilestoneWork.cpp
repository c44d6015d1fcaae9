/*
 * Detects and removes the time phases left on a task's assignments. clearMilestoneWork() uses the
 * same test twice, first to decide whether to open a transaction and then to choose the
 * assignments to empty.
 */
#include "engine/MilestoneWork.h"

#include "engine/TimePhase.h"
#include "engine/TimePhaseWriter.h"
#include "model/IAssignment.h"
#include "model/ITask.h"
#include "storage/SqlStorageTransaction.h"

#include <QList>
#include <QString>

namespace {

// Null and zero-length phases do not count as work.
bool assignmentHoldsWork(const IAssignment &assignment) {
    for (const TimePhasePtr &phase : assignment.GetTimePhases())
        if (phase && phase->duration > Duration(0))
            return true;
    return false;
}

}  // namespace

bool milestoneHoldsWork(const ITask &task) {
    for (const IAssignment *assignment : task.GetAssignments())
        if (assignment && assignmentHoldsWork(*assignment))
            return true;
    return false;
}

void clearMilestoneWork(ISqlStorage *storage, const ITask &task, const QString &name) {
    if (!milestoneHoldsWork(task))
        return;
    CSqlStorageTransaction transaction(storage, name);
    CTimePhaseWriter writer(storage);
    for (const IAssignment *assignment : task.GetAssignments()) {
        // An assignment with only zero-length phases keeps them, while one positive phase causes
        // all of that assignment's phases to be deleted.
        if (!assignment || !assignmentHoldsWork(*assignment))
            continue;
        // From the last row back: deleting a row also deletes the row chained behind it.
        const TimePhases &phases = assignment->GetTimePhases();
        for (auto it = phases.crbegin(); it != phases.crend(); ++it)
            if (*it)
                writer.deleteTimePhase(**it);
    }
    // Commits once, after the deletions for all assignments.
    transaction.commit(true);
}

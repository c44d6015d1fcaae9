// Overtime entered for one assignment in a sheet. Work done in overtime is work the assignment
// no longer does in regular time: its work stays, its regular work drops by the overtime added
// (or grows by the overtime taken away), and its working time shortens or lengthens to match.
// The plain column edit (editAssignmentOvertimeWork) stays for callers that share the work
// themselves, such as setting a task's overtime.

#include "engine/ScheduleEngine.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/ScheduleEngineEditChecks.h"
#include "model/IAssignment.h"
#include "model/Project.h"
#include "storage/MessageError.h"

#include <cmath>
#include <cstdint>

namespace {

const DBOID PlaceholderResource(1);

// Whether the assignment has regular work that overtime can take over: a work resource that is
// not the placeholder of unassigned work.
bool holdsRegularWork(const IAssignment *assignment) {
    return engineedit::isWorkResource(assignment) && assignment->GetResourceID() != PlaceholderResource;
}

}  // namespace

void CScheduleEngine::enterAssignmentOvertimeWork(const DBOID &assignment, const Duration &overtime) {
    IAssignment *entered = m_project->GetAssignment(assignment);
    const Duration previous = entered->GetOvertimeWork();
    if (previous == overtime)
        return;
    if (!holdsRegularWork(entered)) {
        editAssignmentOvertimeWork(assignment, overtime);
        return;
    }
    const Duration overtimeBefore = entered->GetTotalOvertimeWork();
    const Duration stillToDo = entered->GetRemainingWork();
    const double units = entered->GetUnits();

    // One undo step for the overtime and the working time that follows from it; a refusal takes
    // the overtime written so far back.
    CUndoStackMacroGuard macro(m_undoStack, QStringLiteral("Edit Assignment overtime work"));
    editAssignmentOvertimeWork(assignment, overtime);
    entered = m_project->GetAssignment(assignment);
    // The overtime the assignment counts, as its own rules count it (worked overtime included).
    const Duration added = entered->GetTotalOvertimeWork() - overtimeBefore;
    if (added == Duration(0))
        return;
    // Some regular work has to stay: an assignment without working time has nothing to lay its
    // work on, nor a place to give regular work back to later.
    if (added >= stillToDo) {
        if (!m_undoStack)
            editAssignmentOvertimeWork(assignment, previous);  // no macro to roll back
        throw CMessageError(tr("The overtime work must be less than the regular work this assignment still has "
                               "to do (%1 h).")
                                .arg(QString::number(double(stillToDo.value()) / 3600.0, 'g', 6)));
    }
    if (units <= 0.0)
        return;  // no regular work to give back either
    // Regular work is units x working time: the working time changes by the overtime's share.
    const auto change = std::int64_t(std::llround(double(added.value()) * 100.0 / units));
    entered->SetDuration(entered->GetTotalDuration() - Duration(change));
    markProjectModified(true);
}

// The engine's assignment edits: the single-column edits of an Assignments row (notes, units,
// request/demand, planned overtime, rate group), the duration and time-phase edits that rewrite
// the assignment's Time_Phased chain, and the actual overtime intervals.

#include "engine/ScheduleEngine.h"

#include "commands/FieldEdit.h"
#include "engine/ChartEditSupport.h"
#include "engine/RecordedProgress.h"
#include "engine/TimePhaseWriter.h"
#include "model/Assignment.h"
#include "model/AssignmentsContainer.h"
#include "model/Project.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/SqlStorageTransaction.h"

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

using namespace chartedit;

namespace {

// Shared by the plain column edits in this file. T and Arg are deduced separately, so a setter may
// take its value by reference or by value. editAssignmentUnits does no further work when the
// result is false.
template <class T, class Read, class Arg>
bool editAssignmentColumn(const EditContext &context, const DBOID &assignment, const char *column, const T &value,
                          Read read, void (CAssignment::*setter)(Arg), const QString &undoText, bool recalc) {
    return editObjectField<CAssignment>(context, &IProject::GetAssignment, assignment, EditTemplates::Assignments,
                                        column, value, read, setter, undoText, recalc);
}

// Rate_Group_ID of an assignment: besides the member, the container's lists per rate group
// change at every apply.
class CEditAssignmentRateGroupField : public CBaseEditCommand<DBOID> {
public:
    CEditAssignmentRateGroupField(const EditContext &context, const DBOID &assignment, const DBOID &newGroup,
                                  const DBOID &oldGroup, CAssignmentsContainer *container)
        : CBaseEditCommand<DBOID>(context.engine, context.storage, assignment, newGroup, oldGroup,
                                  EditTemplates::forColumn(EditTemplates::Assignments, "Rate_Group_ID"), false) {
        m_binder = std::make_unique<_editBindAnalogueRawPtr<DBOID, CAssignment, IAssignment>>(
            &m_current, &IProject::GetAssignment,
            [container](CAssignment &object, const DBOID &stored) {
                // Read the group before the setter overwrites it, because Rekeyed needs the one
                // the assignment is still listed under. Taking it from the object at each apply
                // keeps it right both ways: 3 when going from 3 to 5, and 5 when going back.
                const DBOID previous = object.GetRateGroupID();
                object.setRateGroupID(stored);
                container->Rekeyed(&object, object.GetTaskID(), object.GetResourceID(), previous);
            },
            context.project, &m_id);
    }
};

}  // namespace

void CScheduleEngine::editAssignmentNotes(const DBOID &assignment, const QString &notes) {
    m_project->GetAssignment(assignment);
    editAssignmentColumn(editContext(), assignment, "Assignment_Notes", notes,
                         [](const CAssignment &a) { return a.GetNotes(); }, &CAssignment::setNotesField,
                         QStringLiteral("Edit Assignment Notes"), false);
}

void CScheduleEngine::editAssignmentRequestDemand(const DBOID &assignment, ERequestDemandType value) {
    m_project->GetAssignment(assignment);
    editAssignmentColumn(editContext(), assignment, "Request_Demand", value,
                         [](const CAssignment &a) { return a.GetRequestDemand(); }, &CAssignment::setRequestDemandField,
                         QStringLiteral("Edit Assignment Request/Demand"), false);
}

void CScheduleEngine::editAssignmentOvertimeWork(const DBOID &assignment, const Duration &work) {
    m_project->GetAssignment(assignment);
    editAssignmentColumn(editContext(), assignment, "Overtime_Work", work,
                         [](const CAssignment &a) { return a.GetOvertimeWork(); }, &CAssignment::setOvertimeWorkField,
                         QStringLiteral("Edit Assignment overtime work"), true);
}

// Writes the units and does not set the task's work or duration. resizeTaskChunk relies on this
// when it scales the units itself.
void CScheduleEngine::editAssignmentUnitsOnly(const DBOID &assignment, double units) {
    m_project->GetAssignment(assignment);
    editAssignmentColumn(editContext(), assignment, "Units", units,
                         [](const CAssignment &object) { return object.GetUnits(); }, &CAssignment::setUnitsField,
                         QStringLiteral("Edit Assignment Units"), true);
}

// Changes the units and then, for an effort-driven task, holds the task's work at its former
// amount: directly through SetWork or, for fixed work, by deriving a new duration from the summed
// units.
void CScheduleEngine::editAssignmentUnits(const DBOID &assignment, double units) {
    IAssignment *a = m_project->GetAssignment(assignment);
    ITask *task = a->GetTask();
    // Has to be read before the edit, because the recalculation below brings the task's work in
    // line with the new units.
    const Duration oldWork = task ? task->GetWork() : Duration(0);
    // A material's units are its quantity: they carry none of the task's work, so there is no
    // work to share anew among the work resources, nor a duration to derive from the units.
    const IResource *resource = a->GetResource();
    const bool material = resource && resource->GetType() == EResourceType::Material;
    if (!editAssignmentColumn(editContext(), assignment, "Units", units,
                              [](const CAssignment &object) { return object.GetUnits(); }, &CAssignment::setUnitsField,
                              QStringLiteral("Edit Assignment Units"), true))
        return;
    if (material || !task || oldWork.value() <= 0 || !task->IsEffortDriven() || task->GetAssignments().isEmpty())
        return;
    recalculateFresh();
    if (task->GetTaskType() != ETaskType::FixedWork) {
        task->SetWork(oldWork);
    } else if (task->GetWork().value() > 0) {
        // Units are percentages, so the duration is the old work times 100 over their sum: 1200 of
        // work on resources at 100 and 50 gives 1200 * 100 / 150 = 800. The cast drops any
        // fraction. Null assignments and those without a resource add nothing.
        double sum = 0.0;
        for (const IAssignment *other : task->GetAssignments()) {
            const IResource *resource = other ? other->GetResource() : nullptr;
            if (resource && resource->GetType() != EResourceType::Material)
                sum += other->GetUnits();
        }
        // Only material resources (or work resources at 0 %) left: no duration carries the work.
        if (sum > 0.0)
            task->SetDuration(Duration(std::int64_t(double(oldWork.value()) * 100.0 / sum)), false);
    }
    markProjectModified(true);
}

void CScheduleEngine::editAssignmentRateGroup(const DBOID &assignment, const DBOID &group) {
    IAssignment *a = m_project->GetAssignment(assignment);
    IRateGroup *rateGroup = m_project->GetRateGroup(group);
    if (!rateGroup || rateGroup->GetResourceID() != a->GetResourceID())
        throw std::logic_error("Assignment's resource and rate group do not match!");
    if (a->GetRateGroupID() == group)
        return;
    const EditContext context = editContext();
    CAssignmentsContainer *container = &m_project->assignments();
    pushEditCommand(context.undoStack,
                    std::make_unique<CEditAssignmentRateGroupField>(context, assignment, group, a->GetRateGroupID(),
                                                                    container),
                    tr("Edit Assignment Rate Group"));
}

// --- the chain ------------------------------------------------------------------------------------

void CScheduleEngine::editAssignmentDuration(const DBOID &assignment, const Duration &duration) {
    IAssignment *a = m_project->GetAssignment(assignment);
    const Duration current = a->GetTotalDuration();
    if (duration == current)
        return;
    const ICalendar &calendar = calendarOf(*a);
    const TimePhases &phases = a->GetTimePhases();
    CSqlStorageTransaction transaction(m_storage, tr("Edit Assignment Duration"));
    if (duration < current) {
        const ITask *task = a->GetTask();
        // The new end is the wanted working time counted from the task's start, and what lies
        // between it and the chain's finish becomes a gap. An empty chain has nothing to cut.
        const QDateTime end = calendar.addWorkTimeSpan(task->GetStart(), duration, false);
        if (!phases.empty())
            a->Resize(end, phases.back()->finish, QDateTime(), ETimePhaseType::Gap);
    } else {
        // Just the difference is added, in working time after the present end: 16 hours raised to
        // 24 append 8. An empty chain has no last phase, so the assignment's own finish is used.
        const QDateTime end0 = phases.empty() ? a->GetFinish() : phases.back()->finish;
        const QDateTime end1 = calendar.addWorkTimeSpan(end0, duration - current, false);
        a->Resize(end0, end1, QDateTime(), ETimePhaseType::RemainingWork);
    }
    transaction.commit(true);
}

void CScheduleEngine::setAssignmentTimePhases(const DBOID &assignment, const TimePhases &phases) {
    IAssignment *a = m_project->GetAssignment(assignment);
    CSqlStorageTransaction transaction(m_storage, tr("Set TimePhases for assignmnet"));
    CTimePhaseWriter writer(m_storage);
    // The new rows replace the chain: an assignment has one chain head.
    const TimePhases &old = a->GetTimePhases();
    // Other work done than before: the stop written down for it no longer holds.
    const auto actualOf = [](const TimePhases &chain) {
        std::int64_t sum = 0;
        for (const TimePhasePtr &phase : chain)
            if (phase && phase->timeType == ETimePhaseType::ActualWork)
                sum += phase->duration.value();
        return sum;
    };
    // Compare while the old rows are still there. The totals decide, so the same amount of actual
    // work arranged differently keeps the recorded stop.
    if (const ITask *task = a->GetTask(); task && actualOf(old) != actualOf(phases))
        forgetRecordedStop(*this, *task);
    // Deletes from the tail back, since deleting a row takes the rows that follow it along by
    // cascade.
    for (std::size_t i = old.size(); i-- > 0;)
        writer.deleteTimePhase(*old[i]);
    // Each insert returns the new row's ID, which the next row gets as its predecessor. A null
    // entry is skipped without breaking the link: for A, null, B, row B follows A.
    DBOID previous;
    for (const TimePhasePtr &phase : phases) {
        if (!phase)
            continue;
        previous = writer.insertTimePhase(assignment, previous, phase->timeType, phase->duration, phase->load,
                                          INVALID_DBOID);
    }
    transaction.commit(true);
}

// --- actual overtime ------------------------------------------------------------------------------

namespace {

// Working copy of a stored interval, shared by the filling and the clearing pass below. The
// clearing pass must see what the first one changed, and deleted keeps it off rows already
// removed.
struct OvertimeRow {
    DBOID id;
    QDateTime start;
    QDateTime finish;
    bool deleted = false;
};

// Ranges that merely touch do not overlap: a row from 8 to 10 against 10 to 12 compares 10 < 10.
bool overlaps(const OvertimeRow &row, const QDateTime &from, const QDateTime &to) {
    return !row.deleted && std::max(from, row.start) < std::min(to, row.finish);
}

}  // namespace

// Makes the first seconds of the range overtime and clears the rest. With 18:00 to 22:00 and 7200
// seconds, b is 20:00: the first pass covers 18:00 to 20:00, the second clears 20:00 to 22:00.
// Zero seconds clear the whole range; a b at or after to clears nothing.
void CScheduleEngine::setAssignmentActualOvertimeWork(const DBOID &assignment, const QDateTime &from,
                                                      const QDateTime &to, int seconds) {
    IAssignment *a = m_project->GetAssignment(assignment);
    if (from == to)
        return;
    CSqlStorageTransaction transaction(m_storage, tr("Change actual overtime work for assignment"));
    CTimePhaseWriter writer(m_storage);
    const QDateTime b = from.addSecs(seconds);
    std::vector<OvertimeRow> rows;
    for (const ActualOvertimeWork &row : a->GetActualOvertimeWorkData())
        rows.push_back({row.id, row.start, row.finish});

    if (b != from) {
        auto r = std::find_if(rows.begin(), rows.end(), [&](const OvertimeRow &row) { return overlaps(row, from, b); });
        if (r != rows.end()) {
            r->start = std::min(from, r->start);
            r->finish = std::max(b, r->finish);
            // Absorbs the following rows that the widened row now reaches. With from 8:00 and b
            // 12:00, rows 7:00-9:00, 10:00-11:00 and 11:30-13:00 become one row 7:00-13:00.
            // Stopping at the first row that reaches b relies on the rows being sorted by start.
            for (auto next = r + 1; next != rows.end(); ++next) {
                if (next->deleted)
                    continue;
                if (next->finish < b) {
                    writer.deleteActualOvertimeWork(next->id);
                    next->deleted = true;
                    continue;
                }
                if (next->start < b) {
                    r->finish = next->finish;
                    writer.deleteActualOvertimeWork(next->id);
                    next->deleted = true;
                }
                break;
            }
            writer.updateActualOvertimeWork(r->id, r->start, r->finish);
        } else {
            // The new row is not added to rows: it ends at b, where the clearing pass begins, so
            // that pass has no need of it.
            writer.insertActualOvertimeWork(assignment, from, seconds);
        }
    }

    if (b != to) {
        for (OvertimeRow &row : rows) {
            if (!overlaps(row, b, to))
                continue;
            if (row.start < b) {
                // Keep the old finish before it is overwritten. A row reaching past to is cut in
                // two: 8-18 with 10-12 cleared leaves 8-10 and a new row 12-18. It spanned the
                // whole cleared range, so with disjoint rows no other can lie there.
                const QDateTime finish = row.finish;
                row.finish = b;
                writer.updateActualOvertimeWork(row.id, row.start, row.finish);
                if (to < finish) {
                    writer.insertActualOvertimeWork(assignment, to, int(to.secsTo(finish)));
                    break;
                }
            } else if (to < row.finish) {
                row.start = to;
                writer.updateActualOvertimeWork(row.id, row.start, row.finish);
            } else {
                writer.deleteActualOvertimeWork(row.id);
                row.deleted = true;
            }
        }
    }
    transaction.commit(true);
}

// The engine's single-field edits of tasks and issues: each names its column, undo text, model
// field and recalculation flag and hands over to the edit routines of the command library.

#include "engine/ScheduleEngine.h"

#include "commands/IssueEdits.h"
#include "commands/TaskFieldEdits.h"
#include "commands/UndoStackMacroGuard.h"
#include "engine/MilestoneWork.h"
#include "engine/RecordedProgress.h"
#include "engine/TaskPassInputs.h"
#include "model/ICalendar.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/MessageError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <cmath>
#include <stdexcept>
#include <vector>

EditContext CScheduleEngine::editContext() { return {this, m_storage, m_undoStack, m_project.get()}; }

// --- Tasks columns ------------------------------------------------------------------------------

void CScheduleEngine::editTaskName(const DBOID &task, const QString &name) {
    editTaskField(editContext(), task, "Task_Name", name, &TaskRecord::name, &CTask::setName, tr("Edit Task Name"), false);
}

void CScheduleEngine::editTaskNotes(const DBOID &task, const QString &notes) {
    editTaskField(editContext(), task, "Task_Notes", notes, &TaskRecord::notes, &CTask::setNotes, tr("Edit Task Notes"),
                  false);
}

void CScheduleEngine::editTaskHyperlink(const DBOID &task, const QString &hyperlink) {
    editTaskField(editContext(), task, "Task_Hyperlink", hyperlink, &TaskRecord::hyperlink, &CTask::setHyperlink,
                  tr("Edit Task Hyperlink"), false);
}

void CScheduleEngine::editTaskAddress(const DBOID &task, const QString &address) {
    editTaskField(editContext(), task, "Task_Address", address, &TaskRecord::hyperlinkAddress,
                  &CTask::setHyperlinkAddress, tr("Edit Task Address"), false);
}

void CScheduleEngine::editTaskSubaddress(const DBOID &task, const QString &subAddress) {
    editTaskField(editContext(), task, "Task_Subaddress", subAddress, &TaskRecord::hyperlinkSubAddress,
                  &CTask::setHyperlinkSubAddress, tr("Edit Task Subaddress"), false);
}

void CScheduleEngine::editTaskType(const DBOID &task, ETaskType type) {
    editTaskField(editContext(), task, "Task_Type", type, &TaskRecord::taskType, &CTask::setTaskType,
                  tr("Edit Task Type"), false);
}

void CScheduleEngine::editTaskConstraintType(const DBOID &task, ETaskConstraintType type) {
    editTaskField(editContext(), task, "Constraint_Type", type, &TaskRecord::constraintType,
                  &CTask::setConstraintType, tr("Edit Task Constraint Type"), true);
}

void CScheduleEngine::editTaskConstraintDate(const DBOID &task, const QDateTime &date) {
    editTaskField(editContext(), task, "Constraint_Date", date, &TaskRecord::constraintDate,
                  &CTask::setConstraintDate, tr("Edit Task Constraint Date"), true);
}

namespace {

// The actual dates stored for a task stay in order, whichever route writes them: opening a
// document refuses a task whose actual finish lies before its actual start.
void checkActualDatesInOrder(ITask *task, const QDateTime &start, const QDateTime &finish) {
    if (!start.isValid() || !finish.isValid() || !(finish < start))
        return;
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm");
    throw CMessageError(QCoreApplication::translate("CScheduleEngine",
                                                    "Task \"%1\": its actual finish %2 cannot be before its actual "
                                                    "start %3.")
                            .arg(task ? task->GetName() : QString(), finish.toString(format), start.toString(format)));
}

// A task's work begins at a working moment, and the task starts where its actual start says: the
// actual start stored is the first moment at or after the date at which the task's work can go on
// (the earliest among its assignments' calendars, as the schedule lays the work out), so a date
// given alone takes that day's start of work and a day off the next working day's. A date the task
// already starts at stays as it is (a milestone may sit at the end of a working day).
QDateTime workingActualStart(const ITask &task, const ICalendar *projectCalendar, const QDateTime &date) {
    if (!date.isValid() || date == task.GetStart())
        return date;
    std::vector<CAssignmentPassInputs> assignments;
    const CTaskPassInputs inputs = gatherTaskPassInputs(task, projectCalendar, assignments);
    QDateTime first;
    for (const CAssignmentPassInputs &assignment : assignments) {
        if (!assignment.calendar)
            continue;
        const QDateTime moment = assignment.calendar->nearestFutureWorktime(date);
        if (moment.isValid() && (!first.isValid() || moment < first))
            first = moment;
    }
    if (!first.isValid() && inputs.calendar)
        first = inputs.calendar->nearestFutureWorktime(date);
    return first.isValid() ? first : date;
}

}  // namespace

bool CScheduleEngine::editTaskActualStart(const DBOID &task, const QDateTime &given) {
    const auto *stored = dynamic_cast<const CTask *>(getTask(task));
    // An import keeps the dates the file recorded (work done on a day off among them); a date
    // given by the user is moved to where the work can begin.
    const QDateTime date = stored && !m_bulkImport
                               ? workingActualStart(*stored, m_project ? m_project->GetProjectCalendar() : nullptr, given)
                               : given;
    if (stored)
        checkActualDatesInOrder(getTask(task), date, stored->GetRecordedActualFinish());
    const auto write = [&] {
        return editTaskField(editContext(), task, "Actual_Start", date, &TaskRecord::actualStart,
                             &CTask::setActualStart, tr("Edit Task Actual Start Date"), true);
    };
    // A task that has not started has not finished either: clearing the actual start clears the
    // actual finish in the same step (no edit stores a finish without a start).
    if (stored && !date.isValid() && stored->GetRecordedActualFinish().isValid()) {
        CUndoStackMacroGuard macro(m_undoStack, tr("Edit Task Actual Start Date"));
        editTaskField(editContext(), task, "Actual_Finish", QDateTime(), &TaskRecord::actualFinish,
                      &CTask::setActualFinish, tr("Edit Task Actual Finish Date"), true);
        return write();
    }
    // A stop before the new start would mark no work done (and opening the document refuses such
    // a pair): it goes in the same step.
    if (!stored || !date.isValid() || !stored->GetRecordedActualStop().isValid() ||
        !(stored->GetRecordedActualStop() < date))
        return write();
    CUndoStackMacroGuard macro(m_undoStack, tr("Edit Task Actual Start Date"));
    forgetRecordedStop(*this, *stored);
    return write();
}

bool CScheduleEngine::editTaskActualFinish(const DBOID &task, const QDateTime &date) {
    if (const auto *stored = dynamic_cast<const CTask *>(getTask(task))) {
        checkActualDatesInOrder(getTask(task), stored->GetRecordedActualStart(), date);
        // Every route stores the actual start first: a finish alone would say the task ended
        // without saying when its work began.
        if (date.isValid() && !stored->GetRecordedActualStart().isValid())
            throw CMessageError(tr("Task \"%1\": an actual finish needs an actual start. Enter the actual start first.")
                                    .arg(stored->GetName()));
    }
    return editTaskField(editContext(), task, "Actual_Finish", date, &TaskRecord::actualFinish, &CTask::setActualFinish,
                  tr("Edit Task Actual Finish Date"), true);
}

void CScheduleEngine::editTaskPriority(const DBOID &task, int priority) {
    editTaskField(editContext(), task, "Priority", priority, &TaskRecord::priority, &CTask::setPriority,
                  tr("Edit Task Priority"), false);
}

void CScheduleEngine::setTaskEstimated(const DBOID &task, bool estimated) {
    editTaskField(editContext(), task, "Estimated_Flag", estimated, &TaskRecord::estimated, &CTask::setEstimated,
                  estimated ? tr("Mark Task As Estimated") : tr("Mark Task As Non-estimated"), false);
}

void CScheduleEngine::setTaskMilestone(const DBOID &task, bool milestone) {
    const QString text = milestone ? tr("Mark Task As Milestone") : tr("Mark Task As Non-Regular");
    const ITask *t = milestone ? getTask(task) : nullptr;
    if (!t || t->IsSummary() || !milestoneHoldsWork(*t)) {
        editTaskField(editContext(), task, "Milestone_Flag", milestone, &TaskRecord::milestone, &CTask::setMilestone,
                      text, true);
        return;
    }
    // A milestone holds no work: the hours its assignments held go with the mark, in the same step.
    CUndoStackMacroGuard macro(m_undoStack, text);
    editTaskField(editContext(), task, "Milestone_Flag", milestone, &TaskRecord::milestone, &CTask::setMilestone, text,
                  true);
    clearMilestoneWork(m_storage, *t, text);
}

void CScheduleEngine::editTaskDurationDisplayType(const DBOID &task, DurationType type) {
    editTaskField(editContext(), task, "Duration_Display_Type", type, &TaskRecord::durationDisplayType,
                  &CTask::setDurationDisplayType, tr("Edit Task Duration"), false);
}

void CScheduleEngine::setTaskIgnoreResourceCalendars(const DBOID &task, bool ignore) {
    editTaskField(editContext(), task, "Ignore_Resource_Calendars", ignore, &TaskRecord::ignoreResourceCalendars,
                  &CTask::setIgnoreResourceCalendars,
                  ignore ? tr("Set Task To Ignore Resource Calendars") : tr("Set Task Not To Ignore Resource Calendars"),
                  true);
}

void CScheduleEngine::editTaskAccrueType(const DBOID &task, EAccrueAtType accrual) {
    editTaskField(editContext(), task, "Task_Accrue_Type", accrual, &TaskRecord::fixedCostAccrual,
                  &CTask::setFixedCostAccrual, tr("Edit Task Accrue Type"), false);
}

void CScheduleEngine::editTaskFixedCost(const DBOID &task, double cost) {
    if (!std::isfinite(cost))
        throw std::invalid_argument(tr("The fixed cost must be a number.").toStdString());
    editTaskField(editContext(), task, "Fixed_Cost", cost, &TaskRecord::fixedCost, &CTask::setFixedCost,
                  tr("Edit Task Fixed Cost"), false);
}

void CScheduleEngine::setTaskExternalId(const DBOID &task, const DBOID &externalId) {
    editTaskField(editContext(), task, "External_ID", externalId, &TaskRecord::externalId, &CTask::setExternalID,
                  tr("Set Task External ID"), false);
}

void CScheduleEngine::setTaskExternalPath(const DBOID &task, const QString &path) {
    editTaskField(editContext(), task, "External_Path", path, &TaskRecord::externalPath, &CTask::setExternalPath,
                  tr("Set Task External Path"), false);
}

void CScheduleEngine::editTaskCalendar(const DBOID &task, const DBOID &calendar) {
    // Another calendar moves the task's dates: the schedule is recalculated, as a reopen would.
    editTaskField(editContext(), task, "Calendar_ID", calendar, &TaskRecord::calendarId, &CTask::setCalendarID,
                  tr("Edit Task Calendar"), true);
}

// --- Tasks_Attributes ---------------------------------------------------------------------------

void CScheduleEngine::setTaskExpanded(const DBOID &task, bool expanded) {
    // Untranslated texts.
    editTaskAttribute(editContext(), task, ETaskAttribute::Expanded, expanded,
                      expanded ? QStringLiteral("Expand Task") : QStringLiteral("Collapse Task"));
}

void CScheduleEngine::setTaskRollup(const DBOID &task, bool rollup) {
    editTaskAttribute(editContext(), task, ETaskAttribute::Rollup, rollup, tr("Edit Task RollUp Property"));
}

void CScheduleEngine::setTaskViewSettings(const DBOID &task, const QUuid &view, const QByteArray &settings) {
    writeTaskViewSettings(m_storage, task, taskViewSettingsColumn(view), settings);
}

void CScheduleEngine::getTaskViewSettings(const DBOID &task, const QUuid &view, QByteArray &settings) {
    readTaskViewSettings(m_storage, task, taskViewSettingsColumn(view), settings);
}

// --- issues -------------------------------------------------------------------------------------

IIssuePtr CScheduleEngine::getIssue(const DBOID &issue) { return m_project->GetIssue(issue); }

IIssuePtr CScheduleEngine::findIssue(const DBOID &) { return {}; }

void CScheduleEngine::editIssueProjectId(const DBOID &issue, const DBOID &project) {
    editIssueField(editContext(), issue, "Project_ID", project, &CIssue::m_projectId, tr("Edit Issue Project ID"));
}

void CScheduleEngine::editIssueTaskId(const DBOID &issue, const DBOID &task) {
    editIssueField(editContext(), issue, "Task_ID", task, &CIssue::m_taskId, tr("Edit Issue Task ID"));
}

void CScheduleEngine::editIssueResourceId(const DBOID &issue, const DBOID &resource) {
    editIssueField(editContext(), issue, "Resource_ID", resource, &CIssue::m_resourceId, tr("Edit Issue Resource ID"));
}

void CScheduleEngine::editIssueTitle(const DBOID &issue, const QString &title) {
    editIssueField(editContext(), issue, "Title", title, &CIssue::m_title, tr("Edit Issue Title ID"));
}

void CScheduleEngine::editIssueCreationTime(const DBOID &issue, const QDateTime &time) {
    editIssueField(editContext(), issue, "Creation_Time", time, &CIssue::m_creationTime, tr("Edit Issue creation Time"));
}

void CScheduleEngine::editIssueUpdatedTime(const DBOID &issue, const QDateTime &time) {
    editIssueField(editContext(), issue, "Updated_Time", time, &CIssue::m_updatedTime, tr("Edit Issue Update Time"));
}

void CScheduleEngine::editIssuePriority(const DBOID &issue, EIssuePriority priority) {
    editIssueField(editContext(), issue, "Priority", priority, &CIssue::m_priority, tr("Edit Issue Priority"));
}

void CScheduleEngine::editIssueSeverity(const DBOID &issue, EIssueSeverity severity) {
    editIssueField(editContext(), issue, "Severity", severity, &CIssue::m_severity, tr("Edit Issue Severity"));
}

void CScheduleEngine::editIssueStatus(const DBOID &issue, EIssueStatus status) {
    editIssueField(editContext(), issue, "Status", status, &CIssue::m_status, tr("Edit Issue Status"));
}

void CScheduleEngine::editIssueType(const DBOID &issue, EIssueType type) {
    editIssueField(editContext(), issue, "Type", type, &CIssue::m_type, tr("Edit Issue Type"));
}

void CScheduleEngine::editIssueEstimatedTime(const DBOID &issue, const QDateTime &time) {
    editIssueField(editContext(), issue, "Estimated_Time", time, &CIssue::m_estimatedTime,
                   tr("Edit Issue Estimate Time"));
}

void CScheduleEngine::editIssueDeadLine(const DBOID &issue, const QDateTime &time) {
    editIssueField(editContext(), issue, "DeadLine", time, &CIssue::m_deadLine, tr("Edit Issue DeadLine"));
}

void CScheduleEngine::editIssueCreatedBy(const DBOID &issue, const QString &name) {
    editIssueField(editContext(), issue, "Created_BY", name, &CIssue::m_createdBy, tr("Edit Issue Creator"));
}

void CScheduleEngine::editIssueUpdatedBy(const DBOID &issue, const QString &name) {
    editIssueField(editContext(), issue, "Updated_BY", name, &CIssue::m_updatedBy, tr("Edit Issue Updater"));
}

void CScheduleEngine::editIssueReportedBy(const DBOID &issue, const QString &name) {
    editIssueField(editContext(), issue, "Reported_BY", name, &CIssue::m_reportedBy, tr("Edit Issue Reporter"));
}

void CScheduleEngine::editIssueDeletedBy(const DBOID &issue, const QString &name) {
    editIssueField(editContext(), issue, "Deleted_BY", name, &CIssue::m_deletedBy, tr("Edit Issue Deleter"));
}

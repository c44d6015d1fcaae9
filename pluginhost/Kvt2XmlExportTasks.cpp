// The writer's "Tasks" section: one Task element per task with its predecessor links.

#include "pluginhost/Kvt2XmlExportImpl.h"

#include "pluginhost/XmlCodeMaps.h"
#include "pluginhost/XmlElementStream.h"

#include "engine/IScheduleEngine.h"
#include "fields/DurationUnits.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "sdk/XmlNode.h"

#include <cstdint>

namespace IETool {

namespace {

// The overtime a task's assignments recorded as worked; a summary task's is its subtasks'. The
// overtime entered and not yet worked is not in it.
Duration actualOvertimeWork(const ITask *task, int depth = 0) {
    std::int64_t worked = 0;
    // An outline deeper than any plan holds ends the walk rather than the stack.
    if (depth > 10000)
        return Duration(0);
    for (const ITask *child : task->GetChildren())
        if (child)
            worked += actualOvertimeWork(child, depth + 1).value();
    for (const IAssignment *assignment : task->GetAssignments())
        if (assignment)
            worked += assignment->GetActualOvertimeWork().value();
    return Duration(worked);
}

// Costs are written in hundredths.
QByteArray cost(double value, int precision) { return ExchangeImpl::formatNumber(value * 100, precision); }

// The constraint date written: the earliest start of the task's assignments, or the task's own
// constraint date when it has none.
QDateTime constraintDate(IScheduleEngine *engine, ITask *task) {
    QDateTime earliest;
    for (const IAssignment *assignment : engine->getTaskAssignments(task->GetID())) {
        const QDateTime start = assignment->GetStart();
        if (start.isValid() && (!earliest.isValid() || start < earliest))
            earliest = start;
    }
    return earliest.isValid() ? earliest : task->GetConstraintDate();
}

// The duration in its own unit as a plain number with "." as decimal point, with the decimals
// that give its seconds back: a workbook's Duration cell keeps the task's finish.
QByteArray durationNumber(ITask *task) {
    const int perUnit = secondsPerUnit(task->GetDurationFormat());
    return ExchangeImpl::formatNumber(double(task->GetDuration().value()) / double(perUnit > 0 ? perUnit : 1), 10);
}

// The milestone flag the task holds. A task of no duration without it is shown as a milestone but
// scheduled as a task: after a predecessor ending a working day it starts the next one, where a
// flagged milestone sits at that end of day. Writing the shown mark would open it moved.
bool milestoneFlag(const ITask *task) {
    if (const auto *held = dynamic_cast<const CTask *>(task))
        return held->HasMilestoneFlag();
    return task->IsMilestone();
}

}  // namespace

void Kvt2XmlExportImpl::writeTasks(XmlElementStream &tasks) {
    for (ITask *task : m_project->GetTasks()) {
        const bool projectSummary = task->GetID() == DBOID(1);
        CXmlNode *t = tasks.addChild("Task");
        addValue(t, "ActualCost", cost(task->GetActualRegularCost(), 0));
        addValue(t, "ActualDuration", formatDuration(task->GetActualDuration()));
        addValue(t, "ActualFinish", formatDateTime(task->GetActualFinish()));
        addValue(t, "ActualOvertimeCost", cost(task->GetActualOvertimeCost(), 0));
        addValue(t, "ActualOvertimeWork", formatDuration(actualOvertimeWork(task)));
        addValue(t, "ActualStart", formatDateTime(task->GetActualStart()));
        addValue(t, "ActualWork", formatDuration(task->GetActualWork()));
        addValue(t, "ConstraintDate", formatDateTime(constraintDate(m_engine, task)));
        addInt(t, "ConstraintType", codes::constraintToXml(task->GetConstraintType()));
        addValue(t, "Cost", cost(task->GetCost(), 3));
        addValue(t, "Critical", formatBool(task->IsCritical()));
        addValue(t, "CV", cost(task->GetCostVariance(), 0));
        addValue(t, "Duration", formatDuration(task->GetDuration()));
        addInt(t, "DurationFormat", int(task->GetDurationFormat().value()));
        if (m_sourceKind == SourceSpreadsheet)
            addValue(t, "DurationNumber", durationNumber(task));
        addValue(t, "EarlyFinish", formatDateTime(task->GetEarlyFinish()));
        addValue(t, "EarlyStart", formatDateTime(task->GetEarlyStart()));
        addValue(t, "EffortDriven", formatBool(task->IsEffortDriven()));
        addValue(t, "Estimated", formatBool(task->IsEstimated()));
        addValue(t, "Finish", formatDateTime(task->GetFinish()));
        addInt(t, "FinishVariance", task->GetFinishVariance().value());
        addValue(t, "FixedCost", cost(task->GetFixedCost(), 3));
        addInt(t, "FixedCostAccrual", codes::accrualToXml(task->GetFixedCostAccrual()));
        addInt(t, "FreeSlack", task->GetFreeSlack().value());
        // What a text left out is named with the task's number and name as written.
        const auto at = [task](const char *field) {
            return [task, field] { return place("task", task->GetNumber(), task->GetName(), field); };
        };
        addValue(t, "Hyperlink", text(task->GetHyperlink(), at("Hyperlink")));
        addInt(t, "ID", task->GetNumber());
        addValue(t, "IgnoreResourceCalendar", formatBool(task->IsIgnoreResourceCalendar()));
        addValue(t, "IsNull", "0");
        addValue(t, "LateFinish", formatDateTime(task->GetLateFinish()));
        addValue(t, "LateStart", formatDateTime(task->GetLateStart()));
        addValue(t, "Milestone", formatBool(milestoneFlag(task)));
        addValue(t, "Name", text(task->GetName(), at("Name")));
        addValue(t, "Notes", text(task->GetNotes(), at("Notes")));
        addInt(t, "OutlineLevel", task->GetOutlineLevel());
        addValue(t, "OutlineNumber", text(task->GetOutlineNumber(), at("OutlineNumber")));
        addValue(t, "OvertimeCost", cost(task->GetOvertimeCost(), 0));
        addValue(t, "OvertimeWork", formatDuration(task->GetPlannedOvertimeWork()));
        addInt(t, "PercentComplete", task->GetPercentComplete());
        addInt(t, "PercentWorkComplete", task->GetPercentWorkComplete());
        addInt(t, "PhysicalPercentComplete", task->GetPhysicalPercentComplete());
        addInt(t, "Priority", task->GetPriority());
        addValue(t, "RegularWork", formatDuration(task->GetRegularWork()));
        addValue(t, "RemainingCost", cost(task->GetRemainingCost(), 0));
        addValue(t, "RemainingDuration", formatDuration(task->GetRemainingDuration()));
        addValue(t, "RemainingOvertimeCost", cost(task->GetRemainingOvertimeCost(), 0));
        addValue(t, "RemainingWork", formatDuration(task->GetRemainingWork()));
        addValue(t, "Rollup", formatBool(task->IsRollup()));
        addValue(t, "Start", formatDateTime(task->GetStart()));
        addInt(t, "StartVariance", task->GetStartVariance().value());
        addValue(t, "Summary", formatBool(projectSummary || !task->GetChildren().isEmpty()));
        addInt(t, "TotalSlack", task->GetTotalSlack().value());
        addInt(t, "Type", codes::taskTypeToXml(task->GetTaskType()));
        addInt(t, "UID", projectSummary ? 0 : task->GetID().value());
        addValue(t, "Work", formatDuration(task->GetWork()));
        addInt(t, "WorkVariance", task->GetWorkVariance().value());

        for (const TaskLink *link : task->GetPredecessors()) {
            const ITask *predecessor = m_project->GetTask(link->PredecessorID);
            if (!predecessor)
                continue;
            CXmlNode *l = t->addChild("PredecessorLink");
            addInt(l, "PredecessorUID", link->PredecessorID.value());
            addInt(l, "TaskID", predecessor->GetNumber());
            addInt(l, "Type", codes::linkTypeToXml(link->LinkType));
            addInt(l, "LinkLag", static_cast<long long>(link->Lag) / 60 * 10);
            const int unit = int(durationTypeForValue(Duration(link->Lag)).value());
            addInt(l, "LagFormat", codes::lagFormatToXml(unit));
        }
    }
}

}  // namespace IETool

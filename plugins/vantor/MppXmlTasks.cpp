// The converter's tasks and the links under their successors.

#include "plugins/foreignimport/model/Duration.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Task.h"
#include "plugins/foreignimport/model/UnsetTime.h"
#include "plugins/vantor/MppXmlConverter.h"
#include "plugins/vantor/MppXmlFormat.h"
#include "sdk/XmlNode.h"

namespace {

void putTaskText(CXmlNode *parent, const char *name, const std::string &text) { parent->child(name)->setText(text.c_str()); }

// Goes through the task's dependency list and writes one PredecessorLink for each link that ends
// at this task. A link with either end absent is skipped before its ends are read.
void writeTaskLinks(CXmlNode *element, FPM::CTask &task) {
    FPM::CTaskDependencies *links = task.GetPredecessorTasks();
    for (int i = 0; i < links->GetCount(); ++i) {
        FPM::CTaskDependency *link = links->GetAt(i);
        FPM::CTask *from = link->GetFrom();
        FPM::CTask *to = link->GetTo();
        // A link is written under its successor only.
        if (!from || !to || to->GetTaskUID() != task.GetTaskUID())
            continue;
        // Tasks are matched by GetTaskUID, but both ends are written with GetUID, the number
        // writeTask puts in the UID element. Mixing the two would point links at the wrong tasks.
        CXmlNode *linkElement = element->addChild("PredecessorLink");
        linkElement->child("PredecessorUID")->setText(from->GetUID());
        linkElement->child("TaskID")->setText(to->GetUID());
        linkElement->child("Type")->setText(link->GetType());
        // The lag in tenths of a minute.
        putTaskText(linkElement, "LinkLag", mppxml::formatNumber(link->GetDuration()->getMinutes() * 10.0, 0));
        // The format is the same for every link, whatever unit the lag had in the model, as
        // LinkLag is already converted: a lag of 90 minutes is written as 900.
        linkElement->child("LagFormat")->setText(3);
    }
}

// Writes one task with its links as the last children. Name, notes, the actual dates, the duration
// and the actual duration appear only when the model has something to give; the other elements are
// written for every task.
void writeTask(CXmlNode *tasks, FPM::CTask &task) {
    CXmlNode *element = tasks->addChild("Task");
    // UID comes from GetUID and ID from GetTaskUID, despite the latter's name. The links refer to
    // the first of the two.
    element->child("UID")->setText(task.GetUID());
    element->child("ID")->setText(task.GetTaskUID());
    if (!task.GetName().empty())
        putTaskText(element, "Name", mppxml::escapeText(task.GetName()));
    element->child("Type")->setText(task.GetType());
    element->child("EffortDriven")->setText(mppxml::formatBool(task.GetEffortDriven()));
    element->child("IsNull")->setText("0");
    putTaskText(element, "Start", mppxml::formatDateTime(task.GetStart()));
    putTaskText(element, "Finish", mppxml::formatDateTime(task.GetFinish()));
    // Work done stays at the dates it was done on.
    if (task.GetActualStart() != FPM::UnsetTime())
        putTaskText(element, "ActualStart", mppxml::formatDateTime(task.GetActualStart()));
    // An unset time is a marker value, not a date, so it has to be compared before formatting or
    // it would be printed as if the task had finished then.
    if (task.GetActualFinish() != FPM::UnsetTime())
        putTaskText(element, "ActualFinish", mppxml::formatDateTime(task.GetActualFinish()));
    // The model's priority is a level, and the file takes a hundred for each: level 5 is written
    // as 500.
    element->child("Priority")->setText(task.GetPriority()->GetLevel() * 100);
    element->child("OutlineLevel")->setText(task.GetOutlineLevel());
    putTaskText(element, "OutlineNumber", mppxml::escapeText(task.GetOutlineNumber()));
    element->child("ConstraintType")->setText(task.GetConstraintType());
    putTaskText(element, "ConstraintDate", mppxml::formatDateTime(task.GetConstraintDate()));
    // The duration in its own unit, so that elapsed durations run in calendar time.
    const FPM::CDuration &duration = *task.GetDuration();
    // Only the unit bits are compared, because the full code can also carry the estimate flag,
    // which would push a valid unit out of the range.
    const int unit = duration.getUnits().unitBits();
    // Outside the range from minutes to elapsed months, Duration and DurationFormat are both left
    // out, so neither stands without the other.
    if (unit >= FPM::CTimeUnit::eMinutes && unit <= FPM::CTimeUnit::eElapsedMonths) {
        // The amount is written in minutes whatever the unit; the format beside it tells the unit.
        // A duration of 450 minutes is PT7H30M0S whether it was entered in hours or in days.
        putTaskText(element, "Duration", mppxml::formatWork(duration));
        // The estimate flag is taken from the unit's code and joined to the unit bits; any other
        // bits of the code are dropped.
        element->child("DurationFormat")->setText(unit | (duration.getUnits().code() & FPM::CTimeUnit::EstimateFlag));
    }
    // The progress recorded for the task, which its assignments' work done need not give.
    element->child("PercentComplete")->setText(task.GetPercentageComplete());
    // A task with no work done yet has an actual duration of zero and gets no element.
    if (task.GetActualDuration()->getDuration() > 0)
        putTaskText(element, "ActualDuration", mppxml::formatWork(*task.GetActualDuration()));
    // Taken from the task's own property, separately from the flag inside DurationFormat.
    element->child("Estimated")->setText(mppxml::formatBool(task.GetDurationEstimated()));
    // A milestone here has no duration: a task flagged as one that has a duration keeps the
    // duration and its dates (the reader reports the flag left out).
    element->child("Milestone")->setText(mppxml::formatBool(task.GetIsMilestone() && duration.getDuration() == 0));
    element->child("Expanded")->setText(mppxml::formatBool(task.GetExpanded()));
    putTaskText(element, "Hyperlink", mppxml::escapeText(task.GetHyperlink()));
    putTaskText(element, "HyperlinkAddress", mppxml::escapeText(task.GetHyperlinkAddress()));
    putTaskText(element, "HyperlinkSubAddress", mppxml::escapeText(task.GetHyperlinkSubAddress()));
    element->child("FixedCostAccrual")->setText(task.GetFixedCostAccrual());
    // At most three decimals, with trailing zeros removed: 12.5 is written as 12.5 and no cost as
    // 0.
    putTaskText(element, "FixedCost", mppxml::formatNumber(task.GetFixedCost(), 3));
    element->child("Rollup")->setText(mppxml::formatBool(task.GetRollUp()));
    element->child("IgnoreResourceCalendar")->setText(mppxml::formatBool(task.GetTaskIgnoresResCals()));
    element->child("CalendarUID")->setText(task.GetCalendarUID());
    if (!task.GetNotes().empty())
        putTaskText(element, "Notes", mppxml::escapeText(task.GetNotes()));
    // Needs the finished fields of no other task: links name their predecessors by UID, so the
    // order of the tasks in the list does not matter here.
    writeTaskLinks(element, task);
}

}  // namespace

// Tasks are written in list order. As with calendars, the caller has already added the Tasks
// element, so an empty list leaves it without children.
void MppXmlConverter::writeTasks(CXmlNode *tasks) {
    const FPM::CTasks::Vector &list = m_project->GetTasks()->GetVector();
    if (list.empty())
        return;
    // This is the size of the whole list, empty rows included; the loop below writes no element
    // for those rows.
    tasks->child("Amount")->setText(static_cast<int>(list.size()));
    for (FPM::CTask *task : list)
        if (!task->IsEmptyRow())
            writeTask(tasks, *task);
}

// The converter's assignments with their completed and remaining time-phased work.

#include <algorithm>
#include <climits>
#include <cmath>

#include "plugins/foreignimport/model/Assignment.h"
#include "plugins/foreignimport/model/Duration.h"
#include "plugins/foreignimport/model/Project.h"
#include "plugins/foreignimport/model/Resource.h"
#include "plugins/foreignimport/model/Task.h"
#include "plugins/vantor/MppXmlConverter.h"
#include "plugins/vantor/MppXmlFormat.h"
#include "sdk/XmlNode.h"

namespace {

void putAssignmentText(CXmlNode *parent, const char *name, const std::string &text) {
    parent->child(name)->setText(text.c_str());
}

// A span as the 32-bit count of seconds the format holds, kept within that range.
int spanSeconds(FPM::TSpan span) { return static_cast<int>(std::clamp<FPM::TSpan>(span, INT_MIN, INT_MAX)); }

// The tasks whose assignments are written: from position 1 (the project's own summary row at
// position 0 has none), blank rows left out.
template <class Visit>
void forEachAssignedTask(const FPM::CTasks::Vector &tasks, Visit visit) {
    for (std::size_t i = 1; i < tasks.size(); ++i)
        if (!tasks[i]->IsEmptyRow())
            visit(*tasks[i]);
}

}  // namespace

// Makes two passes, one to count and one to write. Both must visit the same tasks, or Amount would
// disagree with the Assignment elements that follow it.
void MppXmlConverter::writeAssignments(CXmlNode *assignments) {
    const FPM::CTasks::Vector &tasks = m_project->GetTasks()->GetVector();
    // Summed in 64 bits so that the total cannot overflow before it is limited to the int range.
    long long total = 0;
    forEachAssignedTask(tasks, [&total](FPM::CTask &task) { total += task.GetAssignments()->GetCount(); });
    // Without assignments the node stays untouched, with no Amount of zero.
    if (total < 1)
        return;
    assignments->child("Amount")->setText(static_cast<int>(std::min<long long>(total, INT_MAX)));
    forEachAssignedTask(tasks, [&](FPM::CTask &owner) {
        const FPM::CAssignments::Vector &list = owner.GetAssignments()->GetVector();
        // The earliest start among the task's assignments, with 0 standing for none found yet.
        // Starts of 500, 300 and 400 take it from 0 to 500, then to 300, where it stays. It is
        // worked out before the writing loop because each element repeats it.
        FPM::TTime taskStart = 0;
        for (FPM::CAssignment *assignment : list)
            if (taskStart == 0 || taskStart > assignment->GetStart())
                taskStart = assignment->GetStart();
        for (FPM::CAssignment *assignment : list) {
            // An assignment that names no task of its own is written under the task whose list
            // holds it.
            FPM::CTask *task = assignment->GetTask() ? assignment->GetTask() : &owner;
            FPM::CResource *resource = assignment->GetResource();
            CXmlNode *element = assignments->addChild("Assignment");
            element->child("MPPImport")->setText("1");
            element->child("UID")->setText(assignment->GetUID());
            element->child("TaskUID")->setText(task->GetUID());
            // An assignment without a resource is still written, with -65535 as the resource's UID
            // and no ResourceName.
            element->child("ResourceUID")->setText(resource ? static_cast<int>(resource->GetGlobalUID()) : -65535);
            putAssignmentText(element, "TaskName", mppxml::escapeText(task->GetName()));
            putAssignmentText(element, "Start", mppxml::formatDateTime(assignment->GetStart()));
            putAssignmentText(element, "Stop", mppxml::formatDateTime(assignment->GetFinish()));
            putAssignmentText(element, "TaskStart", mppxml::formatDateTime(taskStart));
            if (resource && !resource->GetName().empty())
                putAssignmentText(element, "ResourceName", mppxml::escapeText(resource->GetName()));
            // Both percentages are the task's, so the assignments of one task show the same
            // figures whatever their own progress.
            element->child("PercentComplete")->setText(task->GetPercentageComplete());
            element->child("PercentWorkComplete")->setText(task->GetPercentageWorkComplete());
            putAssignmentText(element, "Work", mppxml::formatWork(*assignment->GetWork()));
            // Overtime takes no working time: the time-phased work below is regular work, and the
            // overtime goes as the amounts entered and worked.
            if (assignment->GetOverTimeWork()->getDuration() > 0)
                putAssignmentText(element, "OvertimeWork", mppxml::formatWork(*assignment->GetOverTimeWork()));
            if (assignment->GetActualOvertimeWork()->getDuration() > 0)
                putAssignmentText(element, "ActualOvertimeWork", mppxml::formatWork(*assignment->GetActualOvertimeWork()));
            // Units are held as a percentage and written as a factor: 150 becomes 1.5.
            putAssignmentText(element, "Units", mppxml::formatNumber(assignment->GetUnits() / 100.0, 3));
            putAssignmentText(element, "Cost", mppxml::formatNumber(assignment->GetCost(), 0));
            FPM::CAssignSplit &split = *assignment->GetAssignSplits();
            // Completed work goes first as type 2, remaining work after it as type 1. Each call
            // numbers its elements afresh, so an ID is unique only together with its TypeID.
            writeTimephasedData(element, split, *split.GetCompletedIntervals(), 2);
            writeTimephasedData(element, split, *split.GetRemainingIntervals(), 1);
        }
    });
}

// Writes one element per interval or, when the split has no intervals of this type, a single
// element for the total. The intervals must come in order of time, since both their end times and
// their work are running totals from which the previous entry is subtracted.
void MppXmlConverter::writeTimephasedData(CXmlNode *assignment, FPM::CAssignSplit &split,
                                          const std::vector<FPM::CAssignInterval> &intervals, int type) {
    if (intervals.empty()) {
        // The total stands in for the missing intervals under ID 0, while real intervals count
        // from 1. Nothing is written when there is no work of this type.
        const FPM::TSpan total = type == 2 ? split.GetWorkCompleted2() : split.GetWorkRemaining2();
        if (total <= 0)
            return;
        CXmlNode *element = assignment->addChild("TimephasedData");
        element->child("ID")->setText(0);
        element->child("TypeID")->setText(type);
        element->child("Type")->setText(type);
        element->child("Load")->setText(static_cast<unsigned>(spanSeconds(total)));
        putAssignmentText(element, "Value", mppxml::formatSeconds(spanSeconds(total)));
        return;
    }
    FPM::TTime end = 0;
    double work = 0.0;
    int id = 1;
    for (const FPM::CAssignInterval &interval : intervals) {
        const double seconds = interval.GetWorkAmmount()->getMinutes() * 60.0;
        // The end is counted from 0, so the first length is the first interval's own end. Ends of
        // 14400, 18000 and 32400 give lengths of 14400, 3600 and 14400 seconds. The previous end
        // must be read here, before it is replaced below.
        const int length = spanSeconds(interval.GetToTime() - end);
        const double step = seconds - work;
        end = interval.GetToTime();
        work = seconds;
        CXmlNode *element = assignment->addChild("TimephasedData");
        element->child("ID")->setText(id++);
        element->child("TypeID")->setText(type);
        // An interval in which the work does not grow is a pause: it keeps its TypeID but gets
        // Type 0. Running work of 240, 240 and 480 minutes gives steps of 14400, 0 and 14400
        // seconds, so only the middle element is a pause.
        element->child("Type")->setText(step > 0 ? type : 0);
        // A value of 10000 counts the whole length as load. With a length of 14400 seconds, a
        // value of 5000 gives 7200; fractions are cut off, not rounded.
        const double load = std::trunc(double(length) * interval.GetValue() / 10000.0);
        // Converting a double outside the 64-bit range, or one that is not a number, is undefined,
        // hence the clamp and the fallback to 0. The cast to unsigned below then keeps the low 32
        // bits.
        const long long wholeLoad = std::isfinite(load) ? static_cast<long long>(std::clamp(load, -9e18, 9e18)) : 0;
        element->child("Load")->setText(static_cast<unsigned>(wholeLoad));
        // Value is the length of the interval, pauses included, and not the work done in it.
        putAssignmentText(element, "Value", mppxml::formatSeconds(length));
    }
}

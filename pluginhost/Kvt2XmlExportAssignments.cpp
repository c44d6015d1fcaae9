// The writer's "Assignments" section: assignments with their work and cost figures and their time
// phases as "TimephasedData" elements.

#include "pluginhost/Kvt2XmlExportImpl.h"

#include "pluginhost/XmlCodeMaps.h"
#include "pluginhost/XmlElementStream.h"

#include "engine/ElapsedTime.h"
#include "engine/ScheduleEngine.h"
#include "engine/TimePhase.h"
#include "fields/DurationUnits.h"
#include "model/Duration.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "sdk/XmlNode.h"
#include "storage/MessageError.h"

#include <cmath>
#include <cstdint>

namespace IETool {

namespace {

const DBOID kPlaceholderResource(1);
const DBOID kProjectSummaryTask(1);
// The placeholder resource's UID in the document.
const int kPlaceholderResourceUid = -65535;

// The unit code of a time-phased value: the elapsed form of the unit that suits its size.
int unitOf(Duration value) {
    const int key = int(durationTypeForValue(value).value()) + 1;
    return key >= 1 && key <= 12 ? codes::timePhasedUnit(key) : 2;
}

// Work done in percent of all work, truncated; no work at all is 0 % done.
int percentWorkComplete(const IAssignment *assignment) {
    std::int64_t done = 0;
    std::int64_t toDo = 0;
    const IResource *resource = assignment->GetResource();
    if (resource && resource->GetType() == EResourceType::Material) {
        for (const TimePhasePtr &phase : assignment->GetTimePhases()) {
            if (!phase || phase->overtime)
                continue;
            if (phase->isOfType(ETimePhaseType::ActualWork))
                done += phase->duration.value();
            else if (phase->isOfType(ETimePhaseType::RemainingWork))
                toDo += phase->duration.value();
        }
    } else {
        done = assignment->GetActualWork().value();
        toDo = assignment->GetRemainingWork().value();
    }
    const std::int64_t total = done + toDo;
    return total == 0 ? 0 : int(done * 100 / total);
}

}  // namespace

void Kvt2XmlExportImpl::writeAssignments(XmlElementStream &assignments) {
    const auto setValue = [this](CXmlNode *parent, const char *name, const QByteArray &value) {
        if (writes(name))
            parent->findOrCreatePath(name)->setText(value.constData());
    };
    for (const IAssignment *assignment : m_project->GetAssignmentsList()) {
        const ITask *task = assignment->GetTask();
        if (!task || task->GetID() == kProjectSummaryTask || assignment->GetTimePhases().empty())
            continue;
        const IResource *resource = assignment->GetResource();
        CXmlNode *a = assignments.addChild("Assignment");
        setValue(a, "ActualCost", formatNumber(assignment->GetActualCost(), 0));
        setValue(a, "ActualOvertimeCost", formatNumber(assignment->GetActualOvertimeCost(), 0));
        setValue(a, "ActualOvertimeWork", formatDuration(assignment->GetActualOvertimeWork()));
        setValue(a, "ActualWork", formatDuration(assignment->GetActualWork() + assignment->GetActualOvertimeWork()));
        setValue(a, "Cost", formatNumber(assignment->GetCost(), 0));
        // The rate group by its letter, as the rate tables name it, so a reader keeps the choice.
        const bool placeholder = assignment->GetResourceID() == kPlaceholderResource;
        if (const IRateGroup *group = assignment->GetRateGroup(); group && !placeholder && !group->GetName().isEmpty())
            setValue(a, "CostRateTable", QByteArray::number(group->GetName().at(0).unicode() - 65));
        setValue(a, "OvertimeCost", formatNumber(assignment->GetOvertimeCost(), 0));
        // The overtime entered for the assignment, which a reader keeps as such; without one, the
        // overtime its phases hold.
        const Duration entered = assignment->GetOvertimeWork();
        setValue(a, "OvertimeWork",
                 formatDuration(entered > Duration(0) ? entered : assignment->GetTotalOvertimeWork()));
        setValue(a, "PercentWorkComplete", QByteArray::number(percentWorkComplete(assignment)));
        setValue(a, "RemainingOvertimeCost", formatNumber(assignment->GetRemainingOvertimeCost(), 0));
        setValue(a, "RemainingOvertimeWork", formatDuration(assignment->GetRemainingOvertimeWork()));
        setValue(a, "RemainingWork",
                 formatDuration(assignment->GetRemainingWork() + assignment->GetRemainingOvertimeWork()));
        // The names are copies of the task's and the resource's, whose own elements name what was
        // left out of them.
        const auto copy = [] { return QString(); };
        setValue(a, "ResourceName", resource ? text(resource->GetName(), copy) : QByteArray());
        setValue(a, "ResourceUID",
                 QByteArray::number(placeholder ? kPlaceholderResourceUid : assignment->GetResourceID().value()));
        setValue(a, "TaskName", text(task->GetName(), copy));
        setValue(a, "TaskUID", QByteArray::number(task->GetID().value()));
        setValue(a, "UID", QByteArray::number(assignment->GetID().value()));
        setValue(a, "Units", formatNumber(assignment->GetUnits() / 100, 5));
        // A file's work counts the overtime in it, as a reader takes it out again.
        setValue(a, "Work", formatDuration(assignment->GetWork() + assignment->GetTotalOvertimeWork()));
        try {
            writeAssignmentTimephasedData(a, assignment);
        } catch (const CMessageError &error) {
            // Work laid out where its calendar has no working time (a plan whose schedule fails):
            // named by the task and its calendars, as the schedule names it.
            if (const auto *scheduler = dynamic_cast<const CScheduleEngine *>(m_engine))
                scheduler->nameWorkingTimeAbsent(error);
            throw;
        }
    }
}

void Kvt2XmlExportImpl::writeAssignmentTimephasedData(CXmlNode *assignmentElement, const IAssignment *assignment) {
    const ITask *task = assignment->GetTask();
    // The work of a task of elapsed duration runs around the clock.
    const ICalendar *calendar =
        task && hasElapsedDuration(*task) ? &elapsedTimeCalendar() : assignment->GetCalendar();
    if (!calendar || !task)
        return;
    // A phase's duration is working time; its value in the document is the work done in it:
    // the duration at the assignment's units (a material resource's units are a quantity, and
    // units of 0 count as 100 %). Stretches without work write no element: the next element's
    // start shows them.
    const IResource *resource = assignment->GetResource();
    const bool material = resource && resource->GetType() == EResourceType::Material;
    const double units = assignment->GetUnits();
    const double share = material || units <= 0 ? 1.0 : units / 100.0;

    QDateTime position = task->GetStart();
    for (const TimePhasePtr &phase : assignment->GetTimePhases()) {
        if (!phase)
            continue;
        const Duration d = phase->duration;
        const QDateTime end = calendar->addWorkTimeSpan(position, d, false);
        if (!phase->isOfType(ETimePhaseType::Gap)) {
            const Duration work(std::llround(double(d.value()) * share));
            writeTimephasedData(assignmentElement, int(phase->timeType), assignment->GetID(), unitOf(work), work,
                                position, end);
        }
        position = end;
    }
}

void Kvt2XmlExportImpl::writeTimephasedData(CXmlNode *assignmentElement, int kind, const DBOID &assignment, int unit,
                                            Duration value, const QDateTime &start, const QDateTime &finish) {
    CXmlNode *element = assignmentElement->addChild("TimephasedData");
    addValue(element, "Finish", formatDateTime(finish));
    addValue(element, "Start", formatDateTime(start));
    addInt(element, "Type", kind == int(ETimePhaseType::ActualWork) ? 2 : 1);
    addInt(element, "UID", assignment.value());
    addInt(element, "Unit", unit);
    addValue(element, "Value", formatDuration(value));
}

}  // namespace IETool

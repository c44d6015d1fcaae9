// The reader's "Assignments" section: assignments of imported resources to imported tasks, with
// their units, notes, rate group and time phases.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/Duration.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/ModelEnums.h"
#include "sdk/XmlNode.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace IETool {

namespace {

// The placeholder resource "Unassigned" that holds the work of a task without resources.
const DBOID kImportPlaceholderResource(1);

// The largest units an assignment takes: 1,000,000 %.
constexpr double kUnitsLimit = 10000;

}  // namespace

void Xml2KvtImportImpl::readAssignments(CXmlNode *assignments) {
    QSet<int> uids;
    // The UID of the assignment kept for each task and resource: a resource works on a task once.
    QHash<std::pair<int, int>, int> keptPairs;
    for (CXmlNode *element : childNodes(assignments, "Assignment")) {
        const int uid = intValue(element, "UID");
        if (childNode(element, "UID")) {
            if (uids.contains(uid))
                throw std::invalid_argument(
                    QStringLiteral("Assignment UID \"%1\" is used by more than one assignment.").arg(uid).toStdString());
            uids.insert(uid);
        }
        const int taskUid = intValue(element, "TaskUID");
        const int resourceUid = intValue(element, "ResourceUID");

        const auto task = m_taskUids.constFind(taskUid);
        if (task == m_taskUids.cend() && m_skippedTaskUids.contains(taskUid)) {
            reportSkipped(QStringLiteral("Skipped assignment UID %1: its task UID %2 is the project summary task or a "
                                         "null task")
                              .arg(uid)
                              .arg(taskUid));
            continue;
        }
        if (task == m_taskUids.cend())
            throw std::runtime_error(QStringLiteral("Task with UID \"%1\" was not found for the Assignment \"%2\".")
                                         .arg(taskUid)
                                         .arg(uid)
                                         .toStdString());
        // Cost resources are not read, and neither are their assignments.
        if (m_costResourceUids.contains(resourceUid)) {
            reportSkipped(QStringLiteral("Skipped assignment of a cost resource \"Assignments/Assignment\""));
            continue;
        }
        DBOID resourceId = kImportPlaceholderResource;
        if (resourceUid > 0) {
            const auto resource = m_resourceUids.constFind(resourceUid);
            if (resource == m_resourceUids.cend())
                throw std::runtime_error(
                    QStringLiteral("Resource with UID \"%1\" was not found for the Assignment \"%2\".")
                        .arg(resourceUid)
                        .arg(uid)
                        .toStdString());
            resourceId = *resource;
        }

        // A resource assigned to a task again: the first assignment is kept and this one named, as
        // a workbook's repeated row is.
        if (resourceId != kImportPlaceholderResource) {
            const auto kept = keptPairs.constFind({task->value(), resourceId.value()});
            if (kept != keptPairs.cend()) {
                const ITask *assigned = m_engine->getTask(*task);
                const IResource *resource = m_engine->getResource(resourceId);
                const QString line =
                    QStringLiteral("Assignment UID %1 of \"%2\" to task \"%3\" was not imported: its resource is "
                                   "already assigned to its task by assignment UID %4, which was imported (change the "
                                   "units of that assignment to give the resource more work there)")
                        .arg(uid)
                        .arg(reportedName(resource ? resource->GetName() : QString()),
                             reportedName(assigned ? assigned->GetName() : QString()))
                        .arg(*kept);
                m_taskLineUids.insert(line, taskUid);
                reportSkipped(line);
                continue;
            }
            keptPairs.insert({task->value(), resourceId.value()}, uid);
        }

        IRateGroup *group = nullptr;
        if (resourceId != kImportPlaceholderResource) {
            if (IResource *resource = m_engine->getResource(resourceId)) {
                const int index = intValue(element, "CostRateTable");
                // A negative index names the default group, as in the rate tables.
                group = index < 0 ? resource->GetDefaultRateGroup()
                                  : findRateGroup(resource, QString(QChar(char16_t(65 + index))));
                if (!group) {
                    const ITask *assigned = m_engine->getTask(*task);
                    throw std::runtime_error(QStringLiteral("Assignment UID %1 of \"%2\" to task \"%3\": its CostRateTable "
                                                            "%4 is not a cost rate table of the resource.")
                                                 .arg(uid)
                                                 .arg(reportedName(resource->GetName()),
                                                      reportedName(assigned ? assigned->GetName() : QString()))
                                                 .arg(index)
                                                 .toStdString());
                }
            }
        }

        const double fileUnits = numberValue(element, "Units", 1);
        const double units = std::clamp(fileUnits, 0.0, kUnitsLimit) * 100;
        if (units != fileUnits * 100) {
            const ITask *assigned = m_engine->getTask(*task);
            reportTask(assigned ? assigned->GetName() : QString(), taskUid,
                       QStringLiteral("Units %1 of assignment UID %2 are outside 0-%3 and were clamped to %4")
                           .arg(fileUnits)
                           .arg(uid)
                           .arg(kUnitsLimit)
                           .arg(units / 100));
        }
        QStringList cuts;
        const QString notes = limitedText(element, "Notes", kNotesLimit, cuts);

        IAssignment *assignment = nullptr;
        if (resourceId == kImportPlaceholderResource) {
            assignment = m_engine->getAssignment(*task, kImportPlaceholderResource);
            if (!assignment)
                continue;
            assignment->SetNotes(notes);
            assignment->SetUnits(units);
        } else {
            const DBOID created = m_engine->assignResourceWithUnits(*task, resourceId, notes, units, false);
            assignment = m_engine->getAssignment(created);
        }
        const OwnerScope owner(*this, {assignmentLabel(assignment)});
        for (const QString &cut : std::as_const(cuts))
            reportAssignment(assignment, cut);
        m_assignedTasks.insert(taskUid, assignment->GetID());
        if (group && assignment->GetRateGroupID() != group->GetID())
            assignment->SetRateGroup(group->GetID());
        readOvertimeWork(element, assignment);
        // The assignment's progress is its time-phased work: a percent that no assignment can have
        // is named rather than passed over.
        for (const char *field : {"PercentWorkComplete", "PercentComplete"}) {
            if (!childNode(element, field))
                continue;
            const QString shown = text(element, field).trimmed();
            bool number = false;
            const qlonglong percent = shown.toLongLong(&number);
            if (number && (percent < 0 || percent > 100))
                reportAssignment(assignment, QStringLiteral("%1 %2 % is outside 0-100 %; it was not kept")
                                                 .arg(QLatin1String(field), shown.left(64)));
        }

        if (boolValue(element, "MppImport"))
            readForeignTimephasedData(element, assignment);
        else if (boolValue(element, "XlsImport"))
            readSpreadsheetTimephasedData(element, assignment);
        else
            readTimephasedData(element, assignment);
        advance();
    }
}

void Xml2KvtImportImpl::readOvertimeWork(CXmlNode *element, IAssignment *assignment) {
    const auto amount = [&](const char *name) {
        QString problem;
        const std::optional<Duration> value = checkedDuration(element, name, &problem);
        if (!problem.isEmpty())
            reportAssignment(assignment, problem);
        return value;
    };
    m_keptOvertime = {0, 0};
    const std::optional<Duration> overtime = amount("OvertimeWork");
    const std::optional<Duration> actual = amount("ActualOvertimeWork");
    const std::optional<Duration> toDo = amount("RemainingOvertimeWork");
    const IResource *resource = assignment->GetResource();
    const bool worksOvertime = assignment->GetResourceID() != kImportPlaceholderResource && resource &&
                               resource->GetType() != EResourceType::Material;
    if (!worksOvertime) {
        for (const auto &[name, value] : {std::pair{"OvertimeWork", overtime}, std::pair{"ActualOvertimeWork", actual},
                                          std::pair{"RemainingOvertimeWork", toDo}}) {
            if (value && *value > Duration(0))
                reportAssignment(assignment, QStringLiteral("%1 %2 h was not kept: only a work resource works overtime")
                                                 .arg(QLatin1String(name), hoursText(value->value())));
        }
        return;
    }
    // The file's Work counts the overtime in it, and some of it has to stay regular work for the
    // assignment to have working time: overtime that leaves none is not kept, and neither is any
    // overtime worked or still to do beside it, so the assignment keeps its Work as regular work.
    // (Files this program wrote before its Work counted the overtime come here too when their
    // overtime was at least the regular work: the line names what was left out.)
    QString unreadable;
    const std::optional<Duration> work = checkedDuration(element, "Work", &unreadable);
    if (overtime && *overtime > Duration(0) && work && *overtime >= *work) {
        reportAssignment(assignment, QStringLiteral("OvertimeWork %1 h was not kept: it is not less than the "
                                                    "assignment's Work of %2 h, which counts the overtime; the "
                                                    "work stays %2 h of regular work")
                                         .arg(hoursText(overtime->value()), hoursText(work->value())));
        for (const auto &[name, value] :
             {std::pair{"ActualOvertimeWork", actual}, std::pair{"RemainingOvertimeWork", toDo}}) {
            if (value && *value > Duration(0))
                reportAssignment(assignment, QStringLiteral("%1 %2 h was not kept: the OvertimeWork was not kept")
                                                 .arg(QLatin1String(name), hoursText(value->value())));
        }
        return;
    }
    if (overtime && *overtime > Duration(0))
        assignment->SetOvertimeWork(*overtime);
    // The file's ActualWork counts the overtime worked: more overtime worked than that is kept
    // only up to it. (Overtime worked beyond the overtime entered is the program's own record and
    // stays, as a plan written out and read back has it.)
    std::optional<Duration> worked = actual;
    if (worked && *worked > Duration(0)) {
        const std::optional<Duration> done = checkedDuration(element, "ActualWork", &unreadable);
        if (done && *done < *worked) {
            const QString kept = *done > Duration(0) ? QStringLiteral(": %1 h was kept").arg(hoursText(done->value()))
                                                     : QStringLiteral(" was not kept");
            reportAssignment(assignment, QStringLiteral("ActualOvertimeWork %1 h%2: the ActualWork of %3 h counts the "
                                                        "overtime worked")
                                             .arg(hoursText(worked->value()), kept, hoursText(done->value())));
            worked = *done;
        }
    }
    const std::int64_t workedKept =
        worked && *worked > Duration(0) ? keepActualOvertimeWork(element, assignment, *worked) : 0;
    // The overtime still to do is the overtime entered that is not worked; a file's own figure
    // that differs from it by more than a minute of rounding is reported.
    const std::int64_t left = std::max<std::int64_t>((overtime ? overtime->value() : 0) - workedKept, 0);
    m_keptOvertime = {workedKept, left};
    if (toDo && std::llabs(toDo->value() - left) > 60)
        reportAssignment(assignment, QStringLiteral("RemainingOvertimeWork %1 h was not kept: the overtime still to do is "
                                                    "the OvertimeWork not worked, %2 h")
                                         .arg(hoursText(toDo->value()), hoursText(left)));
}

std::int64_t Xml2KvtImportImpl::keepActualOvertimeWork(CXmlNode *element, IAssignment *assignment,
                                                      const Duration &actual) {
    // Overtime worked is recorded as one stretch of elapsed time from the assignment's start; the
    // model counts it within the assignment's dates, so what does not fit before its finish is
    // reported.
    QDateTime from = dateTimeValue(element, "Start");
    if (!from.isValid() || !schedulableDate(from))
        from = m_taskDates.value(assignment->GetTaskID()).first;
    if (!from.isValid() || !schedulableDate(from)) {
        reportAssignment(assignment, QStringLiteral("ActualOvertimeWork %1 h was not kept: the assignment has no start")
                                         .arg(hoursText(actual.value())));
        return 0;
    }
    QDateTime finish = dateTimeValue(element, "Finish");
    if (!finish.isValid())
        finish = dateTimeValue(element, "Stop");
    std::int64_t kept = std::min<std::int64_t>(actual.value(), std::numeric_limits<int>::max());
    if (finish.isValid() && schedulableDate(finish) && from.secsTo(finish) < kept)
        kept = std::max<std::int64_t>(from.secsTo(finish), 0);
    if (kept < actual.value())
        reportAssignment(assignment, QStringLiteral("ActualOvertimeWork %1 h: %2 h was kept, as much as the assignment's "
                                                    "dates from %3 to %4 hold")
                                         .arg(hoursText(actual.value()), hoursText(kept),
                                              reportDate(from),
                                              reportDate(finish)));
    if (kept > 0)
        assignment->SetActualOvertimeWork(from, from.addSecs(kept), int(kept));
    return kept;
}

}  // namespace IETool

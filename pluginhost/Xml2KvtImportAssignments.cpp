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

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace IETool {

namespace {

// The placeholder resource "Unassigned" that holds the work of a task without resources.
const DBOID kImportPlaceholderResource(1);

// The largest units an assignment takes: 1,000,000 %.
constexpr double kUnitsLimit = 10000;

}  // namespace

void Xml2KvtImportImpl::readAssignments(CXmlNode *assignments) {
    QSet<int> uids;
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

        IRateGroup *group = nullptr;
        if (resourceId != kImportPlaceholderResource) {
            if (IResource *resource = m_engine->getResource(resourceId)) {
                const int index = intValue(element, "CostRateTable");
                // A negative index names the default group, as in the rate tables.
                group = index < 0 ? resource->GetDefaultRateGroup()
                                  : findRateGroup(resource, QString(QChar(char16_t(65 + index))));
                if (!group)
                    throw std::runtime_error("Wrong rate group ID while creating Assignment");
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
        for (const QString &cut : std::as_const(cuts))
            reportAssignment(assignment, cut);
        m_assignedTasks.insert(taskUid, assignment->GetID());
        if (group && assignment->GetRateGroupID() != group->GetID())
            assignment->SetRateGroup(group->GetID());
        readOvertimeWork(element, assignment);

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
    QString problem;
    const std::optional<Duration> overtime = checkedDuration(element, "OvertimeWork", &problem);
    if (!problem.isEmpty())
        reportAssignment(assignment, problem);
    if (!overtime || *overtime <= Duration(0))
        return;
    const IResource *resource = assignment->GetResource();
    if (assignment->GetResourceID() == kImportPlaceholderResource || !resource ||
        resource->GetType() == EResourceType::Material) {
        reportAssignment(assignment, QStringLiteral("OvertimeWork %1 h was not kept: only a work resource works overtime")
                                         .arg(hoursText(overtime->value())));
        return;
    }
    assignment->SetOvertimeWork(*overtime);
}

}  // namespace IETool

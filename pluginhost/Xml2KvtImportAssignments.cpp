// The reader's "Assignments" section: assignments of imported resources to imported tasks, with
// their units, notes, rate group and time phases.

#include "pluginhost/Xml2KvtImportImpl.h"

#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "sdk/XmlNode.h"

#include <stdexcept>

namespace IETool {

namespace {

// The placeholder resource "Unassigned" that holds the work of a task without resources.
const DBOID kPlaceholderResource(1);

}  // namespace

void Xml2KvtImportImpl::readAssignments(CXmlNode *assignments) {
    for (CXmlNode *element : childNodes(assignments, "Assignment")) {
        const int uid = intValue(element, "UID");
        const int taskUid = intValue(element, "TaskUID");
        const int resourceUid = intValue(element, "ResourceUID");

        const auto task = m_taskUids.constFind(taskUid);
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
        DBOID resourceId = kPlaceholderResource;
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
        if (resourceId != kPlaceholderResource) {
            if (IResource *resource = m_engine->getResource(resourceId)) {
                const int index = intValue(element, "CostRateTable");
                // A negative index names the default group, as in the rate tables.
                group = index < 0 ? resource->GetDefaultRateGroup()
                                  : findRateGroup(resource, QString(QChar(char16_t(65 + index))));
                if (!group)
                    throw std::runtime_error("Wrong rate group ID while creating Assignment");
            }
        }

        const double units = numberValue(element, "Units", 1) * 100;
        const QString notes = text(element, "Notes");

        IAssignment *assignment = nullptr;
        if (resourceId == kPlaceholderResource) {
            assignment = m_engine->getAssignment(*task, kPlaceholderResource);
            if (!assignment)
                continue;
            assignment->SetNotes(notes);
            assignment->SetUnits(units);
        } else {
            const DBOID created = m_engine->assignResourceWithUnits(*task, resourceId, notes, units, false);
            assignment = m_engine->getAssignment(created);
        }
        m_assignedTasks.insert(taskUid, assignment->GetID());
        if (group && assignment->GetRateGroupID() != group->GetID())
            assignment->SetRateGroup(group->GetID());

        if (boolValue(element, "MppImport"))
            readForeignTimephasedData(element, assignment);
        else if (boolValue(element, "XlsImport"))
            readSpreadsheetTimephasedData(element, assignment);
        else
            readTimephasedData(element, assignment);
        advance();
    }
}

}  // namespace IETool

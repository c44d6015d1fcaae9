#include "views/sheet/clipboard/KVTMimeData.h"

#include "model/IResource.h"
#include "model/IAssignment.h"
#include "model/ITask.h"
#include "model/TaskLink.h"

#include <algorithm>
#include <limits>

namespace {
const QString kTextFormat = QStringLiteral("text/plain");

qint32 clampToInt32(qint64 value) {
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}
}  // namespace

void CKVTMimeData::addResource(const IResource *resource) {
    if (!resource)
        return;
    m_hasResources = true;
    m_resources.append(recordOf(*resource));
}

void CKVTMimeData::addTaskWithSubtree(const ITask *task) {
    if (!task)
        return;
    m_hasTasks = true;
    if (m_taskIds.contains(task->GetID().value()))
        return;
    m_taskIds.insert(task->GetID().value());
    m_tasks[task->GetNumber()] = recordOf(*task);
    // Taken now: a cut deletes the task before the paste reads them.
    for (const TaskLink *link : task->GetSuccessors())
        if (link)
            m_links.append({qint32(link->PredecessorID.value()), qint32(link->SuccessorID.value()), link->LinkType,
                            link->Lag});
    for (const IAssignment *assignment : task->GetAssignments()) {
        if (!assignment)
            continue;
        const IResource *resource = assignment->GetResource();
        m_assignments.append({qint32(task->GetID().value()), qint64(assignment->GetResourceID().value()),
                              resource ? resource->GetName() : QString(), assignment->GetUnits(),
                              assignment->GetNotes()});
    }
    for (const ITask *child : task->GetChildren())
        addTaskWithSubtree(child);
}

void CKVTMimeData::setCellsText(const QString &text) {
    setText(text);
    m_hasText = true;
}

QByteArray CKVTMimeData::resourceBytes() const { return resourceRecordsBytes(m_resources); }

QByteArray CKVTMimeData::taskBytes() const {
    QList<CTaskRecord> records;
    records.reserve(qsizetype(m_tasks.size()));
    for (const auto &[number, record] : m_tasks)
        records.append(record);
    return taskRecordsBytes(records);
}

CTaskRelations CKVTMimeData::taskRelations() const {
    CTaskRelations relations;
    for (const CTaskRelations::Link &link : m_links)
        if (m_taskIds.contains(link.predecessor) && m_taskIds.contains(link.successor))
            relations.links.append(link);
    relations.assignments = m_assignments;
    return relations;
}

QStringList CKVTMimeData::formats() const {
    QStringList list;
    if (m_hasResources)
        list << QString::fromLatin1(kResourcesMimeType);
    if (m_hasTasks)
        list << QString::fromLatin1(kTasksMimeType) << QString::fromLatin1(kTaskRelationsMimeType);
    if (m_hasText)
        list << kTextFormat;
    return list;
}

bool CKVTMimeData::hasFormat(const QString &mimeType) const {
    return (m_hasResources && mimeType.contains(QLatin1String(kResourcesMimeType))) ||
           (m_hasTasks && (mimeType.contains(QLatin1String(kTasksMimeType)) ||
                           mimeType == QLatin1String(kTaskRelationsMimeType))) ||
           (m_hasText && mimeType == kTextFormat);
}

QVariant CKVTMimeData::retrieveData(const QString &mimeType, QMetaType type) const {
    if (mimeType.contains(QLatin1String(kResourcesMimeType)))
        return resourceBytes();
    if (mimeType == QLatin1String(kTaskRelationsMimeType))
        return taskRelationsBytes(taskRelations());
    if (mimeType.contains(QLatin1String(kTasksMimeType)))
        return taskBytes();
    return QMimeData::retrieveData(mimeType, type);
}

CResourceRecord CKVTMimeData::recordOf(const IResource &resource) {
    CResourceRecord r;
    r.name = resource.GetName();
    r.initials = resource.GetInitials();
    r.materialLabel = resource.GetMaterialLabel();
    r.email = resource.GetEmail();
    r.department = resource.GetDepartment();
    r.role = resource.GetRole();
    r.jobTitle = resource.GetJobTitle();
    r.group = resource.GetGroup();
    r.code = resource.GetCode();
    r.notes = resource.GetNotes();
    r.hyperlink = resource.GetHyperlink();
    r.hyperlinkAddress = resource.GetHyperlinkAddress();
    r.hyperlinkSubAddress = resource.GetHyperlinkSubAddress();
    r.type = qint32(resource.GetType());
    r.accrueAt = qint32(resource.GetAccrueAt());
    const bool material = resource.GetType() == EResourceType::Material;
    r.maxUnits = material ? 0 : resource.GetMaxUnits();
    r.standardRate = resource.GetStandardRate();
    r.overtimeRate = material ? 0 : resource.GetOvertimeRate();
    r.costPerUse = resource.GetCostPerUse();
    return r;
}

CTaskRecord CKVTMimeData::recordOf(const ITask &task) {
    CTaskRecord r;
    r.id = task.GetID().value();
    r.parentId = task.GetParentID().value();
    r.number = task.GetNumber();
    r.name = task.GetName();
    r.notes = task.GetNotes();
    r.hyperlink = task.GetHyperlink();
    r.hyperlinkAddress = task.GetHyperlinkAddress();
    r.hyperlinkSubAddress = task.GetHyperlinkSubAddress();
    r.taskType = qint32(task.GetTaskType());
    r.constraintType = qint32(task.GetConstraintType());
    r.constraintDate = task.GetConstraintDate();
    r.priority = task.GetPriority();
    r.estimated = task.IsEstimated();
    r.milestone = task.IsMilestone();
    r.expanded = task.IsExpanded();
    r.rollup = task.IsRollup();
    r.durationFormat = qint32(task.GetDurationFormat().value());
    r.fixedCostAccrual = qint32(task.GetFixedCostAccrual());
    r.fixedCost = task.GetFixedCost();
    r.durationSeconds = clampToInt32(task.GetDuration().value());
    return r;
}

void CKVTMimeData::applyRecord(const CResourceRecord &r, IResource *resource) {
    if (!resource)
        return;
    resource->SetName(r.name);
    resource->SetInitials(r.initials);
    resource->SetType(EResourceType(r.type));
    resource->SetMaterialLabel(r.materialLabel);
    resource->SetEmail(r.email);
    resource->SetDepartment(r.department);
    resource->SetRole(r.role);
    resource->SetJobTitle(r.jobTitle);
    resource->SetGroup(r.group);
    resource->SetCode(r.code);
    resource->SetNotes(r.notes);
    resource->SetHyperlink(r.hyperlink);
    resource->SetHyperlinkAddress(r.hyperlinkAddress);
    resource->SetHyperlinkSubAddress(r.hyperlinkSubAddress);
    resource->SetAccrueAt(EAccrueAtType(r.accrueAt));
    resource->SetStandardRate(r.standardRate);
    resource->SetCostPerUse(r.costPerUse);
    if (r.type != qint32(EResourceType::Material)) {
        resource->SetMaxUnits(r.maxUnits);
        resource->SetOvertimeRate(r.overtimeRate);
    }
}

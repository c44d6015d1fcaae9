#include "views/sheet/clipboard/RecordPaste.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/BulkEditScope.h"
#include "engine/CalendarErrors.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "storage/MessageError.h"
#include "views/sheet/clipboard/KVTMimeData.h"

#include <QCoreApplication>
#include <QHash>
#include <QSignalBlocker>

namespace {

QString recordPasteTr(const char *text) { return QCoreApplication::translate("CBaseTableView", text); }

void fillTask(ITask &task, const CTaskRecord &r) {
    task.SetName(r.name);
    task.SetNotes(r.notes);
    task.SetHyperlink(r.hyperlink);
    task.SetHyperlinkAddress(r.hyperlinkAddress);
    task.SetHyperlinkSubAddress(r.hyperlinkSubAddress);
    task.SetTaskType(ETaskType(r.taskType));
    task.SetPriority(r.priority);
    task.SetEstimated(r.estimated);
    task.SetMilestone(r.milestone);
    task.SetExpanded(r.expanded);
    task.SetRollup(r.rollup);
    task.SetDurationFormat(DurationType(EDurationType(r.durationFormat)));
    task.SetFixedCostAccrual(EAccrueAtType(r.fixedCostAccrual));
    task.SetFixedCost(r.fixedCost);
    task.SetDuration(Duration(r.durationSeconds), true);
    task.SetConstraintType(ETaskConstraintType(r.constraintType));
    // A task without a constraint date copies none.
    if (r.constraintDate.isValid())
        task.SetConstraintDate(r.constraintDate);
}

// The resources of this document by identifier and by name (the first of each name), to find the
// resource of a copied assignment: the same one, else one of the same name. Built once per paste.
class ResourceLookup {
public:
    explicit ResourceLookup(const IProject &project) {
        for (const IResource *resource : project.GetResourcesList()) {
            if (!resource)
                continue;
            m_byId.insert(resource->GetID().value(), resource);
            if (!resource->GetName().isEmpty() && !m_byName.contains(resource->GetName()))
                m_byName.insert(resource->GetName(), resource);
        }
    }
    // An identifier this document lacks (a paste from another document) falls back on the name.
    const IResource *find(const CTaskRelations::Assignment &assignment) const {
        const IResource *same = m_byId.value(assignment.resourceId);
        if (same && same->GetName() == assignment.resourceName)
            return same;
        return assignment.resourceName.isEmpty() ? nullptr : m_byName.value(assignment.resourceName);
    }

private:
    QHash<qint64, const IResource *> m_byId;
    QHash<QString, const IResource *> m_byName;
};

}  // namespace

int pasteTaskRecords(IDocument &document, const QList<CTaskRecord> &records, int first,
                     const CTaskRelations &relations) {
    IScheduleEngine *engine = document.GetScheduleEngine();
    IProject *project = document.GetProject();
    if (!engine || !project)
        return 0;
    {
        CUndoStackMacroGuard macro(document.GetUndoStack(), recordPasteTr("Paste Task(s)"));
        {
            QSignalBlocker blocker(dynamic_cast<QObject *>(engine));
            QHash<qint32, DBOID> copies;  // record identifier -> new task
            // The tasks from first on move up once by the whole count (one renumbering instead of
            // one per pasted task); each new task then takes its free number as insertTask would.
            // The renumbering is a step of its own, before the bulk edit: it undoes itself in one
            // statement, where the log would replay and read back every moved task.
            if (!records.isEmpty() && first >= 1 && project->GetLastTaskNumber() >= first)
                engine->shiftTaskNumbers(first, int(records.size()));
            CBulkEditScope bulk(engine, recordPasteTr("Paste Task(s)"));
            int number = first;
            for (const CTaskRecord &record : records) {
                ITask *task = engine->addTask(number++);
                if (!task)
                    continue;
                try {
                    fillTask(*task, record);
                } catch (const CMessageError &error) {
                    // The calendar's own words speak of a search; the user pasted a duration.
                    if (error.message() != workingTimeAbsentMessage())
                        throw;
                    throw CMessageError(
                        recordPasteTr("The task \"%1\" is %2 hours long: the calendar holds less working time "
                                      "than that. Nothing was pasted.")
                            .arg(record.name.left(100))
                            .arg(QString::number(double(record.durationSeconds) / 3600, 'g', 10)));
                }
                copies.insert(record.id, task->GetID());
            }
            for (const CTaskRecord &record : records) {
                const auto parent = copies.constFind(record.parentId);
                const auto copy = copies.constFind(record.id);
                if (parent != copies.cend() && copy != copies.cend() && record.parentId != record.id)
                    project->GetTask(*copy)->SetParent(*parent);
            }
            for (const CTaskRelations::Link &link : relations.links) {
                const auto predecessor = copies.constFind(link.predecessor);
                const auto successor = copies.constFind(link.successor);
                if (predecessor == copies.cend() || successor == copies.cend() || link.predecessor == link.successor)
                    continue;
                TaskLink copy(*predecessor, *successor);
                copy.LinkType = link.type;
                copy.Lag = link.lag;
                engine->addTaskPredecessors(*successor, {copy});
            }
            const ResourceLookup resources(*project);
            for (const CTaskRelations::Assignment &assignment : relations.assignments) {
                const auto task = copies.constFind(assignment.task);
                if (task == copies.cend())
                    continue;
                if (const IResource *resource = resources.find(assignment))
                    if (ITask *copy = project->GetTask(*task); copy && !copy->IsResourceAssigned(resource->GetID()))
                        copy->AssignResource(resource->GetID(), assignment.notes, assignment.units);
            }
            bulk.commit();
        }
        engine->markProjectModified(true);
    }
    return int(records.size());
}

int pasteResourceRecords(IDocument &document, const QList<CResourceRecord> &records, int first) {
    IScheduleEngine *engine = document.GetScheduleEngine();
    if (!engine)
        return 0;
    {
        CUndoStackMacroGuard macro(document.GetUndoStack(), recordPasteTr("Paste Resource(s)"));
        {
            QSignalBlocker blocker(dynamic_cast<QObject *>(engine));
            CBulkEditScope bulk(engine, recordPasteTr("Paste Resource(s)"));
            int number = first;
            for (const CResourceRecord &record : records)
                CKVTMimeData::applyRecord(record, engine->insertResource(number++));
            bulk.commit();
        }
        engine->markProjectModified(true);
    }
    return int(records.size());
}

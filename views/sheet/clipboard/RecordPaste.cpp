#include "views/sheet/clipboard/RecordPaste.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/BulkEditScope.h"
#include "engine/CalendarErrors.h"
#include "engine/IBulkImport.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Resource.h"
#include "model/Task.h"
#include "model/TaskLink.h"
#include "storage/MessageError.h"
#include "views/sheet/clipboard/KVTMimeData.h"

#include <QCoreApplication>
#include <QHash>
#include <QSignalBlocker>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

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

// The refusal of a pasted duration the calendar cannot hold: the calendar's own words speak of a
// search; the user pasted a duration.
[[noreturn]] void refuseDuration(const CTaskRecord &record) {
    throw CMessageError(recordPasteTr("The task \"%1\" is %2 hours long: the calendar holds less working time "
                                      "than that. Nothing was pasted.")
                            .arg(record.name.left(100))
                            .arg(QString::number(double(record.durationSeconds) / 3600, 'g', 10)));
}

// The tasks of records added one by one at the numbers from first on and filled field by field,
// for an engine that cannot add them whole.
QList<ITask *> addTasksByFields(IScheduleEngine &engine, const QList<CTaskRecord> &records, int first) {
    QList<ITask *> tasks;
    int number = first;
    for (const CTaskRecord &record : records) {
        ITask *task = engine.addTask(number++);
        if (task) {
            try {
                fillTask(*task, record);
            } catch (const CMessageError &error) {
                if (!isWorkingTimeAbsent(error.message()))
                    throw;
                refuseDuration(record);
            }
        }
        tasks << task;
    }
    return tasks;
}

// The parent addTask gives a new task after one that is no summary, whose parent is given: the
// same, passed one level up when it is a collapsed summary.
DBOID outlineParentBeside(const IProject &project, DBOID parent) {
    if (isValid(parent))
        if (const ITask *candidate = project.GetTask(parent); !candidate->IsExpanded())
            parent = candidate->GetParentID();
    return isValid(parent) ? parent : CTask::ProjectSummaryTaskID;
}

// The tasks of records added whole at the numbers from first on (one row each, written as the
// bulk import writes tasks), leaving them as addTasksByFields leaves them: every stored field as
// its setter sets it, each in the outline place addTask gives it, and the durations set after.
// Values are refused by the same checks (the database's, the engine's) with the same messages.
QList<ITask *> addTasksWhole(IBulkImport &bulk, const IProject &project, const QList<CTaskRecord> &records,
                             int first) {
    std::vector<TaskRecord> rows;
    rows.reserve(std::size_t(records.size()));
    // A copy is no summary when the next one is added after it: that one goes beside it.
    std::optional<DBOID> parent = bulk.newTaskParent(first);
    int number = first;
    for (const CTaskRecord &record : records) {
        TaskRecord row = bulk.newTaskRecord(number++);
        if (parent)
            row.parentId = *parent;
        parent = outlineParentBeside(project, row.parentId);
        if (!std::isfinite(record.fixedCost))
            throw std::invalid_argument(
                QCoreApplication::translate("CScheduleEngine", "The fixed cost must be a number.").toStdString());
        row.name = record.name;
        row.notes = record.notes;
        row.hyperlink = record.hyperlink;
        row.hyperlinkAddress = record.hyperlinkAddress;
        row.hyperlinkSubAddress = record.hyperlinkSubAddress;
        row.taskType = ETaskType(record.taskType);
        row.priority = record.priority;
        row.estimated = record.estimated;
        // The duration edit makes a task of no duration a milestone and any other a plain task.
        row.milestone = record.durationSeconds == 0;
        row.expanded = record.expanded;
        row.rollup = record.rollup;
        row.durationDisplayType = DurationType(EDurationType(record.durationFormat));
        row.fixedCostAccrual = EAccrueAtType(record.fixedCostAccrual);
        row.fixedCost = record.fixedCost;
        rows.push_back(std::move(row));
    }
    const std::vector<ITask *> added = bulk.addImportedTasks(std::move(rows), {});
    std::vector<std::pair<DBOID, Duration>> durations;
    std::vector<qsizetype> durationRecords;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records[i].durationSeconds == 0)
            continue;
        durations.emplace_back(added[std::size_t(i)]->GetID(), Duration(records[i].durationSeconds));
        durationRecords.push_back(i);
    }
    std::size_t done = 0;
    try {
        bulk.setNewTaskDurations(durations, done);
    } catch (const CMessageError &error) {
        if (!isWorkingTimeAbsent(error.message()) || done >= durationRecords.size())
            throw;
        refuseDuration(records[durationRecords[done]]);
    }
    // The constraint comes after the duration, whose start edit may set one.
    for (qsizetype i = 0; i < records.size(); ++i) {
        ITask &task = *added[std::size_t(i)];
        task.SetConstraintType(ETaskConstraintType(records[i].constraintType));
        if (records[i].constraintDate.isValid())
            task.SetConstraintDate(records[i].constraintDate);
    }
    return QList<ITask *>(added.begin(), added.end());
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

// Whether every record can be added whole: nothing in them that an edit of the field-by-field
// paste refuses (a type, an accrual or a number the database or the engine refuses, a material
// label of a work resource), at free numbers from first on, under the project calendar. Otherwise
// the paste goes field by field and the edits give their own refusals.
bool resourcesFitWhole(const IProject &project, const QList<CResourceRecord> &records, int first) {
    if (first < 1 || project.GetLastResourceNumber() >= first || !project.GetCalendar(project.GetCalendarID()))
        return false;
    for (const CResourceRecord &r : records) {
        const bool work = r.type == qint32(EResourceType::Work);
        if (!work && r.type != qint32(EResourceType::Material))
            return false;
        if (r.accrueAt < qint32(EAccrueAtType::Start) || r.accrueAt > qint32(EAccrueAtType::Prorated))
            return false;
        if (!std::isfinite(r.standardRate) || !std::isfinite(r.costPerUse))
            return false;
        if (work && (!r.materialLabel.isNull() || !std::isfinite(r.maxUnits) || r.maxUnits < 0 ||
                     !std::isfinite(r.overtimeRate)))
            return false;
    }
    return true;
}

// A field as its edit leaves it: a value equal to the one held makes no edit.
template <class T>
void edited(T &held, const T &value) {
    if (!(held == value))
        held = value;
}

// The resources of records added whole at the numbers from first on, each row holding what
// adding the resource and then setting its fields one by one (CKVTMimeData::applyRecord) stored.
void addResourcesWhole(IBulkImport &bulk, const QList<CResourceRecord> &records, int first) {
    std::vector<IBulkImport::ImportedResource> rows;
    rows.reserve(std::size_t(records.size()));
    for (const CResourceRecord &r : records) {
        IBulkImport::ImportedResource row;  // a new resource's values
        CResource::Fields &f = row.fields;
        const bool work = r.type == qint32(EResourceType::Work);
        edited(f.name, r.name);
        edited(f.initials, r.initials);
        edited(f.type, EResourceType(r.type));
        if (!work && !r.materialLabel.isNull())
            edited(f.materialLabel, r.materialLabel);
        edited(f.email, r.email);
        edited(f.department, r.department);
        edited(f.role, r.role);
        edited(f.jobTitle, r.jobTitle);
        edited(f.group, r.group);
        edited(f.code, r.code);
        edited(f.notes, r.notes);
        edited(f.hyperlink, r.hyperlink);
        edited(f.hyperlinkAddress, r.hyperlinkAddress);
        edited(f.hyperlinkSubAddress, r.hyperlinkSubAddress);
        edited(f.accrueAt, EAccrueAtType(r.accrueAt));
        row.standardRate = r.standardRate;
        row.costPerUse = r.costPerUse;
        if (work) {
            edited(f.maxUnits, r.maxUnits);
            row.overtimeRate = r.overtimeRate;
        }
        rows.push_back(std::move(row));
    }
    bulk.addImportedResources(rows, first);
}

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
            // Whole rows inside the bulk edit; one edit per field otherwise.
            auto *whole = bulk.isOpen() && first >= 1 ? dynamic_cast<IBulkImport *>(engine) : nullptr;
            const QList<ITask *> tasks =
                whole ? addTasksWhole(*whole, *project, records, first) : addTasksByFields(*engine, records, first);
            for (qsizetype i = 0; i < records.size(); ++i)
                if (tasks[i])
                    copies.insert(records[i].id, tasks[i]->GetID());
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
            // Whole rows inside the bulk edit when nothing in them is refused; one edit per field
            // otherwise.
            auto *whole = bulk.isOpen() ? dynamic_cast<IBulkImport *>(engine) : nullptr;
            if (IProject *project = document.GetProject();
                whole && project && resourcesFitWhole(*project, records, first)) {
                addResourcesWhole(*whole, records, first);
            } else {
                int number = first;
                for (const CResourceRecord &record : records)
                    CKVTMimeData::applyRecord(record, engine->insertResource(number++));
            }
            bulk.commit();
        }
        engine->markProjectModified(true);
    }
    return int(records.size());
}

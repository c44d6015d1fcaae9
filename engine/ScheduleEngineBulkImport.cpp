// Bulk imports (IBulkImport.h): the engine's side of building a whole project at once.

#include "engine/BulkUnloggedTables.h"
#include "engine/MergedCalendarCache.h"
#include "engine/ScheduleState.h"
#include "engine/ScheduleEngine.h"
#include "engine/TaskGraph.h"
#include "engine/TaskGraphCycle.h"

#include "commands/AddTaskLinksCmd.h"
#include "commands/EditCommandPush.h"
#include "commands/ShiftTaskNumbersCmd.h"
#include "commands/TaskRowInsert.h"
#include "model/Assignment.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/Task.h"
#include "model/TasksLinksCache.h"
#include "storage/SqlBatchInsert.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QCoreApplication>

#include <boost/range/iterator_range.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace {

CSqlStorage *bulkStorage(ISqlStorage *storage) { return dynamic_cast<CSqlStorage *>(storage); }

}  // namespace

void CScheduleEngine::beginBulkImport() {
    if (m_bulkImport)
        throw std::logic_error("A bulk import is already open");
    if (CSqlStorage *storage = bulkStorage(m_storage))
        storage->BeginBulkWrite();
    m_bulkUndoStack = std::exchange(m_undoStack, nullptr);
    m_bulkImport = true;
    m_bulkEdit = false;
}

void CScheduleEngine::beginBulkEdit(const QString &undoText) {
    if (m_bulkImport)
        throw std::logic_error("A bulk import is already open");
    if (CSqlStorage *storage = bulkStorage(m_storage))
        storage->BeginBulkWrite(undoText.isEmpty() ? tr("Edit") : undoText);
    m_bulkUndoStack = std::exchange(m_undoStack, nullptr);
    m_bulkImport = true;
    m_bulkEdit = true;
}

namespace {

QString taskWords(const ITask *task) { return QStringLiteral("%1 \"%2\"").arg(task->GetNumber()).arg(task->GetName()); }

bool isAncestor(const ITask *summary, const ITask *task) {
    for (const ITask *parent = task ? task->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (parent == summary)
            return true;
    return false;
}

// The tasks of a cycle in the links just imported. A link between a summary task and one of its
// own subtasks reaches the subtask from itself (the summary's links are its subtasks'): both are
// named then, with what is wrong.
QString importedCycleWords(const TaskGraph &graph, IProject *project) {
    const auto tr = [](const char *text) { return QCoreApplication::translate("CScheduleEngine", text); };
    const std::vector<TaskGraphVertexId> cycle = findTaskGraphCycle(graph);
    if (cycle.size() == 1) {
        for (const auto &edge : boost::make_iterator_range(boost::out_edges(cycle.front(), graph))) {
            if (boost::target(edge, graph) != cycle.front() || !project)
                continue;
            const ITask *predecessor = project->GetTask(graph[edge].PredecessorID);
            const ITask *successor = project->GetTask(graph[edge].SuccessorID);
            if (predecessor && successor && isAncestor(predecessor, successor))
                return tr("Task %1 follows its own summary task %2: a summary task and its subtasks cannot be linked. "
                          "Remove that link.")
                    .arg(taskWords(successor), taskWords(predecessor));
            if (predecessor && successor && isAncestor(successor, predecessor))
                return tr("Summary task %1 follows its own subtask %2: a summary task and its subtasks cannot be linked. "
                          "Remove that link.")
                    .arg(taskWords(successor), taskWords(predecessor));
        }
    }
    return describeTaskGraphCycle(graph).words;
}

}  // namespace

void CScheduleEngine::endBulkImport(bool commit) {
    if (!m_bulkImport)
        return;
    m_bulkImport = false;
    const bool undoStep = std::exchange(m_bulkEdit, false);
    m_undoStack = std::exchange(m_bulkUndoStack, nullptr);
    CSqlStorage *storage = bulkStorage(m_storage);
    invalidateTaskGraph();
    m_mergedCalendars->clear();
    if (commit) {
        // The cycle trials the edits skipped, as one topological sort of the whole project.
        TaskGraph graph;
        if (CTaskGraphCache::buildDependencyGraph(this, graph, true) && CTaskGraphCache::hasCycle(graph)) {
            // The tasks are named before the rollback reads the model again.
            const QString named = importedCycleWords(graph, getProject());
            endBulkRollback(storage);
            if (undoStep) {
                m_scheduleState->seedAll();
                emitOnProjectModified(true);
            }
            QString message = tr("You have entered task predecessor(s) that create a cycle");
            if (!named.isEmpty())
                message += QStringLiteral(". ") + named;
            throw std::logic_error(message.toStdString());
        }
        // An undo step tells the views which rows it wrote, as its undo and redo will.
        ChangedTablesMap written;
        if (storage && undoStep)
            written = storage->GetChangedTables(storage->BulkWriteRange());
        if (storage)
            storage->EndBulkWrite(true);
        resetCachedValues();
        if (undoStep) {
            // The whole project is scheduled again (the edits seeded every task), once.
            emitOnProjectModified(true, written);
            return;
        }
        // Everything changed: the importer's recalculation schedules the whole project.
        m_modified = true;
        m_recalculate = true;
        m_changedTables.clear();
        return;
    }
    endBulkRollback(storage);
    if (undoStep) {
        // The document is as it was before the step; its views are told so as a whole.
        m_scheduleState->seedAll();
        emitOnProjectModified(true);
    }
}

void CScheduleEngine::endBulkRollback(CSqlStorage *storage) {
    if (!storage)
        return;
    storage->EndBulkWrite(false);
    // The model still holds what the import built: it is read again from the rolled back rows.
    m_mergedCalendars->clear();
    LoadModel();
    invalidateTaskGraph();
}

TaskRecord CScheduleEngine::newTaskRecord(int number) {
    const CTask fresh(nullptr, static_cast<IScheduleEngine *>(this), number);
    return fresh.storedRecord();
}

namespace {

// The rows of imported tasks: Tasks and Tasks_Attributes, and the placeholder assignment every
// task starts with (as assigning "Unassigned" writes it), each statement prepared once. The new
// assignments are read into the model together (readAssignments).
class ImportedTaskRows {
public:
    ImportedTaskRows(ISqlStorage *storage, const IRateGroup &placeholderGroup)
        : m_storage(storage), m_tasks(storage, true), m_groupId(placeholderGroup.GetID()) {}

    DBOID insertTask(const TaskRecord &record) { return m_tasks.insert(record); }

    // The placeholder assignment of a task just inserted. The rows of tasks inserted one after
    // another are written together by one statement, in task order, when the next task breaks the
    // run or before they are read (writePendingRows).
    void insertPlaceholderAssignment(const DBOID &task) {
        if (m_pendingCount > 0 && task.value() != m_pendingFirst + m_pendingCount)
            writePendingRows();
        if (m_pendingCount == 0)
            m_pendingFirst = task.value();
        ++m_pendingCount;
    }

    // The queued rows of the tasks and their placeholder assignments.
    void writePendingRows() {
        m_tasks.writeQueued();
        if (m_pendingCount == 0)
            return;
        if (!m_assignment)
            m_assignment = m_storage->GetQuery(QStringLiteral(
                "INSERT INTO Assignments (Task_ID, Resource_ID, Rate_Group_ID, Units, Request_Demand, "
                "Assignment_Notes) SELECT ID, ?1, ?2, 100.0, 0, NULL FROM Tasks WHERE ID >= ?3 AND ID <= ?4 "
                "ORDER BY ID;"));
        m_assignment->bindIntAt(1, CTask::UnassignedResourceID.value());
        m_assignment->bindIntAt(2, m_groupId.value());
        m_assignment->bindIntAt(3, m_pendingFirst);
        m_assignment->bindIntAt(4, m_pendingFirst + m_pendingCount - 1);
        m_assignment->executeBound();
        if (m_assignment->changes() != m_pendingCount)
            throw std::logic_error("The placeholder assignments of imported tasks were not all written.");
        // One statement numbers its rows one after another.
        const int last = int(m_assignment->lastInsertRowId());
        if (m_firstAssignment == 0)
            m_firstAssignment = last - m_pendingCount + 1;
        m_lastAssignment = last;
        m_pendingCount = 0;
    }

    // Calls onRow with each assignment row written since the last call, in ID order.
    template <class OnRow>
    void readAssignments(OnRow onRow) {
        writePendingRows();
        if (m_firstAssignment == 0)
            return;
        CSqlQueryPtr query =
            m_storage->GetQuery(QStringLiteral("SELECT * FROM Assignments WHERE ID >= :First AND ID <= :Last ORDER BY ID;"));
        query->bindValue(QStringLiteral(":First"), m_firstAssignment);
        query->bindValue(QStringLiteral(":Last"), m_lastAssignment);
        m_firstAssignment = m_lastAssignment = 0;
        query->execute();
        while (query->next())
            onRow(*query);
    }

private:
    ISqlStorage *m_storage;     // not owned
    CTaskRowInsert m_tasks;
    CSqlQueryPtr m_assignment;  // prepared on first use
    DBOID m_groupId;            // the placeholder resource's default rate group
    int m_firstAssignment = 0;  // the range of assignment rows not read yet; 0: none
    int m_lastAssignment = 0;
    int m_pendingFirst = 0;     // the tasks whose placeholder assignments are not written yet
    int m_pendingCount = 0;
};

// Fewer rows than this in a bulk edit keep their reference checks, row by row.
constexpr std::size_t kSetAsideChecksFrom = 64;

}  // namespace

std::optional<DBOID> CScheduleEngine::newTaskParent(int number) {
    // The task before the number in number order, as addTask finds it once the task is in.
    const auto &sorted = m_project->tasks().getSortedObjects();
    const auto at = std::lower_bound(sorted.cbegin(), sorted.cend(), number,
                                     [](const ITask *task, int wanted) { return !task || task->GetNumber() < wanted; });
    const ITask *previous = at == sorted.cbegin() ? nullptr : *(at - 1);
    if (!previous)
        return std::nullopt;
    DBOID parent = previous->IsSummary() ? previous->GetID() : previous->GetParentID();
    if (isValid(parent))
        if (const ITask *candidate = m_project->GetTask(parent); !candidate->IsExpanded())
            parent = candidate->GetParentID();
    return isValid(parent) ? parent : CTask::ProjectSummaryTaskID;
}

ITask *CScheduleEngine::addImportedTask(const TaskRecord &record) { return addImportedTasks({record}, {}).front(); }

std::vector<ITask *> CScheduleEngine::addImportedTasks(std::vector<TaskRecord> records,
                                                       const std::vector<std::size_t> &parents) {
    if (!m_bulkImport)
        throw std::logic_error("CScheduleEngine::addImportedTasks() outside a bulk import");
    CProject &project = *m_project;
    const IResource *placeholder = getResource(CTask::UnassignedResourceID);
    const IRateGroup *group = placeholder ? placeholder->GetDefaultRateGroup() : nullptr;
    if (!group)
        throw std::logic_error("The placeholder resource has no default rate group.");
    ImportedTaskRows rows(m_storage, *group);
    // Numbers that are all new need no renumbering, the one step that rests on the undo log.
    bool numbersNew = true;
    std::unordered_set<int> numbers;
    for (const TaskRecord &record : records)
        numbersNew = numbersNew && numbers.insert(record.number).second && !project.GetTaskByNumber(record.number);
    std::optional<BulkUnloggedTables> unlogged;
    // Without renumbering, the tasks take the IDs the database would give them one after another,
    // known up front so that their rows can be written many to a statement.
    int nextId = 0;
    if (numbersNew) {
        // An undo step logs every row anyway: of its few rows (a task added at a time) each is
        // checked by its own insert, cheaper than taking the checks away and back.
        if (!m_bulkEdit || records.size() >= kSetAsideChecksFrom)
            unlogged.emplace(bulkStorage(m_storage), QStringList{QStringLiteral("Tasks"), QStringLiteral("Tasks_Attributes"),
                                                                 QStringLiteral("Assignments")});
        CSqlQueryPtr next = m_storage->GetQuery(QStringLiteral(
            "SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'Tasks'), 0), "
            "COALESCE((SELECT MAX(ID) FROM Tasks), 0)) + 1;"));
        next->execute();
        nextId = next->value(0).toInt();
    }
    const auto readAssignments = [&] {
        rows.readAssignments([&](const CSqlQuery &row) { project.assignments().add(NewAssignmentFromRow(row)); });
    };
    std::vector<ITask *> added;
    added.reserve(records.size());
    // Room for many at once; one at a time the list grows as it likes (an exact reserve per task
    // would copy it each time).
    if (records.size() > 1)
        project.tasks().reserve(project.tasks().count() + qsizetype(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        TaskRecord &record = records[i];
        if (record.number < 1)
            throw std::logic_error(tr("Invalid task number!").toStdString());
        if (i < parents.size() && parents[i] < i)
            record.parentId = added[parents[i]]->GetID();
        if (project.GetTaskByNumber(record.number)) {
            // The tasks from that number on move up by one, as adding a task there moves them.
            readAssignments();
            pushEditCommand(m_undoStack,
                            std::make_unique<CShiftTaskNumbersCmd>(this, m_storage, &project.tasks(), record.number, 1,
                                                                   m_bulkEdit),
                            tr("Move Task"));
        }
        // As the add-task command stores a new task: texts '' rather than null, the row's ID.
        for (QString *text : {&record.name, &record.notes, &record.hyperlink, &record.hyperlinkAddress,
                              &record.hyperlinkSubAddress})
            if (text->isNull())
                *text = QStringLiteral("");
        record.id = nextId > 0 ? DBOID(nextId + int(i)) : DBOID();
        const DBOID id = rows.insertTask(record);
        auto *task = new CTask(&project.tasks(), static_cast<IScheduleEngine *>(this), record);
        task->setID(id);
        task->setStart(project.GetCurrentDate());
        task->setFinish(project.GetCurrentDate());
        project.tasks().add(task);
        rows.insertPlaceholderAssignment(id);
        added.push_back(task);
        emit onTaskAdded(task->GetNumber());
    }
    rows.writePendingRows();
    if (unlogged)
        unlogged->resume();
    readAssignments();
    emitOnProjectModified(true);
    return added;
}

void CScheduleEngine::addImportedLinks(const std::vector<TaskLink> &links) {
    if (!m_bulkImport)
        throw std::logic_error("CScheduleEngine::addImportedLinks() outside a bulk import");
    CTasksLinksCache &cache = m_project->taskLinks();
    std::vector<TaskLink> stored = links;
    BulkUnloggedTables unlogged(m_storage, {QStringLiteral("Tasks_Linkage")});
    const bool newIds = std::none_of(stored.begin(), stored.end(), [](const TaskLink &link) { return isValid(link.ID); });
    if (newIds && !stored.empty()) {
        // Many rows a statement; the rows get their IDs one after another.
        CSqlBatchInsert rows(m_storage, QStringLiteral("Tasks_Linkage"),
                             {QStringLiteral("Predecessor_Task_ID"), QStringLiteral("Successor_Task_ID"),
                              QStringLiteral("Linkage_Type"), QStringLiteral("Lag")});
        rows.reserve(stored.size());
        for (const TaskLink &link : stored)
            rows.add({qint64(link.PredecessorID.value()), qint64(link.SuccessorID.value()), qint64(link.LinkType),
                      qint64(link.Lag)});
        const qint64 first = rows.flush();
        for (std::size_t i = 0; i < stored.size(); ++i)
            stored[i].ID = DBOID(int(first + qint64(i)));
    } else {
        insertTaskLinkRows(m_storage, stored);
    }
    unlogged.resume();
    cache.reserve(cache.count() + qsizetype(stored.size()));
    cache.AddLinks(stored);
    invalidateTaskGraph();
    emitOnProjectModified(true);
}

// The engine's link deletions and the link edit. Deletions run in a named storage transaction
// committed with notification: the storage records one undo step, and the link cache follows the
// rows through the engine's database-change handler (at the first run and at every undo and
// redo). The edit pushes a CEditTaskLinkCmd, which keeps the cache in step itself.

#include "commands/EditCommandPush.h"
#include "engine/ScheduleEngineEditChecks.h"
#include "commands/EditTaskLinkCmd.h"
#include "engine/ScheduleEngine.h"
#include "engine/TaskGraph.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/TasksLinksCache.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorageTransaction.h"

#include <memory>
#include <stdexcept>

namespace {

// The task with the identifier; the invalid identifier is refused like an unknown one.
// Deletes the Tasks_Linkage rows of the links in one named transaction that notifies the engine.
void deleteLinkRows(ISqlStorage *storage, const QString &name, const QList<DBOID> &links) {
    CSqlStorageTransaction transaction(storage, name);
    CSqlQueryPtr query = storage->GetQuery();
    for (const DBOID &link : links) {
        query->prepare(QStringLiteral("DELETE FROM Tasks_Linkage WHERE ID = :ID;"));
        query->bindValue(QStringLiteral(":ID"), link.value());
        query->execute();
    }
    transaction.commit(true);
}

enum class Side { Predecessor, Successor };

void deleteOneLink(CScheduleEngine &engine, const DBOID &task, const DBOID &other, Side side) {
    CTasksLinksCache &cache = engine.project()->taskLinks();
    const TaskLink *link = side == Side::Predecessor ? cache.FindLink(task, other) : cache.FindLink(other, task);
    if (!link) {
        // The lookups refuse unknown tasks first, in the order the messages name them.
        ITask *first = engineedit::existingTask(engine, side == Side::Predecessor ? task : other);
        ITask *second = engineedit::existingTask(engine, side == Side::Predecessor ? other : task);
        ITask *named = side == Side::Predecessor ? first : second;
        ITask *missing = side == Side::Predecessor ? second : first;
        const QString text = side == Side::Predecessor
                                 ? CScheduleEngine::tr("Task \"%1\" does not have a predecessor \"%2\".")
                                 : CScheduleEngine::tr("Task \"%1\" does not have a successor \"%2\".");
        // One multi-argument substitution: a name holding "%1" or "%2" stays as typed.
        throw std::logic_error(text.arg(named->GetName(), missing->GetName()).toStdString());
    }
    deleteLinkRows(engine.storage(), QStringLiteral("Delete Task Link"), {link->ID});
    engine.invalidateTaskGraph();
}

void deleteAllLinks(CScheduleEngine &engine, const DBOID &task, Side side) {
    ITask *found = engineedit::existingTask(engine, task);
    QList<DBOID> ids;
    for (const TaskLink *link : side == Side::Predecessor ? found->GetPredecessors() : found->GetSuccessors())
        if (link)
            ids << link->ID;
    if (!ids.isEmpty())
        deleteLinkRows(engine.storage(), QStringLiteral("Delete Task Link(s)"), ids);
    engine.invalidateTaskGraph();
}

}  // namespace

void CScheduleEngine::deletePredecessorLink(const DBOID &task, const DBOID &predecessor) {
    deleteOneLink(*this, task, predecessor, Side::Predecessor);
}

void CScheduleEngine::deletePredecessorLinks(const DBOID &task) { deleteAllLinks(*this, task, Side::Predecessor); }

void CScheduleEngine::deleteSuccessorLink(const DBOID &task, const DBOID &successor) {
    deleteOneLink(*this, task, successor, Side::Successor);
}

void CScheduleEngine::deleteSuccessorLinks(const DBOID &task) { deleteAllLinks(*this, task, Side::Successor); }

void CScheduleEngine::editTaskLink(const DBOID &task, const TaskLink &link) {
    if (task != link.PredecessorID && task != link.SuccessorID)
        throw std::logic_error(tr("Task ID and task link data do not match!").toStdString());
    CTasksLinksCache &cache = m_project->taskLinks();
    const TaskLink *stored = isValid(link.ID) ? cache.findById(link.ID) : nullptr;
    if (!stored)
        throw std::logic_error(tr("Invalid task link data!").toStdString());
    if (*stored != link) {
        // Without an undo stack the edit is made once and cannot be undone; a refused value (a
        // link type out of range) leaves nothing on the stack.
        pushEditCommand(m_undoStack,
                        std::make_unique<CEditTaskLinkCmd>(this, m_storage, &cache, link, *stored, &taskGraph()),
                        tr("Edit Task Dependency"));
    }
    invalidateTaskGraph();
}

#include "commands/UpdateTaskParentCmd.h"

#include "commands/CommandSupport.h"
#include "model/Task.h"
#include "model/TasksContainer.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

CUpdateTaskParentCmd::CUpdateTaskParentCmd(QObject *engine, ISqlStorage *storage, CTasksContainer *tasks, ITask *task,
                                           const DBOID &newParent)
    : m_engine(engine), m_storage(storage), m_tasks(tasks), m_task(task ? task->GetID() : DBOID()),
      m_newParent(newParent),
      m_oldParent(task ? task->GetParentID() : DBOID()) {}

void CUpdateTaskParentCmd::applyParent(const DBOID &parent) {
    auto *task = m_tasks ? dynamic_cast<CTask *>(m_tasks->findById(m_task)) : nullptr;
    if (!task || !m_storage)
        return;
    const ChangedTablesMap tables = kvt::commands::inTransaction(m_storage, [&] {
        // One compiled statement for every parent change: the Tasks triggers make compiling an
        // update of the table cost more than running it.
        CSqlQueryPtr query = m_storage->GetQuery(QStringLiteral("UPDATE Tasks SET Parent_ID = :parent WHERE (ID = :id);"));
        query->bindValue(QStringLiteral(":parent"), qlonglong(parent.value()));
        query->bindValue(QStringLiteral(":id"), qlonglong(task->GetID().value()));
        query->execute();
    });
    const DBOID before = task->GetParentID();
    task->setParentID(parent);
    m_tasks->ParentChanged(task, before);
    kvt::commands::reportChange(m_engine, tables);
}

#include "commands/UpdateTaskParentCmd.h"

#include "commands/CommandSupport.h"
#include "model/Task.h"
#include "model/TasksContainer.h"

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
        m_storage->ExecuteScript(QStringLiteral("UPDATE Tasks SET %1 = '%2' WHERE (ID = %3);")
                                     .arg(QStringLiteral("Parent_ID"))
                                     .arg(parent.value())
                                     .arg(task->GetID().value()));
    });
    const DBOID before = task->GetParentID();
    task->setParentID(parent);
    m_tasks->ParentChanged(task, before);
    kvt::commands::reportChange(m_engine, tables);
}

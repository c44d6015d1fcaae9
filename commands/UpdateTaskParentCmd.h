#pragma once
// CUpdateTaskParentCmd: the undo command behind the engine's editTaskParent. redo files the task
// under the new parent, undo under the parent it had when the command was built: each writes
// Tasks.Parent_ID, sets it on the task the container holds under the task's identifier (so a task
// read back by a reload is the one changed), refreshes the per-parent lists and reports the change
// with a recalculation request. Nothing passed in is owned.

#include "model/DBOID.h"

#include <QUndoCommand>

class CTasksContainer;
class ISqlStorage;
class ITask;
class QObject;

class CUpdateTaskParentCmd : public QUndoCommand {
public:
    CUpdateTaskParentCmd(QObject *engine, ISqlStorage *storage, CTasksContainer *tasks, ITask *task,
                         const DBOID &newParent);

    void redo() override { applyParent(m_newParent); }
    void undo() override { applyParent(m_oldParent); }

private:
    void applyParent(const DBOID &parent);

    QObject *m_engine;
    ISqlStorage *m_storage;
    CTasksContainer *m_tasks;
    DBOID m_task;
    DBOID m_newParent;
    DBOID m_oldParent;
};

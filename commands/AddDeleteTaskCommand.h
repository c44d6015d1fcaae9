#pragma once
// The undo commands that put a task's rows into the document and take them out again:
// CAddTaskCommand ("Add Task": redo inserts, undo deletes) and CDeleteTaskCommand ("Delete
// Task": redo deletes, undo inserts), over their common base CBaseAddDeleteTaskCommand.
//
// insertRows writes the Tasks and Tasks_Attributes rows of a new task (the database gives its
// identifier, which the task keeps from then on), adds the task to the tasks container, reports
// the change with a recalculation request and emits the engine's onTaskAdded(number).
// deleteRows first copies the task's rows (Tasks, Tasks_Attributes, Recurrent_Tasks), deletes the
// Tasks row (the schema's triggers remove the others), takes the task out of the container,
// reports the change and emits onTaskDeleted(number). Every later insertRows puts the copied rows
// back exactly, under the same identifiers, so commands further up the stack stay valid.
//
// The delete triggers refuse a task that still has subtasks; links and assignments must be gone
// before (deleteTask takes them off with undoable steps of their own), since deleteRows does not
// bring them back.
//
// Lifetime: the command knows the task by its identifier. A new task is the command's until its
// first insertion; from then on the project owns it (see CProject::retire). deleteRows takes out
// whichever object the container holds under the identifier (a reload may have put another one
// there) and insertRows files that object again. Storage, project and engine are not owned.

#include "commands/StoredRows.h"

#include <QUndoCommand>

class CProject;
class CTask;
class ISqlStorage;
class QObject;

class CBaseAddDeleteTaskCommand : public QUndoCommand {
public:
    // filed: the task is in the container now (a deletion), or not yet (an addition).
    CBaseAddDeleteTaskCommand(QObject *engine, ISqlStorage *storage, CProject *project, CTask *task, bool filed);
    ~CBaseAddDeleteTaskCommand() override;

    CTask *task() const { return m_task; }

protected:
    void insertRows();
    void deleteRows();

private:
    void emitEngineSignal(const char *signal, int number) const;

    QObject *m_engine;         // receives emitOnProjectModified and the task signals; may be null
    ISqlStorage *m_storage;    // null: the command does nothing
    CProject *m_project;       // holds the tasks; may be null
    CTask *m_task;             // the object to file; owned only before its first filing
    bool m_everFiled;          // the project owns m_task
    CStoredRows m_rows;        // the rows as deleteRows found them; empty before
};

class CAddTaskCommand : public CBaseAddDeleteTaskCommand {
public:
    CAddTaskCommand(QObject *engine, ISqlStorage *storage, CProject *project, CTask *task)
        : CBaseAddDeleteTaskCommand(engine, storage, project, task, false) {}
    void redo() override { insertRows(); }
    void undo() override { deleteRows(); }
};

class CDeleteTaskCommand : public CBaseAddDeleteTaskCommand {
public:
    CDeleteTaskCommand(QObject *engine, ISqlStorage *storage, CProject *project, CTask *task)
        : CBaseAddDeleteTaskCommand(engine, storage, project, task, true) {}
    void redo() override { deleteRows(); }
    void undo() override { insertRows(); }
};

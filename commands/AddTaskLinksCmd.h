#pragma once
// CAddTaskLinksCmd: the undo command behind the engine's addTaskPredecessors and addTaskSuccessors.
// redo inserts the links' Tasks_Linkage rows (new links receive their identifiers on the first
// redo and keep them), adds them to the link cache and resets the task graph; undo deletes the
// rows again and takes the links out of the cache. Both report the changed tables to the engine
// with a recalculation request. Nothing passed in is owned; all must outlive the command.

#include "model/TaskLink.h"

#include <QUndoCommand>

#include <vector>

class CTasksLinksCache;
class ISqlStorage;
class ITask;
class ITaskGraph;
class QObject;

// Inserts the links' Tasks_Linkage rows in order through one statement; a link without an ID
// takes the one the database gives. A row the database refuses throws CSqlException.
void insertTaskLinkRows(ISqlStorage *storage, std::vector<TaskLink> &links);

class CAddDeleteTaskLinksCmd : public QUndoCommand {
public:
    CAddDeleteTaskLinksCmd(QObject *engine, ISqlStorage *storage, CTasksLinksCache *links, ITask *task,
                           std::vector<TaskLink> list, ITaskGraph *graph);

    const std::vector<TaskLink> &links() const { return m_list; }

protected:
    void insertLinks();
    void removeLinks();

private:
    ITaskGraph *m_graph;
    QObject *m_engine;
    ISqlStorage *m_storage;
    CTasksLinksCache *m_links;
    ITask *m_task;
    std::vector<TaskLink> m_list;
};

class CAddTaskLinksCmd : public CAddDeleteTaskLinksCmd {
public:
    using CAddDeleteTaskLinksCmd::CAddDeleteTaskLinksCmd;
    void redo() override { insertLinks(); }
    void undo() override { removeLinks(); }
};

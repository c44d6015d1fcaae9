#pragma once
// CEditTaskLinkCmd: the undo command behind the engine's editTaskLink. It holds the link's new and
// old values (all five fields); redo writes the new type and lag to the link's Tasks_Linkage row,
// undo the old ones. Each apply is one unnamed storage transaction, after which the cached link
// takes all five fields of the applied value, the task graph (whose edges hold copies of the
// links) is reset, and the engine hears of the change with a recalculation request. The ends of a link are never written. Nothing passed in is owned; all must
// outlive the command.

#include "model/TaskLink.h"

#include <QUndoCommand>

class CTasksLinksCache;
class ISqlStorage;
class ITaskGraph;
class QObject;

class CEditTaskLinkCmd : public QUndoCommand {
public:
    CEditTaskLinkCmd(QObject *engine, ISqlStorage *storage, CTasksLinksCache *links, const TaskLink &newValue,
                     const TaskLink &oldValue, ITaskGraph *graph);

    void redo() override { apply(m_new); }
    void undo() override { apply(m_old); }

private:
    // Throws std::invalid_argument "Link being edited doesn't exist" when the value names no
    // cached link; nothing is written then.
    void apply(const TaskLink &value);

    QObject *m_engine;          // receives the change report; may be null
    ISqlStorage *m_storage;     // without storage nothing is applied
    CTasksLinksCache *m_links;  // the project's link cache
    ITaskGraph *m_graph;        // the engine's task graph; may be null
    TaskLink m_new;             // the value redo applies
    TaskLink m_old;             // the value undo applies
};

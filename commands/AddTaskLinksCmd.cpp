/*
 * Puts a batch of task links into storage and memory, or takes it out again. Both directions run
 * their SQL in one transaction first and touch the link cache, the graph and the change report
 * only after the commit, so a statement that throws leaves the in-memory state as it was.
 */
#include "commands/AddTaskLinksCmd.h"

#include "commands/CommandSupport.h"
#include "engine/ITaskGraph.h"
#include "model/TasksLinksCache.h"
#include "storage/SqlQuery.h"

#include <QVariant>

using kvt::commands::inTransaction;
using kvt::commands::reportChange;

void insertTaskLinkRows(ISqlStorage *storage, std::vector<TaskLink> &links) {
    CSqlQueryPtr query = storage->GetQuery(QStringLiteral(
        "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES (:ID, "
        ":Predecessor_Task_ID, :Successor_Task_ID, :Linkage_Type, :Lag);"));
    for (TaskLink &link : links) {
        // An empty QVariant binds NULL, which leaves the choice of ID to the database; a link that
        // already has one, say 7, is stored under 7 again.
        query->bindValue(QStringLiteral(":ID"), isValid(link.ID) ? QVariant(link.ID.value()) : QVariant());
        query->bindValue(QStringLiteral(":Predecessor_Task_ID"), link.PredecessorID.value());
        query->bindValue(QStringLiteral(":Successor_Task_ID"), link.SuccessorID.value());
        query->bindValue(QStringLiteral(":Linkage_Type"), link.LinkType);
        query->bindValue(QStringLiteral(":Lag"), link.Lag);
        query->execute();
        if (!isValid(link.ID))
            link.ID = DBOID(int(query->lastInsertRowId()));
    }
}

CAddDeleteTaskLinksCmd::CAddDeleteTaskLinksCmd(QObject *engine, ISqlStorage *storage, CTasksLinksCache *links,
                                               ITask *task, std::vector<TaskLink> list, ITaskGraph *graph)
    : m_graph(graph), m_engine(engine), m_storage(storage), m_links(links), m_task(task), m_list(std::move(list)) {}

void CAddDeleteTaskLinksCmd::insertLinks() {
    if (!m_storage)
        return;
    // New identifiers go into a copy, so that a rollback cannot leave m_list holding IDs of rows
    // that were never kept.
    std::vector<TaskLink> stored = m_list;
    const ChangedTablesMap tables = inTransaction(m_storage, [&] { insertTaskLinkRows(m_storage, stored); });
    m_list = stored;  // a later redo re-inserts the same identifiers
    if (m_links)
        m_links->AddLinks(m_list);
    if (m_graph)
        m_graph->reset();
    reportChange(m_engine, tables);
}

void CAddDeleteTaskLinksCmd::removeLinks() {
    if (!m_storage)
        return;
    // Rows are deleted by ID, so insertLinks must have run first to fill in the identifiers.
    // m_list itself is not changed, ready for the next redo.
    const ChangedTablesMap tables = inTransaction(m_storage, [&] {
        CSqlQueryPtr query = m_storage->GetQuery();
        for (const TaskLink &link : m_list) {
            query->prepare(QStringLiteral("DELETE FROM Tasks_Linkage WHERE ID = :ID;"));
            query->bindValue(QStringLiteral(":ID"), link.ID.value());
            query->execute();
        }
    });
    if (m_links)
        m_links->RemoveLinks(m_list);
    if (m_graph)
        m_graph->reset();
    reportChange(m_engine, tables);
}

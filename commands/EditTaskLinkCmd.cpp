/*
 * Applies a link value by one path for redo and undo: check that the link is cached, update its
 * row in a transaction, then bring cache and graph into line and report.
 */
#include "commands/EditTaskLinkCmd.h"

#include "commands/CommandSupport.h"
#include "engine/ITaskGraph.h"
#include "model/TasksLinksCache.h"
#include "storage/SqlQuery.h"

#include <stdexcept>

using kvt::commands::inTransaction;
using kvt::commands::reportChange;

CEditTaskLinkCmd::CEditTaskLinkCmd(QObject *engine, ISqlStorage *storage, CTasksLinksCache *links,
                                   const TaskLink &newValue, const TaskLink &oldValue, ITaskGraph *graph)
    : m_engine(engine), m_storage(storage), m_links(links), m_graph(graph), m_new(newValue), m_old(oldValue) {}

void CEditTaskLinkCmd::apply(const TaskLink &value) {
    if (!m_storage)
        return;
    // Checked before the transaction opens; a null cache counts as a missing link, so m_links
    // needs no test further down.
    if (!isValid(value.ID) || !m_links || !m_links->findById(value.ID))
        throw std::invalid_argument("Link being edited doesn't exist");
    const ChangedTablesMap tables = inTransaction(m_storage, [&] {
        CSqlQueryPtr query = m_storage->GetQuery();
        query->prepare(QStringLiteral("UPDATE Tasks_Linkage SET Linkage_Type = :Linkage_Type, Lag = :Lag WHERE ID = :ID"));
        query->bindValue(QStringLiteral(":Linkage_Type"), value.LinkType);
        query->bindValue(QStringLiteral(":Lag"), value.Lag);
        query->bindValue(QStringLiteral(":ID"), value.ID.value());
        query->execute();
    });
    // Reached only after the commit: an UPDATE that throws skips this and the cache keeps its
    // previous value.
    m_links->UpdateLink(value);
    if (m_graph)
        m_graph->reset();
    reportChange(m_engine, tables);
}

// Task links: the whole table at load, and row by row after a database-only change. Link records
// keep their identity across reloads; the tasks at their ends are not looked up here (the task
// graph sees a link to a missing task when it walks the lists).

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"

#include "model/Project.h"

#include <optional>
#include <unordered_set>
#include <vector>

using namespace kvt::load;

namespace {

// The columns of a link row by index, looked up by name once for all rows of a statement.
struct LoaderLinkColumns {
    explicit LoaderLinkColumns(const CSqlQuery &row)
        : id(row.columnIndex(QStringLiteral("ID"))),
          predecessor(row.columnIndex(QStringLiteral("Predecessor_Task_ID"))),
          successor(row.columnIndex(QStringLiteral("Successor_Task_ID"))),
          type(row.columnIndex(QStringLiteral("Linkage_Type"))),
          lag(row.columnIndex(QStringLiteral("Lag"))) {}
    int id, predecessor, successor, type, lag;
};

void loaderReadLinkColumns(const CSqlQuery &row, const LoaderLinkColumns &c, TaskLink &link) {
    link.ID = DBOID(row.intAt(c.id));
    link.PredecessorID = DBOID(row.intAt(c.predecessor));
    link.SuccessorID = DBOID(row.intAt(c.successor));
    link.LinkType =
        checkedCode(row, c.type, "Tasks_Linkage", "Linkage_Type", TaskLink::FinishToStart, TaskLink::StartToFinish);
    link.Lag = row.intAt(c.lag);
}

}  // namespace

void CScheduleEngine::ReadTaskLinkRow(const CSqlQuery &row, TaskLink &link) {
    loaderReadLinkColumns(row, LoaderLinkColumns(row), link);
}

void CScheduleEngine::LoadTaskLinks() {
    CTasksLinksCache &cache = m_project->taskLinks();
    const qsizetype rows = tableRowCount(m_storage, "Tasks_Linkage");
    cache.reserve(rows);
    std::unordered_set<int> seen;
    seen.reserve(std::size_t(rows));
    std::optional<LoaderLinkColumns> columns;
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Tasks_Linkage;"), [&](const CSqlQuery &row) {
        if (!columns)
            columns.emplace(row);
        TaskLink read;
        loaderReadLinkColumns(row, *columns, read);
        if (TaskLink *held = isValid(read.ID) ? cache.findById(read.ID) : nullptr)
            *held = read;  // same identifier: only the per-task lists go stale (below)
        else
            cache.add(new TaskLink(read));
        seen.insert(read.ID.value());
    });
    cache.Invalidate();
    std::vector<TaskLink> gone;
    for (TaskLink *link : cache.objects())
        if (link && !seen.count(link->ID.value()))
            gone.push_back(*link);
    cache.RemoveLinks(gone);
}

void CScheduleEngine::ReloadTaskLinkRows(const ChangedTable &table) {
    CTasksLinksCache &cache = m_project->taskLinks();
    bool updated = false;
    forEachChangedRow(m_storage, table.rows, QStringLiteral("SELECT * FROM Tasks_Linkage WHERE ID = :ID;"),
                      [&](int id, const CSqlQuery *row) {
                          TaskLink *held = cache.findById(DBOID(id));
                          if (row && held) {
                              // The identifier stays, so the identifier cache stays valid: one
                              // invalidation at the end instead of a rebuild per row.
                              ReadTaskLinkRow(*row, *held);
                              updated = true;
                          } else if (row) {
                              TaskLink read;
                              ReadTaskLinkRow(*row, read);
                              cache.add(new TaskLink(read));
                          } else if (held) {
                              cache.RemoveLink(TaskLink(*held));
                          }
                      });
    if (updated)
        cache.Invalidate();
}

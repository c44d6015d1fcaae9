// Task links: the whole table at load, and row by row after a database-only change. Link records
// keep their identity across reloads; the tasks at their ends are not looked up here (the task
// graph sees a link to a missing task when it walks the lists).

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"

#include "model/Project.h"

#include <unordered_set>
#include <vector>

using namespace kvt::load;

void CScheduleEngine::ReadTaskLinkRow(const CSqlQuery &row, TaskLink &link) {
    link.ID = DBOID(toInt(row.value(QStringLiteral("ID"))));
    link.PredecessorID = DBOID(toInt(row.value(QStringLiteral("Predecessor_Task_ID"))));
    link.SuccessorID = DBOID(toInt(row.value(QStringLiteral("Successor_Task_ID"))));
    link.LinkType = checkedCode(row, "Tasks_Linkage", "Linkage_Type", TaskLink::FinishToStart, TaskLink::StartToFinish);
    link.Lag = toInt(row.value(QStringLiteral("Lag")));
}

void CScheduleEngine::LoadTaskLinks() {
    CTasksLinksCache &cache = m_project->taskLinks();
    std::unordered_set<int> seen;
    forEachRow(m_storage, QStringLiteral("SELECT * FROM Tasks_Linkage;"), [&](const CSqlQuery &row) {
        TaskLink read;
        ReadTaskLinkRow(row, read);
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

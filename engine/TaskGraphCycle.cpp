/*
 * Searches depth first for one cycle and puts it into words. The path is an explicit stack of
 * vertices, each with its edges still to follow; an edge back to a vertex on that stack closes a
 * cycle. The text builder then looks up the task behind each vertex found.
 */
#include "engine/TaskGraphCycle.h"

#include "model/ITask.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <utility>

std::vector<TaskGraphVertexId> findTaskGraphCycle(const TaskGraph &graph) {
    const std::size_t count = boost::num_vertices(graph);
    // 0: not seen, 1: on the path under way, 2: done.
    std::vector<std::uint8_t> state(count, 0);
    std::vector<TaskGraphVertexId> from(count, 0);  // the vertex the path came from
    using EdgeIterator = boost::graph_traits<TaskGraph>::out_edge_iterator;
    std::vector<std::pair<TaskGraphVertexId, std::pair<EdgeIterator, EdgeIterator>>> path;
    for (TaskGraphVertexId root = 0; root < TaskGraphVertexId(count); ++root) {
        if (state[root])
            continue;
        state[root] = 1;
        path.push_back({root, boost::out_edges(root, graph)});
        while (!path.empty()) {
            // Both names refer into the stack's last entry, and a push may move the entries: the
            // edge is advanced and vertex last read before it.
            auto &[vertex, edges] = path.back();
            if (edges.first == edges.second) {
                state[vertex] = 2;
                path.pop_back();
                continue;
            }
            const TaskGraphVertexId next = boost::target(*edges.first, graph);
            ++edges.first;
            if (state[next] == 1) {
                // Back along the path from the vertex reached to the one reached again.
                std::vector<TaskGraphVertexId> cycle{vertex};
                // With the path 0, 2, 5, 3 and an edge from 3 to 2 this gathers 3, 5, 2, turned
                // round to 2, 5, 3. A vertex linked to itself gives just that vertex.
                for (TaskGraphVertexId at = vertex; at != next;)
                    cycle.push_back(at = from[at]);
                std::reverse(cycle.begin(), cycle.end());
                return cycle;
            }
            // A done vertex is passed over: all it leads to was searched without meeting a cycle.
            if (state[next] == 0) {
                state[next] = 1;
                from[next] = vertex;
                path.push_back({next, boost::out_edges(next, graph)});
            }
        }
    }
    return {};
}

TaskGraphCycleText describeTaskGraphCycle(const TaskGraph &graph) {
    const std::vector<TaskGraphVertexId> cycle = findTaskGraphCycle(graph);
    if (cycle.empty())
        return {};
    QStringList named, rows;
    for (const TaskGraphVertexId v : cycle) {
        const ITask *task = graph[v].task;
        // The number goes in first, so a "%1" within the task's name stays text.
        named << (task ? QStringLiteral("%1 \"%2\"").arg(task->GetNumber()).arg(task->GetName()) : QStringLiteral("?"));
        rows << (task ? QString::number(task->GetID().value()) : QStringLiteral("?"));
    }
    rows << rows.front();
    const auto tr = [](const char *text) { return QCoreApplication::translate("CScheduleEngine", text); };
    QString words;
    if (named.size() == 1) {
        words = tr("Task %1 follows itself through its links, so it has no date to be scheduled at. Remove one of "
                   "those links.").arg(named.front());
    } else {
        const QString last = named.takeLast();
        // One call fills both places, so a "%2" within a task's name stays text.
        words = tr("Tasks %1 and %2 follow one another in a circle of links, so they have no order to be scheduled "
                   "in. Remove one of those links.").arg(named.join(QStringLiteral(", ")), last);
    }
    return {words, QStringLiteral("Tasks rows %1: their links form a cycle.").arg(rows.join(QStringLiteral(" -> ")))};
}

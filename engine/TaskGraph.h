#pragma once
// CTaskGraphCache: the dependency graph (plain tasks, one edge per link, links that touch summary
// tasks expanded onto every plain task below them) and the hierarchy graph (every task, one edge
// between a task and its parent), each with its topological order. Built lazily from the project
// at the start of a scheduling pass. The cache notices by itself every change of the tasks, their
// parents or the links since it was built (the change counts of the two containers), whoever made
// it: an edit, an undo, a redo or a reload. Vertices are added in task order.
//
// The static builders also serve the engine's guarded edits, which build a trial graph that already
// holds the change and refuse the edit when it has a cycle.
//
// Both graphs are compressed (one array of edge ends and one of links, sized once, instead of a
// node per edge and a growing list per vertex): an open plan of 100,000 tasks holds them at all
// times. A graph is built whole, never edited.
//
// Vertices hold task pointers that stay valid until the next reset; nothing is owned. GUI thread
// only.

#include "engine/ITaskGraph.h"
#include "engine/TaskVertexIndex.h"
#include "model/TaskLink.h"

#include <boost/graph/compressed_sparse_row_graph.hpp>

#include <QtGlobal>

#include <cstdint>
#include <utility>
#include <vector>

class IScheduleEngine;
class ITask;

struct TaskGraphVertex {
    ITask *task = nullptr;
};

// Bidirectional: the forward pass reads in-edges, the backward pass out-edges. Each edge carries a
// copy of its stored link (type and lag). A vertex's out-edges keep the order they were added in;
// its in-edges are ordered by their source vertex (the flat arcs below keep the added order).
// 32-bit vertex and edge numbers: a plan has far fewer than 2^32 tasks and links.
using TaskGraph = boost::compressed_sparse_row_graph<boost::bidirectionalS, TaskGraphVertex, TaskLink,
                                                     boost::no_property, std::uint32_t, std::uint32_t>;
using TaskGraphVertexId = TaskGraph::vertex_descriptor;
using TaskGraphOrder = std::vector<TaskGraphVertexId>;

// One link end of a vertex in flat form: the vertex at the other end and the link's type, lag and
// identifier. The arcs of vertex v are [begin[v], begin[v + 1]) of the list, in the graph's edge
// order: what the scheduling pass walks instead of the graph's edge lists.
struct TaskGraphArc {
    std::uint32_t other;
    std::int32_t type;
    std::int32_t lag;
    std::int32_t linkId;
};
struct TaskGraphArcs {
    std::vector<std::uint32_t> inBegin, outBegin;  // per vertex, plus one past the last
    std::vector<TaskGraphArc> in, out;             // predecessors' and successors' arcs
};

class CTaskGraphCache final : public ITaskGraph {
public:
    explicit CTaskGraphCache(IScheduleEngine *engine) : m_engine(engine) {}

    void reset() override;
    // True when the next build rebuilds: reset since, or the tasks or links changed since.
    bool isDirty() const;

    // Builds both graphs and orders when dirty. A cycle in the stored links throws the library's
    // not-a-DAG error ("The graph must be a DAG."); the cache is then reset before the error leaves.
    void build();

    const TaskGraph &dependencyGraph() const { return m_dependencies; }
    const TaskGraph &hierarchyGraph() const { return m_hierarchy; }
    // Every task before its successors.
    const TaskGraphOrder &dependencyOrder() const { return m_dependencyOrder; }
    // Every task before its parent.
    const TaskGraphOrder &hierarchyOrder() const { return m_hierarchyOrder; }
    // The dependency graph's edges of each vertex in flat form.
    const TaskGraphArcs &dependencyArcs() const { return m_dependencyArcs; }
    // The dependency graph's vertex of each plain task, by task identifier.
    const TaskVertexIndex &dependencyVertices() const { return m_dependencyVertices; }
    // Counts the builds: vertex numbers of one build mean nothing in another.
    quint64 generation() const { return m_generation; }

    // Plain tasks as vertices, one edge per link (forward: predecessor to successor). False when
    // there is no engine or project.
    // vertices, when given, receives the vertex of each task.
    static bool buildDependencyGraph(IScheduleEngine *engine, TaskGraph &graph, bool forward,
                                     TaskVertexIndex *vertices = nullptr);
    // Every task as a vertex, one edge between each task and its parent.
    static bool buildHierarchyGraph(IScheduleEngine *engine, TaskGraph &graph, bool childToParent);
    static bool hasCycle(const TaskGraph &graph);
    // Depth-first finishing order, reversed: every vertex before the vertices its edges reach.
    static void topologicalOrder(const TaskGraph &graph, TaskGraphOrder &order);
    // Every vertex before the vertices its edges reach, the vertices that become ready together in
    // vertex order: a walk in this order mostly goes through the tasks as they lie in the task list.
    // A cycle throws the same not-a-DAG error as topologicalOrder.
    static void readyOrder(const TaskGraph &graph, TaskGraphOrder &order);

private:
    IScheduleEngine *m_engine;  // not owned
    bool m_dirty = true;
    std::pair<quint64, quint64> m_builtAt;  // the change counts of tasks and links when built
    TaskGraph m_dependencies;
    TaskGraph m_hierarchy;
    TaskGraphOrder m_dependencyOrder;
    TaskGraphOrder m_hierarchyOrder;
    TaskVertexIndex m_dependencyVertices;
    TaskGraphArcs m_dependencyArcs;
    quint64 m_generation = 0;
};

#include "engine/TaskGraph.h"

#include "engine/IScheduleEngine.h"
#include "engine/TaskVertexIndex.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/TasksLinksCache.h"

#include <boost/graph/depth_first_search.hpp>
#include <boost/graph/exception.hpp>
#include <boost/graph/topological_sort.hpp>
#include <boost/range/iterator_range.hpp>

#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// A graph's vertices and edges as they are found, before the compressed graph is made of them.
// Edges stay in the order they were added: the flat arcs follow it.
struct TaskGraphParts {
    std::vector<TaskGraphVertex> vertices;
    std::vector<std::pair<TaskGraphVertexId, TaskGraphVertexId>> ends;  // source, target
    std::vector<TaskLink> links;                                        // one per edge

    void addEdge(TaskGraphVertexId from, TaskGraphVertexId to, const TaskLink &link) {
        ends.emplace_back(from, to);
        links.push_back(link);
    }
    // The compressed graph of the parts (a vertex's out-edges in the order added).
    TaskGraph graph() const {
        TaskGraph made(boost::edges_are_unsorted_multi_pass, ends.cbegin(), ends.cend(), links.cbegin(),
                       TaskGraphVertexId(vertices.size()));
        for (TaskGraphVertexId v = 0; v < TaskGraphVertexId(vertices.size()); ++v)
            made[v] = vertices[v];
        return made;
    }
};

// Adds edges for one stored link; links that touch summary tasks reach every plain task below.
class EdgeAdder {
public:
    EdgeAdder(IScheduleEngine *engine, TaskGraphParts &parts, const TaskVertexIndex &vertices, bool forward)
        : m_engine(engine), m_parts(parts), m_vertices(vertices), m_forward(forward) {}

    // A link between two plain tasks whose vertices are known.
    void addBetween(TaskGraphVertexId predecessor, TaskGraphVertexId successor, const TaskLink &link) {
        if (m_forward)
            m_parts.addEdge(predecessor, successor, link);
        else
            m_parts.addEdge(successor, predecessor, link);
    }

    void add(ITask *predecessor, ITask *successor, const TaskLink &link) {
        const bool fromSummary = predecessor->IsSummary();
        const bool toSummary = successor->IsSummary();
        if (!fromSummary && !toSummary)
            edge(predecessor, successor, link);
        else if (!fromSummary)
            expandLinkToSummarySuccessor(predecessor, successor, link);
        else if (!toSummary)
            expandLinkFromSummaryPredecessor(predecessor, successor, link);
        else
            expandLinkBetweenSummaries(predecessor, successor, link);
    }

private:
    void expandLinkToSummarySuccessor(ITask *predecessor, ITask *summary, const TaskLink &link) {
        for (ITask *sub : m_engine->getSubTasks(summary->GetID())) {
            if (!sub)
                continue;
            if (sub->IsSummary())
                expandLinkToSummarySuccessor(predecessor, sub, link);
            else
                edge(predecessor, sub, link);
        }
    }
    void expandLinkFromSummaryPredecessor(ITask *summary, ITask *successor, const TaskLink &link) {
        for (ITask *sub : m_engine->getSubTasks(summary->GetID())) {
            if (!sub)
                continue;
            if (sub->IsSummary())
                expandLinkFromSummaryPredecessor(sub, successor, link);
            else
                edge(sub, successor, link);
        }
    }
    void expandLinkBetweenSummaries(ITask *summary, ITask *successor, const TaskLink &link) {
        for (ITask *sub : m_engine->getSubTasks(summary->GetID())) {
            if (!sub)
                continue;
            if (sub->IsSummary())
                expandLinkBetweenSummaries(sub, successor, link);
            else
                expandLinkToSummarySuccessor(sub, successor, link);
        }
    }
    void edge(ITask *from, ITask *to, const TaskLink &link) {
        const std::uint32_t a = m_vertices.find(from->GetID().value());
        const std::uint32_t b = m_vertices.find(to->GetID().value());
        if (a == TaskVertexIndex::None || b == TaskVertexIndex::None)
            return;
        addBetween(a, b, link);
    }

    IScheduleEngine *m_engine;
    TaskGraphParts &m_parts;
    const TaskVertexIndex &m_vertices;
    bool m_forward;
};

// Sets the flag on the first back edge.
struct CycleVisitor : boost::default_dfs_visitor {
    bool *found;
    explicit CycleVisitor(bool *flag) : found(flag) {}
    template <class Edge, class Graph>
    void back_edge(Edge, const Graph &) const { *found = true; }
};

// The change counts of the tasks and the links.
std::pair<quint64, quint64> changeCounts(IScheduleEngine *engine) {
    auto *project = engine ? dynamic_cast<CProject *>(engine->getProject()) : nullptr;
    if (!project)
        return {};
    return {project->tasks().changeCount(), project->taskLinks().changeCount()};
}

TaskGraphArc taskGraphArc(TaskGraphVertexId other, const TaskLink &link) {
    return {std::uint32_t(other), link.LinkType, link.Lag, link.ID.value()};
}

// The arcs of every vertex at one end of the edges (in: by target, out: by source), each vertex's
// in the order the edges were added: one counting pass and one placing pass.
void placeTaskGraphArcs(const TaskGraphParts &parts, bool byTarget, std::vector<std::uint32_t> &begin,
                        std::vector<TaskGraphArc> &arcs) {
    const std::size_t count = parts.vertices.size();
    begin.assign(count + 1, 0);
    for (const auto &[from, to] : parts.ends)
        ++begin[(byTarget ? to : from) + 1];
    for (std::size_t v = 0; v < count; ++v)
        begin[v + 1] += begin[v];
    std::vector<std::uint32_t> next(begin.cbegin(), begin.cend() - 1);
    arcs.resize(parts.ends.size());
    for (std::size_t i = 0; i < parts.ends.size(); ++i) {
        const auto &[from, to] = parts.ends[i];
        arcs[next[byTarget ? to : from]++] = taskGraphArc(byTarget ? from : to, parts.links[i]);
    }
}

void buildTaskGraphArcs(const TaskGraphParts &parts, TaskGraphArcs &arcs) {
    placeTaskGraphArcs(parts, true, arcs.inBegin, arcs.in);
    placeTaskGraphArcs(parts, false, arcs.outBegin, arcs.out);
}

ITask *findTask(IProject *project, const DBOID &id) {
    try {
        return project->GetTask(id);
    } catch (const std::logic_error &) {
        return nullptr;  // a link to a task that is gone constrains nothing
    }
}

// One entry of the task list as the graphs need it, read from its task in one visit.
struct TaskListEntry {
    ITask *task = nullptr;  // null for a null entry, which has no vertex
    DBOID id;
    DBOID parentId;
    bool plain = false;
    const QList<TaskLink *> *predecessors = nullptr;  // the link cache's list, when asked for
};

// The entries of the project's task list in its order; withLinks also reads each task's links
// (the list stays in the link cache, which the graph build does not change). False when there
// is no engine or project.
bool readTaskList(IScheduleEngine *engine, bool withLinks, std::vector<TaskListEntry> &entries) {
    IProject *project = engine ? engine->getProject() : nullptr;
    if (!project)
        return false;
    const QList<ITask *> &tasks = project->GetTasks();
    entries.resize(std::size_t(tasks.size()));
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        ITask *task = tasks.at(i);
        if (!task)
            continue;
        TaskListEntry &entry = entries[std::size_t(i)];
        entry.task = task;
        entry.id = task->GetID();
        entry.parentId = task->GetParentID();
        entry.plain = !task->IsSummary();
        if (withLinks)
            entry.predecessors = &task->GetPredecessors();
    }
    return true;
}

// The dependency graph's parts (entries read with their links): plain tasks as vertices in task
// order, one edge per link between plain tasks, links that touch a summary task expanded.
void collectDependencies(IScheduleEngine *engine, const std::vector<TaskListEntry> &entries, TaskGraphParts &parts,
                         bool forward, TaskVertexIndex &vertices) {
    IProject *project = engine->getProject();
    vertices.reset(entries.size());
    parts.vertices.reserve(entries.size());
    for (const TaskListEntry &entry : entries)
        if (entry.task && entry.plain) {
            vertices.insert(entry.id.value(), TaskGraphVertexId(parts.vertices.size()));
            parts.vertices.push_back(TaskGraphVertex{entry.task});
        }
    if (auto *stored = dynamic_cast<CProject *>(project)) {
        parts.ends.reserve(std::size_t(stored->taskLinks().objects().size()));
        parts.links.reserve(std::size_t(stored->taskLinks().objects().size()));
    }

    // A link between two plain tasks needs only their vertices; links that touch a summary task
    // (or a task the list lacks) take the general way.
    EdgeAdder adder(engine, parts, vertices, forward);
    for (const TaskListEntry &entry : entries) {
        if (!entry.task)
            continue;
        const std::uint32_t successor = entry.plain ? vertices.find(entry.id.value()) : TaskVertexIndex::None;
        for (const TaskLink *link : *entry.predecessors) {
            if (!link)
                continue;
            const std::uint32_t predecessor = successor != TaskVertexIndex::None && isValid(link->PredecessorID)
                                                  ? vertices.find(link->PredecessorID.value())
                                                  : TaskVertexIndex::None;
            if (predecessor != TaskVertexIndex::None)
                adder.addBetween(predecessor, successor, *link);
            else if (ITask *other = findTask(project, link->PredecessorID))
                adder.add(other, entry.task, *link);
        }
    }
}

// The hierarchy graph of the entries: every task as a vertex in task order, one edge between a
// task and its parent.
TaskGraph hierarchyOf(const std::vector<TaskListEntry> &entries, bool childToParent) {
    TaskGraphParts parts;
    TaskVertexIndex vertices;
    vertices.reset(entries.size());
    parts.vertices.reserve(entries.size());
    for (const TaskListEntry &entry : entries)
        if (entry.task) {
            vertices.insert(entry.id.value(), TaskGraphVertexId(parts.vertices.size()));
            parts.vertices.push_back(TaskGraphVertex{entry.task});
        }

    const TaskLink outline;  // invalid identifiers, finish-to-start, no lag
    parts.ends.reserve(parts.vertices.size());
    parts.links.reserve(parts.vertices.size());
    TaskGraphVertexId v = 0;
    for (const TaskListEntry &entry : entries) {
        if (!entry.task)
            continue;
        const TaskGraphVertexId child = v++;
        // A parent in the task list is found by its identifier; any other is asked for as the
        // task asks for it (an unknown identifier throws), and has no vertex.
        if (!isValid(entry.parentId))
            continue;
        std::uint32_t p = vertices.find(entry.parentId.value());
        if (p == TaskVertexIndex::None) {
            const ITask *parent = entry.task->GetParent();
            p = parent ? vertices.find(parent->GetID().value()) : TaskVertexIndex::None;
            if (p == TaskVertexIndex::None)
                continue;
        }
        if (childToParent)
            parts.addEdge(child, p, outline);
        else
            parts.addEdge(p, child, outline);
    }
    return parts.graph();
}

}  // namespace

void CTaskGraphCache::reset() {
    m_dependencies = TaskGraph();
    m_hierarchy = TaskGraph();
    m_dependencyOrder.clear();
    m_hierarchyOrder.clear();
    m_dependencyVertices.clear();
    m_dependencyArcs = TaskGraphArcs();
    m_dirty = true;
}

bool CTaskGraphCache::isDirty() const { return m_dirty || m_builtAt != changeCounts(m_engine); }

void CTaskGraphCache::build() {
    if (!isDirty())
        return;
    reset();
    ++m_generation;
    m_builtAt = changeCounts(m_engine);
    try {
        std::vector<TaskListEntry> entries;
        if (!readTaskList(m_engine, true, entries)) {
            reset();
            return;
        }
        {
            TaskGraphParts parts;
            collectDependencies(m_engine, entries, parts, true, m_dependencyVertices);
            m_dependencies = parts.graph();
            readyOrder(m_dependencies, m_dependencyOrder);
            buildTaskGraphArcs(parts, m_dependencyArcs);
        }
        m_hierarchy = hierarchyOf(entries, true);
        topologicalOrder(m_hierarchy, m_hierarchyOrder);
        m_dirty = false;
    } catch (...) {
        reset();  // a half-built cache must not be used by the next pass
        throw;
    }
}

bool CTaskGraphCache::buildDependencyGraph(IScheduleEngine *engine, TaskGraph &graph, bool forward,
                                           TaskVertexIndex *vertexMap) {
    std::vector<TaskListEntry> entries;
    if (!readTaskList(engine, true, entries))
        return false;
    TaskVertexIndex own;
    TaskGraphParts parts;
    collectDependencies(engine, entries, parts, forward, vertexMap ? *vertexMap : own);
    graph = parts.graph();
    return true;
}

bool CTaskGraphCache::buildHierarchyGraph(IScheduleEngine *engine, TaskGraph &graph, bool childToParent) {
    std::vector<TaskListEntry> entries;
    if (!readTaskList(engine, false, entries))
        return false;
    graph = hierarchyOf(entries, childToParent);
    return true;
}

bool CTaskGraphCache::hasCycle(const TaskGraph &graph) {
    if (boost::num_vertices(graph) == 0)
        return false;
    bool found = false;
    boost::depth_first_search(graph, boost::visitor(CycleVisitor(&found)));
    return found;
}

void CTaskGraphCache::topologicalOrder(const TaskGraph &graph, TaskGraphOrder &order) {
    if (boost::num_vertices(graph) == 0)
        return;
    TaskGraphOrder finished;
    finished.reserve(boost::num_vertices(graph));
    boost::topological_sort(graph, std::back_inserter(finished));
    order.insert(order.begin(), finished.rbegin(), finished.rend());
}

void CTaskGraphCache::readyOrder(const TaskGraph &graph, TaskGraphOrder &order) {
    const std::size_t count = boost::num_vertices(graph);
    std::vector<std::uint32_t> waiting(count);  // per vertex: its edges from vertices not yet ordered
    order.clear();
    order.reserve(count);
    for (TaskGraphVertexId v = 0; v < TaskGraphVertexId(count); ++v) {
        waiting[v] = std::uint32_t(boost::in_degree(v, graph));
        if (waiting[v] == 0)
            order.push_back(v);
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        for (const auto &edge : boost::make_iterator_range(boost::out_edges(order[i], graph))) {
            const TaskGraphVertexId next = boost::target(edge, graph);
            if (--waiting[next] == 0)
                order.push_back(next);
        }
    if (order.size() != count) {
        order.clear();
        throw boost::not_a_dag();
    }
}

#include "engine/TaskGraph.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/TasksLinksCache.h"

#include <boost/graph/depth_first_search.hpp>
#include <boost/graph/topological_sort.hpp>

#include <QHash>

#include <algorithm>
#include <iterator>

namespace {

// Adds edges for one stored link; links that touch summary tasks reach every plain task below.
class EdgeAdder {
public:
    EdgeAdder(IScheduleEngine *engine, TaskGraph &graph, const QHash<int, TaskGraphVertexId> &vertices, bool forward)
        : m_engine(engine), m_graph(graph), m_vertices(vertices), m_forward(forward) {}

    // A link between two plain tasks whose vertices are known.
    void addBetween(TaskGraphVertexId predecessor, TaskGraphVertexId successor, const TaskLink &link) {
        if (m_forward)
            boost::add_edge(predecessor, successor, link, m_graph);
        else
            boost::add_edge(successor, predecessor, link, m_graph);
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
        const auto a = m_vertices.constFind(from->GetID().value());
        const auto b = m_vertices.constFind(to->GetID().value());
        if (a == m_vertices.constEnd() || b == m_vertices.constEnd())
            return;
        if (m_forward)
            boost::add_edge(*a, *b, link, m_graph);
        else
            boost::add_edge(*b, *a, link, m_graph);
    }

    IScheduleEngine *m_engine;
    TaskGraph &m_graph;
    const QHash<int, TaskGraphVertexId> &m_vertices;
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

void buildTaskGraphArcs(const TaskGraph &graph, TaskGraphArcs &arcs) {
    const std::size_t count = boost::num_vertices(graph);
    const std::size_t edges = boost::num_edges(graph);
    arcs.inBegin.reserve(count + 1);
    arcs.outBegin.reserve(count + 1);
    arcs.in.reserve(edges);
    arcs.out.reserve(edges);
    for (TaskGraphVertexId v = 0; v < count; ++v) {
        arcs.inBegin.push_back(std::uint32_t(arcs.in.size()));
        for (auto [e, end] = boost::in_edges(v, graph); e != end; ++e)
            arcs.in.push_back(taskGraphArc(boost::source(*e, graph), graph[*e]));
        arcs.outBegin.push_back(std::uint32_t(arcs.out.size()));
        for (auto [e, end] = boost::out_edges(v, graph); e != end; ++e)
            arcs.out.push_back(taskGraphArc(boost::target(*e, graph), graph[*e]));
    }
    arcs.inBegin.push_back(std::uint32_t(arcs.in.size()));
    arcs.outBegin.push_back(std::uint32_t(arcs.out.size()));
}

ITask *findTask(IProject *project, const DBOID &id) {
    try {
        return project->GetTask(id);
    } catch (const std::logic_error &) {
        return nullptr;  // a link to a task that is gone constrains nothing
    }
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
        bool built = buildDependencyGraph(m_engine, m_dependencies, true, &m_dependencyVertices);
        if (built) {
            topologicalOrder(m_dependencies, m_dependencyOrder);
            buildTaskGraphArcs(m_dependencies, m_dependencyArcs);
        }
        built = built && buildHierarchyGraph(m_engine, m_hierarchy, true);
        if (built)
            topologicalOrder(m_hierarchy, m_hierarchyOrder);
        if (!built) {
            reset();
            return;
        }
        m_dirty = false;
    } catch (...) {
        reset();  // a half-built cache must not be used by the next pass
        throw;
    }
}

bool CTaskGraphCache::buildDependencyGraph(IScheduleEngine *engine, TaskGraph &graph, bool forward,
                                           QHash<int, TaskGraphVertexId> *vertexMap) {
    IProject *project = engine ? engine->getProject() : nullptr;
    if (!project)
        return false;
    const QList<ITask *> &tasks = project->GetTasks();
    QHash<int, TaskGraphVertexId> own;
    QHash<int, TaskGraphVertexId> &vertices = vertexMap ? *vertexMap : own;
    vertices.reserve(tasks.size());
    std::vector<char> plain(std::size_t(tasks.size()), 0);  // per entry of the task list
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        ITask *task = tasks.at(i);
        if (task && !task->IsSummary()) {
            plain[std::size_t(i)] = 1;
            vertices.insert(task->GetID().value(), boost::add_vertex(TaskGraphVertex{task}, graph));
        }
    }

    // A link between two plain tasks needs only their vertices; links that touch a summary task
    // (or a task the list lacks) take the general way.
    EdgeAdder adder(engine, graph, vertices, forward);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        ITask *task = tasks.at(i);
        if (!task)
            continue;
        const auto successor = plain[std::size_t(i)] ? vertices.constFind(task->GetID().value()) : vertices.constEnd();
        for (const TaskLink *link : task->GetPredecessors()) {
            if (!link)
                continue;
            const auto predecessor = successor != vertices.constEnd() && isValid(link->PredecessorID)
                                         ? vertices.constFind(link->PredecessorID.value())
                                         : vertices.constEnd();
            if (predecessor != vertices.constEnd())
                adder.addBetween(*predecessor, *successor, *link);
            else if (ITask *other = findTask(project, link->PredecessorID))
                adder.add(other, task, *link);
        }
    }
    return true;
}

bool CTaskGraphCache::buildHierarchyGraph(IScheduleEngine *engine, TaskGraph &graph, bool childToParent) {
    IProject *project = engine ? engine->getProject() : nullptr;
    if (!project)
        return false;
    const QList<ITask *> &tasks = project->GetTasks();
    QHash<int, TaskGraphVertexId> vertices;
    vertices.reserve(tasks.size());
    for (ITask *task : tasks)
        if (task)
            vertices.insert(task->GetID().value(), boost::add_vertex(TaskGraphVertex{task}, graph));

    TaskLink outline;  // invalid identifiers, finish-to-start, no lag
    const auto count = boost::num_vertices(graph);
    for (TaskGraphVertexId v = 0; v < count; ++v) {
        ITask *parent = graph[v].task->GetParent();
        if (!parent)
            continue;
        const auto p = vertices.constFind(parent->GetID().value());
        if (p == vertices.constEnd())
            continue;
        if (childToParent)
            boost::add_edge(v, *p, outline, graph);
        else
            boost::add_edge(*p, v, outline, graph);
    }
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

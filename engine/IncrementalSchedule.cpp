// The incremental scheduling pass: after a change local to a few tasks a flush recomputes only what
// the change can reach, with the steps of the full pass (CSchedulingSteps), so that every date,
// slack and critical flag is the one the full pass would give.
//
//   1. Seeds: the tasks the change reports named (noteScheduleSeeds, and the row reloads).
//   2. Forward, in dependency order (a heap of order positions): a seed, or a successor of a task
//      whose forward or early dates moved, gets its dates again.
//   3. If the project start (earliest start of the tasks without predecessors) or the project
//      finish (latest forward finish) moved, every late date may move: the full pass runs instead.
//   4. Backward, in reverse order: every task recomputed forward, and a predecessor of a task whose
//      dates (early, late or scheduled) moved, gets its late dates, placement and slack again.
//   5. Roll-up: the summary tasks above every task touched, deepest first.
//
// The full pass runs instead whenever the change is not known to be local: no earlier complete
// pass, a rebuilt task graph (tasks, parents or links changed), calendars, the project, resources,
// automatic levelling, a report without rows, or a change that names many tasks.

#include "engine/ScheduleEngine.h"
#include "engine/ScheduleState.h"
#include "engine/SchedulingPassDates.h"
#include "engine/SchedulingSteps.h"
#include "engine/TaskGraph.h"
#include "model/Assignment.h"
#include "model/ICalendar.h"
#include "model/Project.h"
#include "model/Task.h"

#include <QLoggingCategory>

#include <algorithm>
#include <functional>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Why a flush ran the full pass: QT_LOGGING_RULES="kvt.engine.incremental.debug=true".
Q_LOGGING_CATEGORY(lcIncremental, "kvt.engine.incremental", QtWarningMsg)

// Tables whose rows never move a date: task view attributes, rates, issues and view settings.
bool incrementalHarmlessTable(const QString &name) {
    static const QStringList harmless = {
        QStringLiteral("Tasks_Attributes"), QStringLiteral("Resource_Rates"),  QStringLiteral("Resource_Rate_Groups"),
        QStringLiteral("Issues"),           QStringLiteral("View_Settings"),   QStringLiteral("View_Tables"),
        QStringLiteral("View_Tables_Settings")};
    return harmless.contains(name);
}

// The dates of a task that its neighbours in the dependency graph read.
struct IncrementalDates {
    QDateTime start, finish, earlyStart, earlyFinish, lateStart, lateFinish;

    explicit IncrementalDates(const ITask &task)
        : start(task.GetStart()), finish(task.GetFinish()), earlyStart(task.GetEarlyStart()),
          earlyFinish(task.GetEarlyFinish()), lateStart(task.GetLateStart()), lateFinish(task.GetLateFinish()) {}
    bool operator==(const IncrementalDates &) const = default;
};

// Order positions paired with their vertices; the heap pops the lowest (forward) or highest
// (backward) position first.
using IncrementalEntry = std::pair<std::uint32_t, TaskGraphVertexId>;
using IncrementalForwardQueue =
    std::priority_queue<IncrementalEntry, std::vector<IncrementalEntry>, std::greater<IncrementalEntry>>;
using IncrementalBackwardQueue = std::priority_queue<IncrementalEntry>;

}  // namespace

void CScheduleEngine::noteScheduleSeeds(bool recalc, const ChangedTablesMap &tables) {
    CScheduleState &state = *m_scheduleState;
    if (state.all)
        return;
    if (recalc && tables.isEmpty()) {
        qCDebug(lcIncremental) << "full pass: a change report without rows";
        state.seedAll();
        return;
    }
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString &name = it.key();
        if (name == QLatin1String("Tasks")) {
            for (const auto &row : it.value().rows)
                state.seedTask(row.first);
        } else if (name == QLatin1String("Assignments") || name == QLatin1String("Time_Phased")) {
            // Read back by onDatabaseModified, which noted the tasks (also of removed rows).
            if (m_rowsNotedByReload)
                continue;
            if (name == QLatin1String("Time_Phased")) {
                qCDebug(lcIncremental) << "full pass: time phases changed by a command";
                state.seedAll();
                return;
            }
            for (const auto &row : it.value().rows) {
                const IAssignment *assignment = m_project->assignments().findById(DBOID(row.first));
                if (!assignment) {
                    qCDebug(lcIncremental) << "full pass: an assignment row that the model lacks";
                    state.seedAll();
                    return;
                }
                state.seedTask(assignment->GetTaskID().value());
            }
        } else if (!incrementalHarmlessTable(name)) {
            qCDebug(lcIncremental) << "full pass: table" << name << "changed";
            state.seedAll();
            return;
        }
    }
}

void CScheduleEngine::rescheduleChanges() {
    if (!calculateIncrementally())
        calculateSchedule();
}

bool CScheduleEngine::calculateIncrementally() {
    CScheduleState &state = *m_scheduleState;
    if (!m_project || !state.valid || state.all || isAutomaticLevelingOn())
        return false;
    CTaskGraphCache &cache = taskGraph();
    if (cache.isDirty() || cache.generation() != state.graphGeneration)
        return false;
    const ICalendar *lagCalendar = m_project->GetProjectCalendar();
    const TaskGraph &graph = cache.dependencyGraph();
    const std::size_t count = boost::num_vertices(graph);
    if (!lagCalendar || state.forwardStart.size() != count || state.seedTasks.size() > count / 8 + 16)
        return false;

    try {
        // 1. Seeds: plain tasks are vertices; a summary task only rolls up again.
        const QHash<int, TaskGraphVertexId> &vertices = cache.dependencyVertices();
        std::vector<TaskGraphVertexId> seeds;
        std::vector<ITask *> rollUpFrom;
        for (int id : state.seedTasks) {
            const auto v = vertices.constFind(id);
            if (v != vertices.constEnd())
                seeds.push_back(*v);
            else if (ITask *task = m_project->tasks().findById(DBOID(id)))
                rollUpFrom.push_back(task);
        }

        CSchedulingSteps steps(*this, graph, *lagCalendar, state);
        std::unordered_map<TaskGraphVertexId, IncrementalDates> before;  // every vertex touched
        const auto remember = [&](TaskGraphVertexId v) { before.try_emplace(v, *graph[v].task); };

        // 2. Forward.
        std::vector<char> queued(count, 0);
        IncrementalForwardQueue forwardQueue;
        for (TaskGraphVertexId v : seeds)
            if (!queued[v]) {
                queued[v] = 1;
                forwardQueue.emplace(state.position[v], v);
            }
        std::vector<TaskGraphVertexId> forwarded;
        bool sourcesMoved = false, finishMoved = false;
        const QDateTime projectFinish = state.projectFinish;
        while (!forwardQueue.empty()) {
            const TaskGraphVertexId v = forwardQueue.top().second;
            forwardQueue.pop();
            auto *task = static_cast<CTask *>(graph[v].task);
            remember(v);
            const QDateTime oldStart = state.forwardStart[v], oldFinish = state.forwardFinish[v];
            const QDateTime oldEarlyStart = task->GetEarlyStart(), oldEarlyFinish = task->GetEarlyFinish();
            task->ClearZeroDurationMilestone();
            if (boost::in_degree(v, graph) == 0) {
                const QDateTime oldSource = state.sourceStart[v];
                steps.source(v);
                sourcesMoved = sourcesMoved || oldSource != state.sourceStart[v];
            }
            steps.forward(v);
            forwarded.push_back(v);
            const QDateTime &newFinish = state.forwardFinish[v];
            if (oldFinish == projectFinish)
                --state.finishingLast;
            if (newFinish == projectFinish)
                ++state.finishingLast;
            finishMoved = finishMoved || kvt::scheduling::later(projectFinish, newFinish) != projectFinish;
            if (oldStart == state.forwardStart[v] && oldFinish == newFinish && oldEarlyStart == task->GetEarlyStart() &&
                oldEarlyFinish == task->GetEarlyFinish())
                continue;
            for (auto [e, eEnd] = boost::out_edges(v, graph); e != eEnd; ++e) {
                const TaskGraphVertexId w = boost::target(*e, graph);
                if (!queued[w]) {
                    queued[w] = 1;
                    forwardQueue.emplace(state.position[w], w);
                }
            }
        }

        // 3. The project's bounds.
        if (sourcesMoved) {
            QDateTime projectStart;
            for (const QDateTime &start : state.sourceStart)
                projectStart = kvt::scheduling::earlierBound(projectStart, start);
            if (projectStart != state.projectStart) {
                qCDebug(lcIncremental) << "full pass: the project start moved";
                calculateSchedule();
                return true;
            }
        }
        if (finishMoved || state.finishingLast == 0) {
            qCDebug(lcIncremental) << "full pass: the project finish moved";
            calculateSchedule();
            return true;
        }

        // 4. Backward.
        std::fill(queued.begin(), queued.end(), 0);
        IncrementalBackwardQueue backwardQueue;
        for (TaskGraphVertexId v : forwarded) {
            queued[v] = 1;
            backwardQueue.emplace(state.position[v], v);
        }
        while (!backwardQueue.empty()) {
            const TaskGraphVertexId v = backwardQueue.top().second;
            backwardQueue.pop();
            auto *task = static_cast<CTask *>(graph[v].task);
            remember(v);
            if (task->GetConstraintType() == ETaskConstraintType::AsLateAsPossible) {
                // Placed by the last pass: the backward step starts from the forward dates.
                task->setStart(state.forwardStart[v]);
                task->setFinish(state.forwardFinish[v]);
            }
            steps.backward(v);
            if (IncrementalDates(*task) == before.at(v))
                continue;
            for (auto [e, eEnd] = boost::in_edges(v, graph); e != eEnd; ++e) {
                const TaskGraphVertexId u = boost::source(*e, graph);
                if (!queued[u]) {
                    queued[u] = 1;
                    backwardQueue.emplace(state.position[u], u);
                }
            }
        }

        // 5. Roll-up of the summary tasks above what was touched, deepest first.
        for (const auto &entry : before)
            rollUpFrom.push_back(graph[entry.first].task);
        const qsizetype limit = m_project->GetTasksList().size();
        std::unordered_map<ITask *, qsizetype> summaries;  // summary -> depth
        for (ITask *task : rollUpFrom) {
            ITask *first = task->IsSummary() ? task : task->GetParent();
            for (ITask *summary = first; summary && !summaries.count(summary); summary = summary->GetParent()) {
                qsizetype depth = 0;
                for (const ITask *up = summary->GetParent(); up && depth <= limit; up = up->GetParent())
                    ++depth;
                summaries.emplace(summary, depth);
            }
        }
        std::vector<std::pair<qsizetype, ITask *>> deepestFirst;
        deepestFirst.reserve(summaries.size());
        for (const auto &[summary, depth] : summaries)
            deepestFirst.emplace_back(depth, summary);
        std::sort(deepestFirst.begin(), deepestFirst.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first || (a.first == b.first && a.second->GetID().value() < b.second->GetID().value()); });
        for (const auto &entry : deepestFirst)
            if (entry.second->IsSummary())
                layoutParentTask(entry.second);
    } catch (...) {
        state.valid = false;  // half recomputed: the next pass is the full one
        throw;
    }
    state.clearSeeds();
    ++m_incrementalPasses;
    return true;
}

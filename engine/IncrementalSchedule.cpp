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
//      dates (early, late or scheduled) moved, gets its late dates, placement and slack again,
//      from its forward dates as in the full pass (a late task, and a finished task that the last
//      pass moved after one).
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
#include "engine/TaskPassInputs.h"
#include "engine/TaskVertexIndex.h"
#include "model/Assignment.h"
#include "model/ICalendar.h"
#include "model/Project.h"
#include "model/Task.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdint>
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

// A task's share in its summary's aggregate; its six dates are also what its neighbours in the
// dependency graph read.
CSummaryAggregate incrementalShare(const ITask &task) {
    CSummaryAggregate share;
    CScheduleEngine::addToSummaryAggregate(share, task);
    return share;
}

bool incrementalSameDates(const CSummaryAggregate &a, const CSummaryAggregate &b) {
    return a.start == b.start && a.finish == b.finish && a.earlyStart == b.earlyStart && a.earlyFinish == b.earlyFinish &&
           a.lateStart == b.lateStart && a.lateFinish == b.lateFinish;
}

// The earliest (or latest) of a summary's subtasks after one of them went from before to now;
// false when the subtask held that extreme and left it, so that only a scan of all can tell.
bool incrementalMoveExtreme(QDateTime &extreme, const QDateTime &before, const QDateTime &now, bool earliest) {
    if (before.isValid() && before == extreme && !(now.isValid() && (earliest ? now <= before : now >= before)))
        return false;
    extreme = earliest ? kvt::scheduling::earlierBound(extreme, now) : kvt::scheduling::later(extreme, now);
    return true;
}

// A summary's aggregate after one subtask's share went from before to now; false when a scan of
// all subtasks is needed.
bool incrementalUpdateAggregate(CSummaryAggregate &aggregate, const CSummaryAggregate &before,
                                const CSummaryAggregate &now) {
    if (!incrementalMoveExtreme(aggregate.start, before.start, now.start, true) ||
        !incrementalMoveExtreme(aggregate.earlyStart, before.earlyStart, now.earlyStart, true) ||
        !incrementalMoveExtreme(aggregate.lateStart, before.lateStart, now.lateStart, true) ||
        !incrementalMoveExtreme(aggregate.finish, before.finish, now.finish, false) ||
        !incrementalMoveExtreme(aggregate.earlyFinish, before.earlyFinish, now.earlyFinish, false) ||
        !incrementalMoveExtreme(aggregate.lateFinish, before.lateFinish, now.lateFinish, false))
        return false;
    aggregate.startedSubtasks += now.startedSubtasks - before.startedSubtasks;
    aggregate.actualPhase += now.actualPhase - before.actualPhase;
    aggregate.totalPhase += now.totalPhase - before.totalPhase;
    aggregate.totalLoad += now.totalLoad - before.totalLoad;
    aggregate.actualLoad += now.actualLoad - before.actualLoad;
    return true;
}

// Whether the task has all its work done and stands elsewhere than the forward pass put it (the
// last pass moved it after an "as late as possible" task). The backward step makes a finished
// task's late dates from its scheduled dates, which in the full pass are still the forward ones;
// no other scheduled date of its own that the step reads can have moved (only a task with
// predecessors follows, and constraints bound only tasks without). The forward dates are read for
// finished tasks only, so that the common edit's pass loads nothing more.
bool incrementalFinishedMoved(CSchedulingSteps &steps, const CScheduleState &state, TaskGraphVertexId v,
                              const ITask &task) {
    steps.gather(v);  // what the backward step reads next anyway
    const CTaskPassInputs &inputs = state.taskInputs[v];
    return inputs.started && !inputs.remainingWork &&
           (task.GetStart() != state.forwardStart[v] || task.GetFinish() != state.forwardFinish[v]);
}

// Order positions paired with their vertices; the heap pops the lowest (forward) or highest
// (backward) position first.
using IncrementalEntry = std::pair<std::uint32_t, TaskGraphVertexId>;
using IncrementalForwardQueue =
    std::priority_queue<IncrementalEntry, std::vector<IncrementalEntry>, std::greater<IncrementalEntry>>;
using IncrementalBackwardQueue = std::priority_queue<IncrementalEntry>;

// The most seeds a local pass over a graph of that many vertices takes; past it the full pass
// costs no more.
std::size_t incrementalSeedLimit(std::size_t vertices) { return vertices / 8 + 16; }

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
            // More rows than a local pass takes (a renumbering names every moved task), the graph
            // having no more vertices than there are tasks: the full pass runs anyway.
            if (it.value().rows.size() > incrementalSeedLimit(std::size_t(m_project->tasks().count()))) {
                qCDebug(lcIncremental) << "full pass: a change names many tasks";
                state.seedAll();
                return;
            }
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
    if (!lagCalendar || state.forwardStart.size() != count || state.seedTasks.size() > incrementalSeedLimit(count))
        return false;

    try {
        // 1. Seeds: plain tasks are vertices; a summary task only rolls up again.
        const TaskVertexIndex &vertices = cache.dependencyVertices();
        std::vector<TaskGraphVertexId> seeds;
        std::vector<ITask *> rollUpFrom;
        for (int id : state.seedTasks) {
            const std::uint32_t v = vertices.find(id);
            if (v != TaskVertexIndex::None)
                seeds.push_back(v);
            else if (ITask *task = m_project->tasks().findById(DBOID(id)))
                rollUpFrom.push_back(task);
        }

        CSchedulingSteps steps(*this, graph, cache.dependencyArcs(), *lagCalendar, state, false);
        // Every task touched, with its share as the last pass left it.
        std::unordered_map<const ITask *, CSummaryAggregate> before;
        const auto remember = [&](TaskGraphVertexId v) {
            const ITask *task = graph[v].task;
            if (!before.count(task))
                before.emplace(task, incrementalShare(*task));
        };

        // 2. Forward.
        std::vector<char> queued(count, 0);
        IncrementalForwardQueue forwardQueue;
        for (TaskGraphVertexId v : seeds)
            if (!queued[v]) {
                queued[v] = 1;
                forwardQueue.emplace(state.position[v], v);
            }
        std::vector<TaskGraphVertexId> forwarded;
        const std::size_t walkLimit = incrementalSeedLimit(count);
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
            // A change that reaches this many tasks (an undone duration moves every successor
            // down the plan) is worked out by the full pass at once: finishing the walk first
            // and then finding the project finish moved would do the work twice.
            if (forwarded.size() > walkLimit) {
                qCDebug(lcIncremental) << "full pass: the change reaches many tasks";
                calculateSchedule();
                return true;
            }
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
        std::vector<TaskGraphVertexId> placedLate;  // late tasks with successors placed again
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
            const bool late = task->GetConstraintType() == ETaskConstraintType::AsLateAsPossible;
            if (late) {
                // Placed by the last pass: the backward step starts from the forward dates.
                task->setStart(state.forwardStart[v]);
                task->setFinish(state.forwardFinish[v]);
                if (boost::out_degree(v, graph) != 0)
                    placedLate.push_back(v);
                steps.backward(v);
            } else if (incrementalFinishedMoved(steps, state, v, *task)) {
                // Moved after a late task by the last pass: its late dates are the dates the
                // forward pass gave, as in the full pass, where the tasks follow only afterwards.
                // Where the task stands now is for the follow step below to say.
                const QDateTime start = task->GetStart(), finish = task->GetFinish();
                task->setStart(state.forwardStart[v]);
                task->setFinish(state.forwardFinish[v]);
                steps.backward(v);
                task->setStart(start);
                task->setFinish(finish);
            } else {
                steps.backward(v);
            }
            if (incrementalSameDates(incrementalShare(*task), before.at(task)))
                continue;
            for (auto [e, eEnd] = boost::in_edges(v, graph); e != eEnd; ++e) {
                const TaskGraphVertexId u = boost::source(*e, graph);
                if (!queued[u]) {
                    queued[u] = 1;
                    backwardQueue.emplace(state.position[u], u);
                }
            }
        }

        // 4b. The successors of late tasks follow where those were placed (and where the forward
        // step put them meanwhile), and the tasks after them in turn.
        for (TaskGraphVertexId v : forwarded)
            if (graph[v].task->GetConstraintType() == ETaskConstraintType::AsLateAsPossible &&
                boost::out_degree(v, graph) != 0)
                placedLate.push_back(v);
        std::fill(queued.begin(), queued.end(), 0);
        IncrementalForwardQueue followQueue;
        const auto queueSuccessors = [&](TaskGraphVertexId v) {
            for (auto [e, eEnd] = boost::out_edges(v, graph); e != eEnd; ++e) {
                const TaskGraphVertexId w = boost::target(*e, graph);
                if (!queued[w]) {
                    queued[w] = 1;
                    followQueue.emplace(state.position[w], w);
                }
            }
        };
        for (TaskGraphVertexId v : placedLate)
            queueSuccessors(v);
        // The successors of a task the forward step moved (back to its forward dates, say) follow
        // it; and a task computed again from its predecessors' forward dates follows those of
        // them that are not where the forward pass put them.
        for (TaskGraphVertexId v : forwarded) {
            const ITask *task = graph[v].task;
            const auto old = before.find(task);
            if (old != before.end() && (old->second.start != task->GetStart() || old->second.finish != task->GetFinish()))
                queueSuccessors(v);
        }
        for (TaskGraphVertexId v : forwarded) {
            if (queued[v])
                continue;
            for (auto [e, eEnd] = boost::in_edges(v, graph); e != eEnd; ++e) {
                const TaskGraphVertexId u = boost::source(*e, graph);
                const ITask *pred = graph[u].task;
                if (pred->GetStart() != state.forwardStart[u] || pred->GetFinish() != state.forwardFinish[u]) {
                    queued[v] = 1;
                    followQueue.emplace(state.position[v], v);
                    break;
                }
            }
        }
        while (!followQueue.empty()) {
            const TaskGraphVertexId v = followQueue.top().second;
            followQueue.pop();
            remember(v);
            if (steps.follow(v))
                queueSuccessors(v);
        }

        // 5. Roll-up of the summary tasks above what was touched, deepest first. A summary with
        // many subtasks updates its last aggregate from the subtasks that changed.
        std::unordered_map<ITask *, std::pair<qsizetype, std::vector<const ITask *>>> summaries;  // depth, changed subtasks
        const qsizetype limit = m_project->GetTasksList().size();
        const auto depthOf = [limit](const ITask *task) {
            qsizetype depth = 0;
            for (const ITask *up = task->GetParent(); up && depth <= limit; up = up->GetParent())
                ++depth;
            return depth;
        };
        std::vector<const ITask *> changed;
        for (const auto &entry : before)
            changed.push_back(entry.first);
        for (ITask *task : rollUpFrom)
            if (!before.count(task))
                changed.push_back(task);
        std::unordered_set<const ITask *> chained;  // tasks already listed under their summary
        for (std::size_t i = 0; i < changed.size(); ++i) {
            const ITask *task = changed[i];
            if (task->IsSummary() && !summaries.count(const_cast<ITask *>(task)))
                summaries[const_cast<ITask *>(task)].first = depthOf(task);
            for (const ITask *child = task; child && chained.insert(child).second;) {
                ITask *parent = child->GetParent();
                if (!parent)
                    break;
                auto [it, added] = summaries.try_emplace(parent);
                if (added)
                    it->second.first = depthOf(parent);
                it->second.second.push_back(child);
                child = parent;
            }
        }
        std::vector<std::pair<qsizetype, ITask *>> deepestFirst;
        deepestFirst.reserve(summaries.size());
        for (const auto &entry : summaries)
            deepestFirst.emplace_back(entry.second.first, entry.first);
        std::sort(deepestFirst.begin(), deepestFirst.end(), [](const auto &a, const auto &b) {
            return a.first > b.first || (a.first == b.first && a.second->GetID().value() < b.second->GetID().value());
        });
        for (const auto &[depth, summary] : deepestFirst) {
            auto *parent = dynamic_cast<CTask *>(summary);
            if (!parent || !parent->IsSummary())
                continue;
            before.try_emplace(parent, incrementalShare(*parent));  // what its own summary aggregated
            const std::vector<const ITask *> &subtasks = summaries.at(summary).second;
            const auto last = state.summaries.find(parent->GetID().value());
            bool updated = false;
            if (last != state.summaries.end() && subtasks.size() * 8 < std::size_t(getSubTasks(parent->GetID()).size())) {
                CSummaryAggregate aggregate = last->second;
                updated = true;
                for (const ITask *sub : subtasks) {
                    const auto old = before.find(sub);
                    if (old == before.end() || sub->GetParent() != parent ||
                        !incrementalUpdateAggregate(aggregate, old->second, incrementalShare(*sub))) {
                        updated = false;
                        break;
                    }
                }
                if (updated)
                    applySummaryAggregate(parent, aggregate);
            }
            if (!updated)
                layoutParentTask(parent);
        }
    } catch (...) {
        state.valid = false;  // half recomputed: the next pass is the full one
        throw;
    }
    state.clearSeeds();
    ++m_incrementalPasses;
    return true;
}

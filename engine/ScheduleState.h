#pragma once
// CScheduleState: what the last complete scheduling pass left behind for the next one, and the
// tasks whose inputs changed since. With it a flush after a local edit recomputes only what the
// edit can reach (IncrementalSchedule.cpp) and gets the dates, slack and critical flags the full
// pass would give.
//
// Per vertex of the dependency graph the state keeps the dates the forward pass gave (an "as late
// as possible" task is moved to its late dates by the backward pass, and the tasks after it follow
// it afterwards: the tasks hold where they ended), the early dates of the tasks that set the project start, and each vertex's
// place in the topological order. The pass values are valid only for the graph build they were
// computed on (graphGeneration).
//
// Seeds: identifiers of tasks whose scheduling inputs (own fields, assignments, time phases, links)
// may have changed since the last pass; `all` when the change is not local (calendars, the project,
// resources, the structure, anything not understood). GUI thread only.

#include "engine/ConstraintConflicts.h"
#include "engine/PassSeconds.h"
#include "engine/TaskGraph.h"
#include "engine/TaskPassInputs.h"
#include "model/Duration.h"

#include <QDateTime>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What a summary task takes from its direct subtasks: the earliest starts and latest finishes, the
// number of subtasks with work done, and the sums of their phases and loads.
struct CSummaryAggregate {
    QDateTime start, finish, earlyStart, earlyFinish, lateStart, lateFinish;
    int startedSubtasks = 0;
    Duration actualPhase{0}, totalPhase{0};
    std::int64_t totalLoad = 0, actualLoad = 0;  // sums of many subtasks overflow 32 bits
};

// The dates of one task as the running full pass left them, in seconds (PassSeconds.h): what its
// neighbours' steps read, without reaching into the task. A date the seconds cannot hold is
// kNotSeconds, and the steps read the task's date instead. A record fills one cache line of its
// own, so reading a neighbour's dates costs one load.
struct alignas(64) CVertexDates {
    using Seconds = kvt::scheduling::Seconds;
    Seconds start = kvt::scheduling::kNoDate, finish = kvt::scheduling::kNoDate;
    Seconds earlyStart = kvt::scheduling::kNoDate, earlyFinish = kvt::scheduling::kNoDate;
    Seconds lateStart = kvt::scheduling::kNoDate, lateFinish = kvt::scheduling::kNoDate;
};

struct CScheduleState {
    // --- the last complete pass --------------------------------------------------------------
    bool valid = false;                   // a pass ran to its end and nothing structural changed
    quint64 graphGeneration = 0;          // the graph build the vectors below belong to
    std::vector<QDateTime> forwardStart;  // per vertex: scheduled start after the forward pass
    std::vector<QDateTime> forwardFinish; // per vertex: scheduled finish after the forward pass
    std::vector<QDateTime> sourceStart;   // per vertex without predecessors and not "as late as
    std::vector<QDateTime> sourceFinish;  //   possible": its early dates; null for the others
    std::vector<std::uint32_t> position;  // per vertex: its place in the dependency order
    QDateTime projectStart;               // earliest sourceStart
    QDateTime projectFinish;              // latest forwardFinish
    std::size_t finishingLast = 0;        // vertices whose forwardFinish is projectFinish
    std::unordered_map<int, CSummaryAggregate> summaries;  // summary task identifier -> last roll-up
    // Task identifier -> the constraint the schedule does not keep (ConstraintConflicts.h); a
    // full pass notes them afresh (what the pass before noted waits in previousConflicts while it
    // runs), an incremental one for the tasks it computes again.
    std::unordered_map<int, CConstraintConflict> conflicts;
    std::unordered_map<int, CConstraintConflict> previousConflicts;
    // The tasks whose conflict came about (or changed in any way) in the passes since the engine
    // last named them; may hold a task twice, or one whose conflict went again.
    std::vector<int> arisenConflicts;

    // --- what the running pass read of the tasks (gathered on first use in each pass) ----------
    std::uint32_t inputsPass = 0;                      // the running pass's stamp
    std::vector<CTaskPassInputs> taskInputs;           // per vertex; valid when stamped inputsPass
    std::vector<CAssignmentPassInputs> assignmentInputs;  // the entries of this pass's gathered tasks
    std::vector<CVertexDates> dates;                   // per vertex, written by the full pass only; its
                                                       // memory stays for the next full pass

    // --- what changed since ------------------------------------------------------------------
    bool all = true;                      // recompute everything
    std::unordered_set<int> seedTasks;    // task identifiers

    void seedAll() {
        all = true;
        seedTasks.clear();
    }
    void seedTask(int task) {
        if (!all)
            seedTasks.insert(task);
    }
    // A pass takes every change made so far into account.
    void clearSeeds() {
        all = false;
        seedTasks.clear();
    }
};

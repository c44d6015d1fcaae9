#pragma once
// One cycle of a task graph, for the message that names the tasks in it: the vertices in the
// order their edges lead, the first one reached again from the last. Empty for a graph without a
// cycle. Iterative depth-first search: a long chain of links does not deepen the stack.

#include "engine/TaskGraph.h"

#include <vector>

std::vector<TaskGraphVertexId> findTaskGraphCycle(const TaskGraph &graph);

#include <QString>

// The cycle of a graph in words ('Tasks 1 "Dig", 2 "Pour" and 3 "Paint" follow one another in a
// circle of links, ...', by their numbers and names) and in stored names for the details ('Tasks
// rows 2 -> 3 -> 4 -> 2'); both empty for a graph without a cycle.
struct TaskGraphCycleText {
    QString words;
    QString details;
};
TaskGraphCycleText describeTaskGraphCycle(const TaskGraph &graph);

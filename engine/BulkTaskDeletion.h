#pragma once
// When deleting tasks (CScheduleEngine::deleteTasks) is one bulk edit (BulkEditScope.h): one
// storage transaction, no undo command of its own for each task's steps, and one undo step whose
// undo and redo replay the log at once and read the changed rows back once. Deleted edit by edit,
// every task left some ten undo commands, each replayed, read back and reported on its own: undoing
// the deletion of 10,000 tasks took longer than the deletion. A bulk edit schedules the whole
// project at its end, which costs more than the edit-by-edit steps of a few tasks of a large plan:
// it is taken from kBulkTaskDeletionFrom tasks on, and from a hundredth of the plan's tasks.

#include <algorithm>
#include <cstddef>

inline constexpr std::size_t kBulkTaskDeletionFrom = 64;

// deleted: the tasks that go, subtasks included; planTasks: the tasks of the plan.
inline bool deletesTasksInBulk(std::size_t deleted, std::size_t planTasks) {
    return deleted >= std::max(kBulkTaskDeletionFrom, planTasks / 100);
}

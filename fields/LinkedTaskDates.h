#pragma once
// The start and finish of a task whose dates follow links: its own predecessors', or those of a
// summary task above it. Such a task is not moved by a typed date (it keeps the start its links
// give it); a date typed for it is refused in words instead of being dropped.

class ITask;

enum class ELinkedTaskDate { Start, Finish };

// Throws std::logic_error saying why, when the task (not a summary task) has predecessors in its
// hierarchy; returns otherwise.
void refuseDateOfLinkedTask(const ITask &task, ELinkedTaskDate date);

#pragma once
// The work a milestone holds: none. A task made a milestone (its mark set, or its duration set to
// 0) gives up the work its assignments held, so that no hours stay behind on a task that shows 0
// and is placed as a moment.

class ISqlStorage;
class ITask;
class QString;

// Whether some assignment of the task still holds a stretch of work or of time between its work
// (a time phase of positive length).
bool milestoneHoldsWork(const ITask &task);

// Deletes every time phase of the task's assignments that hold any, in one storage transaction of
// the given name that asks the engine to read the rows back. Nothing is written when none holds any.
void clearMilestoneWork(ISqlStorage *storage, const ITask &task, const QString &name);

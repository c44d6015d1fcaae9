#pragma once
// The task filters of the sheets and charts. A filter removes no rows: it sets each task's
// visibility flag, and the views hide the invisible tasks. The project summary task is never
// touched. Kinds:
//   0 all, 1 completed (>= 100 %), 2 critical, 3 date range (first date <= start date, finish
//   date <= second date), 4 incomplete, 5 milestones, 6 summary tasks, 7 task number range
//   (first..second, both included), 8 with notes, 9 assigned to the resource named first.
// Any other kind lets no task pass.

#include <QVariant>

class IDocument;
class ITask;

enum ETaskFilterKind {
    TaskFilterAll = 0,
    TaskFilterCompleted = 1,
    TaskFilterCritical = 2,
    TaskFilterDateRange = 3,
    TaskFilterIncomplete = 4,
    TaskFilterMilestones = 5,
    TaskFilterSummary = 6,
    TaskFilterTaskRange = 7,
    TaskFilterWithNotes = 8,
    TaskFilterByResource = 9,
};

// Whether the task passes the filter; a null task does not.
bool taskMatchesFilter(const QVariant &first, ITask *task, int kind, const QVariant &second);

// Sets every task's visibility (but the summary task's) to the filter's answer. The engine's
// per-task notices are held back; when any task changed, one onTaskVisibleChanged with the first
// changed task is posted (queued). False, with nothing done, without document, project or engine.
bool applyTaskFilter(IDocument *document, int kind, const QVariant &first, const QVariant &second);

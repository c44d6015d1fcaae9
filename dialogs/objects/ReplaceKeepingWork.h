#pragma once
// Replacing a resource on a task whose assignment holds recorded work. Work done stays as it was
// recorded: on a task still in progress the replaced resource keeps the work it did and the new
// resources take over the work still to do from where that work ends; a finished task's work
// moves to the first new resource unchanged (its dates, percentages and units stay). Each call
// is one undo step "Replace Resource".

#include "model/DBOID.h"

#include <QList>

class IScheduleEngine;
class ITask;
class QUndoStack;

// True when the task's assignment of the resource holds work done.
bool assignmentHasWorkDone(const ITask &task, const DBOID &resource);

// The replaced resource keeps its work done, the chosen resources (with their units, as the
// assign operation takes them) share the work to do: each gets it after a stretch as long as the
// work done. A chosen resource already on the task keeps its own assignment. False, changing
// nothing, when the assignment holds no work to do.
bool replaceKeepingWorkDone(IScheduleEngine &engine, QUndoStack *undoStack, ITask &task, const DBOID &replaced,
                            const QList<DBOID> &chosen, const QList<double> &units);

// A finished task's assignment of the replaced resource given to the first chosen resource that
// is not on the task yet, with its work, dates and units; the other chosen resources join
// without work. False, changing nothing, when every chosen resource is already on the task.
bool moveWorkDone(IScheduleEngine &engine, QUndoStack *undoStack, ITask &task, const DBOID &replaced,
                  const QList<DBOID> &chosen, const QList<double> &units);

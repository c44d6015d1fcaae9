#pragma once
// "Link Tasks" and "Unlink Tasks" on a selection of tasks, each one undo step. The lists are
// ordered (duplicates allowed); the order given is the order of linking. The task sheets pass
// task numbers, the network diagram and the calendar view task identifiers.

#include "model/DBOID.h"

#include <QList>

class IFieldEditDocument;

// Links the tasks one after the other with finish-to-start links (5,3,8: 5->3 and 3->8).
// Fewer than two tasks throw std::logic_error "You must link 2 or more tasks"; a task listed
// with its summary task is left out, and tasks with progress are left out (of exactly two, a
// second task with progress stops the linking), each with a warning. Numbers that name no task
// are left out first. When fewer than two are left, nothing is linked and no undo step is made.
// Refusals of the link edits pass on after the macro closed.
void linkTasks(IFieldEditDocument *document, const QList<int> &numbers);
// By identifier; identifiers that name no task are left out.
void linkTasks(IFieldEditDocument *document, const QList<DBOID> &tasks);

// One task: every link in both directions is removed. Several: every link between two of them is
// removed (refusals for single pairs are ignored); their links to other tasks stay.
void unlinkTasks(IFieldEditDocument *document, const QList<DBOID> &tasks);
void unlinkTasks(IFieldEditDocument *document, const QList<int> &numbers);

#pragma once
// The tasks whose dates a scheduling pass may change after an edit of some tasks: the edited
// ones, their successors, the summary tasks above and the subtasks below any of these, followed
// until nothing new comes. A chart that refreshes only the bars of changed tasks refreshes these.

#include <QList>

class IProject;

// The identifiers of the tasks and of every task that depends on them, each once, the given ones
// first. With a limit (>= 0) the walk stops once more than limit tasks are found.
QList<qint64> withScheduleDependants(const IProject &project, const QList<qint64> &taskIds, qsizetype limit = -1);

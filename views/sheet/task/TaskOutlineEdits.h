#pragma once
// Indent and Outdent of a set of tasks by number, each one undo-stack macro ("Indent",
// "Outdent"). Free operations on a document, so that every task view can offer them.

#include <set>
#include <vector>

class IDocument;
class IProject;

// Cuts the numbers into runs of consecutive numbers; each run goes under the task above it at its
// lead task's level (the first task of the run that exists). Tasks of a run under another task of
// the run keep their parent and move along. When no run has a task above it at its lead task's
// level to go under, nothing changes and a message says why.
void indentTasks(IDocument *document, const std::set<int> &numbers);

// Each task moves one level up, to its parent's parent; the project summary task and the tasks
// directly below it stay.
void outdentTasks(IDocument *document, const std::set<int> &numbers);

// The numbers cut into runs of consecutive numbers, ascending.
std::vector<std::vector<int>> taskNumberRuns(const std::set<int> &numbers);

// Expands the summary tasks of the project: all of them for level -1, else those whose hierarchy
// level equals level (the project summary task has level 0 and counts only while it is shown).
// Nothing is collapsed. Whether any task was expanded.
bool expandSummaryTasks(IProject *project, bool summaryShown, int level);

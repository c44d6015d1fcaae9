#pragma once
// CTaskDependencyParser: a task's predecessors and successors as texts of task numbers ('3;5;12',
// ascending, each once, no blanks) and the reverse, which turns an edited text into link edits.
// Link type and lag never appear in the texts; links made from a text are finish-to-start links
// without lag, and links to tasks a text still lists stay as they are.
//
//   CTaskDependencyParser parser(project, task);
//   QString shown = parser.predecessorsText;
//   parser.setPredecessors(QStringLiteral("3; 5"));
//
// A text is read after every blank (U+0020) is removed: numbers separated by single ";" or ","
// (either may be typed; the texts built here use ";"), or nothing. A refused form, or a number that names no task (numbers below 1 and numbers too large
// for an int included), throws std::logic_error before anything changes. Each task call is its
// own undoable edit: callers that want one undo step wrap the call in a macro. Refusals of the
// task edits (progress, cycles) pass through. Short-lived; the task and project are not owned.

#include <QString>

#include <vector>

class IProject;
class ITask;
struct TaskLink;

class CTaskDependencyParser {
public:
    CTaskDependencyParser(IProject *project, ITask *task);

    // Makes the listed tasks the only predecessors: links from tasks still listed stay as they are
    // (type and lag included), links from tasks no longer listed are removed, new ones are added.
    void setPredecessors(const QString &text);
    // Makes the listed tasks the only successors: links to tasks still listed stay as they are,
    // links to tasks no longer listed are removed, new ones are added.
    void setSuccessors(const QString &text);

    // The numbers of a dependency text in the order written; throws invalidMessage for a refused
    // form. Exposed for the field layer and the fuzz target.
    static std::vector<int> readNumbers(const QString &text, const char *invalidMessage);

    ITask *task = nullptr;        // the task whose links are shown or edited
    IProject *project = nullptr;  // finds tasks by identifier and number
    QString predecessorsText;     // built at construction
    QString successorsText;       // built at construction

private:
    std::vector<TaskLink> readLinks(const QString &text, bool predecessors) const;
};

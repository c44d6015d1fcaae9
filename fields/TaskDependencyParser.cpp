#include "fields/TaskDependencyParser.h"

#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskErrors.h"
#include "model/TaskLink.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <set>

namespace {

const char *const kContext = "CTaskDependencyParser";

QString numbersText(IProject *project, const QList<TaskLink *> &links, bool predecessors) {
    std::set<int> numbers;
    for (const TaskLink *link : links) {
        if (!link)
            continue;
        const DBOID other = predecessors ? link->PredecessorID : link->SuccessorID;
        ITask *task = nullptr;
        try {
            task = project ? project->GetTask(other) : nullptr;
        } catch (const std::logic_error &) {
            task = nullptr;  // a link to a task that is gone shows nothing
        }
        if (task)
            numbers.insert(task->GetNumber());
    }
    QStringList parts;
    for (int number : numbers)
        parts.append(QString::number(number));
    return parts.join(QLatin1Char(';'));
}

}  // namespace

CTaskDependencyParser::CTaskDependencyParser(IProject *p, ITask *t) : task(t), project(p) {
    if (!task)
        return;
    predecessorsText = numbersText(project, task->GetPredecessors(), true);
    successorsText = numbersText(project, task->GetSuccessors(), false);
}

std::vector<int> CTaskDependencyParser::readNumbers(const QString &text, const char *invalidMessage) {
    // Numbers are separated by ";" or by ",", the list separator of most locales: task numbers
    // are whole numbers, so a comma can mean nothing else.
    static const QRegularExpression form(QStringLiteral("^(\\d+[;,])*(\\d+)$"));
    static const QRegularExpression separator(QStringLiteral("[;,]"));
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    std::vector<int> numbers;
    if (compact.isEmpty())
        return numbers;
    throwLogicErrorIf(!form.match(compact).hasMatch(), QCoreApplication::translate(kContext, invalidMessage));
    const QStringList parts = compact.split(separator);
    numbers.reserve(std::size_t(parts.size()));
    for (const QString &part : parts) {
        bool ok = false;
        const int number = part.toInt(&ok, 10);
        numbers.push_back(ok ? number : -1);  // too large for an int: names no task
    }
    return numbers;
}

std::vector<TaskLink> CTaskDependencyParser::readLinks(const QString &text, bool predecessors) const {
    const std::vector<int> numbers =
        readNumbers(text, predecessors ? QT_TRANSLATE_NOOP("CTaskDependencyParser", "You have entered invalid predecessors data")
                                       : QT_TRANSLATE_NOOP("CTaskDependencyParser", "You have entered invalid successors data"));
    std::vector<TaskLink> links;
    links.reserve(numbers.size());
    for (int number : numbers) {
        // Number 0 is the project summary task, which no link may reach.
        ITask *other = number >= 1 && project ? project->GetTaskByNumber(number) : nullptr;
        throwLogicErrorIf(
            !other, QCoreApplication::translate(
                        kContext, predecessors ? QT_TRANSLATE_NOOP("CTaskDependencyParser", "You are linking to predecessor that doesn't exist")
                                               : QT_TRANSLATE_NOOP("CTaskDependencyParser", "You are linking to successor that doesn't exist")));
        links.push_back(predecessors ? TaskLink(other->GetID(), task->GetID()) : TaskLink(task->GetID(), other->GetID()));
    }
    return links;
}

void CTaskDependencyParser::setPredecessors(const QString &text) {
    if (!task)
        return;
    // The shown text carries numbers only: a predecessor still listed keeps its link as it is
    // (type and lag included), so that the text typed back as shown changes nothing.
    std::vector<TaskLink> links = readLinks(text, true);
    std::vector<DBOID> removed;
    for (const TaskLink *existing : task->GetPredecessors()) {
        if (!existing)
            continue;
        auto kept = std::find_if(links.begin(), links.end(), [existing](const TaskLink &link) {
            return link.PredecessorID == existing->PredecessorID;
        });
        if (kept != links.end())
            links.erase(kept);
        else
            removed.push_back(existing->PredecessorID);
    }
    for (const DBOID &predecessor : removed)
        task->RemovePredecessor(predecessor);
    // Nothing new to add is no edit: a task with actual work refuses any addition, even of nothing.
    if (!links.empty())
        task->AddPredecessors(links);
}

void CTaskDependencyParser::setSuccessors(const QString &text) {
    if (!task)
        return;
    std::vector<TaskLink> links = readLinks(text, false);
    std::vector<DBOID> removed;
    for (const TaskLink *existing : task->GetSuccessors()) {
        if (!existing)
            continue;
        auto kept = std::find_if(links.begin(), links.end(), [existing](const TaskLink &link) {
            return link.SuccessorID == existing->SuccessorID;
        });
        if (kept != links.end())
            links.erase(kept);
        else
            removed.push_back(existing->SuccessorID);
    }
    for (const DBOID &successor : removed)
        task->RemoveSuccessor(successor);
    task->AddSuccessors(links);
}

// Opening a document whose stored task numbers are no IDs the sheet can show: NULL, a text, 0 or a
// negative number, a number past the range of an ID, a number two tasks share, or a number on the
// project's own row. The sheet, the exports and the row counts go by the number: read as they
// stand, such tasks were missing from the sheet and the exports, or the project row was exported
// as a task. Each such task gets an ID: the blank rows among the sound numbers are filled first,
// in the order the tasks were made, when the tasks then still form an outline (each subtask below
// its summary task); otherwise the tasks are numbered in outline order, each keeping its number
// where the order allows. The project row gets 0 again. The repair is made while the model is
// read, so that every later message names the tasks by their new IDs; it is written to the
// document's database, not to its file, without an undo step: opening is no edit, and the
// repaired plan is what the views show and a save writes.

#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"
#include "engine/WriteWithoutUndoStep.h"

#include "model/DBOID.h"
#include "model/Project.h"
#include "model/Task.h"
#include "model/TasksContainer.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlQuery.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

QString repairTr(const char *text) { return QCoreApplication::translate("CScheduleEngine", text); }

// The row of the task's summary task; 0 for a task at the top (below the project row or under no
// task at all).
int summaryKey(const CTask &task) {
    const DBOID parent = task.GetParentID();
    return isValid(parent) && parent != CTask::ProjectSummaryTaskID ? parent.value() : 0;
}

// Whether the tasks, in this order, form an outline: each follows its summary task or a task
// below that summary task.
bool formsOutline(const std::vector<CTask *> &order) {
    std::vector<int> path;  // the previous task and the summary tasks above it, the top first
    for (const CTask *task : order) {
        const int summary = summaryKey(*task);
        while (!path.empty() && path.back() != summary)
            path.pop_back();
        if (summary != 0 && path.empty())
            return false;
        path.push_back(task->GetID().value());
    }
    return true;
}

// 'Task 3 "Pour"' at the head of a sentence.
QString taskNamed(const CTask &task) {
    QString words = kvt::load::taskInWords(task);
    words[0] = words[0].toUpper();
    return words;
}

}  // namespace

void CScheduleEngine::renumberDamagedTasks() {
    const std::vector<DamagedTaskNumber> damaged = std::exchange(m_damagedTaskNumbers, {});
    // A task the opening repairs moved to the top of the outline may sit among the subtasks of
    // another in the order of the IDs: the outline is checked even when every number is sound.
    const bool outlineRepaired = std::exchange(m_outlineRepaired, false);
    CTasksContainer &container = m_project->tasks();
    if (damaged.empty() && !outlineRepaired) {
        // A sound document: nothing to do unless two tasks share a number. The list in number
        // order is the one the views ask for next.
        const QList<ITask *> &sorted = container.getSortedObjects();
        const auto shared = std::adjacent_find(sorted.cbegin(), sorted.cend(), [](const ITask *a, const ITask *b) {
            return a && b && a->GetNumber() == b->GetNumber();
        });
        if (shared == sorted.cend())
            return;
    }
    std::unordered_map<int, const DamagedTaskNumber *> damagedById;
    for (const DamagedTaskNumber &entry : damaged)
        damagedById.emplace(entry.id.value(), &entry);

    CTask *projectRow = nullptr;
    std::vector<CTask *> tasks;  // every task but the project row
    tasks.reserve(std::size_t(container.count()));
    for (ITask *object : container.objects()) {
        auto *task = dynamic_cast<CTask *>(object);
        if (!task)
            continue;
        if (task->GetID() == CTask::ProjectSummaryTaskID)
            projectRow = task;
        else
            tasks.push_back(task);
    }

    // The sound numbers in order; of tasks sharing one, the first made keeps it.
    std::vector<CTask *> kept;
    std::vector<CTask *> unplaced;                    // damaged or shared numbers, in the order made
    std::unordered_map<int, const CTask *> sharedWith;  // task row -> the task that keeps its number
    for (CTask *task : tasks)
        (damagedById.count(task->GetID().value()) ? unplaced : kept).push_back(task);
    std::sort(kept.begin(), kept.end(), [](const CTask *a, const CTask *b) {
        return a->GetNumber() != b->GetNumber() ? a->GetNumber() < b->GetNumber() : a->GetID().value() < b->GetID().value();
    });
    {
        std::vector<CTask *> unique;
        unique.reserve(kept.size());
        for (CTask *task : kept) {
            if (!unique.empty() && unique.back()->GetNumber() == task->GetNumber()) {
                const auto keeper = sharedWith.find(unique.back()->GetID().value());
                sharedWith.emplace(task->GetID().value(), keeper != sharedWith.end() ? keeper->second : unique.back());
                unplaced.push_back(task);
            } else {
                unique.push_back(task);
            }
        }
        kept = std::move(unique);
    }
    std::sort(unplaced.begin(), unplaced.end(),
              [](const CTask *a, const CTask *b) { return a->GetID().value() < b->GetID().value(); });
    const bool projectRowDamaged = projectRow && damagedById.count(projectRow->GetID().value());
    if (unplaced.empty() && !projectRowDamaged && !outlineRepaired)
        return;

    // The numbers given: the blank rows among the kept numbers filled in the order the tasks were
    // made, the rest after the last task, when that leaves an outline.
    std::vector<std::pair<CTask *, qint64>> given;
    given.reserve(tasks.size());
    if (!unplaced.empty() || outlineRepaired) {
        std::vector<CTask *> order;
        order.reserve(tasks.size());
        std::size_t k = 0, u = 0;
        for (qint64 number = 1; k < kept.size() || u < unplaced.size(); ++number) {
            if (k < kept.size() && kept[k]->GetNumber() > number && u == unplaced.size())
                number = kept[k]->GetNumber();  // blank rows left as they are
            CTask *task = k < kept.size() && kept[k]->GetNumber() == number ? kept[k++] : unplaced[u++];
            order.push_back(task);
            given.emplace_back(task, number);
        }
        const bool fits = given.empty() || given.back().second <= std::numeric_limits<int>::max();
        if (!fits || !formsOutline(order)) {
            // Outline order: the subtasks of each task after it, those with a kept number first
            // in its order, then the others in the order made; a kept number stays where it is
            // past the number before it.
            std::unordered_map<int, std::vector<CTask *>> below;
            for (CTask *task : kept)
                below[summaryKey(*task)].push_back(task);
            for (CTask *task : unplaced)
                below[summaryKey(*task)].push_back(task);
            std::unordered_map<int, bool> keeps;
            for (CTask *task : kept)
                keeps.emplace(task->GetID().value(), true);
            given.clear();
            std::vector<std::pair<const std::vector<CTask *> *, std::size_t>> walk{{&below[0], 0}};
            qint64 previous = 0;
            bool overflow = false;
            while (!walk.empty()) {
                auto &[siblings, next] = walk.back();
                if (next == siblings->size()) {
                    walk.pop_back();
                    continue;
                }
                CTask *task = (*siblings)[next++];
                const qint64 number =
                    keeps.count(task->GetID().value()) && task->GetNumber() > previous ? task->GetNumber() : previous + 1;
                overflow = overflow || number > std::numeric_limits<int>::max();
                given.emplace_back(task, number);
                previous = number;
                const auto children = below.find(task->GetID().value());
                if (children != below.end())
                    walk.emplace_back(&children->second, 0);
            }
            if (overflow)
                for (std::size_t i = 0; i < given.size(); ++i)
                    given[i].second = qint64(i + 1);
        }
    }
    // Every task sits below the project row once its parents are known to be sound; a task the
    // walk missed would be lost from the sheet.
    if ((!unplaced.empty() || outlineRepaired) && given.size() != tasks.size())
        throw CModelLoadError(repairTr("the IDs of its tasks cannot be repaired."),
                              QStringLiteral("Tasks: %1 of %2 rows reached in outline order.").arg(given.size()).arg(tasks.size()));

    // The model takes the numbers; the database follows once the whole model is read.
    QStringList lines;
    if (projectRowDamaged) {
        const DamagedTaskNumber &entry = *damagedById.at(projectRow->GetID().value());
        projectRow->setNumber(0);
        m_taskNumberWrites.emplace_back(projectRow->GetID(), 0);
        lines << repairTr("The project summary task \"%1\": %2; as the project's own row it has the ID 0 again.")
                     .arg(projectRow->GetName(), entry.given);
    }
    const CTask *firstMoved = nullptr;
    int firstMovedFrom = 0, moved = 0;
    std::vector<CTask *> repaired;
    for (const auto &[task, number] : given) {
        const int before = task->GetNumber();
        const bool keeps = !damagedById.count(task->GetID().value()) && !sharedWith.count(task->GetID().value());
        if (keeps && before == int(number))
            continue;
        task->setNumber(int(number));
        m_taskNumberWrites.emplace_back(task->GetID(), int(number));
        if (keeps) {
            if (!firstMoved) {
                firstMoved = task;
                firstMovedFrom = before;
            }
            ++moved;
        } else {
            repaired.push_back(task);
        }
    }
    container.Invalidate();
    std::sort(repaired.begin(), repaired.end(), [](const CTask *a, const CTask *b) { return a->GetNumber() < b->GetNumber(); });
    for (const CTask *task : repaired) {
        const auto shared = sharedWith.find(task->GetID().value());
        if (shared != sharedWith.end()) {
            lines << repairTr("%1: the file gave it the same ID as %2; it now has the ID %3.")
                         .arg(taskNamed(*task), kvt::load::taskInWords(*shared->second), QString::number(task->GetNumber()));
            continue;
        }
        const DamagedTaskNumber &entry = *damagedById.at(task->GetID().value());
        lines << (entry.none
                      ? repairTr("%1: %2; it now has the ID %3.")
                      : repairTr("%1: %2, which no task can have; it now has the ID %3."))
                     .arg(taskNamed(*task), entry.given, QString::number(task->GetNumber()));
    }
    if (firstMoved)
        lines << repairTr("Other tasks moved to another ID to keep each subtask below its summary task: %1 in all, the "
                          "first being %2, which had the ID %3.")
                     .arg(QString::number(moved), kvt::load::taskInWords(*firstMoved), QString::number(firstMovedFrom));
    m_openingRepairs << lines;
}

void CScheduleEngine::writeTaskNumberRepairs() {
    const std::vector<std::pair<DBOID, int>> writes = std::exchange(m_taskNumberWrites, {});
    if (writes.empty())
        return;
    // Files of earlier versions keep the numbers unique: each task first takes a number no task
    // has (the negative of its row), then its own.
    writeWithoutUndoStep(m_storage, [&] {
        CSqlQueryPtr query = m_storage->GetQuery(QStringLiteral("UPDATE Tasks SET Task_Number = :Number WHERE ID = :ID;"));
        for (const bool aside : {true, false}) {
            for (const auto &[id, number] : writes) {
                query->bindValue(QStringLiteral(":Number"), aside ? -qlonglong(id.value()) : qlonglong(number));
                query->bindValue(QStringLiteral(":ID"), qlonglong(id.value()));
                query->execute();
            }
        }
    });
}

#include "views/gantt/ScheduleDependants.h"

#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"

#include <QSet>

QList<qint64> withScheduleDependants(const IProject &project, const QList<qint64> &taskIds, qsizetype limit) {
    QList<qint64> all;
    QSet<qint64> seen;
    const auto add = [&](qint64 id) {
        if (!seen.contains(id)) {
            seen.insert(id);
            all.append(id);
        }
    };
    for (qint64 id : taskIds)
        add(id);
    // The list grows while it is walked: each task brings its neighbours once.
    for (qsizetype i = 0; i < all.size() && (limit < 0 || all.size() <= limit); ++i) {
        const ITask *task = project.GetTask(DBOID(all.at(i)));
        if (!task)
            continue;
        for (const TaskLink *link : task->GetSuccessors())
            if (link)
                add(link->SuccessorID.value());
        if (const ITask *parent = task->GetParent())
            add(parent->GetID().value());
        for (const ITask *child : task->GetChildren())
            if (child)
                add(child->GetID().value());
    }
    return all;
}

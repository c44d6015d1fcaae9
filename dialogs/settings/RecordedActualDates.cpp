#include "dialogs/settings/RecordedActualDates.h"

#include "model/DBOID.h"
#include "model/IProject.h"
#include "model/ITask.h"

#include <QDateTime>
#include <QDebug>
#include <QList>

#include <exception>

namespace {

// What one task's edits write, read before any edit: an edit may reload the task objects.
struct ActualDates {
    DBOID task;
    QDateTime start;
    QDateTime finish;  // null for a task with work still to do
};

}  // namespace

void recordActualDates(IProject *project) {
    if (!project)
        return;
    QList<ActualDates> dates;
    for (const ITask *task : project->GetTasksList()) {
        if (!task || task->IsSummary())
            continue;
        const bool started = task->GetPercentComplete() > 0 || task->GetPercentWorkComplete() > 0;
        if (!started)
            continue;
        // Without a typed value the getters give the dates the work has now.
        dates.append({task->GetID(), task->GetActualStart(),
                      task->GetPercentComplete() >= 100 ? task->GetActualFinish() : QDateTime()});
    }
    for (const ActualDates &recorded : dates) {
        try {
            if (ITask *task = project->GetTask(recorded.task))
                task->SetActualStart(recorded.start);
            if (ITask *task = recorded.finish.isValid() ? project->GetTask(recorded.task) : nullptr)
                task->SetActualFinish(recorded.finish);
        } catch (const std::exception &error) {
            qWarning() << "The actual dates of a task were not recorded:" << error.what();
        }
    }
}

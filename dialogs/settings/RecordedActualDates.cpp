#include "dialogs/settings/RecordedActualDates.h"

#include "model/IProject.h"
#include "model/ITask.h"

#include <QDebug>

#include <exception>

void recordActualDates(IProject *project) {
    if (!project)
        return;
    for (ITask *task : project->GetTasksList()) {
        if (!task || task->IsSummary())
            continue;
        const bool started = task->GetPercentComplete() > 0 || task->GetPercentWorkComplete() > 0;
        if (!started)
            continue;
        try {
            // Without a typed value the getters give the dates the work has now.
            const QDateTime start = task->GetActualStart();
            task->SetActualStart(start);
            if (task->GetPercentComplete() >= 100) {
                const QDateTime finish = task->GetActualFinish();
                task->SetActualFinish(finish);
            }
        } catch (const std::exception &error) {
            qWarning() << "The actual dates of task" << task->GetName() << "were not recorded:" << error.what();
        }
    }
}

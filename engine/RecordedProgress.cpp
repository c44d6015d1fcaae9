#include "engine/RecordedProgress.h"

#include "commands/TaskFieldEdits.h"
#include "engine/ScheduleEngine.h"
#include "model/DBOID.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/Task.h"

#include <QCoreApplication>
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
    QDateTime stop;    // null for a finished task
};

bool writeStop(CScheduleEngine &engine, const DBOID &task, const QDateTime &stop) {
    return editTaskField(engine.editContext(), task, "Actual_Stop", stop, &TaskRecord::actualStop,
                         &CTask::setActualStop, QCoreApplication::translate("CScheduleEngine", "Edit Task Stop Date"),
                         true);
}

}  // namespace

void recordActualDates(IProject *project) {
    if (!project)
        return;
    auto *model = dynamic_cast<CProject *>(project);
    auto *engine = model ? dynamic_cast<CScheduleEngine *>(model->engine()) : nullptr;
    QList<ActualDates> dates;
    for (const ITask *task : project->GetTasksList()) {
        if (!task || task->IsSummary())
            continue;
        const bool started = task->GetPercentComplete() > 0 || task->GetPercentWorkComplete() > 0;
        if (!started)
            continue;
        // Without a typed value the getters give the dates the work has now.
        const bool finished = task->GetPercentComplete() >= 100;
        const QDateTime start = task->GetActualStart();
        const QDateTime through = task->GetProgressDate();
        dates.append({task->GetID(), start, finished ? task->GetActualFinish() : QDateTime(),
                      !finished && start < through ? through : QDateTime()});
    }
    for (const ActualDates &recorded : dates) {
        try {
            // A finish before the start the task shows, with no actual start stored: the task
            // started where it finished, so the stored pair stays in order and complete.
            const auto *stored = dynamic_cast<const CTask *>(project->GetTask(recorded.task));
            const QDateTime finish =
                recorded.finish.isValid() ? recorded.finish : (stored ? stored->GetRecordedActualFinish() : QDateTime());
            QDateTime start = recorded.start;
            if (finish.isValid() && finish < start)
                start = stored && !stored->GetRecordedActualStart().isValid() ? finish : QDateTime();
            if (ITask *task = start.isValid() ? project->GetTask(recorded.task) : nullptr)
                task->SetActualStart(start);
            if (ITask *task = recorded.finish.isValid() ? project->GetTask(recorded.task) : nullptr)
                task->SetActualFinish(recorded.finish);
            if (engine && recorded.stop.isValid() && project->GetTask(recorded.task))
                writeStop(*engine, recorded.task, recorded.stop);
        } catch (const std::exception &error) {
            qWarning() << "The actual dates of a task were not recorded:" << error.what();
        }
    }
}

void moveRecordedStop(CScheduleEngine &engine, const ITask &task, const QDateTime &progress) {
    const auto *recorded = dynamic_cast<const CTask *>(&task);
    if (!recorded || !recorded->GetRecordedActualStop().isValid() || recorded->GetRecordedActualStop() == progress)
        return;
    const bool inProgress = task.GetActualStart() < progress && progress < task.GetFinish();
    const DBOID id = task.GetID();
    // All of it done: it finished where it was to finish (the progress date may lie at the start
    // of the next working time). The finish is stored with the actual start, as a finish typed
    // is: the start the task shows when none was stored (a stop written down without one).
    if (!inProgress && task.GetFinish() <= progress && !recorded->GetRecordedActualFinish().isValid()) {
        const QDateTime finish = task.GetFinish();
        if (!recorded->GetRecordedActualStart().isValid()) {
            QDateTime start = task.GetActualStart();
            if (!start.isValid())
                start = task.GetStart();
            engine.editTaskActualStart(id, start.isValid() && !(finish < start) ? start : finish);
        }
        engine.editTaskActualFinish(id, finish);
    }
    writeStop(engine, id, inProgress ? progress : QDateTime());
}

void forgetRecordedStop(CScheduleEngine &engine, const ITask &task) {
    const auto *recorded = dynamic_cast<const CTask *>(&task);
    if (recorded && recorded->GetRecordedActualStop().isValid())
        writeStop(engine, task.GetID(), QDateTime());
}

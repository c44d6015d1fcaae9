#include "views/sheet/filters/TaskFilters.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QDateTime>
#include <QObject>

namespace {

constexpr int SummaryTaskId = 1;

bool assignedTo(ITask *task, const QString &name) {
    for (IAssignment *assignment : task->GetAssignments()) {
        IResource *resource = assignment ? assignment->GetResource() : nullptr;
        if (resource && resource->GetName() == name)
            return true;
    }
    return false;
}

}  // namespace

bool taskMatchesFilter(const QVariant &first, ITask *task, int kind, const QVariant &second) {
    if (!task)
        return false;
    switch (kind) {
    case TaskFilterAll:
        return true;
    case TaskFilterCompleted:
        return task->GetPercentComplete() >= 100;
    case TaskFilterCritical:
        return task->IsCritical();
    case TaskFilterDateRange:
        return task->GetStart().date() >= first.toDate() && task->GetFinish().date() <= second.toDate();
    case TaskFilterIncomplete:
        return task->GetPercentComplete() < 100;
    case TaskFilterMilestones:
        return task->IsMilestone();
    case TaskFilterSummary:
        return task->IsSummary();
    case TaskFilterTaskRange:
        return task->GetNumber() >= first.toInt() && task->GetNumber() <= second.toInt();
    case TaskFilterWithNotes:
        return !task->GetNotes().isEmpty();
    case TaskFilterByResource:
        return assignedTo(task, first.toString());
    default:
        return false;
    }
}

bool applyTaskFilter(IDocument *document, int kind, const QVariant &first, const QVariant &second) {
    IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr;
    IProject *project = engine ? document->GetProject() : nullptr;
    if (!project)
        return false;
    auto *engineObject = dynamic_cast<QObject *>(engine);
    bool wasBlocked = false;
    bool changed = false;
    DBOID firstChanged;
    // Copy: the list is the project's and must not change under the walk.
    const QList<ITask *> tasks = project->GetTasksList();
    for (ITask *task : tasks) {
        if (!task || task->GetID().value() == SummaryTaskId)
            continue;
        const bool visible = taskMatchesFilter(first, task, kind, second);
        if (visible == task->IsVisible())
            continue;
        if (!changed) {
            changed = true;
            firstChanged = task->GetID();
            if (engineObject)
                wasBlocked = engineObject->blockSignals(true);
        }
        task->SetVisible(visible);
    }
    if (changed && engineObject) {
        engineObject->blockSignals(wasBlocked);
        qRegisterMetaType<DBOID>();
        QMetaObject::invokeMethod(engineObject, "onTaskVisibleChanged", Qt::QueuedConnection,
                                  Q_ARG(DBOID, firstChanged));
    }
    return true;
}

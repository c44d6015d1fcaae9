// The references a loaded model follows, checked once after a full load: the project calendar,
// the parent of each task, the task and resource of each assignment, and the calendar of each resource. A document whose
// rows point at nothing is refused with a message naming the row, never scheduled with blank
// dates. Each check is a step of its own. Opening a document repairs the references between
// tasks, links and assignments before the load (StoredReferenceRepair.cpp): there these checks
// only guard the reads that follow.

#include "engine/ModelLoader.h"

#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/Project.h"

#include "model/ITask.h"

#include <QCoreApplication>

#include <unordered_map>

namespace kvt::load {

namespace {

[[noreturn]] void refuseReference(const QString &words, const QString &details) { throw CModelLoadError(words, details); }

QString tr(const char *text) { return QCoreApplication::translate("CScheduleEngine", text); }

// The words at the head of a sentence.
QString capitalized(QString words) {
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

}  // namespace

void checkProjectCalendar(CProject &project) {
    if (project.calendars().objects().isEmpty())
        refuseReference(tr("the file holds no calendar."), QStringLiteral("the Calendars table holds no calendar."));
    if (!project.calendars().findById(project.GetCalendarID()))
        refuseReference(tr("the project's calendar (number %1) is missing.").arg(project.GetCalendarID().value()),
                        QStringLiteral("Projects: Calendar_ID %1 names no row of Calendars.").arg(project.GetCalendarID().value()));
}

void checkTaskParents(CProject &project) {
    const QList<ITask *> tasks = project.tasks().objects();
    // 0: not seen yet, 1: on the walk under way, 2: known to reach the top. Each task is walked
    // once, so a long outline costs no more than a flat one.
    std::unordered_map<int, char> state;
    state.reserve(std::size_t(tasks.size()));
    std::vector<const ITask *> walk;
    for (const ITask *task : tasks) {
        for (const ITask *at = task; at && state[at->GetID().value()] != 2;) {
            char &seen = state[at->GetID().value()];
            if (seen == 1)
                refuseReference(tr("%1 is its own summary task, through the tasks above it.").arg(capitalized(taskInWords(*at))),
                                QStringLiteral("Tasks row %1: its parents form a cycle.").arg(at->GetID().value()));
            seen = 1;
            walk.push_back(at);
            if (!isValid(at->GetParentID()))
                break;
            const ITask *parent = project.tasks().findById(at->GetParentID());
            // A task that is missing has no ID in the sheet: the details name its row.
            if (!parent)
                refuseReference(tr("%1: its summary task is missing.").arg(capitalized(taskInWords(*at))),
                                QStringLiteral("Tasks row %1: the parent task %2 does not exist.")
                                    .arg(at->GetID().value())
                                    .arg(at->GetParentID().value()));
            at = parent;
        }
        for (const ITask *done : walk)
            state[done->GetID().value()] = 2;
        walk.clear();
    }
}

void checkAssignmentReferences(CProject &project) {
    for (const IAssignment *assignment : project.GetAssignmentsList()) {
        if (!assignment)
            continue;
        const ITask *task = project.tasks().findById(assignment->GetTaskID());
        if (!task)
            refuseReference(tr("An assignment names a task that is missing."),
                            QStringLiteral("Assignments row %1: the task %2 does not exist.")
                                .arg(assignment->GetID().value())
                                .arg(assignment->GetTaskID().value()));
        // A resource that is missing has no ID on the resource sheet: the details name its row.
        if (!project.resources().findById(assignment->GetResourceID()))
            refuseReference(tr("The assignment to %1 names a resource that is missing.")
                                .arg(taskInWords(*task)),
                            QStringLiteral("Assignments row %1: the resource %2 does not exist.")
                                .arg(assignment->GetID().value())
                                .arg(assignment->GetResourceID().value()));
    }
}

void checkResourceCalendars(CProject &project) {
    for (const IResource *resource : project.resources().objects()) {
        if (resource && !project.calendars().findById(resource->GetCalendarID()))
            refuseReference(tr("%1: its calendar (number %2) is missing.")
                                .arg(capitalized(resourceInWords(*resource)), QString::number(resource->GetCalendarID().value())),
                            QStringLiteral("Resources row %1: the calendar %2 does not exist.")
                                .arg(resource->GetID().value())
                                .arg(resource->GetCalendarID().value()));
    }
}

}  // namespace kvt::load

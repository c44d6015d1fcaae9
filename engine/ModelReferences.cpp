// The references a loaded model follows, checked once after a full load: the project calendar,
// the task and resource of each assignment, and the calendar of each resource. A document whose
// rows point at nothing is refused with a message naming the row, never scheduled with blank
// dates. Each check is a step of its own.

#include "engine/ModelLoader.h"

#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/Project.h"

#include <QCoreApplication>

namespace kvt::load {

namespace {

[[noreturn]] void refuseReference(const QString &message) { throw CModelLoadError(message); }

QString tr(const char *text) { return QCoreApplication::translate("CScheduleEngine", text); }

}  // namespace

void checkProjectCalendar(CProject &project) {
    if (project.calendars().objects().isEmpty())
        refuseReference(tr("the Calendars table holds no calendar."));
    if (!project.calendars().findById(project.GetCalendarID()))
        refuseReference(tr("the project calendar %1 does not exist.").arg(project.GetCalendarID().value()));
}

void checkAssignmentReferences(CProject &project) {
    for (const IAssignment *assignment : project.GetAssignmentsList()) {
        if (!assignment)
            continue;
        if (!project.tasks().findById(assignment->GetTaskID()))
            refuseReference(tr("Assignments row %1: the task %2 does not exist.")
                                .arg(assignment->GetID().value())
                                .arg(assignment->GetTaskID().value()));
        if (!project.resources().findById(assignment->GetResourceID()))
            refuseReference(tr("Assignments row %1: the resource %2 does not exist.")
                                .arg(assignment->GetID().value())
                                .arg(assignment->GetResourceID().value()));
    }
}

void checkResourceCalendars(CProject &project) {
    for (const IResource *resource : project.resources().objects()) {
        if (resource && !project.calendars().findById(resource->GetCalendarID()))
            refuseReference(tr("Resources row %1: the calendar %2 does not exist.")
                                .arg(resource->GetID().value())
                                .arg(resource->GetCalendarID().value()));
    }
}

}  // namespace kvt::load

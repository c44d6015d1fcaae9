// Working time that goes with a resource from one document to another: the resource's calendar
// is matched by its base calendar's name, and a base calendar the target lacks is copied over.

#include "importlib/ProjectImport.h"

#include "engine/IScheduleEngine.h"
#include "model/CalendarTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"

namespace {

ICalendar *calendarNamed(const IProject *project, const QString &name) {
    const auto [first, last] = project->GetCalendars();
    for (auto it = first; it != last; ++it)
        if (*it && (*it)->isStoredCalendar() && (*it)->GetName() == name)
            return *it;
    return nullptr;
}

// The dated work weeks and exceptions of source added to target.
void copyDatedWorkingTime(const ICalendar &source, ICalendar &target) {
    for (const WorkWeekPtr &week : source.workWeeks())
        if (week) {
            WorkWeek copy = *week;
            copy.id = DBOID();
            target.addWorkWeek(copy);
        }
    for (const CalendarExceptionPtr &exception : source.exceptions())
        if (exception) {
            CalendarException copy = *exception;
            copy.id = DBOID();
            target.addException(copy);
        }
}

// The target's base calendar of the source calendar's name; a copy when the target has none.
ICalendar *baseCalendarFor(IScheduleEngine *target, const ICalendar &source) {
    IProject *project = target->getProject();
    if (ICalendar *found = calendarNamed(project, source.GetName()))
        return found;
    const DBOID id = target->addCalendar(source.GetName(), DBOID())->getID();
    ICalendar *created = project->GetCalendar(id);
    if (const WorkWeekPtr week = source.stdWeek()) {
        WorkWeek standard = *week;
        standard.id = created->stdWeek() ? created->stdWeek()->id : DBOID();
        created->setStdWeek(standard);
    }
    copyDatedWorkingTime(source, *project->GetCalendar(id));
    return project->GetCalendar(id);
}

}  // namespace

void CProjectImport::CopyResourceCalendar(IScheduleEngine *target, const DBOID &resourceId,
                                          const IProject *sourceProject, const IResource *source) {
    if (!target || !sourceProject || !source || source->GetType() == EResourceType::Material)
        return;
    const ICalendar *own = source->GetCalendar();
    const ICalendar *base = own && !own->isBaseCalendar() ? sourceProject->GetCalendar(own->baseCalendarID()) : own;
    if (!base || base->GetName().isEmpty())
        return;
    const DBOID wanted = baseCalendarFor(target, *base)->getID();
    ICalendar *mine = target->getResource(resourceId)->GetCalendar();
    if (!mine || mine->isBaseCalendar()) {
        if (!mine || mine->getID() != wanted)
            target->editResourceCalendar(resourceId, wanted);
        return;
    }
    if (mine->baseCalendarID() != wanted)
        mine->setBaseCalendarID(wanted);
    // A calendar of its own that holds nothing dated yet takes the source's days off and weeks.
    mine = target->getResource(resourceId)->GetCalendar();
    if (own != base && mine && mine->workWeeks().isEmpty() && mine->exceptions().isEmpty())
        copyDatedWorkingTime(*own, *mine);
}

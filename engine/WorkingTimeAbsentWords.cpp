// The calendar error of a scheduling pass in words: which task could not be laid out, by which
// calendar, from which date. The arithmetic only knows that a search found no working time; the
// tasks are asked again, each by its calendars from its date, until one of them fails.

#include "engine/CalendarErrors.h"
#include "engine/ScheduleEngine.h"

#include "model/DBOID.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Project.h"

#include <QCoreApplication>
#include <QDateTime>

#include <exception>
#include <utility>
#include <vector>

namespace {

QString wordsTr(const char *text) { return QCoreApplication::translate("CScheduleEngine", text); }

// Whether the calendar finds working time at or after the moment.
bool findsWorkingTime(const ICalendar &calendar, const QDateTime &moment) {
    try {
        calendar.nearestFutureWorktime(moment);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

}  // namespace

QString CScheduleEngine::describeWorkingTimeAbsent() const {
    const IProject *project = m_project.get();
    if (!project)
        return workingTimeAbsentMessage();
    const QString format = QStringLiteral("yyyy-MM-dd");
    ICalendar *projectCalendar = project->GetProjectCalendar();
    const QDateTime today = project->GetCurrentDate().isValid() ? project->GetCurrentDate() : QDateTime::currentDateTimeUtc();
    for (const ITask *task : project->GetTasksList()) {
        if (!task || task->IsSummary())
            continue;
        const QDateTime from = task->GetStart().isValid() ? task->GetStart() : today;
        // The calendars the task is laid out by, each with its description.
        std::vector<std::pair<const ICalendar *, QString>> calendars;
        if (const ICalendar *own = isValid(task->GetCalendarID()) ? project->GetCalendar(task->GetCalendarID()) : nullptr)
            calendars.emplace_back(own, wordsTr("its calendar \"%1\"").arg(own->GetName()));
        for (const IAssignment *assignment : task->GetAssignments()) {
            const IResource *resource = assignment ? assignment->GetResource() : nullptr;
            if (const ICalendar *calendar = resource ? resource->GetCalendar() : nullptr)
                calendars.emplace_back(calendar, wordsTr("the calendar \"%1\" of its resource \"%2\"")
                                                     .arg(calendar->GetName(), resource->GetName()));
        }
        if (projectCalendar)
            calendars.emplace_back(projectCalendar, wordsTr("the project calendar \"%1\"").arg(projectCalendar->GetName()));
        for (const auto &[calendar, described] : calendars)
            if (!findsWorkingTime(*calendar, from))
                return wordsTr("Task %1 \"%2\" cannot be scheduled: %3 has no working time from %4 on. Give the "
                               "calendar working time in Change Working Time, or the task another calendar.")
                    .arg(QString::number(task->GetNumber()), task->GetName(), described, from.toString(format));
    }
    // No task alone: a calendar that has no working time from today on.
    const auto [first, last] = project->GetCalendars();
    for (auto at = first; at != last; ++at)
        if (*at && !findsWorkingTime(**at, today))
            return wordsTr("The calendar \"%1\" has no working time from %2 on: no task using it can be scheduled. "
                           "Give it working time in Change Working Time.")
                .arg((*at)->GetName(), today.toString(format));
    return workingTimeAbsentMessage();
}

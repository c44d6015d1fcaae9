// The calendar error of a scheduling pass in words: which task could not be laid out, by which
// calendar, from which date. The arithmetic only knows that a search found no working time; the
// tasks are asked again, each by its calendars from its date, until one of them fails.

#include "engine/CalendarErrors.h"
#include "engine/ModelLoader.h"
#include "engine/ScheduleEngine.h"

#include "model/DBOID.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/Task.h"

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

// The years the calendars search for working time in.
const QDate kSearchFirst(1956, 1, 1);
const QDate kSearchLast(2054, 12, 31);

bool searchable(const QDateTime &moment) {
    return !moment.isValid() || (moment.date() >= kSearchFirst && moment.date() <= kSearchLast);
}

}  // namespace

QString CScheduleEngine::describeWorkingTimeAbsent() const {
    const IProject *project = m_project.get();
    if (!project)
        return workingTimeAbsentMessage();
    const QString format = QStringLiteral("yyyy-MM-dd");
    const auto stored = [](const QDateTime &moment) { return moment.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")); };
    ICalendar *projectCalendar = project->GetProjectCalendar();
    const QDateTime today = project->GetCurrentDate().isValid() ? project->GetCurrentDate() : QDateTime::currentDateTimeUtc();
    for (const ITask *task : project->GetTasksList()) {
        if (!task || task->IsSummary())
            continue;
        const QDateTime from = task->GetStart().isValid() ? task->GetStart() : today;
        const QString taskWords = QStringLiteral("%1 \"%2\"").arg(QString::number(task->GetNumber()), task->GetName());
        // The calendars the task is laid out by, each with its description.
        std::vector<std::pair<const ICalendar *, QString>> calendars;
        if (const ICalendar *own = isValid(task->GetCalendarID()) ? project->GetCalendar(task->GetCalendarID()) : nullptr)
            calendars.emplace_back(own, wordsTr("its calendar \"%1\"").arg(own->GetName()));
        for (const IAssignment *assignment : task->GetAssignments()) {
            const IResource *resource = assignment ? assignment->GetResource() : nullptr;
            if (const ICalendar *calendar = resource ? resource->GetCalendar() : nullptr)
                calendars.emplace_back(calendar, wordsTr("the calendar \"%1\" of its %2")
                                                     .arg(calendar->GetName(), kvt::load::resourceInWords(*resource)));
        }
        if (projectCalendar)
            calendars.emplace_back(projectCalendar, wordsTr("the project calendar \"%1\"").arg(projectCalendar->GetName()));
        if (calendars.empty())
            continue;
        // A date of the task that lies where no calendar searches: the search from it fails
        // whatever working time the calendars have.
        const auto *stop = dynamic_cast<const CTask *>(task);
        const std::pair<QString, QDateTime> dates[] = {
            {wordsTr("its actual start"), task->GetActualStart()},
            {wordsTr("the end of its work done (its stop)"), stop ? stop->GetRecordedActualStop() : QDateTime()},
            {wordsTr("its actual finish"), task->GetActualFinish()},
            {wordsTr("its constraint date"), task->GetConstraintDate()},
            {wordsTr("its start"), task->GetStart()},
        };
        for (const auto &[what, date] : dates)
            if (!searchable(date))
                return workingTimeAbsentNamed(
                    wordsTr("Task %1 cannot be scheduled: %2 %3 lies outside the years 1956 to 2054 in which %4 is "
                            "searched for working time. Give the task a date within those years.")
                        .arg(taskWords, what, date.toString(format), calendars.front().second),
                    QStringLiteral("task ID %1, calendar ID %2: a search from %3 leaves the years 1956-2054.")
                        .arg(QString::number(task->GetID().value()),
                             QString::number(calendars.front().first->getID().value()), stored(date)));
        for (const auto &[calendar, described] : calendars)
            if (!findsWorkingTime(*calendar, from))
                return workingTimeAbsentNamed(
                    wordsTr("Task %1 cannot be scheduled: %2 has no working time from %3 on. Give the calendar working "
                            "time in Change Working Time, or the task another calendar.")
                        .arg(taskWords, described, from.toString(format)),
                    QStringLiteral("task ID %1, calendar ID %2: no working time from %3 to 2054-12-31.")
                        .arg(QString::number(task->GetID().value()), QString::number(calendar->getID().value()),
                             stored(from)));
        // Each calendar has working time, but an assignment works only where the task's own
        // calendar and its resource's both do.
        const ICalendar *own = isValid(task->GetCalendarID()) ? project->GetCalendar(task->GetCalendarID()) : nullptr;
        for (const IAssignment *assignment : task->GetAssignments()) {
            const IResource *resource = assignment ? assignment->GetResource() : nullptr;
            const ICalendar *theirs = resource ? resource->GetCalendar() : nullptr;
            const ICalendar *merged = theirs && own && !task->IsIgnoreResourceCalendar() ? assignment->GetCalendar() : nullptr;
            if (!merged || merged == own || merged == theirs || findsWorkingTime(*merged, from))
                continue;
            // A resource's own calendar is unnamed until the user names it.
            const QString resourceWords = kvt::load::resourceInWords(*resource);
            const QString theirsWords = theirs->GetName().isEmpty()
                                            ? wordsTr("the calendar of its %1").arg(resourceWords)
                                            : wordsTr("the calendar \"%1\" of its %2").arg(theirs->GetName(), resourceWords);
            return workingTimeAbsentNamed(
                wordsTr("Task %1 cannot be scheduled: its calendar \"%2\" and %3 share no working time from %4 on. "
                        "Give the task another calendar, or let it ignore its resources' calendars.")
                    .arg(taskWords, own->GetName(), theirsWords, from.toString(format)),
                QStringLiteral("task ID %1, calendar IDs %2 and %3: no common working time from %4 to 2054-12-31.")
                    .arg(QString::number(task->GetID().value()), QString::number(own->getID().value()),
                         QString::number(theirs->getID().value()), stored(from)));
        }
    }
    // No task alone: a calendar that has no working time from today on.
    const auto [first, last] = project->GetCalendars();
    for (auto at = first; at != last; ++at)
        if (*at && !findsWorkingTime(**at, today))
            return workingTimeAbsentNamed(
                wordsTr("The calendar \"%1\" has no working time from %2 on: no task using it can be scheduled. "
                        "Give it working time in Change Working Time.")
                    .arg((*at)->GetName(), today.toString(format)),
                QStringLiteral("calendar ID %1: no working time from %2 to 2054-12-31.")
                    .arg(QString::number((*at)->getID().value()), stored(today)));
    return workingTimeAbsentMessage();
}

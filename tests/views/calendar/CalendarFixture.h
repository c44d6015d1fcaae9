#pragma once
// A real document for the calendar tests, with helpers that add tasks at given dates. Dates are
// in the first weeks of 2027: Monday 4 January is the first day of ISO week 1. The standard
// calendar works 08:00-12:00 and 13:00-17:00 on weekdays.

#include "LiveDocumentFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"

#include <QTimeZone>

namespace kvt::test {

inline QDateTime calendarAt(const char *text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

inline std::string calendarIso(const QDateTime &t) {
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
}

struct CalendarDocument : LiveDocument {
    CalendarDocument() {
        // The project starts on the first Monday of 2027, so that new tasks start there.
        engine().project()->GetTaskByNumber(0);
    }
    // A task with the name and working hours that starts no earlier than the date-time.
    ITask *add(const char *name, int hours, const char *start) {
        ITask *task = engine().addTask(-1);
        engine().editTaskName(task->GetID(), QString::fromLatin1(name));
        engine().editTaskDuration(task->GetID(), Duration(qint64(hours) * 3600), false);
        engine().editTaskStartDate(task->GetID(), calendarAt(start));
        settle();
        return task;
    }
};

}  // namespace kvt::test

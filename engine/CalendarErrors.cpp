/*
 * Builds the translated message for a search that finds no working time and recognises it again by
 * its first line, so raising, naming and testing all rest on one text.
 */
#include "engine/CalendarErrors.h"

#include <QCoreApplication>

QString workingTimeAbsentMessage()
{
    return QCoreApplication::translate("",
        "Working time is absent in the current calendar.\n"
        "Change the present calendar to re-establish program working capacity");
}

void throwWorkingTimeAbsent()
{
    throw CMessageError(workingTimeAbsentMessage());
}

QString workingTimeAbsentNamed(const QString &words, const QString &details)
{
    // The calendars' own first sentence leads; the task, calendar and date follow it.
    QString message = workingTimeAbsentMessage().section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') + words;
    if (!details.isEmpty())
        message += QStringLiteral("\nDetails: ") + details;
    return message;
}

bool isWorkingTimeAbsent(const QString &message)
{
    // The line break belongs to the prefix, so the first sentence alone, with nothing after it,
    // does not match.
    return message.startsWith(workingTimeAbsentMessage().section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'));
}

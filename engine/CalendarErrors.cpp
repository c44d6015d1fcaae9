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

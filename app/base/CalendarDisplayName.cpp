#include "app/base/CalendarDisplayName.h"

#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"

#include <QCoreApplication>

QString calendarDisplayName(IProject *project, const DBOID &calendarId, bool withResource) {
    if (calendarId == INVALID_DBOID)
        return QCoreApplication::translate("", "None");
    ICalendar *calendar = project ? project->GetCalendar(calendarId) : nullptr;
    if (!calendar)
        return QString();
    QString name = calendar->GetName();
    if (name.isEmpty() && withResource) {
        for (IResource *resource : project->GetResourcesList()) {
            if (resource && resource->GetCalendarID() == calendarId)
                name = resource->GetName() +
                       QCoreApplication::translate("", " (calendar for resource %1)").arg(resource->GetNumber());
        }
    }
    return name;
}

#pragma once
// The name under which a calendar is listed: its own name, or for a nameless resource calendar
// the name of the resource that uses it.

#include "model/DBOID.h"

#include <QString>

class IProject;

// "None" for the invalid id; a null string for a null project or an unknown calendar; for a
// nameless calendar and withResource, the last resource using it + " (calendar for resource N)".
QString calendarDisplayName(IProject *project, const DBOID &calendarId, bool withResource);

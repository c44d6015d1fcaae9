// The ICalendar edits of a stored calendar. An edit writes the document inside a named storage
// transaction and changes the calendar only after every check has passed; a calendar that has no
// storage (a calendar built in memory) ignores every edit.
//
// This build of the engine attaches no storage to its calendars yet, so the edits leave the
// calendar unchanged; the in-memory halves they will run are appendException, replaceException,
// eraseException, appendWorkWeek, replaceWorkWeek, eraseWorkWeek and assignStdWeek.

#include "engine/Calendar.h"

void Calendar::setException(const CalendarException &) {}
void Calendar::removeException(const DBOID &) {}
void Calendar::addException(const CalendarException &) {}
void Calendar::setWorkWeek(const WorkWeek &) {}
void Calendar::removeWorkWeek(const DBOID &) {}
void Calendar::addWorkWeek(const WorkWeek &) {}
void Calendar::setStdWeek(const WorkWeek &) {}
void Calendar::setBaseCalendarID(const DBOID &) {}

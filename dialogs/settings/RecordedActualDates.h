#pragma once
// Before working time changes, the dates of work already done are written down: every task with
// work done gets its actual start, and every finished task its actual finish, as typed values
// (a value typed before stays). The schedule keeps work done between those dates whatever the
// calendars say afterwards. Each write is an undoable task edit of the document.

class IProject;

void recordActualDates(IProject *project);

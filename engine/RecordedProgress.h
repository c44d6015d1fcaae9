#pragma once
// Work done keeps its dates whatever working time says afterwards. Before a calendar that tasks
// use changes (its exceptions or work weeks, the project calendar, a resource's base calendar, a
// task's calendar), the dates of the work done are written down: every task with work done gets
// its actual start, every finished task its actual finish, and every task still in progress the
// date its work done reaches, its stop (values written before stay unless the work has moved on).
// The schedule lays the work done out between those dates and resumes the work still to do at the
// stop. Each write is an undoable task edit of the document.

class CScheduleEngine;
class IProject;
class ITask;
class QDateTime;

void recordActualDates(IProject *project);

// Progress recorded anew carries the task's written-down stop along (undoable task edits): to the
// new end of its work done while work remains after it, away when no work is done, and away when
// none is left, the task then finishing there (its actual finish written down).
void moveRecordedStop(CScheduleEngine &engine, const ITask &task, const QDateTime &progress);
// An edit that changes the work done some other way lets the stop go.
void forgetRecordedStop(CScheduleEngine &engine, const ITask &task);

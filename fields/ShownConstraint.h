#pragma once
// The constraint a task's fields show: the one the schedule applies. A start or finish
// constraint ("no earlier than", "no later than") without a date constrains nothing, so a task
// that was never constrained (a new task is stored "start no earlier than" without a date) shows
// "as soon as possible".
//
// The date of a finish constraint ("must finish on", "finish no earlier/later than") reads as a
// finish does: a moment at the start of working time, after none since the working time before
// it, is the end of that working time (Monday 08:00 reads as Friday 17:00, as the task's Finish
// shows it). It is the same moment of work: only how it reads differs.

#include "model/ModelEnums.h"

#include <QDateTime>

class ICalendar;
class ITask;

ETaskConstraintType shownConstraintType(const ITask &task);

// Whether the constraint type's date is one the task's finish keeps.
bool isFinishConstraint(ETaskConstraintType type);

// The constraint date as it reads for the type on the calendar (null calendar: as stored).
QDateTime shownConstraintDate(ETaskConstraintType type, const QDateTime &date, const ICalendar *calendar);

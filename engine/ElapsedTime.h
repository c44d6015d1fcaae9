#pragma once
// Elapsed time: a task whose duration is shown in an elapsed unit (the even duration codes) runs
// around the clock, nights, weekends and holidays included. Its work is laid out, and its slack
// measured, on a calendar in which every second of every day is working time.

#include "model/Duration.h"

class ICalendar;
class ITask;

// True for the elapsed duration units (elapsed second to elapsed year).
bool isElapsedDuration(const DurationType &type);
// True when the task's duration counts elapsed time.
bool hasElapsedDuration(const ITask &task);
// The calendar of elapsed time: every day from 00:00 to 24:00. One instance for the process; it
// is never changed after it is made.
const ICalendar &elapsedTimeCalendar();

#pragma once
// The constraint a task's fields show: the one the schedule applies. A start or finish
// constraint ("no earlier than", "no later than") without a date constrains nothing, so a task
// that was never constrained (a new task is stored "start no earlier than" without a date) shows
// "as soon as possible".

#include "model/ModelEnums.h"

class ITask;

ETaskConstraintType shownConstraintType(const ITask &task);

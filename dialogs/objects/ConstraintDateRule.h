#pragma once
// Which constraints hold a date, and the words with which Task Information refuses one chosen
// without a date: a "no earlier/later than" or "must" constraint stored without its date holds
// nothing, so OK stores none and says what is missing instead.

#include "model/ModelEnums.h"

#include <QString>

// Whether the constraint type is kept through a date (all but as soon and as late as possible).
bool constraintHoldsDate(ETaskConstraintType type);

// The refusal of a constraint named typeName chosen without a date: why none is there when none
// can be typed (a task with predecessors), else where to type it.
QString constraintWithoutDateRefusal(const QString &typeName, bool dateCanBeTyped);

// Why the constraint date of a task with predecessors cannot be typed.
QString linkedConstraintDateReason();

// Whether the constraint type holds its task on its date whatever the task's links ask ("must").
bool constraintHoldsAgainstLinks(ETaskConstraintType type);

// Why the date of a task with predecessors cannot be typed, when the constraint named typeName
// holds the task on the date it keeps.
QString linkedHeldDateReason(const QString &typeName);

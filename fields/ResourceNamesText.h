#pragma once
// Texts of a task's links and resources: link type names and the Resource Names field
// ('Cement [2.5 t];Crane;Welder [50%]').

#include <QString>

class ITask;

// "Finish-to-Start (FS)", ... for link types 1 to 4; empty for any other.
QString linkTypeName(unsigned int linkType);
// The name, then " [units%]" unless the units are exactly 100.
QString workResourceText(const QString &name, int units);
// The name, then " [quantity]" or " [quantity label]"; units are the quantity x 100, written
// with at most two decimals and no trailing zeros.
QString materialResourceText(const QString &name, const QString &label, int units);
// The entries of the task's work and material assignments, each once, in ascending order of the
// entry text, joined by ";". With skipPlaceholder the placeholder resource (ID 1) is left out.
// Empty for a null task.
QString resourceNamesText(ITask *task, bool skipPlaceholder);

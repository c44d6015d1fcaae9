#pragma once
// Reading the entries of a Resource Names text ('Cement [2.5 t];Crane;Welder [50%]'): one entry
// is a resource name with an optional trailing bracket of units and a label, and the table form
// of a whole text for the task forms. Readers keep nothing between calls; their compiled
// expressions are built on first use (GUI thread).

#include "fields/IDataTable.h"

#include <QString>

// Splits 'Welder [50%]' into the name 'Welder' and the bracket '[50%]' (the text from the first
// "[" that runs to a final "]"). False, with both empty, for an empty entry and for a bracket
// that holds no number; without a bracket the name is the whole entry.
bool splitResourceEntry(const QString &entry, QString &name, QString &bracket);
// Reads a bracket '[2.5 t]', '[50%]', '[3 kg]': units (100 until read) and the label ('t', 'kg';
// empty for a percentage). False for an empty bracket, one of another form, and a number that
// does not read as a finite number in the user's locale.
bool parseAssignmentUnits(QString &label, const QString &bracket, double &units);
// One row per entry with a name: 0 the entry as workResourceText writes it, 1 the name, 2 the
// units as a double (the digits right after "[", 0 when none).
IDataTablePtr resourceNamesTable(const QString &text);

#pragma once
// Moving a task of the document's database from the row it is stored on to another row, as the
// opening repairs do for a task stored on a row that is not its own (the project's row elsewhere,
// a task on row 0): everything that names the task by its row follows it.

#include <QtGlobal>

class CProject;
class ISqlStorage;

// Moves the task stored on row `from` to the free row `to`: a copy of it on `to` first, so that
// every reference may point at it; then its subtasks, assignments, links, recurrence and issues;
// its values (Tasks_Attributes) are written again for the new row; then the row it was stored on
// goes and the copy takes its stored number. The baselines' values of the row follow it. Runs its
// statements as they come: the caller makes them one write (writeWithoutUndoStep). Documents of
// earlier versions may lack a table or column, and may keep the task numbers in a UNIQUE index.
void moveStoredTaskRow(ISqlStorage *storage, CProject &project, qint64 from, qint64 to);

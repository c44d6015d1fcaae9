#pragma once
// Making room for tasks (Insert) and deleting tasks (Delete) in a task sheet, each one undo-stack
// macro ("Insert Row(s)", "Delete Task(s)") on the document's undo stack. Numbering stays dense:
// deleting tasks 2 and 4 of five gives the old task 3 the number 2 and the old task 5 the number 3.

#include <QModelIndexList>

class ITaskSheetRows;

// Makes room for count new tasks at a row of the view's model: the tasks from that row on get numbers count
// higher, and the model gets empty rows when it has too few spare ones. Refused with a warning at
// the project summary task while it is shown.
void insertTaskRows(ITaskSheetRows &sheet, int modelRow, int count);

// Deletes the tasks of the selected cells (indexes of the view's model) and closes the gaps. The
// first selected summary task asks once whether its subtasks go too (Yes), or only it (No);
// Cancel changes nothing. Rows without a task and the hidden summary row are skipped.
void deleteTaskRows(ITaskSheetRows &sheet, const QModelIndexList &selected);

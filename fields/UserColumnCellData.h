#pragma once
// What a sheet model asks for a custom column cell (column types 0x5000..0x5FFF), in one place:
// the cell's data for the display, decoration and edit roles, and whether the cell is editable.
// The settings come from the document's table of the sheet's kind in CUserColumnsStorage. Task
// sheets compute the cell with CUserColumnTaskDataHandler; resource and assignment sheets have
// settings but no computed values. GUI thread only.

#include <QVariant>

#include <optional>

class IDocument;
class ITask;

// The custom column cell's data; nullopt when the sheet shows the field's ordinary data instead
// (another column or role, or a custom column that computes nothing). modelKind is the sheet's
// kind (ColumnType::TaskKind, ResourceKind, AssignmentKind); task is the row's task of a task
// sheet (may be null: an empty value).
std::optional<QVariant> userColumnCellData(IDocument *document, int modelKind, ITask *task, int column, int role);
// True for a custom column whose values come from a lookup table.
bool isUserColumnEditable(IDocument *document, int modelKind, int column);

#pragma once
// The Cut, Copy and Paste commands of the sheets, run on a CBaseTableView. Copy puts a
// CKVTMimeData on the system clipboard: the objects of the whole selected rows (resources in the
// resource sheet, tasks with their subtrees in every other sheet) and the text of the selected
// cells. Paste prefers the records (resources only into the resource sheet, tasks only into the
// other sheets; the other combination pastes nothing) and otherwise pastes the text into cells.
// Records that cannot be read are refused whole with a warning: the clipboard is outside input.

class CBaseTableView;

namespace CellClipboard {

// Copies the selection; false when nothing is selected (the clipboard is then left alone).
bool copyCells(CBaseTableView &view);
// Copies and then deletes the whole selected rows, or clears the selected cells except Start,
// Finish and Duration, as one undo step "Cut Cell(s)". Nothing with row 0 selected or when the
// first selected row holds no object.
void cutCells(CBaseTableView &view);
// Whether the clipboard holds something this view can paste.
bool acceptsPaste(CBaseTableView &view);
void paste(CBaseTableView &view);

// Whether the view works on resources (the resource sheet) rather than tasks.
bool isResourceView(CBaseTableView &view);

}  // namespace CellClipboard

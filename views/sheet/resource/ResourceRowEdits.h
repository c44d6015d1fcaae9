#pragma once
// The structural edits of the resource sheet, where rows are resource numbers (row r shows the
// resource numbered r + 1). Each edit is one undo macro: the engine's resource edits inside it
// are its steps, together with the row insertions and removals of the sheet's model.
//
// viewModel is the model the sheet shows: its proxy, or the table model itself. View rows are
// mapped through the proxy, so a filtered or grouped sheet edits the resources it shows.

#include <QList>

class IDocument;
class QAbstractItemModel;

// The source row of a view row; -1 for a row the view model does not have.
int resourceSheetSourceRow(const QAbstractItemModel *viewModel, int viewRow);

// The first view row whose row header shows the number; -1 when no row shows it (a free number,
// or a resource the filter hides).
int resourceSheetRowShowing(const QAbstractItemModel *viewModel, int number);

// Insert Row(s): opens count free numbers at the resource of the first view row; that resource and
// every later one move up by count. Rows are added to the model first when fewer than count + 1
// empty rows follow the last resource. Nothing without a document, engine, project or undo
// stack, without a model, for count < 1 or for row -1.
void insertResourceRows(IDocument *document, QAbstractItemModel *viewModel, int firstViewRow, int count);

// Delete Resource(s): deletes the resources of the view rows, takes one model row out per deleted
// number and renumbers the resources after them without gaps. Rows past the last resource number
// are ignored; nothing happens when no row is left.
void deleteResourceRows(IDocument *document, QAbstractItemModel *viewModel, const QList<int> &viewRows);

#pragma once
// Plain-text copy and paste of table selections (cells separated by tabs, rows by line breaks),
// and the rows or columns of a list of indexes.

#include <QModelIndexList>
#include <QString>
#include <QtPlugin>

#include <set>

class QAbstractItemView;
class QTableView;

// How a table view maps visual and model rows and columns and makes room for pasted rows.
class ITableRowInsert {
public:
    virtual ~ITableRowInsert() = default;
    // Inserts count empty rows before the model row.
    virtual bool insertRows(int row, int count) = 0;
    // Model row at a visual row, -1 when none.
    virtual int logicalRow(int visualRow) const = 0;
    // Visual row of a model row, -1 when hidden.
    virtual int visualRow(int row) const = 0;
    virtual int logicalColumn(int visualColumn) const = 0;
    virtual int visualColumn(int column) const = 0;
    // Whether pasted text may fill this model row without inserting a new one.
    virtual bool canOverwriteRow(int row) const = 0;
};

Q_DECLARE_INTERFACE(ITableRowInsert, "KVT.ITableRowInsert/1.0")

// Distinct rows (columns) of the valid indexes.
std::set<int> rowsOfIndexes(const QModelIndexList &indexes);
std::set<int> columnsOfIndexes(const QModelIndexList &indexes);
// Whether some index shows a non-empty text.
bool anyIndexHasText(const QModelIndexList &indexes);

// The cells as text: rows in model order, columns in visual order; no line break at the end.
QString selectionToTabText(const QModelIndexList &indexes, QTableView *view);

// Pastes the clipboard's text with its first cell at the model row and column; rows that cannot
// be overwritten make room for new rows. A line break at the end of the text (spreadsheets always
// add one) is not a line of its own. With skipEmptyCells an empty cell text (two tabs in a row)
// leaves its cell as it is instead of clearing it. False when nothing could be pasted.
bool pasteClipboardIntoTable(QAbstractItemView *view, ITableRowInsert *rows, int row, int column,
                             bool skipEmptyCells = false);

#pragma once
// The interfaces of the table views: rows for printing (IBaseTableView), cell formatting for the
// main window's font and colour commands (ITableCellFormatSupport) and row insertion with the
// visual and logical row mapping (ITableRowInsert).

#include <QList>
#include <QModelIndex>
#include <QtPlugin>

class QAbstractItemModel;

class IBaseTableView {
public:
    // Rows of the view's model; 0 without a model.
    virtual int rowCount() = 0;
    // Whether the logical row shows no object; printing skips such rows at the end.
    virtual bool isEmptyRow(int row) = 0;

protected:
    ~IBaseTableView() = default;
};

class ITableCellFormatSupport {
public:
    virtual ~ITableCellFormatSupport() = default;
    // The model whose cells carry font and colours; null while formatting is not available.
    virtual QAbstractItemModel *formatModel() = 0;
    // The view's selected indexes.
    virtual QList<QModelIndex> selectedCells() = 0;
};

class ITableRowInsert {
public:
    virtual ~ITableRowInsert() = default;
    // Inserts count empty rows before the logical row; nothing for count 0 or row -1.
    virtual void insertRows(int row, int count) = 0;
    // The logical row of a visual row; -1 without a vertical header.
    virtual int logicalRow(int visualRow) = 0;
    // The visual row of a logical row; -1 without a vertical header.
    virtual int visualRow(int logicalRow) = 0;
    // The logical column of a visual column.
    virtual int logicalColumn(int visualColumn) = 0;
    // The visual column of a logical column.
    virtual int visualColumn(int logicalColumn) = 0;
    // The same answer as IBaseTableView::isEmptyRow.
    virtual bool isEmptyRow(int row) = 0;
};

Q_DECLARE_INTERFACE(ITableCellFormatSupport, "KVT.ITableCellFormatSupport/1.0")
Q_DECLARE_INTERFACE(ITableRowInsert, "KVT.ITableRowInsert/1.0")

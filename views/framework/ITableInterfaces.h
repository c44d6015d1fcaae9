#pragma once
// The interfaces of the table views: rows for printing (IBaseTableView), cell formatting for the
// main window's font and colour commands (ITableCellFormatSupport) and row insertion with the
// visual and logical row mapping (ITableRowInsert).

#include "ui/TableCopyPaste.h"  // ITableRowInsert, shared with the clipboard code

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

Q_DECLARE_INTERFACE(ITableCellFormatSupport, "KVT.ITableCellFormatSupport/1.0")

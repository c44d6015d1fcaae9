#pragma once
// IDataTable: the read interface of a small table of values, rows x columns of QVariant cells:
// the item lists of combo-box cell editors (column 0 the shown text, column 1 the value) and
// other short lists. Implemented by CDataTableModel. The operations stand in the order of the
// interface's virtual table.

#include "storage/IBase.h"

#include <QVariant>

#include <memory>

class IDataTable : public virtual IBase {
public:
    // getData of the row and of the column getColumnIndex gives for the key; invalid for a table
    // that cannot map keys.
    virtual QVariant getValue(int row, int key) const = 0;
    // The cell's display value; invalid outside the table.
    virtual QVariant getData(int row, int column) const = 0;
    virtual int getRowCount() const = 0;
    virtual int getColumnCount() const = 0;
    // The column that holds the key; -1 when the table has none for it.
    virtual int getColumnIndex(int key) const = 0;
};

using IDataTablePtr = std::shared_ptr<IDataTable>;

Q_DECLARE_INTERFACE(IDataTable, "KVT.IDataTable/1.0")

#pragma once
// ITaskSheetRows: what the structural task edits (insert and delete rows) need of a task sheet.
// Source row n of a task sheet model is the task numbered n; the sheet maps its view rows to
// source rows and knows which tasks it shows. CBaseTaskSheetView answers it for itself.

#include "model/DBOID.h"

class IDocument;
class QAbstractItemModel;
class QModelIndex;

class ITaskSheetRows {
public:
    virtual ~ITaskSheetRows() = default;
    // The sheet's document; null when it has none.
    virtual IDocument *rowsDocument() = 0;
    // The table model (rows are task numbers); null when none is bound.
    virtual QAbstractItemModel *rowsSourceModel() = 0;
    // Rows in the proxy model the view shows (the table model without a proxy).
    virtual int shownRowCount() = 0;
    // The source row of a row of the view's model (a proxy row); -1 when it maps to none.
    virtual int sourceRowOfModelRow(int modelRow) = 0;
    // The source row of an index of the view's model; -1 for an invalid index.
    virtual int sourceRowOfIndex(const QModelIndex &index) = 0;
    // The proxy row of the task; -1 when the sheet does not show it.
    virtual int modelRowOfTaskId(const DBOID &taskId) = 0;
    // Takes the task number out of the sheet's objects selection.
    virtual void deselectTaskNumber(int number) = 0;
    // Rows that the proxy showed moved: re-filter and tell the companion view.
    virtual void shownRowsMoved() = 0;
    // After a delete with the project summary task hidden: hides its row again when view row 0
    // shows it.
    virtual void rehideSummaryRow() = 0;
};

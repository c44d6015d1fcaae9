#pragma once
// ITableView: the sheet half of a chart group as its chart asks it about rows (Gantt, roll-up
// and usage sheets). IGanttAccTableView adds what the Gantt-type charts need of their sheet.

#include "model/DBOID.h"
#include "storage/IBase.h"

class QHeaderView;
class QScrollBar;
class QSortFilterProxyModel;

class ITableView : public virtual IBase {
public:
    // Objects in the view's hidden-objects set.
    virtual int hiddenObjectCount() = 0;
    // The sheet's vertical header.
    virtual QHeaderView *verticalHeader() const = 0;
    // The proxy model the view shows.
    virtual QSortFilterProxyModel *proxyModel() = 0;
    // The sheet's vertical scroll bar.
    virtual QScrollBar *verticalScrollBar() const = 0;
    // Inserts one empty row at the end of the view's model.
    virtual void appendRow() = 0;
    // Rows of the view's model.
    virtual int rowCount() = 0;
    // The object shown in the visual row; the invalid identifier when none.
    virtual const DBOID &objectIdOfRow(int visualRow) = 0;
    // The source row (task number) of the visual row; -1 when none.
    virtual int sourceRow(int visualRow) = 0;
    // The section size of the row (visual rows are mapped first); the default size for 0.
    virtual int rowHeight(int row, bool isLogical) = 0;
};

class IGanttAccTableView : public ITableView {
public:
    // The proxy row of the task; -1 when the task or the proxy is missing.
    virtual int rowOfTask(const DBOID &taskId) = 0;
    // The visual row of the task's proxy row.
    virtual int visualRowOfTask(const DBOID &taskId) = 0;
    // Selects the task's row as a click on its bar does and opens its information dialog.
    virtual void showTaskInformationOfNumber(int taskNumber) = 0;
    // Opens the task-dependency dialog for the two tasks unless either is invalid.
    virtual void showLinkDialog(const DBOID &predecessorId, const DBOID &successorId) = 0;
};

Q_DECLARE_INTERFACE(ITableView, "KVT.ITableView/1.0")
Q_DECLARE_INTERFACE(IGanttAccTableView, "KVT.IGanttAccTableView/1.0")

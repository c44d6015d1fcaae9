#pragma once
// The task grids of the task forms and of the Task Information dialog: a sheet over a
// CBaseTaskFormsModel with fixed row heights, an always visible vertical scroll bar and fixed
// default column widths. Delete removes the selected rows through the model (assignments, or the
// links of the active table); a left double click opens Resource Information for a resource row
// (not the placeholder resource) or Task Dependency for a link row. Taking the focus tells the
// form which grid is active (takeFocus). The right button's menu is left to the parent (the form).
//
// CBaseTaskFormsViewResources and CBaseTaskFormsViewPredecessors differ only in their view
// identifier; what a grid lists follows its model's active table.

#include "views/sheet/table/BaseTableView.h"

class CBaseTaskFormsModel;

class CBaseTaskFormView : public CBaseTableView {
    Q_OBJECT

public:
    explicit CBaseTaskFormView(QWidget *parent = nullptr);

    CBaseTaskFormsModel *formsModel() const;
    // The removal kind of the active table: "Successors" 2, "Predecessors" 1, any other 0.
    int activeTableMode() const;

    void showVerticalScrollBar(bool show) override;
    void initDefaultColumnWidths() override;
    void deleteRows(const QModelIndexList &rows) override;
    void selectObject(int) override {}
    CBaseTableModel *createModel() override;
    CBaseProxyModel *createProxyModel() override { return nullptr; }
    void onProjectTablesModified(const ChangedTablesMap &changes) override;

signals:
    void takeFocus(QWidget *grid);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

class CBaseTaskFormsViewResources : public CBaseTaskFormView {
    Q_OBJECT
public:
    using CBaseTaskFormView::CBaseTaskFormView;
    const QUuid &getViewClassId() override;
};

class CBaseTaskFormsViewPredecessors : public CBaseTaskFormView {
    Q_OBJECT
public:
    using CBaseTaskFormView::CBaseTaskFormView;
    const QUuid &getViewClassId() override;
};

// Removes the rows of a selection from the bottom up, one call per contiguous block (first row,
// number of rows), so that the rows still to be removed keep their numbers.
void removeRowBlocks(const QModelIndexList &rows, const std::function<void(int first, int count)> &remove);

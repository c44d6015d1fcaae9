#pragma once
// The task grids of the resource forms: a sheet over a CBaseResourceFormsModelTasks with an
// always visible vertical scroll bar and fixed default column widths. Delete unassigns the
// resource from the selected rows' tasks; a left double click on a task row opens Task
// Information for it (not in a resource pool).
//
// CResourceNameFormView and CResourceFormView (the grids of the resource name form and the
// resource form) differ only in their view identifier; they set the header up as the task grids
// do and leave the right button's menu to the form.

#include "views/sheet/table/BaseTableView.h"

class CBaseResourceFormsModelTasks;

class CBaseResourceFormsViewTasks : public CBaseTableView {
    Q_OBJECT

public:
    explicit CBaseResourceFormsViewTasks(QWidget *parent = nullptr);

    CBaseResourceFormsModelTasks *formsModel() const;

    void showVerticalScrollBar(bool show) override;
    void initDefaultColumnWidths() override;
    void deleteRows(const QModelIndexList &rows) override;
    void selectObject(int) override {}
    CBaseTableModel *createModel() override;
    CBaseProxyModel *createProxyModel() override { return nullptr; }
    void onProjectTablesModified(const ChangedTablesMap &changes) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class CResourceNameFormView : public CBaseResourceFormsViewTasks {
    Q_OBJECT
public:
    explicit CResourceNameFormView(QWidget *parent = nullptr);
    const QUuid &getViewClassId() override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

class CResourceFormView : public CBaseResourceFormsViewTasks {
    Q_OBJECT
public:
    explicit CResourceFormView(QWidget *parent = nullptr);
    const QUuid &getViewClassId() override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// The header settings of the form grids: movable, interactively sized columns under a 29 pixel
// header; fixed rows of 25 pixels.
void setUpFormGridHeaders(CBaseTableView &grid);

#pragma once
// CLookupTableDlg: edits the value list of a lookup custom field in a two-column grid (value,
// description): typing, cut, copy and paste of cells through the clipboard, inserting, deleting,
// sorting and moving rows, and choosing the default entry. Works on a copy and writes it into
// the table it was given on OK; entries without a value are dropped then. The caller sets the
// window title.

#include "ui/TableCopyPaste.h"
#include "widgets/KvtModalDialog.h"

#include <set>

class CLookupListModel;
class CustomFieldLookupTable;
class QCheckBox;
class QPushButton;
class QTableView;
class QToolButton;

class CLookupTableDlg : public CKvtModalDialog, public ITableRowInsert {
    Q_OBJECT

public:
    // table is not owned and must outlive the dialog.
    CLookupTableDlg(QWidget *parent, CustomFieldLookupTable *table);

    void accept() override;

    CLookupListModel *model() const { return m_model; }

    // ITableRowInsert
    bool insertRows(int row, int count) override;
    int logicalRow(int visualRow) const override;
    int visualRow(int row) const override;
    int logicalColumn(int visualColumn) const override;
    int visualColumn(int column) const override;
    bool canOverwriteRow(int row) const override;

private slots:
    bool onCopy();
    void onCut();
    void onPaste();
    void onInsertRow();
    void onRemoveRow();
    void onSortAscend();
    void onSortDescend();
    void onMoveUp();
    void onMoveDown();
    void onSelectionChanged();
    void onMdlDataChanged();
    void onAllowDefValueClicked(bool on);
    void onSetDefault();

private:
    void buildForm();
    std::set<int> selectedRows() const;
    // Moves the selected rows one place up or down.
    void moveSelection(bool up);
    int firstSelectedRow() const;
    // The value shown in column 0 of the row is not empty.
    bool rowHasValue(int row) const;

    CustomFieldLookupTable *m_table;  // edited; not owned
    CLookupListModel *m_model;        // child of the dialog

    QToolButton *tbCut, *tbCopy, *tbPaste, *tbInsertRow, *tbRemoveRow;
    QToolButton *tbAscending, *tbDescending, *tbMoveUp, *tbMoveDown;
    QTableView *tvLookup;
    QCheckBox *chxAllowToUseDefaultValue, *chxAllowUserValues;
    QPushButton *btnSetDefaultValue, *btnImport;
};

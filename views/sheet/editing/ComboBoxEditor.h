#pragma once
// CComboBoxEditor: the cell editor of a CComboBoxEditorData. It shows the record's items through
// a table of its own (rows typed into an editable list are added there, never to the caller's
// table), optionally sorted by text, and hands back a record whose current row is the chosen (or
// newly typed) item. A cell editor is not sized by its items, and a long list lays its rows out
// by one item's height, so that lists of every task open quickly.

#include "fields/EditorData.h"
#include "views/sheet/editing/BaseEditorData.h"

#include <QComboBox>

class QSortFilterProxyModel;

class CComboBoxEditor : public QComboBox, private CBaseEditorData {
    Q_OBJECT
    Q_PROPERTY(CComboBoxEditorData editorData READ editorData WRITE setEditorData USER true)

public:
    explicit CComboBoxEditor(QWidget *parent = nullptr);

    CComboBoxEditorData editorData() const;
    void setEditorData(const CComboBoxEditorData &data);

private slots:
    void onModelDataChanged();

private:
    // The source row of a row of the shown list.
    int sourceRow(int shownRow) const;

    IDataTablePtr m_items;                    // the editor's own table over the record's items
    QSortFilterProxyModel *m_proxy = nullptr;  // shown when the record asks for a sort order
    bool m_uniformRows = false;                // the list view takes one item's height for all
};

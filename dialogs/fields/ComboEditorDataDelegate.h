#pragma once
// CComboEditorDataDelegate: edits table cells whose edit role holds CComboBoxEditorData with a
// combo box of its items (texts, or images for items that are pixmaps). The edited value goes
// back as editor data with the chosen item current; a text typed into an editable list that
// names no item goes back as the editor data's text with no current item. Cells with other edit
// data use the standard editors.

#include <QStyledItemDelegate>

class CComboEditorDataDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

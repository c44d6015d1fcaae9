#pragma once
// CModelColumnSelectorComboBox: a combo box for choosing a task field by its column type; it lists
// 65 task fields by their long titles in alphabetical order. Each item's user data (Qt::UserRole)
// is the column type. CTaskFieldComboBox is the same box under the name forms use.

#include "fields/ColumnCatalogue.h"

#include <QComboBox>
#include <QList>

class CModelColumnSelectorComboBox : public QComboBox, public CModelColumnsTextData {
    Q_OBJECT
    Q_INTERFACES(IModelColumnsTextData)

public:
    explicit CModelColumnSelectorComboBox(QWidget *parent = nullptr);

    // The offered task fields, in the order they are added.
    static const QList<e_ColumnType> &offeredColumnTypes();

    // Makes the first item of the type current; type 0 or an unlisted type: no item.
    void setCurrentColumnType(int type);
    // The column type of the item at index; 0 for an index out of range.
    int columnTypeAt(int index) const;
};

class CTaskFieldComboBox : public CModelColumnSelectorComboBox {
public:
    using CModelColumnSelectorComboBox::CModelColumnSelectorComboBox;
};

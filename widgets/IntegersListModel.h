#pragma once
// CIntegersListModel: a string list model whose rows hold integers as decimal text (edit role).
// The combo boxes that offer numbered choices drawn as pictures keep their choices in one.

#include <QStringListModel>

class CIntegersListModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;

    // Appends a row holding the value; false when the row could not be inserted or written.
    bool appendInteger(int value);
    // The row's value; 0 for a row past the end (or before the first) and for text that is no
    // number.
    int integerAt(int row) const;
    // Column 0 of the first row holding the value (rows that hold no number read as 0); an invalid
    // index when no row holds it.
    QModelIndex indexOfInteger(int value) const;
};

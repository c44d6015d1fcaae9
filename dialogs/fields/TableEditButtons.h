#pragma once
// The row editing buttons the lookup table and graphical indicators dialogs share: tool buttons
// with a 24 x 24 icon that raise under the mouse, and the rule that enables the row buttons for
// a selection of rows over a list with blank rows after its end.

#include <QString>

#include <set>

class QGroupBox;
class QToolButton;
class QWidget;

// The five row editing buttons, their captions translated in the form's context.
struct RowEditButtons {
    QToolButton *cut;        // "Cut Row", Ctrl+X
    QToolButton *copy;       // "Copy Row", Ctrl+C
    QToolButton *paste;      // "Paste Row", Ctrl+V
    QToolButton *insertRow;  // "Insert Row", Ctrl++
    QToolButton *removeRow;  // "Delete Row ", Ctrl+-
};
RowEditButtons makeRowEditButtons(QWidget *parent, const char *context, bool textBeside);

// The untitled group box "gbTableNavigation" with the icon-only move buttons and the centred
// label "Move" between them.
QGroupBox *makeMoveButtonsBox(QWidget *parent, const char *context, QToolButton *&moveUp, QToolButton *&moveDown);

// A raised-on-hover tool button with the object name, caption, optional shortcut and icon
// resource; textBeside shows the caption beside the icon, else the icon only.
QToolButton *makeTableEditButton(QWidget *parent, const QString &objectName, const QString &caption,
                                 const QString &shortcut, const QString &iconPath, bool textBeside);

// The icon resources of the move buttons (Qt's own arrows).
QString moveUpIconPath();
QString moveDownIconPath();

// Removes the selected rows one by one (each later row moved up by those removed before it);
// rows the model refuses (blank rows) stay.
template <typename Model>
void removeSelectedRows(Model *model, const std::set<int> &selectedRows) {
    int removed = 0;
    for (int row : selectedRows) {
        if (model->removeRows(row - removed, 1))
            ++removed;
    }
}

// Moves each selected row one place up or down, in ascending order for both directions.
template <typename Model>
void moveSelectedRows(Model *model, const std::set<int> &selectedRows, bool up) {
    for (int row : selectedRows) {
        if (up)
            model->moveRowUp(row);
        else
            model->moveRowDown(row);
    }
}

// Enables insert and remove for a selection that starts on a list row, move up when it starts
// below the first row, move down when it neither starts nor ends on the last row or past it.
// An empty selection disables all four. count is the number of rows of the list.
void enableRowButtons(const std::set<int> &selectedRows, int count, QWidget *insertRow, QWidget *removeRow,
                      QWidget *moveUp, QWidget *moveDown);

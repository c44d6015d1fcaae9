#pragma once
// CEditingTableView: the editable table of the dialogs (and of the network diagram's boxes). A
// click on the selected cell opens its editor once the double-click time has passed, and a key
// typed meanwhile opens the editor at once with that key in it: what the user types after a click
// lands whole, at any speed. The wait is kept here rather than in the item view, whose own wait
// lets no key open an editor and hands the key to the keyboard search instead.
//
// Return or Enter in an open editor ends the edit there and goes no further: the dialog's default
// button stays unpressed. An editor the user left without a key, a click or a change of its value
// (Tab through an empty row) writes nothing (see CEditorTouchWatch): the value it opened with (a
// date editor's today) is no value typed; keys it did not take are written as typed, for the
// model to refuse in words.

#include "widgets/EditorTouchWatch.h"
#include "widgets/SecondClickWait.h"

#include <QTableView>

class CEditingTableView : public QTableView {
    Q_OBJECT

public:
    // Editing starts on a click on the selected cell and on any key.
    explicit CEditingTableView(QWidget *parent = nullptr);
    using QTableView::edit;  // edit(index), beside the trigger override below

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

protected slots:
    void commitData(QWidget *editor) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    CSecondClickWait m_secondClick;  // after a click on the selected cell
    CEditorTouchWatch m_touch;       // whether the user touched the open editor
};

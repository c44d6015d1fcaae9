#include "widgets/EditingTableView.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimerEvent>

CEditingTableView::CEditingTableView(QWidget *parent) : QTableView(parent) {
    setEditTriggers(SelectedClicked | AnyKeyPressed);
}

bool CEditingTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    if (!m_secondClick.isClick(trigger)) {
        if (!QTableView::edit(index, trigger, event))
            return false;
        const bool byKey = trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress;
        m_touch.watch(indexWidget(index), byKey, byKey ? static_cast<QKeyEvent *>(event)->text() : QString());
        return true;
    }
    // An open editor takes the focus, the delegate takes its mouse event.
    if (QTableView::edit(index, NoEditTriggers, event))
        return true;
    return m_secondClick.start(*this, index);
}

void CEditingTableView::timerEvent(QTimerEvent *event) {
    if (!m_secondClick.owns(event)) {
        QTableView::timerEvent(event);
        return;
    }
    const QModelIndex clicked = m_secondClick.take();
    if (clicked.isValid() && clicked == currentIndex() && state() != EditingState)
        edit(clicked);
}

void CEditingTableView::focusOutEvent(QFocusEvent *event) {
    // Once the focus has gone (to another window, or to a dialog a shortcut opened) the click's
    // editor is no longer wanted: it would take keys meant for elsewhere.
    m_secondClick.stop();
    QTableView::focusOutEvent(event);
}

void CEditingTableView::keyPressEvent(QKeyEvent *event) {
    // Return in an open editor ends the edit (the delegate commits it) and stops here, short of
    // the dialog's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() == EditingState) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CEditingTableView::commitData(QWidget *editor) {
    // An editor opens on a value of its own (a date editor on today): left untouched, it has
    // nothing to write.
    if (m_touch.untouched(editor))
        return;
    // Keys the editor did not take (letters in a number or date editor) are written as typed: the
    // model refuses text that is no value of the cell, where the editor's own value (a 0, today)
    // would have been written and made a row of a blank one.
    if (const QString typed = m_touch.refusedTyping(editor); !typed.isEmpty() && model()) {
        const QModelIndex cell = indexAt(editor->geometry().center());
        if (cell.isValid()) {
            model()->setData(cell, typed, Qt::EditRole);
            return;
        }
    }
    QTableView::commitData(editor);
}

void CEditingTableView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                    const QList<int> &roles) {
    // The open editor takes its cell's new value: the program's, not a touch of the user.
    CEditorTouchWatch::Loading loading(m_touch);
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

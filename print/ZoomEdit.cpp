/*
 * Remembers a line edit's text at focus-in and at Return, and puts it back when the focus leaves
 * input that is not acceptable.
 */
#include "print/ZoomEdit.h"

#include <QKeyEvent>

CZoomEdit::CZoomEdit(QWidget *parent) : QLineEdit(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QLineEdit::returnPressed, this, &CZoomEdit::handleReturnPressed);
}

void CZoomEdit::handleReturnPressed() { m_remembered = text(); }

void CZoomEdit::focusInEvent(QFocusEvent *event) {
    m_remembered = text();
    QLineEdit::focusInEvent(event);
}

void CZoomEdit::focusOutEvent(QFocusEvent *event) {
    // Restored before the base class runs, because that may emit editingFinished, whose slots
    // should read the restored text.
    if (!hasAcceptableInput())
        setText(m_remembered);
    QLineEdit::focusOutEvent(event);
}

void CZoomEdit::keyPressEvent(QKeyEvent *event) {
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

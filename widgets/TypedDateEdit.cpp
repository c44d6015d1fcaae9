#include "widgets/TypedDateEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

CTypedDateEdit::CTypedDateEdit(QWidget *parent) : QDateEdit(parent) {}

CTypedDateEdit::CTypedDateEdit(QDate date, QWidget *parent) : QDateEdit(date, parent) {}

QDate CTypedDateEdit::typedDate() const {
    m_typing.finish(*const_cast<CTypedDateEdit *>(this));
    return date();
}

void CTypedDateEdit::keyPressEvent(QKeyEvent *event) {
    m_typing.beforeKey(*this, *event);
    QDateEdit::keyPressEvent(event);
    m_typing.afterKey(*this, *event);
}

void CTypedDateEdit::focusInEvent(QFocusEvent *event) {
    m_typing.reset();
    QDateEdit::focusInEvent(event);
}

void CTypedDateEdit::focusOutEvent(QFocusEvent *event) {
    m_typing.finish(*this);
    QDateEdit::focusOutEvent(event);
}

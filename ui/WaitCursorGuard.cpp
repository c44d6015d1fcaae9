#include "ui/WaitCursorGuard.h"

#include <QCursor>

CWaitCursorGuard::CWaitCursorGuard(QWidget *widget) : m_widget(widget) {
    if (m_widget)
        m_widget->setCursor(Qt::WaitCursor);
}

CWaitCursorGuard::~CWaitCursorGuard() { restore(); }

void CWaitCursorGuard::restore() {
    if (m_widget)
        m_widget->setCursor(QCursor());
    m_widget = nullptr;
}

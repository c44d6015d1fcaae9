#include "app/base/WaitCursorGuard.h"

#include <QCursor>
#include <QWidget>

CWaitCursorGuard::CWaitCursorGuard(QWidget *widget) : m_widget(widget) {
    if (m_widget)
        m_widget->setCursor(Qt::WaitCursor);
}

CWaitCursorGuard::~CWaitCursorGuard() {
    if (m_widget)
        m_widget->setCursor(QCursor());
}

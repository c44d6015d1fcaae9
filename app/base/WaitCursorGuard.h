#pragma once
// CWaitCursorGuard: while it lives the widget shows the wait cursor; destroying it restores the
// widget's default cursor. A null widget is left alone.

#include <QPointer>
#include <QWidget>

class CWaitCursorGuard {
public:
    explicit CWaitCursorGuard(QWidget *widget) : m_widget(widget) {
        if (m_widget)
            m_widget->setCursor(Qt::WaitCursor);
    }
    ~CWaitCursorGuard() { restore(); }
    CWaitCursorGuard(const CWaitCursorGuard &) = delete;
    CWaitCursorGuard &operator=(const CWaitCursorGuard &) = delete;

    // Restores the cursor before the guard ends.
    void restore() {
        if (m_widget)
            m_widget->unsetCursor();
        m_widget = nullptr;
    }

private:
    QPointer<QWidget> m_widget;  // null once restored or destroyed
};

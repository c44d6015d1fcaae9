#pragma once
// CWaitCursorGuard: shows the wait cursor on a widget for as long as the guard lives. Put it on
// the stack around a long operation; the default cursor comes back when the scope ends, also when
// an exception leaves it. Nested guards on one widget end the wait cursor with the innermost one.

#include <QPointer>
#include <QWidget>

class CWaitCursorGuard {
public:
    // Sets Qt::WaitCursor on the widget; a null widget is ignored.
    explicit CWaitCursorGuard(QWidget *widget);
    // Sets a default cursor on the widget unless it was restored or destroyed before.
    ~CWaitCursorGuard();
    CWaitCursorGuard(const CWaitCursorGuard &) = delete;
    CWaitCursorGuard &operator=(const CWaitCursorGuard &) = delete;

    // Gives the default cursor back before the guard ends (for a message shown mid-operation).
    void restore();

private:
    QPointer<QWidget> m_widget;  // not owned; null once restored or destroyed
};

#pragma once
// CBusyGuard: brackets a batch of edits made from a window. On entry the widget is disabled with a
// wait cursor and the engine's signals are blocked (each edit's change report is merged inside the
// engine, not sent); leaving gives both back. leave() may run twice (the destructor runs it too,
// also when an edit throws); only the first run acts.

#include <QPointer>

class QObject;
class QWidget;

class CBusyGuard {
public:
    CBusyGuard(QWidget *widget, QObject *engine);
    ~CBusyGuard();
    CBusyGuard(const CBusyGuard &) = delete;
    CBusyGuard &operator=(const CBusyGuard &) = delete;

    void leave();

private:
    QPointer<QWidget> m_widget;  // not owned
    QPointer<QObject> m_engine;  // not owned
    bool m_blocked = false;      // the engine's signals were blocked here
    bool m_active = true;        // not left yet
};

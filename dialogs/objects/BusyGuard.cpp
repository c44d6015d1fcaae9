/*
 * Puts a widget and an engine into a busy state on construction and undoes exactly that in
 * leave(), skipping whichever of the two is null or has since been destroyed.
 */
#include "dialogs/objects/BusyGuard.h"

#include <QCoreApplication>
#include <QWidget>

CBusyGuard::CBusyGuard(QWidget *widget, QObject *engine) : m_widget(widget), m_engine(engine) {
    if (m_widget) {
        m_widget->setEnabled(false);
        m_widget->repaint();
        m_widget->setCursor(Qt::WaitCursor);
    }
    // Signals someone else has already blocked are left alone, so an inner guard does not unblock
    // them while an outer one is still active.
    if (m_engine && !m_engine->signalsBlocked()) {
        m_engine->blockSignals(true);
        m_blocked = true;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CBusyGuard::~CBusyGuard() { leave(); }

void CBusyGuard::leave() {
    if (!m_active)
        return;
    // Cleared first, so that a second call arriving during processEvents below returns at once.
    m_active = false;
    if (m_widget) {
        m_widget->setEnabled(true);
        m_widget->repaint();
        m_widget->unsetCursor();
    }
    if (m_engine && m_blocked)
        m_engine->blockSignals(false);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

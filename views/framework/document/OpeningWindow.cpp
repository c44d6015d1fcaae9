#include "views/framework/document/OpeningWindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>

COpeningWindow::COpeningWindow(QMdiArea *area, const QString &title) : m_area(area) {
    m_previous = area->activeSubWindow();
    m_previousMaximized = m_previous && m_previous->isMaximized();
    // A title and no buttons: the stand-in cannot be closed, minimized or restored.
    auto *window =
        new QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Where the views will be: their empty background with the document's name.
    auto *name = new QLabel(title);
    name->setAlignment(Qt::AlignCenter);
    name->setBackgroundRole(QPalette::Base);
    name->setAutoFillBackground(true);
    QFont font = name->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    name->setFont(font);
    window->setWidget(name);
    window->setWindowTitle(title);
    m_window = window;
    area->addSubWindow(window);
    window->showMaximized();
    // Painted now, before the read holds the thread; what the user types or clicks meanwhile
    // waits for the open to end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

COpeningWindow::~COpeningWindow() {
    remove();
    if (m_handedOver || !m_previous) return;
    m_area->setActiveSubWindow(m_previous);
    if (m_previousMaximized) m_previous->showMaximized();
}

void COpeningWindow::giveWayTo(const std::function<void()> &show) {
    m_handedOver = true;
    if (!m_previousMaximized) remove();
    show();
    remove();
}

void COpeningWindow::remove() {
    delete m_window.data();
}

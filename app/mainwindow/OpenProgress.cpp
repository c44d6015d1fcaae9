#include "app/mainwindow/OpenProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QStatusBar>

COpenProgress::COpenProgress(QStatusBar *statusBar, const QString &path) : m_statusBar(statusBar) {
    if (!m_statusBar || !m_statusBar->window()->isVisible() || QFileInfo(path).size() < kLongOpenBytes)
        return;
    m_bar = new QProgressBar(m_statusBar);
    m_bar->setRange(0, 0);  // busy: the read gives no steps to count
    m_bar->setMaximumWidth(200);
    m_bar->setTextVisible(false);
    m_statusBar->addPermanentWidget(m_bar);  // a temporary message would hide a normal widget
    m_bar->show();
    // The window's pending showing and painting are done now, before the read holds the thread;
    // what the user types or clicks meanwhile waits for the document.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

COpenProgress::~COpenProgress() {
    if (!m_bar)
        return;
    m_statusBar->removeWidget(m_bar);
    delete m_bar;
}

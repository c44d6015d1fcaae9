#include "app/mainwindow/OpenProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QStatusBar>

#include <utility>

COpenProgress::COpenProgress(QStatusBar *statusBar, const QString &path) : m_statusBar(statusBar) {
    if (!m_statusBar || !m_statusBar->window()->isVisible() || QFileInfo(path).size() < kLongOpenBytes)
        return;
    m_bar = new QProgressBar(m_statusBar);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setMaximumWidth(200);
    m_statusBar->addPermanentWidget(m_bar);  // a temporary message would hide a normal widget
    m_bar->show();
    // The window's pending showing and painting are done now, before the read holds the thread;
    // what the user types or clicks meanwhile waits for the document.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sincePaint.start();
    m_listening.emplace(this);
}

int COpenProgress::setPaintInterval(int milliseconds) { return std::exchange(s_paintInterval, milliseconds); }

COpenProgress::~COpenProgress() {
    m_listening.reset();
    if (!m_bar)
        return;
    m_statusBar->removeWidget(m_bar);
    delete m_bar;
}

void COpenProgress::progressed(int permille) {
    const int percent = permille / 10;
    if (!m_bar || percent <= m_bar->value() || m_sincePaint.elapsed() < s_paintInterval)
        return;
    // The bar paints a new value at once: the events waiting meanwhile (the document's own
    // notices among them) are not run in the middle of the read.
    m_bar->setValue(percent);
    m_sincePaint.start();
}

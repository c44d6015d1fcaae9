#include "views/network/NetworkBuildProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace {
int g_delayMs = 500;
// Steps between two looks at the clock: a look costs next to nothing.
constexpr qsizetype kStepsBetweenChecks = 256;
// The bar's range.
constexpr qsizetype kBarIncrements = 200;
// Time between two turns of the event loop while the dialog shows: a turn also lets the scene go
// through all its new items, so it comes often enough for the bar and Cancel, and no more.
int g_turnIntervalMs = 100;
}  // namespace

int CNetworkBuildProgress::delayMs() { return g_delayMs; }
void CNetworkBuildProgress::setDelayMs(int ms) { g_delayMs = std::max(0, ms); }
int CNetworkBuildProgress::turnIntervalMs() { return g_turnIntervalMs; }
void CNetworkBuildProgress::setTurnIntervalMs(int ms) { g_turnIntervalMs = std::max(0, ms); }

CNetworkBuildProgress::CNetworkBuildProgress(QWidget *window, qsizetype steps)
    : m_window(window), m_steps(std::max<qsizetype>(1, steps)) {
    m_timer.start();
}

CNetworkBuildProgress::~CNetworkBuildProgress() = default;

bool CNetworkBuildProgress::advance(qsizetype done) {
    if (m_cancelled)
        return false;
    if (done < m_nextCheck)
        return true;
    m_nextCheck = done + kStepsBetweenChecks;
    const qint64 now = m_timer.elapsed();
    if (!m_dialog) {
        if (now < g_delayMs)
            return true;
        m_dialog = std::make_unique<QProgressDialog>(
            QCoreApplication::translate("CNetWorkTaskSceneEx", "Drawing the network diagram..."),
            QCoreApplication::translate("CNetWorkTaskSceneEx", "Cancel"), 0, int(kBarIncrements), m_window.data());
        m_dialog->setWindowTitle(QCoreApplication::translate("CNetWorkTaskSceneEx", "Network Diagram"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    } else if (now - m_lastTurn < g_turnIntervalMs) {
        return true;
    }
    m_lastTurn = now;
    // A modal dialog's setValue lets the event loop run: the bar repaints and Cancel is taken.
    m_dialog->setValue(int(std::min<qsizetype>(kBarIncrements, done * kBarIncrements / m_steps)));
    QCoreApplication::processEvents();
    m_cancelled = m_dialog->wasCanceled();
    return !m_cancelled;
}

bool CNetworkBuildProgress::finish() {
    if (m_cancelled)
        return false;
    if (!m_dialog)
        return true;
    // The input that came while the build ran since the last turn is still queued: it goes to the
    // dialog while it shows, not to whatever lies under it once it is gone.
    m_dialog->setValue(int(kBarIncrements));
    QCoreApplication::processEvents();
    m_cancelled = m_dialog->wasCanceled();
    return !m_cancelled;
}

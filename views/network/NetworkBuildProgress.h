#pragma once
// CNetworkBuildProgress: the progress of one build of a network diagram. A build that ends within
// half a second shows nothing. A longer one shows an application-modal progress dialog with a
// Cancel button; from then on each step the build reports lets the program repaint and take the
// click (a nested event loop, ten times a second), and tells the build when the user cancelled it.
//
//   CNetworkBuildProgress progress(window, boxes + links);
//   for (...) { ...; if (!progress.advance(++done)) return cancelled(); }
//   if (!progress.finish()) return cancelled();
//
// While the dialog shows, the builder must expect any queued call to run between two steps.

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class QProgressDialog;
class QWidget;

class CNetworkBuildProgress {
public:
    // window: the dialog's parent (may be null); steps: how many steps the build reports.
    CNetworkBuildProgress(QWidget *window, qsizetype steps);
    ~CNetworkBuildProgress();
    CNetworkBuildProgress(const CNetworkBuildProgress &) = delete;
    CNetworkBuildProgress &operator=(const CNetworkBuildProgress &) = delete;

    // Reports that done steps are done; false once the user has cancelled the build.
    bool advance(qsizetype done);
    // The build is done: while the dialog shows, it takes what the user did during the build's
    // last stretch (a click on Cancel then still cancels, and no click goes past the dialog to
    // the window under it). False when the user has cancelled the build.
    bool finish();
    bool cancelled() const { return m_cancelled; }
    // Whether the dialog has been shown.
    bool shown() const { return m_dialog != nullptr; }

    // How long a build runs before the dialog shows (500 ms; tests set 0).
    static int delayMs();
    static void setDelayMs(int ms);
    // How often the event loop runs while the dialog shows (every 100 ms; tests set 0: at every
    // look at the clock, every 256 steps).
    static int turnIntervalMs();
    static void setTurnIntervalMs(int ms);

private:
    QPointer<QWidget> m_window;
    qsizetype m_steps;
    qsizetype m_nextCheck = 0;
    qint64 m_lastTurn = 0;  // when the event loop last ran, on m_timer
    QElapsedTimer m_timer;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};

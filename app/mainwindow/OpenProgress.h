#pragma once
// COpenProgress: the main window's face while a long open reads its file. The window is painted
// first, with a progress bar in its status bar beside the message naming the file, and only then
// is the file read: a document of many tasks takes seconds to read and schedule, and the window
// should not sit unpainted (at the program's start) or frozen without a word meanwhile. While it
// lives it hears how far the reading and scheduling are and moves the bar (0 to 100), painting it
// at most once in paintInterval() milliseconds (each paint holds up the read); the bar goes when
// the object does. A file shorter than kLongOpenBytes opens without it. While the bar is shown,
// the MDI area shows the document's name in a window of its own until the document is in.

#include "platform/ProgressReport.h"

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <optional>

class QProgressBar;
class QStatusBar;

class COpenProgress : public kvt::platform::IProgressSink {
public:
    static constexpr qint64 kLongOpenBytes = qint64(1) << 20;

    COpenProgress(QStatusBar *statusBar, const QString &path);
    ~COpenProgress() override;
    COpenProgress(const COpenProgress &) = delete;
    COpenProgress &operator=(const COpenProgress &) = delete;

    void progressed(int permille) override;
    // Whether the bar is shown: the open is long and the window visible.
    bool isShown() const { return m_bar != nullptr; }

    static int paintInterval() { return s_paintInterval; }
    // Tests paint every step (0); returns the interval before.
    static int setPaintInterval(int milliseconds);

private:
    static inline int s_paintInterval = 50;

    QStatusBar *m_statusBar;
    QProgressBar *m_bar = nullptr;
    QElapsedTimer m_sincePaint;  // since the bar was last painted
    std::optional<kvt::platform::CProgressSinkScope> m_listening;  // while the bar is there
};

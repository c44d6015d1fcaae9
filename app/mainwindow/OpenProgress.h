#pragma once
// COpenProgress: the main window's face while a long open reads its file. The window is painted
// first, with a busy bar in its status bar beside the message naming the file, and only then is
// the file read: a document of many tasks takes seconds to read and schedule, and the window
// should not sit unpainted (at the program's start) or frozen without a word meanwhile. The bar
// goes when the object does. A file shorter than kLongOpenBytes opens without it.

#include <QString>
#include <QtGlobal>

class QProgressBar;
class QStatusBar;

class COpenProgress {
public:
    static constexpr qint64 kLongOpenBytes = qint64(1) << 20;

    COpenProgress(QStatusBar *statusBar, const QString &path);
    ~COpenProgress();
    COpenProgress(const COpenProgress &) = delete;
    COpenProgress &operator=(const COpenProgress &) = delete;

private:
    QStatusBar *m_statusBar;
    QProgressBar *m_bar = nullptr;
};

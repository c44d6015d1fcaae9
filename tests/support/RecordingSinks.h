#pragma once
// Sinks that record what the program would have shown and answer without showing anything (or,
// for message boxes, after showing them modally when asked).

#include "ui/FileDialogs.h"
#include "ui/HyperlinkOpener.h"
#include "ui/MessageBox.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace kvt::test {

// Shows the box the program would show as a modal window with its own event loop, as the dialog
// sink does, and answers it once it has come up (is the active window, or after a while when the
// platform activates nothing): focus leaves the widget that asked, and posted work runs meanwhile.
// Returns how many turns its event loop ran while the box was up (at least one once it ran).
inline int execModalMessageBox(const CMessageBoxRequest &request, int answer) {
    const std::unique_ptr<QMessageBox> box = createMessageBox(request);
    QMessageBox *window = box.get();
    int turns = 0;
    QTimer answering;
    answering.setInterval(1);
    QObject::connect(&answering, &QTimer::timeout, window, [window, answer, &turns] {
        if (!window->isVisible())
            return;
        ++turns;
        if ((window->isActiveWindow() && turns > 3) || turns > 500)
            window->done(answer);
    });
    answering.start();
    window->exec();
    return turns;
}

struct RecordingMessageBoxes : IMessageBoxSink {
    QList<CMessageBoxRequest> shown;
    // What each box answers: the next of answers while there are any, else answer.
    int answer = QMessageBox::Ok;
    QList<int> answers;
    // Off: answers at once without showing anything. On: each box also runs as a real modal box
    // does (execModalMessageBox), for the paths where what happens during its event loop counts.
    bool modal = false;
    // The boxes that came up modally and whose own event loop ran until they were answered.
    int nestedLoops = 0;
    int exec(const CMessageBoxRequest &request) override {
        shown << request;
        const int given = answers.isEmpty() ? answer : answers.takeFirst();
        if (modal && execModalMessageBox(request, given) > 0)
            ++nestedLoops;
        return given;
    }
};

// Installs a recording sink for the lifetime of the object.
struct MessageBoxRecorder {
    std::shared_ptr<RecordingMessageBoxes> sink = std::make_shared<RecordingMessageBoxes>();
    std::shared_ptr<IMessageBoxSink> previous = setMessageBoxSink(sink);
    ~MessageBoxRecorder() { setMessageBoxSink(previous); }
    const QList<CMessageBoxRequest> &shown() const { return sink->shown; }
};

struct RecordingUrlOpener : IUrlOpener {
    QList<QUrl> opened;
    bool result = true;  // what the desktop answers
    bool openUrl(const QUrl &url) override {
        opened << url;
        return result;
    }
};

struct AnsweringFileDialogs : IFileDialogSink {
    QStringList answers;     // returned one by one; empty string when exhausted
    QStringList startPaths;  // what each dialog was started with
    QStringList saveFilters; // the file types each save dialog offered
    QString next() { return answers.isEmpty() ? QString() : answers.takeFirst(); }
    QString getSaveFileName(QWidget *, const QString &, const QString &startPath, const QString &filter, QString *,
                            QFileDialog::Options) override {
        startPaths << startPath;
        saveFilters << filter;
        return next();
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &folder, const QString &, QString *,
                            QFileDialog::Options) override {
        startPaths << folder;
        return next();
    }
    QStringList getOpenFileNames(QWidget *, const QString &, const QString &folder, const QString &, QString *,
                                 QFileDialog::Options) override {
        startPaths << folder;
        QStringList all = answers;
        answers.clear();
        return all;
    }
};

}  // namespace kvt::test

#pragma once
// Sinks that record what the program would have shown and answer without showing anything.

#include "ui/FileDialogs.h"
#include "ui/HyperlinkOpener.h"
#include "ui/MessageBox.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace kvt::test {

struct RecordingMessageBoxes : IMessageBoxSink {
    QList<CMessageBoxRequest> shown;
    int answer = QMessageBox::Ok;
    int exec(const CMessageBoxRequest &request) override {
        shown << request;
        return answer;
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
    QString next() { return answers.isEmpty() ? QString() : answers.takeFirst(); }
    QString getSaveFileName(QWidget *, const QString &, const QString &startPath, const QString &, QString *,
                            QFileDialog::Options) override {
        startPaths << startPath;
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

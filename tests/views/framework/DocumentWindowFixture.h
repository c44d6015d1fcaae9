#pragma once
// A main window for document windows under test: an MDI area, an undo group, a project file
// watcher and a host that records what the windows ask of it, with message boxes and file
// dialogs answered from queues. Imports and exports of project XML use the real exchange code.

#include "StubViews.h"
#include "TestSupport.h"

#include "pluginhost/XmlDocumentServices.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"
#include "views/framework/document/DocumentWindowHost.h"
#include "views/framework/document/MdiChild.h"
#include "views/framework/document/ProjectFileWatcher.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>
#include <QUndoGroup>

#include <deque>
#include <memory>

namespace kvt::test {

// Answers boxes from a queue (Cancel when empty) and records them.
class CRecordingMessageSink : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override {
        requests.push_back(request);
        if (answers.empty())
            return QMessageBox::Cancel;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    QList<CMessageBoxRequest> requests;
};

// Answers save dialogs from a queue (cancel when empty) and records the filters offered.
class CRecordingFileDialogSink : public IFileDialogSink {
public:
    QString getSaveFileName(QWidget *, const QString &, const QString &startPath, const QString &filter,
                            QString *selected, QFileDialog::Options) override {
        proposed << startPath;
        filters << filter;
        selectedFilters << (selected ? *selected : QString());
        if (names.empty())
            return QString();
        const QString name = names.front();
        names.pop_front();
        return name;
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override {
        return QString();
    }
    QStringList getOpenFileNames(QWidget *, const QString &, const QString &, const QString &, QString *,
                                 QFileDialog::Options) override {
        return {};
    }
    std::deque<QString> names;
    QStringList proposed;
    QStringList filters;
    QStringList selectedFilters;
};

class CTestHost : public QMainWindow, public IDocumentWindowHost {
    Q_OBJECT

public:
    CTestHost();
    // The windows go before the host's interface does.
    ~CTestHost() override { delete area; }

    QWidget *hostWidget() override { return this; }
    IMainFrame *mainFrame() override { return &frame; }
    int workingMode() override { return mode; }
    CKvtProjectFileWatcher *projectFileWatcher() override { return watcher; }
    bool isViewToolBoxVisible() override { return toolBoxVisible; }
    void checkViewButton(const QUuid &id) override { checkedViews << id; }
    void setViewButtonsEnabled(bool enabled) override { calls << QStringLiteral("buttons %1").arg(enabled); }
    QAction *splitAction() override { return split; }
    void showStatusMessage(const QString &text, int) override { statusMessages << text; }
    void addRecentFile(const QString &path) override { recentFiles << path; }
    void registerDocumentWindow(CMdiChild *) override { calls << QStringLiteral("register"); }
    void unregisterDocumentWindow(CMdiChild *) override { calls << QStringLiteral("unregister"); }

    QMdiArea *area;
    QUndoGroup *undoGroup;
    CKvtProjectFileWatcher *watcher;
    QAction *split;
    CStubMainFrame frame;
    int mode = 1;
    bool toolBoxVisible = false;
    QList<QUuid> checkedViews;
    QStringList calls;
    QStringList statusMessages;
    QStringList recentFiles;

signals:
    void toolBoxVisibilityChanged(bool visible);
};

// Every test gets a shown host, the sinks and a folder; windows left open are closed unasked.
class DocumentWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    CMdiChild *newDocument() { return CMdiChild::newDocument(host->area, host.get(), host->undoGroup); }
    CMdiChild *openFile(const QString &path) {
        CMdiChild *window = CMdiChild::openFile(host->area, host.get(), path, host->undoGroup);
        if (!window && !boxes->requests.isEmpty())
            ADD_FAILURE() << "open failed: " << boxes->requests.last().text.toStdString() << " / "
                          << boxes->requests.last().detailedText.toStdString();
        return window;
    }
    CMdiChild *importFile(const QString &path) {
        return CMdiChild::importFile(path, host.get(), host->area, host->undoGroup);
    }
    // Makes the document modified through an undoable edit of the project.
    static void editProject(CMdiChild *window);
    // A small plan as project XML, written into the test's folder.
    QString planFile();

    std::unique_ptr<CTestHost> host;
    std::shared_ptr<CRecordingMessageSink> boxes;
    std::shared_ptr<CRecordingFileDialogSink> dialogs;
    TempDir dir;
};

}  // namespace kvt::test

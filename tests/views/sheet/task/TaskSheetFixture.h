#pragma once
// A task sheet's document for the tests: a plan saved as .kvt and opened again, recording message
// boxes and file dialogs, the deferred-call dispatcher, and the outline as text.

#include "SheetDocumentFixture.h"
#include "TestSupport.h"

#include "engine/Document.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"
#include "views/sheet/task/TaskSheetView.h"

#include <QStringList>
#include <QWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace kvt::test {

// Records every box and answers with the scripted button (Ok when none is left).
class CAnsweringBoxes : public IMessageBoxSink {
public:
    int exec(const CMessageBoxRequest &request) override {
        texts << request.text;
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    }
    QStringList texts;
    QList<int> answers;
};

// Answers the open-file dialog with a scripted path and records the folder it started in.
class CAnsweringFileDialogs : public IFileDialogSink {
public:
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override {
        return {};
    }
    QString getOpenFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter, QString *,
                            QFileDialog::Options) override {
        captions << caption;
        folders << folder;
        filters << filter;
        return answer;
    }
    QStringList getOpenFileNames(QWidget *, const QString &, const QString &, const QString &, QString *,
                                 QFileDialog::Options) override {
        return {};
    }
    QString answer;
    QStringList captions, folders, filters;
};

// Five plain tasks "Task 1" .. "Task 5".
QString fiveTasksSql();

class TaskSheetDocument : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a document for the plan (replacing the one of SetUp).
    void openPlan(const QString &sql);

    IProject &project() { return *document->GetProject(); }
    ITask *task(int number) { return project().GetTaskByNumber(number); }
    QUndoStack &undoStack() { return *document->GetUndoStack(); }
    // The tasks in number order as "number name" with the parent's number after a slash when the
    // parent is not the project summary task: "1 Design", "3 Wall/2".
    QStringList outline();
    // A task sheet of the document made through the view class factory, shown at 900 x 600.
    void showTaskSheet(std::shared_ptr<QWidget> &widget, std::shared_ptr<CTaskSheetView> &view);

    TempDir dir;
    std::shared_ptr<CAnsweringBoxes> boxes = std::make_shared<CAnsweringBoxes>();
    std::shared_ptr<CAnsweringFileDialogs> dialogs = std::make_shared<CAnsweringFileDialogs>();
    std::shared_ptr<IMessageBoxSink> previousBoxes;
    std::shared_ptr<IFileDialogSink> previousDialogs;
    CTestCallDispatcher dispatcher;
    std::shared_ptr<CBaseDocument> document;
};

}  // namespace kvt::test

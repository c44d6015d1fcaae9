#include "TaskSheetFixture.h"

#include "model/Task.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewClassFactory.h"

#include <QCoreApplication>

namespace kvt::test {

QString fiveTasksSql() { return largePlanSql(5); }

void TaskSheetDocument::SetUp() {
    previousBoxes = setMessageBoxSink(boxes);
    previousDialogs = setFileDialogSink(dialogs);
    openPlan(QString::fromUtf8(kSheetPlanSql));
}

void TaskSheetDocument::TearDown() {
    if (document)
        document->GetUndoStack()->clear();
    document.reset();
    setFileDialogSink(previousDialogs);
    setMessageBoxSink(previousBoxes);
}

void TaskSheetDocument::openPlan(const QString &sql) {
    if (document)
        document->GetUndoStack()->clear();
    static int serial = 0;
    document = sheetDocumentFromSql(dir.file(QStringLiteral("plan%1.kvt").arg(++serial)), sql);
    // The engine's first schedule after opening runs on the next turn, as in the program.
    QCoreApplication::processEvents();
}

QStringList TaskSheetDocument::outline() {
    QStringList lines;
    for (int number = 1, last = project().GetLastTaskNumber(); number <= last; ++number) {
        const ITask *shown = task(number);
        if (!shown)
            continue;
        QString line = QStringLiteral("%1 %2").arg(number).arg(shown->GetName());
        if (shown->GetParentID() != CTask::ProjectSummaryTaskID) {
            const ITask *parent = project().GetTask(shown->GetParentID());
            line += QStringLiteral("/%1").arg(parent->GetNumber());
        }
        lines << line;
    }
    return lines;
}

void TaskSheetDocument::showTaskSheet(std::shared_ptr<QWidget> &widget, std::shared_ptr<CTaskSheetView> &view) {
    CViewClassFactory factory(nullptr, document.get());
    widget = factory.createView(ViewId::TaskSheetView);
    view = std::dynamic_pointer_cast<CTaskSheetView>(widget);
    ASSERT_TRUE(view);
    view->resize(900, 600);
    view->show();
}

}  // namespace kvt::test

#include "dialogs/objects/ObjectDialogs.h"

#include "dialogs/objects/FindReplaceDialog.h"
#include "dialogs/objects/GoToDialog.h"
#include "dialogs/objects/ResourceInformationDlg.h"
#include "dialogs/objects/TaskInformationDlg.h"
#include "dialogs/objects/TaskLinkageDlg.h"
#include "dialogs/objects/TaskQuickDialogs.h"
#include "ui/FindReplaceSettings.h"
#include "views/framework/LinkDialogRunner.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/TasksViewWithMultiSel.h"
#include "views/sheet/resource/ResourceDialogLauncher.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/sheet/task/GoToDialogRunner.h"

#include <QPointer>
#include <QTabWidget>

namespace {

void runGoTo(const CGoToRequest &request) {
    // The date field starts on today by the views' clock (the one tests set), not the system's.
    CGoToDialog dialog(request.parent, request.dateMode && bool(request.onDate),
                       CTasksViewWithMultiSel::currentTime().date());
    if (request.onTaskId)
        QObject::connect(&dialog, &CGoToDialog::IdSelected, &dialog, request.onTaskId);
    if (request.onDate)
        QObject::connect(&dialog, &CGoToDialog::DateSelected, &dialog, request.onDate);
    dialog.exec();
}

void runFindReplace(CBaseTableView &view, CFindReplaceSettings &settings) {
    // The dialog deletes itself when it closes.
    QPointer<CFindReplaceDialog> dialog = new CFindReplaceDialog(&view);
    dialog->setView(&view, &settings);
    dialog->exec();
}

void runLinkDialog(IDocument *document, const DBOID &predecessor, const DBOID &successor, QWidget *parent) {
    if (!CTaskLinkageDlg::isLinked(document, predecessor, successor))
        return;  // the tasks or their link went away
    CTaskLinkageDlg dialog(parent, document, predecessor, successor);
    dialog.exec();
}

// The resource sheet's dialogs: Resource Information (also on its Notes page) and Go To.
class CResourceDialogs : public IResourceDialogLauncher {
public:
    bool runResourceInformation(IDocument *document, int resourceNumber, QWidget *parent, bool notesPage) override {
        CResourceInformationDlg dialog(parent, document, resourceNumber);
        if (notesPage)
            dialog.tabWidget()->setCurrentIndex(CResourceInformationDlg::NotesPage);
        return dialog.exec() == QDialog::Accepted;
    }
    void runGoTo(IDocument *, QWidget *parent, const std::function<void(int)> &picked) override {
        CGoToDialog dialog(parent, false, CTasksViewWithMultiSel::currentTime().date());
        if (picked)
            QObject::connect(&dialog, &CGoToDialog::IdSelected, &dialog, picked);
        dialog.exec();
    }
};

// The task views' dialogs: Task Information (also on its Notes page) and the quick-edit dialogs.
class CTaskDialogs : public CTaskQuickDialogLauncher {
public:
    bool runTaskInformation(IDocument *document, int taskNumber, QWidget *parent, bool notesPage) override {
        CTaskInformationDlg dialog(parent, document, taskNumber);
        if (notesPage)
            dialog.tabWidget()->setCurrentIndex(CTaskInformationDlg::NotesPage);
        return dialog.exec() == QDialog::Accepted;
    }
    bool hasTaskInformation() const override { return true; }
};

}  // namespace

void installObjectDialogs() {
    setGoToDialogRunner(runGoTo);
    CBaseTableView::setFindReplaceRunner(runFindReplace);
    setLinkDialogRunner(runLinkDialog);
    setResourceDialogLauncher(std::make_shared<CResourceDialogs>());
    setTaskDialogLauncher(std::make_shared<CTaskDialogs>());
}

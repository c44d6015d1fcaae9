#include "dialogs/objects/ObjectDialogs.h"

#include "dialogs/objects/FindReplaceDialog.h"
#include "dialogs/objects/GoToDialog.h"
#include "ui/FindReplaceSettings.h"
#include "views/sheet/table/BaseTableView.h"
#include "views/sheet/task/GoToDialogRunner.h"

#include <QPointer>

namespace {

void runGoTo(const CGoToRequest &request) {
    CGoToDialog dialog(request.parent, request.dateMode && bool(request.onDate));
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

}  // namespace

void installObjectDialogs() {
    setGoToDialogRunner(runGoTo);
    CBaseTableView::setFindReplaceRunner(runFindReplace);
}

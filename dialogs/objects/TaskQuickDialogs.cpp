#include "dialogs/objects/TaskQuickDialogs.h"

#include "dialogs/objects/CostDlg.h"
#include "dialogs/objects/EntryDlg.h"
#include "dialogs/objects/LinkDlg.h"
#include "dialogs/objects/TrackingDlg.h"
#include "dialogs/objects/WorkDlg.h"

#include <QDialog>

#include <memory>

bool runTaskQuickDialog(int dialog, IDocument *document, ITask *task, QWidget *parent) {
    if (!document || !task)
        return false;
    std::unique_ptr<QDialog> shown;
    switch (dialog) {
    case EntryDialog:
        shown = std::make_unique<CEntryDlg>(document, task, parent);
        break;
    case CostDialog:
        shown = std::make_unique<CCostDlg>(document, task, parent);
        break;
    case WorkDialog:
        shown = std::make_unique<CWorkDlg>(document, task, parent);
        break;
    case TrackingDialog:
        shown = std::make_unique<CTrackingDlg>(document, task, parent);
        break;
    case LinkDialog:
        shown = std::make_unique<CLinkDlg>(document, task, parent);
        break;
    default:
        return false;
    }
    return shown->exec() == QDialog::Accepted;
}

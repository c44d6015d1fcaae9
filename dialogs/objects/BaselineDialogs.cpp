/*
 * Runs the two baseline dialogs modally from the stack and reads their answers once exec() returns
 * Accepted; after a cancelled creation the caller's two strings are left untouched.
 */
#include "dialogs/objects/BaselineDialogs.h"

#include "dialogs/objects/ChangeBaseLineDlg.h"
#include "dialogs/objects/CreateNewBaseLineDlg.h"

bool runCreateBaselineDialog(QWidget *, QString *name, QString *comments) {
    // Both dialogs are made without a parent, as the commands always made them.
    CCreateNewBaseLineDlg dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *name = dialog.baseLineName();
    *comments = dialog.baseLineComments();
    return true;
}

int runChooseBaselineDialog(QWidget *, IProject *project, const QString &title) {
    ChangeBaseLineDlg dialog(project);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.selectedIndex();
}

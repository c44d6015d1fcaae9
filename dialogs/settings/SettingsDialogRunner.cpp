#include "dialogs/settings/SettingsDialogRunner.h"

namespace {

SettingsDialogRunner &runner() {
    static SettingsDialogRunner current;
    return current;
}

}  // namespace

int runSettingsDialog(QDialog &dialog) {
    const SettingsDialogRunner &current = runner();
    return current ? current(dialog) : dialog.exec();
}

void setSettingsDialogRunner(SettingsDialogRunner runner) { ::runner() = std::move(runner); }

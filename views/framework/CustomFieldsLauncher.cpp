#include "views/framework/CustomFieldsLauncher.h"

#include <utility>

namespace {
CustomFieldsDialogRunner &installedCustomFieldsRunner() {
    static CustomFieldsDialogRunner runner;
    return runner;
}
}  // namespace

void setCustomFieldsDialogRunner(CustomFieldsDialogRunner runner) { installedCustomFieldsRunner() = std::move(runner); }

bool runInstalledCustomFieldsDialog(QWidget *parent, IDocument *document, int modelKind) {
    const CustomFieldsDialogRunner &runner = installedCustomFieldsRunner();
    return runner && runner(parent, document, modelKind);
}

bool isCustomFieldsDialogInstalled() { return static_cast<bool>(installedCustomFieldsRunner()); }

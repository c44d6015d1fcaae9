/*
 * Keeps the one launcher of the process in a function-local static; the getter's raw pointer does
 * not keep it alive across a later install.
 */
#include "views/sheet/resource/ResourceDialogLauncher.h"

#include <utility>

namespace {

std::shared_ptr<IResourceDialogLauncher> &installedLauncher() {
    static std::shared_ptr<IResourceDialogLauncher> launcher;
    return launcher;
}

}  // namespace

void setResourceDialogLauncher(std::shared_ptr<IResourceDialogLauncher> launcher) {
    installedLauncher() = std::move(launcher);
}

IResourceDialogLauncher *resourceDialogLauncher() { return installedLauncher().get(); }

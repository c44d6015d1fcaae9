#include "views/framework/TaskDialogLauncher.h"

#include <utility>

namespace {
std::shared_ptr<ITaskDialogLauncher> &installed() {
    static std::shared_ptr<ITaskDialogLauncher> launcher;
    return launcher;
}
}  // namespace

void setTaskDialogLauncher(std::shared_ptr<ITaskDialogLauncher> launcher) { installed() = std::move(launcher); }

ITaskDialogLauncher *taskDialogLauncher() { return installed().get(); }

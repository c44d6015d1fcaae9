#include "views/sheet/task/GoToDialogRunner.h"

namespace {

GoToDialogRunner &installed() {
    static GoToDialogRunner runner;
    return runner;
}

}  // namespace

void setGoToDialogRunner(GoToDialogRunner runner) { installed() = std::move(runner); }

const GoToDialogRunner &goToDialogRunner() { return installed(); }

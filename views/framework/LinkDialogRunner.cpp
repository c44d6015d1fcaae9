#include "views/framework/LinkDialogRunner.h"

#include <utility>

namespace {
LinkDialogRunner &installedLinkRunner() {
    static LinkDialogRunner runner;
    return runner;
}
}  // namespace

void setLinkDialogRunner(LinkDialogRunner runner) { installedLinkRunner() = std::move(runner); }

const LinkDialogRunner &linkDialogRunner() { return installedLinkRunner(); }

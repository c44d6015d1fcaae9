// The process-wide default warning notifier.

#include "engine/IWarningNotifier.h"

namespace {

std::shared_ptr<IWarningNotifier> &defaultNotifier() {
    static std::shared_ptr<IWarningNotifier> notifier;  // installed by the GUI; GUI thread only
    return notifier;
}

}  // namespace

std::shared_ptr<IWarningNotifier> defaultWarningNotifier() { return defaultNotifier(); }

void setDefaultWarningNotifier(std::shared_ptr<IWarningNotifier> notifier) { defaultNotifier() = std::move(notifier); }

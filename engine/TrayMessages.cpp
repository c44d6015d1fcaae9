// The process-wide default tray.

#include "engine/ITrayMessages.h"

namespace {

std::shared_ptr<ITrayMessages> &defaultTray() {
    static std::shared_ptr<ITrayMessages> tray;  // installed by the GUI; GUI thread only
    return tray;
}

}  // namespace

std::shared_ptr<ITrayMessages> defaultTrayMessages() { return defaultTray(); }

void setDefaultTrayMessages(std::shared_ptr<ITrayMessages> tray) { defaultTray() = std::move(tray); }

#include "ui/MainFrame.h"

#include <QApplication>
#include <QWidget>

#include <atomic>

namespace {
std::atomic<bool> &updatesLocked() {
    static std::atomic<bool> flag{false};
    return flag;
}
}  // namespace

bool isUpdatesLocked() { return updatesLocked().load(); }

void setUpdatesLockedFlag(bool locked) { updatesLocked().store(locked); }

QWidget *mainFrameWidget() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<IMainFrame *>(widget))
            return widget;
    }
    return nullptr;
}

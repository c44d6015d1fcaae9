#include "ui/UiStateTimer.h"

namespace {
IUiStateTimer *&registeredTimer() {
    static IUiStateTimer *timer = nullptr;
    return timer;
}
}  // namespace

void setUiStateTimer(IUiStateTimer *timer) {
    registeredTimer() = timer;
}

IUiStateTimer *uiStateTimer() {
    return registeredTimer();
}

bool isUiStateTimerRunning() {
    IUiStateTimer *timer = registeredTimer();
    return timer && timer->isUiStateTimerRunning();
}

void stopUiStateTimer() {
    if (IUiStateTimer *timer = registeredTimer())
        timer->stopUiStateTimer();
}

void startUiStateTimer() {
    if (IUiStateTimer *timer = registeredTimer())
        timer->startUiStateTimer();
}

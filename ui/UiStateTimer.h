#pragma once
// The application's UI-state refresh (its 1000 ms timer and the focus-change connection to the
// main window) as the widgets below the application see it. The application object registers
// itself at start-up; without a registration the calls do nothing, so widgets and dialogs work
// the same in tests and tools that run no application object.

class IUiStateTimer {
public:
    // True while the timer runs.
    virtual bool isUiStateTimerRunning() const = 0;
    // Stops the timer and drops the focus connection; nothing when it is not running.
    virtual void stopUiStateTimer() = 0;
    // Restores the focus connection and starts the timer; nothing while it runs.
    virtual void startUiStateTimer() = 0;

protected:
    ~IUiStateTimer() = default;
};

// The registered timer (not owned); null registers none.
void setUiStateTimer(IUiStateTimer *timer);
IUiStateTimer *uiStateTimer();

// The calls on the registered timer; nothing (and false) without one.
bool isUiStateTimerRunning();
void stopUiStateTimer();
void startUiStateTimer();

#pragma once
// IWarningNotifier: how the engine tells the user about an edit it refused without an error (for
// example changing the type of an assigned resource). The GUI installs one that shows a warning
// box with an OK button; tests install a recording fake. An engine without one writes the warning
// to the log.

#include <QString>

class IWarningNotifier {
public:
    virtual ~IWarningNotifier() = default;
    virtual void showWarning(const QString &title, const QString &text) = 0;
};

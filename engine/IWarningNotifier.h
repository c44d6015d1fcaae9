#pragma once
// IWarningNotifier: how the engine tells the user about an edit it refused without an error (for
// example changing the type of an assigned resource). The GUI installs one as the process-wide
// default (setDefaultWarningNotifier) that shows a warning box with an OK button; an engine may be
// given its own (tests record the warnings). Without either, the warning goes to the log.

#include <QString>

#include <memory>

class IWarningNotifier {
public:
    virtual ~IWarningNotifier() = default;
    virtual void showWarning(const QString &title, const QString &text) = 0;
};

// The notifier of engines that were given none; null until the GUI installs one.
std::shared_ptr<IWarningNotifier> defaultWarningNotifier();
void setDefaultWarningNotifier(std::shared_ptr<IWarningNotifier> notifier);

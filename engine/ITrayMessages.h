#pragma once
// ITrayMessages: the balloon messages of the main window's tray icon, through which resource
// levelling tells the user what it did. The GUI installs its tray as the process-wide default
// (setDefaultTrayMessages); an engine may be given its own (tests record the messages). Without
// either, the messages go to the log.

#include <QString>

#include <memory>

class ITrayMessages {
public:
    virtual ~ITrayMessages() = default;
    // Shows the text as a warning balloon titled with the product name; nothing without a tray.
    virtual void showTrayMessage(const QString &text) = 0;
};

// The tray of engines that were given none; null until the GUI installs one.
std::shared_ptr<ITrayMessages> defaultTrayMessages();
void setDefaultTrayMessages(std::shared_ptr<ITrayMessages> tray);

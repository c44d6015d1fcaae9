#pragma once
// A warning box with one OK button under a window title of its own, through the registered
// message-box sink (ui/MessageBox.h). An empty text shows nothing.

#include <QString>

void showTitledWarningMessage(const QString &title, const QString &text);

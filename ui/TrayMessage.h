#pragma once
// The balloon message of the main window's tray icon. The main window sets theTrayIcon when it
// creates its tray icon; without one the messages are dropped.

#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

extern QPointer<QSystemTrayIcon> theTrayIcon;

// A warning balloon titled "Kavetra" for 5000 ms; nothing without a tray icon.
void showTrayMessage(const QString &text);

#include "ui/TrayMessage.h"

QPointer<QSystemTrayIcon> theTrayIcon;

void showTrayMessage(const QString &text) {
    if (theTrayIcon)
        theTrayIcon->showMessage(QStringLiteral("Kavetra"), text, QSystemTrayIcon::Warning, 5000);
}

#include "app/mainwindow/PluginExchangeFolder.h"

#include <QDir>
#include <QUuid>

CPluginExchangeFolder::CPluginExchangeFolder() {
    const QString parent = QStringLiteral("%1/%2").arg(QDir::tempPath(), QStringLiteral("TempPlugins"));
    if (!QDir().mkpath(parent))
        return;
    m_dir = std::make_unique<QTemporaryDir>(
        QStringLiteral("%1/%2").arg(parent, QUuid::createUuid().toString(QUuid::WithBraces)));
}

QString CPluginExchangeFolder::safeFileName(const QString &name, const QString &fallback) {
    QString safe;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c))
            safe += QLatin1Char('_');
        else
            safe += c;
    }
    // Leading dots would make ".." or a hidden name, trailing dots and spaces vanish on some
    // file systems.
    while (safe.startsWith(QLatin1Char('.')) || safe.startsWith(QLatin1Char(' ')))
        safe.remove(0, 1);
    while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' ')))
        safe.chop(1);
    safe.replace(QStringLiteral(".."), QStringLiteral("_"));
    return safe.isEmpty() ? fallback : safe;
}

QString CPluginExchangeFolder::filePath(const QString &fileName, const QString &fallback) const {
    return QStringLiteral("%1/%2").arg(path(), safeFileName(fileName, fallback));
}

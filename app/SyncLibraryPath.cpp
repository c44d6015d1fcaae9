#include "app/ISyncEngine.h"

#include <QCoreApplication>

QString syncLibraryPath() {
#ifdef Q_OS_WIN
    const QString fileName = QStringLiteral("Quillet.dll");
#else
    const QString fileName = QStringLiteral("Quillet.so");
#endif
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
}

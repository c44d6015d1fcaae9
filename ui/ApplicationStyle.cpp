#include "ui/ApplicationStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

int styleCode = 0;
bool styleChangeInProgress = false;

namespace {
// The key each code asked for; the .NET styles were never part of Qt.
const char *const requestedKeys[] = {nullptr, "Plastique", "Cleanlooks", "WindowsXP", "Windows", "WindowsVista",
                                     "DotNet", "DotNet"};
}  // namespace

QString styleKeyOfCode(int code) {
    if (code < 1 || code > 7)
        return QString();
    const QString requested = QLatin1String(requestedKeys[code]);
    for (const QString &key : QStyleFactory::keys())
        if (key.compare(requested, Qt::CaseInsensitive) == 0)
            return key;
    return QStringLiteral("Fusion");
}

int defaultStyleCode() {
#ifdef Q_OS_WIN
    return 5;
#else
    return 4;
#endif
}

void applyApplicationStyle(int code) {
    if (QStyle *style = QStyleFactory::create(styleKeyOfCode(code))) {
        styleChangeInProgress = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setStyle(style);
        styleChangeInProgress = false;
    }
    styleCode = code;
}

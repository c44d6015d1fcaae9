#include "app/Translations.h"

#include "storage/GlobalConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

void installTranslations(QCoreApplication *application) {
    auto *own = new QTranslator(application);
    auto *qt = new QTranslator(application);
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString folder = programFolder + QStringLiteral("/translations");
    if (!QFileInfo(folder).isReadable())
        QDir(programFolder).mkdir(QStringLiteral("translations"));
    const QString locale =
        CGlobalConfig::instance().GetProperty(QStringLiteral("@application_language_locale"), QStringLiteral("en"))
            .toString();
    if (own->load(QStringLiteral("kvt_") + locale, folder))
        QCoreApplication::installTranslator(own);
    if (qt->load(QStringLiteral("qt_") + locale, folder))
        QCoreApplication::installTranslator(qt);
}

#include "widgets/InstalledDictionary.h"

#include <QDir>
#include <QFileInfo>

QStringList hunspellFolders() {
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/share/myspell")};
}

namespace {
// The first folder's "<name>.dic" that exists beside its ".aff".
QString dictionaryIn(const QStringList &folders, const QString &name) {
    for (const QString &folder : folders) {
        const QString dic = QDir(folder).filePath(name + QStringLiteral(".dic"));
        if (QFileInfo::exists(dic) && QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".aff"))))
            return dic;
    }
    return {};
}
}  // namespace

QString installedDictionaryPath(const QLocale &locale, const QStringList &folders) {
    const QString name = locale.name();  // "de_DE"; "C" for the C locale
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    if (QString exact = dictionaryIn(folders, name); !exact.isEmpty())
        return exact;
    if (language.size() >= 2 && language != QLatin1String("C")) {
        for (const QString &folder : folders) {
            const QStringList same = QDir(folder).entryList({language + QStringLiteral("_*.dic")}, QDir::Files, QDir::Name);
            for (const QString &file : same)
                if (QString found = dictionaryIn({folder}, QFileInfo(file).completeBaseName()); !found.isEmpty())
                    return found;
        }
    }
    return dictionaryIn(folders, QStringLiteral("en_US"));
}

QString spellCheckerDictionaryPath(const QString &configured) {
    return configured.isEmpty() ? installedDictionaryPath() : configured;
}

QString dictionaryDisplayName(const QString &path) { return QFileInfo(path).completeBaseName(); }

#include "ui/SaveNameExtension.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

QStringList filterExtensions(const QString &filters) {
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;()*]+)"));
    QStringList extensions;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(filters); it.hasNext();)
        extensions << it.next().captured(1);
    return extensions;
}

QString withChosenExtension(const QString &path, const QString &offeredFilters, const QString &chosenFilter) {
    if (path.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    for (const QString &extension : filterExtensions(offeredFilters + QLatin1Char(' ') + chosenFilter))
        if (name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive) && name.size() > extension.size() + 1)
            return path;
    const QStringList chosen = filterExtensions(chosenFilter);
    if (chosen.isEmpty())
        return path;
    return path + QLatin1Char('.') + chosen.first();
}

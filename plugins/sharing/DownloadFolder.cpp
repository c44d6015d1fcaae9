/*
 * Turns a project name and its bytes into a file in a private cache folder. writeDownload asks
 * downloadFolder for the folder on each call, appends the safe name and the extension, and reports
 * each failure as an empty path, so a caller tests only for emptiness.
 */
#include "plugins/sharing/DownloadFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace kvt::sharing {

QString safeProjectFileName(const QString &projectName)
{
    QString name;
    for (const QChar c : projectName) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == ' ' || u == '-' || u == '_' || u == '.' || u == '(' || u == ')';
        // One '_' stands for each UTF-16 unit, so "Büro/1" becomes "B_ro_1".
        name.append(plain ? c : QLatin1Char('_'));
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Trimmed again because the cut at 100 may end on a space.
    name = name.left(100).trimmed();
    return name.isEmpty() ? QStringLiteral("Plan") : name;
}

QString downloadFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/SharedProjects");
    // A symbolic link is refused before mkpath and setPermissions, which would otherwise act on
    // its target.
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return {};
    if (!QDir().mkpath(folder))
        return {};
    if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    return folder;
}

QString writeDownload(const QString &projectName, const QByteArray &bytes)
{
    const QString folder = downloadFolder();
    if (folder.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + safeProjectFileName(projectName) + QStringLiteral(".kvt");
    QSaveFile file(path);
    // Leaving before commit discards the temporary file, so an earlier download survives a failed
    // write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {};
    return path;
}

}  // namespace kvt::sharing

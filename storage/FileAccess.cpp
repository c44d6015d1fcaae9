#include "storage/FileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

QString fileAccessTr(const char *text) { return QCoreApplication::translate("CSqlStorage", text); }

}  // namespace

QString fileReadProblem(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        return fileAccessTr("The file does not exist.");
    if (info.isDir())
        return fileAccessTr("The path names a folder, not a file.");
    if (!info.isFile())
        return fileAccessTr("The path does not name a regular file.");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return {};
    if (file.error() == QFileDevice::OpenError && !info.isReadable())
        return fileAccessTr("There is no permission to read the file.");
    return fileAccessTr("The file cannot be read: %1").arg(file.errorString());
}

QString fileWriteProblem(const QString &path, const QFileDevice &device) {
    const QFileInfo info(path);
    if (info.isDir())
        return fileAccessTr("The path names a folder, not a file.");
    if (!info.dir().exists())
        return fileAccessTr("The folder %1 does not exist.").arg(info.dir().path());
    const QString reason = device.errorString();
    if (reason.contains(QLatin1String("No space left"), Qt::CaseInsensitive) ||
        reason.contains(QLatin1String("quota"), Qt::CaseInsensitive))
        return fileAccessTr("The disk is full.");
    if (reason.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive) ||
        reason.contains(QLatin1String("Read-only file system"), Qt::CaseInsensitive))
        return fileAccessTr("There is no permission to write the file.");
    return reason;
}

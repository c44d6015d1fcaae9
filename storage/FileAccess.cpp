#include "storage/FileAccess.h"

#include "platform/ReadOnlyMark.h"
#include "sdk/RegularFileOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

QString fileAccessTr(const char *text) { return QCoreApplication::translate("CSqlStorage", text); }

// Less free space than this after a failed write counts as a full disk.
constexpr qint64 kLittleSpace = 16 * 1024 * 1024;

// A limit on the size of the files this process writes (ulimit -f) is in force.
bool fileSizeLimited() {
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

}  // namespace

bool openRegularFile(QFile &file, QString *problem, QIODevice::OpenMode extra) {
    if (file.isOpen())
        file.close();
    RegularFileRefusal refusal = RegularFileRefusal::None;
    int error = 0;
    const int fd = openRegularFileForReading(QFile::encodeName(file.fileName()).constData(), &refusal, &error);
    QString why;
    switch (refusal) {
    case RegularFileRefusal::None:
        if (file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle))
            return true;
        ::close(fd);
        why = fileAccessTr("The file cannot be read: %1").arg(file.errorString());
        break;
    case RegularFileRefusal::Missing: why = fileAccessTr("The file does not exist."); break;
    case RegularFileRefusal::Folder: why = fileAccessTr("The path names a folder, not a file."); break;
    case RegularFileRefusal::NotRegular: why = fileAccessTr("The path does not name a regular file."); break;
    case RegularFileRefusal::NoPermission: why = fileAccessTr("There is no permission to read the file."); break;
    case RegularFileRefusal::Unreadable:
        why = fileAccessTr("The file cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
        break;
    }
    if (problem)
        *problem = why;
    return false;
}

QString fileReadProblem(const QString &path) {
    // Opened as every reader opens a file: a named pipe or a device is refused before it could wait.
    QFile file(path);
    QString problem;
    if (!openRegularFile(file, &problem))
        return problem;
    return {};
}

QString fileWriteProblem(const QString &path, const QFileDevice &device) {
    const QFileInfo info(path);
    if (info.isDir())
        return fileAccessTr("The path names a folder, not a file.");
    if (!info.dir().exists()) {
        // A file where a folder of the path should be: say so, it is no missing folder.
        for (QString folder = info.dir().path(); !folder.isEmpty();) {
            const QFileInfo part(folder);
            if (part.exists()) {
                if (!part.isDir())
                    return fileAccessTr("%1 is a file, not a folder: nothing can be saved inside it.").arg(folder);
                break;
            }
            const QString up = part.dir().path();
            folder = up == folder ? QString() : up;
        }
        return fileAccessTr("The folder %1 does not exist.").arg(info.dir().path());
    }
    // A file marked read-only is kept as it is, whoever runs the program (root could write it).
    if (isMarkedReadOnly(path))
        return fileAccessTr("The file %1 is read-only.").arg(info.absoluteFilePath());
    const QString reason = device.errorString();
    if (reason.contains(QLatin1String("No space left"), Qt::CaseInsensitive) ||
        reason.contains(QLatin1String("quota"), Qt::CaseInsensitive))
        return fileAccessTr("The disk is full.");
    if (reason.contains(QLatin1String("Read-only file system"), Qt::CaseInsensitive)) {
        // Named by where it is mounted: the user can then tell which disk or share it is.
        const QStorageInfo volume(info.dir());
        const QString where = volume.isValid() ? volume.rootPath() : info.dir().path();
        return fileAccessTr("The file system at %1 is read-only: nothing can be written there.").arg(where);
    }
    if (reason.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive))
        return fileAccessTr("There is no permission to write the file.");
    if (reason.contains(QLatin1String("File too large"), Qt::CaseInsensitive))
        return fileAccessTr("The file is larger than the size this process may write.");
    if (!reason.isEmpty() && reason != QLatin1String("Unknown error"))
        return reason;
    // A write cut short gives no reason of its own: say what was seen.
    const QStorageInfo volume(info.dir());
    if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < kLittleSpace)
        return fileAccessTr("The disk is full.");
    if (fileSizeLimited())
        return fileAccessTr("The file is larger than the size this process may write.");
    return fileAccessTr("The file could not be written completely.");
}

#include "platform/ReadOnlyMark.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

bool isMarkedReadOnly(const QString &path) {
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    if (!(info.st_mode & S_IWUSR))
        return true;
    // A file system mounted read-only is no mark of the file's: its writers name it themselves.
    return ::access(name.constData(), W_OK) != 0 && errno != EROFS;
}

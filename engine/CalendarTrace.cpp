#include "engine/CalendarTrace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace CalendarTrace {

QString logFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/logs");
}

namespace {

QString traceFileIn(const QString &folder, const QDate &day)
{
    return folder + QStringLiteral("/log%1_").arg(1) + day.toString(QStringLiteral("yyyy.MM.dd")) +
           QStringLiteral(".log");
}

} // namespace

QString logFilePath(const QDate &day)
{
    const QString folder = logFolder();
    return folder.isEmpty() ? QString() : traceFileIn(folder, day);
}

namespace {

QByteArray traceLine(const QString &message)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    return (program + QLatin1Char('#') + time + QLatin1Char('>') + message + QLatin1Char('\n')).toLocal8Bit();
}

int openForAppending(const QByteArray &path)
{
    int fd;
    do
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// One line costs an open, a lock and a write: no lock file, no flush to the disk and no folder
// check, so an import that refuses thousands of calendar exceptions is not held up by its trace.
// The lock is the log file's own (flock), taken by each writer on its own open file, so the lines
// of every process of the user come whole, one after the other, whoever else appends.
void appendToFile(const QByteArray &line)
{
    const QString folder = logFolder();
    if (folder.isEmpty())  // no writable location for this user
        return;
    const QByteArray path = QFile::encodeName(traceFileIn(folder, QDate::currentDate()));
    int fd = openForAppending(path);
    if (fd < 0 && errno == ENOENT) {  // the first line of this user, or the folder was removed
        if (!QDir().mkpath(folder))
            return;
        fd = openForAppending(path);
    }
    if (fd < 0)
        return;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX);  // waits as long as another process writes its line
    while (locked != 0 && errno == EINTR);
    // Unlocked only where the file system takes no locks: the line is still appended in one write.
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= written;
    }
    ::close(fd);  // lets the lock go
}

} // namespace

void write(const QString &message)
{
    try {
        // Only to the log file: standard output belongs to the program's own output.
        appendToFile(traceLine(message));
    } catch (const std::exception &) {
        // A trace line is never worth failing the edit it describes.
    }
}

} // namespace CalendarTrace

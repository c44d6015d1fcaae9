#include "platform/UnfinishedWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UnfinishedWrites {

namespace {
// An entry is far smaller than this; anything larger is no entry of ours.
constexpr qint64 kEntryLimit = 8192;
}  // namespace

QString folder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/UnfinishedWrites");
}

bool isTemporaryName(const QString &fileName) {
    static const QRegularExpression pattern(QStringLiteral("^\\.kvt-[0-9a-f]{8}-[0-9a-f]{8}\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

QString add(const QString &temporary) {
    const QString where = folder();
    if (!QDir().mkpath(where))
        return QString();
    const QByteArray path = QFile::encodeName(temporary);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString entry = where + QStringLiteral("/%1.write").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                                       QLatin1Char('0'));
        QFile file(entry);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (file.write(path) != path.size() || !file.flush()) {
            file.remove();
            return QString();
        }
        file.close();
        return entry;
    }
    return QString();
}

void remove(const QString &entry) {
    if (!entry.isEmpty())
        QFile::remove(entry);
}

bool removeIfAbandoned(const QString &path) {
    if (!isTemporaryName(QFileInfo(path).fileName()))
        return false;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat info {}, named {};
    // Every writer keeps a lock on its file until it is renamed or removed; a file renamed meanwhile
    // no longer carries the name, and its name is not removed from under whatever carries it now.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &named) == 0 &&
        named.st_dev == info.st_dev && named.st_ino == info.st_ino)
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

int removeLeftovers() {
    const QDir dir(folder());
    if (!dir.exists())
        return 0;
    int removed = 0;
    for (const QString &name : dir.entryList({QStringLiteral("*.write")}, QDir::Files | QDir::Hidden)) {
        const QString entry = dir.filePath(name);
        QFile file(entry);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kEntryLimit) {
            QFile::remove(entry);
            continue;
        }
        const QString temporary = QFile::decodeName(file.readAll());
        file.close();
        if (!QFileInfo(temporary).isAbsolute() || !isTemporaryName(QFileInfo(temporary).fileName())) {
            QFile::remove(entry);  // names nothing this list would touch
            continue;
        }
        if (removeIfAbandoned(temporary))
            ++removed;
        // The entry stays while a write under way holds its file; anything else there (a link, a
        // file of another user's) is none of this list's.
        const QFileInfo now(temporary);
        if (now.isSymLink() || !now.isFile() || now.ownerId() != uint(::geteuid()))
            QFile::remove(entry);
    }
    return removed;
}

}  // namespace UnfinishedWrites

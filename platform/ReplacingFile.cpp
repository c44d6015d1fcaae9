#include "platform/ReplacingFile.h"

#include "platform/ReadOnlyMark.h"
#include "platform/UnfinishedWrites.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// A short fixed tag of the target in the names of its temporary files (FNV-1a of its path): the
// leftovers of an earlier save of the same target are found by it and no others.
QString targetTag(const QString &target) {
    quint32 hash = 2166136261u;
    for (const char byte : QFile::encodeName(target)) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0'));
}

// Removes the temporary files an earlier save of the target left when its process was killed:
// files named for this target that no live process holds (UnfinishedWrites::removeIfAbandoned).
// Anything else in the folder stays.
void removeLeftovers(const QString &folder, const QString &tag) {
    const QDir dir(folder);
    const QString prefix = QStringLiteral(".kvt-%1-").arg(tag);
    const QStringList names = dir.entryList({prefix + QStringLiteral("????????.tmp")},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names)
        UnfinishedWrites::removeIfAbandoned(dir.filePath(name));
}

// Whether a file just created is still this write's own: locked by it and still carrying its name.
// A sweep that locked it first unlinks it. A file system that takes no locks at all (flock fails
// otherwise than on a held lock) keeps every sweep from removing the file, and the write goes on.
bool lockedAndStillNamed(int fd, const QString &name) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 &&
           ::stat(QFile::encodeName(name).constData(), &named) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// The file a path ends at: a symbolic link is followed to the file it names.
QString resolvedTarget(const QString &path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString linked = info.symLinkTarget();
    return linked.isEmpty() ? info.absoluteFilePath() : linked;
}

}  // namespace

QString ReplacingFile::temporaryPatternFor(const QString &target) {
    const QString resolved = resolvedTarget(target);
    return QFileInfo(resolved).absolutePath() + QStringLiteral("/.kvt-%1-*.tmp").arg(targetTag(resolved));
}

ReplacingFile::ReplacingFile(const QString &target) : m_target(resolvedTarget(target)) {}

ReplacingFile::~ReplacingFile() { discardTemporary(); }

bool ReplacingFile::open(OpenMode mode) {
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append | ExistingOnly))) {
        setErrorString(QStringLiteral("A replacing file opens for writing only, once."));
        return false;
    }
    const QFileInfo target(m_target);
    if (target.isDir()) {
        setErrorString(systemError(EISDIR));
        return false;
    }
    // A file marked read-only is not the user's to replace, whoever runs the program.
    if (!m_replacesReadOnly && target.exists() && isMarkedReadOnly(m_target)) {
        setErrorString(QCoreApplication::translate("ReplacingFile", "The file is read-only."));
        return false;
    }
    const QString folder = target.absolutePath();
    const QString tag = targetTag(m_target);
    removeLeftovers(folder, tag);
    // A fresh name each try; another file of that name is never touched.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString name = QStringLiteral("%1/.kvt-%2-%3.tmp")
                                 .arg(folder, tag)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        setFileName(name);
        // Listed before it exists: a write cut short at any point leaves nothing unlisted.
        const QString entry = UnfinishedWrites::add(name);
        if (QFile::open(WriteOnly | NewOnly | (mode & (Text | Unbuffered)))) {
            // Held until the file is renamed or removed: a later save leaves it alone meanwhile.
            // A sweep of another start may have taken the file for a leftover in the moment
            // between its creation and the lock; it is then gone or going, and another name is
            // tried.
            if (!lockedAndStillNamed(handle(), name)) {
                QFile::close();
                UnfinishedWrites::remove(entry);
                continue;
            }
            m_temporary = name;
            m_entry = entry;
            if (target.exists())
                setPermissions(target.permissions());
            return true;
        }
        UnfinishedWrites::remove(entry);
        if (!QFile::exists(name))
            return false;  // the folder refuses the file: errorString() says why
    }
    return false;
}

bool ReplacingFile::commit() {
    if (!isOpen() || m_temporary.isEmpty()) {
        setErrorString(QStringLiteral("The file was not open for writing."));
        return false;
    }
    // A write that failed earlier leaves the error set; closing would clear it.
    bool written = flush() && error() == NoError;
    QString failure = errorString();
    if (written && ::fsync(handle()) != 0) {
        written = false;
        failure = systemError(errno);
    }
    // Renamed while still open and locked: once closed, a sweep of another start could take the
    // file for one a killed write left.
    if (written && std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        written = false;
        failure = systemError(errno);
    }
    if (written) {
        m_temporary.clear();
        UnfinishedWrites::remove(m_entry);
        m_entry.clear();
    }
    QFile::close();
    if (!written) {
        discardTemporary();
        setErrorString(failure);
        return false;
    }
    return true;
}

void ReplacingFile::cancelWriting() { discardTemporary(); }

void ReplacingFile::discardTemporary() {
    if (m_temporary.isEmpty())
        return;
    if (isOpen())
        QFile::close();
    QFile::remove(m_temporary);
    m_temporary.clear();
    UnfinishedWrites::remove(m_entry);
    m_entry.clear();
}

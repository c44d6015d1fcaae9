#include "engine/AutoSaveOwnership.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>

#include <memory>

namespace {

// The locks this process holds, by copy path.
QHash<QString, std::shared_ptr<QLockFile>> &heldLocks() {
    static QHash<QString, std::shared_ptr<QLockFile>> locks;
    return locks;
}

std::shared_ptr<QLockFile> makeLock(const QString &copy) {
    auto lock = std::make_shared<QLockFile>(AutoSaveOwnership::lockPath(copy));
    // A lock is stale only when its process is gone, never by age: a run may last for days.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

namespace AutoSaveOwnership {

QString lockPath(const QString &copy) {
    const QFileInfo file(copy);
    return file.dir().filePath(QStringLiteral(".locks/") + file.fileName() + QStringLiteral(".lock"));
}

bool claim(const QString &copy) {
    if (heldLocks().contains(copy))
        return true;
    QDir().mkpath(QFileInfo(lockPath(copy)).path());
    std::shared_ptr<QLockFile> lock = makeLock(copy);
    if (!lock->tryLock(0))
        return false;
    heldLocks().insert(copy, lock);
    return true;
}

void release(const QString &copy) {
    // The lock file goes with the last reference (QLockFile unlocks when destroyed).
    heldLocks().remove(copy);
}

bool isOwnedByALiveRun(const QString &copy) {
    if (heldLocks().contains(copy))
        return true;
    if (!QFile::exists(lockPath(copy)))
        return false;
    // A lock taken here is one whose process is gone (or none at all): let it go again.
    std::shared_ptr<QLockFile> probe = makeLock(copy);
    if (probe->tryLock(0)) {
        probe->unlock();
        return false;
    }
    return probe->error() == QLockFile::LockFailedError;
}

bool removeLeftover(const QString &copy) {
    if (isOwnedByALiveRun(copy) || !QFile::remove(copy))
        return false;
    QFile::remove(lockPath(copy));
    return true;
}

}  // namespace AutoSaveOwnership

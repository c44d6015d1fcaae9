#pragma once
// Which run owns an auto-save copy. While a program runs, each of its copies has a lock file in
// the folder ".locks" beside it ("<copy name>.lock", holding the process id) that the program
// keeps until it deletes the copy at its normal end. A copy whose lock is held by a running process belongs to that run and
// is not a crash leftover; a copy without a lock, or with the lock of a process that is gone, is
// one.

#include <QString>

namespace AutoSaveOwnership {

// The lock file of a copy.
QString lockPath(const QString &copy);
// Takes the lock of a new copy for this process; false when another live run holds it.
bool claim(const QString &copy);
// Lets the lock of a copy go (its lock file is removed); nothing when this process holds none.
void release(const QString &copy);
// Whether a live run other than this one, or this run itself, holds the copy's lock.
bool isOwnedByALiveRun(const QString &copy);
// Deletes a leftover copy and its stale lock file; false when the copy stays.
bool removeLeftover(const QString &copy);

}  // namespace AutoSaveOwnership

#pragma once
// The list of writes under way: each file a ReplacingFile writes beside its target is listed here
// while it exists, so that a write cut short (the process killed) leaves nothing that the next
// start of the program or of kvt-tool does not remove. The list is a folder of small entries, one
// a write, each holding the path of its temporary file, in the application's local data folder.
//
// Only files that carry a replacing file's temporary name (".kvt-TTTTTTTT-RRRRRRRR.tmp"), are
// regular files of this user and that no live process holds locked are ever removed: a file of
// the user's own is never touched, whatever an entry names.

#include <QString>

namespace UnfinishedWrites {

// Lists the temporary file before it is created; the entry's own path (empty when it could not be
// written: the write then goes on unlisted).
QString add(const QString &temporary);
// Drops the entry once its temporary file was renamed or removed.
void remove(const QString &entry);
// Removes the temporary files of writes that ended without finishing, and their entries; entries
// of writes still under way (their file locked) stay. Returns how many files were removed.
int removeLeftovers();
// Whether a file name is that of a replacing file's temporary file.
bool isTemporaryName(const QString &fileName);
// Removes the file when it is a temporary file no live process holds: a regular file of this user
// under a temporary name, not a link; false when it stays.
bool removeIfAbandoned(const QString &path);
// The folder of the entries.
QString folder();

}  // namespace UnfinishedWrites

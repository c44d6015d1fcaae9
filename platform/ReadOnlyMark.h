#pragma once
// Whether a file is marked read-only: a file the user may not replace. The mark is the owner's
// write permission bit, which holds for every user (root writes a file of mode 444, yet the file
// is still marked), together with the write permission the process has on the file.

#include <QString>

// True when path names an existing file (a symbolic link is followed) that has no write bit for
// its owner, or that this process may not write. False for a missing file.
bool isMarkedReadOnly(const QString &path);

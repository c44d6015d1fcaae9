#pragma once
// Why a path cannot be opened or written, in words a user can act on: the file is missing, is a
// folder or no regular file, cannot be read for lack of permission, is marked read-only, or the
// disk is full.

#include <QString>

class QFileDevice;

// Empty when path names a regular file that can be opened for reading; otherwise the reason.
QString fileReadProblem(const QString &path);
// The reason a write to path failed, from the device that failed (its error and errno).
QString fileWriteProblem(const QString &path, const QFileDevice &device);

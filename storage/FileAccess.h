#pragma once
// Why a path cannot be opened or written, in words a user can act on: the file is missing, is a
// folder or no regular file, cannot be read for lack of permission, is marked read-only, or the
// disk is full.

#include <QIODevice>
#include <QString>

class QFile;
class QFileDevice;

// Opens the file named by file.fileName() for reading (with the extra modes, e.g. Unbuffered), as
// every reader of the program opens a file: through the SDK's openRegularFileForReading, so a named
// pipe or a device is refused at once instead of waiting. On failure false, the file stays closed
// and *problem (when given) says why: "The file does not exist.", "The path names a folder, not a
// file.", "The path does not name a regular file.", "There is no permission to read the file." ...
bool openRegularFile(QFile &file, QString *problem = nullptr, QIODevice::OpenMode extra = {});
// Empty when path names a regular file that can be opened for reading; otherwise the reason.
QString fileReadProblem(const QString &path);
// The reason a write to path failed, from the device that failed (its error and errno).
QString fileWriteProblem(const QString &path, const QFileDevice &device);

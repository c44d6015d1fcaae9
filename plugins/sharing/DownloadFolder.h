#pragma once

// Where downloaded projects are written: a folder only the user may enter (0700) under the user's
// cache location, kept after the program ends so that the user may go on saving there. A file is
// named by its project name made a safe file name, so no name can leave the folder.

#include <QByteArray>
#include <QString>

namespace kvt::sharing {

// The project name with everything but ASCII letters, digits, space, '-', '_', '.', '(' and ')'
// replaced by '_', leading dots and surrounding spaces dropped, at most 100 characters; "Plan"
// when nothing is left. No extension.
QString safeProjectFileName(const QString &projectName);

// The download folder, made (0700) when missing; empty when it cannot be made private.
QString downloadFolder();

// Writes the bytes atomically into the download folder as "<safe name>.kvt", replacing an earlier
// download of that name. The file's path, or empty when it could not be written.
QString writeDownload(const QString &projectName, const QByteArray &bytes);

}  // namespace kvt::sharing

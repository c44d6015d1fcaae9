#pragma once
// File work of the Plug-in Manager in the modules folder: which dependency names a module may
// give, and copying and deleting module files with the failure reported as text.

#include <QString>
#include <QStringList>

namespace plugin {

// Whether a dependency name is a plain file name: not empty, no folder part, not "." or "..".
// Only such names are copied or deleted beside a module.
bool isPlainDependencyName(const QString &name);
// The plain names of a dependency list, in order; the others are dropped with a warning.
QStringList plainDependencyNames(const QStringList &names);

// Copies a file through a temporary file that is renamed onto the target, so the target is
// either the old file or the whole new one. Returns the failure as a sentence, empty on success.
QString copyModuleFile(const QString &source, const QString &target);
// Deletes a file; a missing file is no failure and a folder is never removed. Returns the
// failure as a sentence, empty on success.
QString removeModuleFile(const QString &path);

}  // namespace plugin

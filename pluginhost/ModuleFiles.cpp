/*
 * Screens dependency names and copies or deletes module files, reporting a failure as a translated
 * sentence and success as an empty string. The name checks look at the text alone and never touch
 * the disk. Copying and deleting take whole paths and do not check names, so a caller has to
 * filter names before it builds paths from them.
 */
#include "pluginhost/ModuleFiles.h"

#include "platform/ReplacingFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plugin {

namespace {
QString tr(const char *text) { return QCoreApplication::translate("PluginManagerDlg", text); }
}  // namespace

// The colon is refused on every platform, which rules out drive forms such as "C:x.dll" that
// contain no slash.
bool isPlainDependencyName(const QString &name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':')) &&
           !QDir::isAbsolutePath(name);
}

QStringList plainDependencyNames(const QStringList &names) {
    QStringList plain;
    for (const QString &name : names) {
        if (isPlainDependencyName(name))
            plain << name;
        else if (!name.isEmpty())
            qWarning("Dependency name skipped, not a plain file name: %s", qPrintable(name));
    }
    return plain;
}

QString copyModuleFile(const QString &source, const QString &target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return tr("Cannot read \"%1\": %2").arg(source, in.errorString());
    ReplacingFile out(target);
    // A module the program installed may carry the read-only mode of its source: it is the
    // program's own file, replaced when the user installs the plug-in again.
    out.setReplacesReadOnly(true);
    if (!out.open(QIODevice::WriteOnly))
        return tr("Cannot write \"%1\": %2").arg(target, out.errorString());
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk alone does not prove a failure, so the error state is asked as well.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return tr("Cannot read \"%1\": %2").arg(source, in.errorString());
        if (out.write(chunk) != chunk.size())
            return tr("Cannot write \"%1\": %2").arg(target, out.errorString());
    }
    // Each return above leaves before this point, so a failed read or write never replaces the
    // target.
    if (!out.commit())
        return tr("Cannot write \"%1\": %2").arg(target, out.errorString());
    // Must follow the commit, when the target is the new file.
    QFile::setPermissions(target, in.permissions());
    return QString();
}

QString removeModuleFile(const QString &path) {
    const QFileInfo file(path);
    if (file.isDir())
        return tr("\"%1\" is a folder and is not removed.").arg(path);
    // exists() follows a link and is false for one whose target is gone; the second test still
    // lets such a link be deleted.
    if (!file.exists() && !file.isSymLink())
        return QString();
    QFile remover(path);
    if (!remover.remove())
        return tr("Cannot delete \"%1\": %2").arg(path, remover.errorString());
    return QString();
}

}  // namespace plugin

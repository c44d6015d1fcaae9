/*
 * Turns an error code, a module path and an optional detail into a translated sentence and keeps
 * it together with the code. Messages about where a module lies show the whole path; the others
 * show only the file or base name.
 */
#include "pluginhost/PluginError.h"

#include <QFileInfo>

namespace plugin {

CPluginError CPluginError::make(EPluginError code, const QString &path, const QString &detail) {
    const QString file = QFileInfo(path).fileName();
    QString text;
    switch (code) {
    case EPluginError::None:
        // Success carries no text, so path and detail are dropped.
        return CPluginError();
    case EPluginError::NotAbsolute:
        text = tr("The module \"%1\" is not named by an absolute path.").arg(path);
        break;
    case EPluginError::OutsideModules:
        text = tr("The module \"%1\" does not lie in the modules folder.").arg(path);
        break;
    case EPluginError::LibraryNotLoaded:
        // Both values go in through one arg call: a "%1" or "%2" inside the file name or the
        // loader's text is then left as it is, where chained calls would replace it.
        text = tr("The module \"%1\" could not be loaded: %2").arg(file, detail);
        break;
    case EPluginError::NoEntryPoint:
        text = tr("The module \"%1\" does not export InitKVTPlugin.").arg(file);
        break;
    case EPluginError::NoPlugin:
        text = detail.isEmpty() ? tr("The module \"%1\" gave no plug-in.").arg(file)
                                : tr("The module \"%1\" gave no plug-in: %2").arg(file, detail);
        break;
    case EPluginError::WrongVersion:
        text = tr("The module \"%1\" was built for plug-in SDK version %2; this program runs version 1.5.")
                   .arg(file, detail);
        break;
    case EPluginError::InitialiseFailed:
        text = tr("The plug-in of the module \"%1\" failed to initialise: %2").arg(file, detail);
        break;
    case EPluginError::AlreadyRegistered:
        // Shows the name the registry uses as its key: "a.b.dll" gives "a.b".
        text = tr("A module with the base name \"%1\" is loaded already.").arg(QFileInfo(path).completeBaseName());
        break;
    }
    return CPluginError(code, text);
}

}  // namespace plugin

#pragma once
// CModuleLoader: one plug-in library opened by absolute path. Never searches a library path, the
// current folder or a document's folder: a name that is not absolute is refused before the
// dynamic loader sees it. Errors come back as values.
//
// Loaders of one file share one QLibrary, counted here: unloading one of several QLibrary objects
// on the same file unloads the file for all of them, so a temporary read of a registered module
// would pull the library from under it.

#include <QLibrary>
#include <QString>

#include <memory>

#include "pluginhost/IPlugin.h"
#include "pluginhost/PluginError.h"

namespace plugin {

// File suffix and name filter of plug-in modules on this platform.
QString moduleSuffix();
QString moduleNameFilter();

class CModuleLoader {
public:
    explicit CModuleLoader(QString path);
    ~CModuleLoader();
    CModuleLoader(const CModuleLoader &) = delete;
    CModuleLoader &operator=(const CModuleLoader &) = delete;

    // Loads the library and calls its entry point. On success the plug-in object is returned and
    // the library stays loaded; on failure the library is unloaded again.
    CPluginError open(IPlugin *&plugin);
    // Unloads the library; nothing when it is not loaded.
    void unload();

    bool isLoaded() const { return m_library != nullptr; }
    const QString &path() const { return m_path; }

private:
    QString m_path;                     // absolute path of the module file
    std::shared_ptr<QLibrary> m_library;  // loaded library, shared by the loaders of the file; null while not loaded
};

}  // namespace plugin

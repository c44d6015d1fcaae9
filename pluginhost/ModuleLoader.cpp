/*
 * Loads a plug-in library, calls its entry point and hands out the plug-in it makes. Loaders of
 * the same file share one QLibrary through a table of weak pointers, which by itself keeps nothing
 * loaded. A loader holds its share from a successful open() until unload(), another open() or its
 * destruction, so a plug-in must not be used after that.
 */
#include "pluginhost/ModuleLoader.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <map>

namespace plugin {

QString moduleSuffix() {
#ifdef Q_OS_WIN
    return QStringLiteral(".dll");
#else
    return QStringLiteral(".so");
#endif
}

QString moduleNameFilter() { return QLatin1Char('*') + moduleSuffix(); }

namespace {

// The loaded libraries, by canonical file path.
std::map<QString, std::weak_ptr<QLibrary>> &openLibraries() {
    static std::map<QString, std::weak_ptr<QLibrary>> libraries;
    return libraries;
}

// The library of a file, loaded once however many loaders ask; unloaded when the last lets go.
std::shared_ptr<QLibrary> acquireLibrary(const QString &path, QString &error) {
    // Different spellings of a path and links to one file give the same key. The canonical path is
    // empty for a file that does not exist, hence the fallback.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString key = canonical.isEmpty() ? path : canonical;
    // The lookup adds an empty entry for a new key; a failed load erases it again.
    if (std::shared_ptr<QLibrary> existing = openLibraries()[key].lock())
        return existing;
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        error = library->errorString();
        openLibraries().erase(key);
        return nullptr;
    }
    std::shared_ptr<QLibrary> shared(library.release(), [key](QLibrary *unloaded) {
        unloaded->unload();
        delete unloaded;
        // The entry may meanwhile belong to a newer load of the same file, so it is erased only
        // when expired.
        const auto it = openLibraries().find(key);
        if (it != openLibraries().end() && it->second.expired())
            openLibraries().erase(it);
    });
    openLibraries()[key] = shared;
    return shared;
}

}  // namespace

CModuleLoader::CModuleLoader(QString path) : m_path(std::move(path)) {}

CModuleLoader::~CModuleLoader() { unload(); }

CPluginError CModuleLoader::open(IPlugin *&plugin) {
    plugin = nullptr;
    // Lets go of the earlier library first, so a failed open() leaves the loader empty.
    unload();
    if (m_path.isEmpty() || !QDir::isAbsolutePath(m_path))
        return CPluginError::make(EPluginError::NotAbsolute, m_path);
    if (!QFileInfo(m_path).isFile())
        return CPluginError::make(EPluginError::LibraryNotLoaded, m_path, QStringLiteral("no such file"));
    QString loadError;
    std::shared_ptr<QLibrary> library = acquireLibrary(QDir::cleanPath(m_path), loadError);
    if (!library)
        return CPluginError::make(EPluginError::LibraryNotLoaded, m_path, loadError);
    const auto entry = reinterpret_cast<InitKVTPluginFunction>(library->resolve(kPluginEntryPoint));
    if (!entry)
        return CPluginError::make(EPluginError::NoEntryPoint, m_path);
    IPlugin *made = nullptr;
    QString thrown;
    try {
        made = entry();
    } catch (const std::exception &e) {
        thrown = QString::fromLocal8Bit(e.what());
    } catch (...) {
        thrown = QStringLiteral("unknown exception");
    }
    // Covers an entry point that returned null and one that threw; the detail text is empty for a
    // plain null.
    if (!made)
        return CPluginError::make(EPluginError::NoPlugin, m_path, thrown);
    // Kept only on success: on the returns above, the local pointer drops its share of the
    // library.
    m_library = std::move(library);
    plugin = made;
    return CPluginError();
}

void CModuleLoader::unload() { m_library.reset(); }

}  // namespace plugin

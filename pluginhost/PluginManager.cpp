/*
 * Finds plug-in modules in one folder, takes each through its load steps and keeps the running
 * ones by base name, with the last error of those that failed. The start-up scan first reads a
 * module through a temporary load to learn the plug-in's name, asks the configuration about that
 * name, and only then loads it for good. Host objects must be stored before a module is loaded,
 * because its engine receives them during initialisation. Calls by plug-in name search the
 * registered modules, while calls by base name go straight to the map.
 */
#include "pluginhost/PluginManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <exception>

#include "pluginhost/ModuleLoader.h"
#include "pluginhost/PluginModule.h"
#include "pluginhost/PluginText.h"
#include "storage/PluginConfig.h"

using plugin::CPluginError;
using plugin::CPluginModule;
using plugin::EPluginError;

CPluginManager &CPluginManager::instance() {
    // Built on the first call and destroyed at program exit, where the destructor unloads whatever
    // is still registered.
    static CPluginManager manager;
    return manager;
}

CPluginManager::CPluginManager() = default;

CPluginManager::~CPluginManager() { unloadAll(); }

bool CPluginManager::isIntegratedModule(const QString &baseName) {
    return baseName == QLatin1String("Vantor") || baseName == QLatin1String("FpmImportModule") ||
           baseName == QLatin1String("Tabrel");
}

QString CPluginManager::modulesFolder() const {
    if (!m_modulesFolder.isEmpty())
        return m_modulesFolder;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/modules");
}

void CPluginManager::setModulesFolder(const QString &folder) {
    // cleanPath also drops a trailing slash, so the scan can add its own: "/app/modules/" is kept
    // as "/app/modules". An empty argument brings back the default folder.
    m_modulesFolder = folder.isEmpty() ? QString() : QDir::fromNativeSeparators(QDir::cleanPath(folder));
}

void CPluginManager::setHostObjects(std::shared_ptr<plugin::IGuiEngineFactory> guiFactory,
                                    plugin::IXmlEngine *xmlEngine, plugin::IAppEngine *appEngine) {
    // Reaches only plug-ins loaded from now on; those already running keep the objects their
    // engines were made with.
    m_guiFactory = std::move(guiFactory);
    m_xmlEngine = xmlEngine;
    m_appEngine = appEngine;
}

void CPluginManager::loadPlugins(std::shared_ptr<plugin::IGuiEngineFactory> guiFactory,
                                 plugin::IXmlEngine *xmlEngine, plugin::IAppEngine *appEngine) {
    if (m_scanned)
        return;
    // Set before the scan, so a call made while it runs returns at once. Later calls also leave
    // the stored host objects as they are, even when given different ones.
    m_scanned = true;
    setHostObjects(std::move(guiFactory), xmlEngine, appEngine);

    const QString folder = modulesFolder();
    // A missing folder gives an empty list, so the scan then ends without an error. The sorting
    // fixes the load order whatever order the file system reports.
    const QStringList entries = QDir(folder).entryList(QStringList{plugin::moduleNameFilter()}, QDir::Files,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        const QString path = folder + QLatin1Char('/') + entry;
        const QString baseName = QFileInfo(entry).completeBaseName();
        if (isIntegratedModule(baseName)) {
            loadPlugin(path);
            continue;
        }
        // The enable flag is stored under the plug-in's name, read with a temporary load.
        const CPluginModuleInfo info = readPluginModule(path);
        if (info.error) {
            // Only this module is passed over; the error stays available under its base name.
            fail(baseName, info.error);
            continue;
        }
        // The temporary load ended when readPluginModule returned, so loadPlugin opens the module
        // afresh.
        if (CPluginConfig::instance().IsPluginEnabled(info.name, false).toBool())
            loadPlugin(path);
    }
}

bool CPluginManager::fail(const QString &baseName, const CPluginError &error) {
    // Replaces an earlier error for the same base name. The false result lets loadPlugin record
    // the error and leave in one statement.
    m_errors.insert(baseName, error);
    qWarning("Plug-in module skipped: %s", qPrintable(error.text()));
    return false;
}

bool CPluginManager::loadPlugin(const QString &modulePath) {
    // Resolves ".." before the folder is compared: "/app/modules/../x.so" becomes "/app/x.so" and
    // is refused below.
    const QString path = QDir::cleanPath(modulePath);
    const QFileInfo file(path);
    const QString baseName = file.completeBaseName();
    if (!file.isAbsolute())
        return fail(baseName, CPluginError::make(EPluginError::NotAbsolute, modulePath));
    // Both folders are compared in canonical form, so a modules folder reached through a symbolic
    // link still matches. canonicalFilePath is empty for a folder that does not exist, hence the
    // separate test; without it two missing folders would compare equal. The match is exact: with
    // "/app/modules" as the folder, "/app/modules/sub/x.so" is refused.
    const QString folder = QFileInfo(modulesFolder()).canonicalFilePath();
    if (folder.isEmpty() || QFileInfo(file.absolutePath()).canonicalFilePath() != folder)
        return fail(baseName, CPluginError::make(EPluginError::OutsideModules, modulePath));
    // Tested before the library is opened, so a duplicate leaves the running module untouched. The
    // error is still recorded under the base name they share.
    if (m_modules.count(baseName))
        return fail(baseName, CPluginError::make(EPluginError::AlreadyRegistered, modulePath));

    auto module = std::make_unique<CPluginModule>(path);
    // The order matters: each step needs the state the one before it leaves, and the first failure
    // skips the rest. A failed module has closed itself by then but still holds its error for fail
    // to copy.
    if (!module->open() || !module->acceptVersion() ||
        !module->initialise(m_guiFactory, m_xmlEngine, m_appEngine, modulesFolder()))
        return fail(baseName, module->error());
    // A successful load clears the error of an earlier attempt.
    m_errors.remove(baseName);
    m_modules.emplace(baseName, std::move(module));
    return true;
}

plugin::IPlugin *CPluginManager::findPlugin(const QString &name) const {
    const QByteArray wanted = name.toUtf8();
    for (const auto &[baseName, module] : m_modules) {
        // Registered modules are running, so plugin() is not null here. The returned string ends
        // with each pass, while its module is still loaded to free it.
        const CPluginString pluginName = module->plugin()->getName();
        if (qstrcmp(pluginName.c_str(), wanted.constData()) == 0)
            return module->plugin();
    }
    return nullptr;
}

void CPluginManager::unloadPlugin(const QString &name) {
    const plugin::IPlugin *found = findPlugin(name);
    for (auto it = m_modules.begin(); found && it != m_modules.end(); ++it) {
        // findPlugin gives the object but not its map entry, so the entry is found again by
        // comparing pointers.
        if (it->second->plugin() == found) {
            it->second->close();
            // Erasing makes the iterator invalid, so the loop must not go on after it.
            m_modules.erase(it);
            return;
        }
    }
}

void CPluginManager::unloadAll() {
    // Closing in a loop fixes the order; clear alone promises none. The destructors that clear
    // runs then find the modules closed.
    for (auto &[baseName, module] : m_modules)
        module->close();
    m_modules.clear();
}

bool CPluginManager::isLoaded(const QString &name) const { return findPlugin(name) != nullptr; }

QStringList CPluginManager::pluginNames(int mode) const {
    QStringList names;
    for (const auto &[baseName, module] : m_modules) {
        if (module->plugin()->supportsMode(mode))
            names << plugin::fromPluginUtf8(module->plugin()->getName());
    }
    return names;
}

QString CPluginManager::pluginDescription(const QString &name) const {
    plugin::IPlugin *found = findPlugin(name);
    // An unknown name gives an empty string, the same as a plug-in with an empty description.
    return found ? plugin::fromPluginUtf8(found->getDescription()) : QString();
}

QString CPluginManager::pluginProperty(const QString &name, const QString &key) const {
    plugin::IPlugin *found = findPlugin(name);
    return found ? plugin::fromPluginUtf8(found->getProperty(plugin::toPluginLatin1(key))) : QString();
}

bool CPluginManager::runAlgorithm(const QString &name, const QString &key, plugin::IData *in, plugin::IData *out) {
    plugin::IPlugin *found = findPlugin(name);
    // False means either that no such plug-in is registered or that its prepare returned false.
    return found && found->prepare(plugin::toPluginLatin1(key), in, out);
}

QString CPluginManager::pluginNameOfModule(const QString &baseName) const {
    const auto it = m_modules.find(baseName);
    return it == m_modules.end() ? QString() : plugin::fromPluginUtf8(it->second->plugin()->getName());
}

QStringList CPluginManager::dependencyFiles(const QString &baseName) const {
    const auto it = m_modules.find(baseName);
    if (it == m_modules.end())
        return {};
    return plugin::splitDependencyFiles(
        plugin::fromPluginUtf8(it->second->plugin()->getProperty(plugin::kPropertyDependencyFiles)));
}

// A base name without a kept error gives a default value, which reads as success even if no load
// was ever tried.
CPluginError CPluginManager::loadError(const QString &baseName) const { return m_errors.value(baseName); }

// ---- temporary loads ----

CPluginModuleInfo readPluginModule(const QString &modulePath) {
    CPluginModuleInfo info;
    // Its destructor releases the plug-in and unloads the library on every way out of this
    // function.
    CPluginModule module(modulePath);
    if (!module.open()) {
        info.error = module.error();
        return info;
    }
    plugin::IPlugin *plugin = module.plugin();
    try {
        // Each string is converted, and so freed inside the module, before the module goes.
        info.version = plugin->getVersion();
        info.name = plugin::fromPluginUtf8(plugin->getName());
        info.description = plugin::fromPluginUtf8(plugin->getDescription());
        info.dependencyFiles =
            plugin::splitDependencyFiles(plugin::fromPluginUtf8(plugin->getProperty(plugin::kPropertyDependencyFiles)));
    } catch (const std::exception &e) {
        // Drops what was read before the exception: if getName throws, the version already stored
        // goes back to 0.
        info = CPluginModuleInfo();
        info.error = CPluginError::make(EPluginError::NoPlugin, modulePath, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        info = CPluginModuleInfo();
        info.error = CPluginError::make(EPluginError::NoPlugin, modulePath, QStringLiteral("unknown exception"));
    }
    return info;
}

// Each query function does a complete temporary load; a caller that needs several values gets them
// from one readPluginModule call.
int queryPluginVersion(const QString &modulePath) { return readPluginModule(modulePath).version; }

QString queryPluginName(const QString &modulePath) { return readPluginModule(modulePath).name; }

QString queryPluginInfo(const QString &modulePath, QString &description) {
    const CPluginModuleInfo info = readPluginModule(modulePath);
    description = info.description;
    return info.name;
}

QStringList queryPluginDependencyFiles(const QString &modulePath) {
    const CPluginModuleInfo info = readPluginModule(modulePath);
    // A readable module with an empty property gives a list of one empty string; only a failure
    // gives an empty list.
    return info.error ? QStringList() : info.dependencyFiles;
}

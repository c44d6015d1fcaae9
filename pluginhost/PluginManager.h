#pragma once
// CPluginManager: the process-wide registry of loaded plug-in modules.
//
// Modules are loaded only from the program's "modules" folder (the program's folder followed by
// "/modules"), by absolute path. The registry keeps one module per base name, in an ordered map
// compared case-sensitively; lookups by plug-in name walk it in that order and take the first
// plug-in whose name matches exactly. A module that cannot be loaded is not registered: its error
// is kept as a value (loadError) and the start-up scan goes on with the next module.
// Everything runs on the GUI thread.

#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "pluginhost/IPlugin.h"
#include "pluginhost/IPluginEngine.h"
#include "pluginhost/PluginError.h"

namespace plugin {
class CPluginModule;
}

class CPluginManager {
public:
    // The process-wide registry, made at first use.
    static CPluginManager &instance();

    CPluginManager();
    ~CPluginManager();
    CPluginManager(const CPluginManager &) = delete;
    CPluginManager &operator=(const CPluginManager &) = delete;

    // The base names loaded whatever their enable flags say (exact, case-sensitive comparison).
    static bool isIntegratedModule(const QString &baseName);

    // The modules folder: the program's folder followed by "/modules", unless set otherwise.
    QString modulesFolder() const;
    // Points the registry at another absolute modules folder (tests, portable installs).
    void setModulesFolder(const QString &folder);

    // Stores the host objects handed to every plug-in's engine.
    void setHostObjects(std::shared_ptr<plugin::IGuiEngineFactory> guiFactory, plugin::IXmlEngine *xmlEngine,
                        plugin::IAppEngine *appEngine);
    // Stores the host objects and scans the modules folder; only the first call does anything.
    void loadPlugins(std::shared_ptr<plugin::IGuiEngineFactory> guiFactory, plugin::IXmlEngine *xmlEngine,
                     plugin::IAppEngine *appEngine);
    // Loads, checks, initialises and registers one module of the modules folder.
    bool loadPlugin(const QString &modulePath);
    // Unloads the registered plug-in with that name; nothing when none.
    void unloadPlugin(const QString &name);
    // Unloads every plug-in, in registry order.
    void unloadAll();

    bool isLoaded(const QString &name) const;
    // Names of the registered plug-ins that support the mode, in registry order.
    QStringList pluginNames(int mode) const;
    QString pluginDescription(const QString &name) const;
    QString pluginProperty(const QString &name, const QString &key) const;
    // IPlugin::prepare of that plug-in; false when there is none.
    bool runAlgorithm(const QString &name, const QString &key, plugin::IData *in, plugin::IData *out);
    // The plug-in name of the module registered under a base name, or empty.
    QString pluginNameOfModule(const QString &baseName) const;
    // "Plugin.DependencyFiles" of a registered module split at ";;", empty parts kept.
    QStringList dependencyFiles(const QString &baseName) const;

    // Why the last load of a module with that base name failed; success when it did not.
    plugin::CPluginError loadError(const QString &baseName) const;
    // Every kept load error, by base name.
    const QMap<QString, plugin::CPluginError> &loadErrors() const { return m_errors; }

private:
    plugin::IPlugin *findPlugin(const QString &name) const;
    bool fail(const QString &baseName, const plugin::CPluginError &error);

    std::map<QString, std::unique_ptr<plugin::CPluginModule>> m_modules;  // by base name
    QMap<QString, plugin::CPluginError> m_errors;                         // last failure by base name
    std::shared_ptr<plugin::IGuiEngineFactory> m_guiFactory;              // makes the plug-ins' GUI engines
    plugin::IXmlEngine *m_xmlEngine = nullptr;                            // the main window's, not owned
    plugin::IAppEngine *m_appEngine = nullptr;                            // the main window's, not owned
    QString m_modulesFolder;                                              // empty: beside the program
    bool m_scanned = false;                                               // the start-up scan ran
};

// Temporary loads: read a module that is not registered, then release it and unload the library.
// No engine is made and IPlugin::initialize is not called.

// Everything a temporary load reads, with the error when the module could not be read.
struct CPluginModuleInfo {
    plugin::CPluginError error;  // why nothing was read; success otherwise
    int version = 0;
    QString name;
    QString description;
    QStringList dependencyFiles;  // split at ";;", empty parts kept
};
CPluginModuleInfo readPluginModule(const QString &modulePath);

// IPlugin::getVersion, 0 when unavailable.
int queryPluginVersion(const QString &modulePath);
// IPlugin::getName, empty when unavailable.
QString queryPluginName(const QString &modulePath);
// The name, and the description through the second argument; empty when unavailable.
QString queryPluginInfo(const QString &modulePath, QString &description);
// "Plugin.DependencyFiles" split at ";;", empty parts kept; empty when unavailable.
QStringList queryPluginDependencyFiles(const QString &modulePath);

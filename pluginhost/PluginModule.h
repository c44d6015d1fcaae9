#pragma once
// CPluginModule: one plug-in module and its life, as an explicit state machine.
//
//   Closed --open--> Opened --acceptVersion--> Accepted --initialise--> Running
//      ^                |                         |                        |
//      +----------------+----------- close -------+------------------------+
//
// Opened: the library is loaded and its entry point gave a plug-in object. Running: the plug-in
// has its engine and was initialised. A failing step closes the module again and keeps its error.
// Closing runs the tear-down in its fixed order: the plug-in's release, then its engine (with its
// GUI objects), then the library.

#include <QString>

#include <memory>

#include "pluginhost/IPlugin.h"
#include "pluginhost/ModuleLoader.h"
#include "pluginhost/PluginEngineImpl.h"
#include "pluginhost/PluginError.h"

namespace plugin {

class CPluginModule {
public:
    enum class EState { Closed, Opened, Accepted, Running };

    explicit CPluginModule(QString path);
    ~CPluginModule();
    CPluginModule(const CPluginModule &) = delete;
    CPluginModule &operator=(const CPluginModule &) = delete;

    // Closed -> Opened: loads the library and takes the plug-in object.
    bool open();
    // Opened -> Accepted: the version word must carry SDK version 1.5.
    bool acceptVersion();
    // Accepted -> Running: makes the engine and calls IPlugin::initialize, whose answer is not
    // consulted; an exception from it fails the step.
    bool initialise(std::shared_ptr<IGuiEngineFactory> guiFactory, IXmlEngine *xmlEngine, IAppEngine *appEngine,
                    const QString &modulesPath);
    // Any state -> Closed: release, delete the engine, unload. The kept error stays.
    void close();

    EState state() const { return m_state; }
    // The plug-in object; null while Closed.
    IPlugin *plugin() const { return m_plugin; }
    PluginEngineImpl *engine() const { return m_engine.get(); }
    const QString &path() const { return m_loader.path(); }
    // The file name without folder and without its last suffix.
    QString baseName() const;
    // Why the last step failed; success when none did.
    const CPluginError &error() const { return m_error; }

private:
    bool fail(const CPluginError &error);

    CModuleLoader m_loader;                      // the library
    IPlugin *m_plugin = nullptr;                 // the module's object; given back through release
    std::unique_ptr<PluginEngineImpl> m_engine;  // made on initialise
    EState m_state = EState::Closed;             // where in its life the module is
    CPluginError m_error;                        // the last failure
};

}  // namespace plugin

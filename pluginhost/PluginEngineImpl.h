#pragma once
// plugin::PluginEngineImpl: the host context of one loaded plug-in. It hands out the main
// window's XML and application engines and makes the plug-in's GUI engine on first request; its
// destructor deletes that GUI engine, which takes every menu, toolbar and action the plug-in made.

#include <QString>

#include <memory>

#include "pluginhost/IPluginEngine.h"

namespace plugin {

class PluginEngineImpl : public IPluginEngine {
public:
    PluginEngineImpl(std::shared_ptr<IGuiEngineFactory> guiFactory, IXmlEngine *xmlEngine, IAppEngine *appEngine,
                     QString modulesPath);
    ~PluginEngineImpl();
    PluginEngineImpl(const PluginEngineImpl &) = delete;
    PluginEngineImpl &operator=(const PluginEngineImpl &) = delete;

    IGuiEngine *getGuiEngine() override;
    IXmlEngine *getXmlEngine() override { return m_xmlEngine; }
    IAppEngine *getAppEngine() override { return m_appEngine; }
    CPluginString getModulesPath() override;

    // The GUI engine, null until the plug-in asked for it.
    IGuiEngine *guiEngine() const { return m_guiEngine; }

private:
    std::shared_ptr<IGuiEngineFactory> m_guiFactory;  // makes the GUI engine; null: plug-ins get none
    IGuiEngine *m_guiEngine = nullptr;                // owned through the factory; null until asked for
    IXmlEngine *m_xmlEngine;                          // the main window's, not owned
    IAppEngine *m_appEngine;                          // the main window's, not owned
    QString m_modulesPath;                            // the modules folder, forward slashes
};

}  // namespace plugin

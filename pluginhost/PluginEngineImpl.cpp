/*
 * Makes one plug-in's GUI engine on demand and hands it back to the same factory at the end, which
 * is why the factory is held by shared pointer.
 */
#include "pluginhost/PluginEngineImpl.h"

#include "pluginhost/PluginText.h"

namespace plugin {

PluginEngineImpl::PluginEngineImpl(std::shared_ptr<IGuiEngineFactory> guiFactory, IXmlEngine *xmlEngine,
                                   IAppEngine *appEngine, QString modulesPath)
    : m_guiFactory(std::move(guiFactory)), m_xmlEngine(xmlEngine), m_appEngine(appEngine),
      m_modulesPath(std::move(modulesPath)) {}

PluginEngineImpl::~PluginEngineImpl() {
    // A non-null engine can only have come from the factory, so the factory needs no check of its
    // own.
    if (m_guiEngine)
        m_guiFactory->destroy(m_guiEngine);
}

IGuiEngine *PluginEngineImpl::getGuiEngine() {
    // A null answer from create is not remembered: the next call asks the factory again.
    if (!m_guiEngine && m_guiFactory)
        m_guiEngine = m_guiFactory->create();
    return m_guiEngine;
}

CPluginString PluginEngineImpl::getModulesPath() { return toPluginUtf8(m_modulesPath); }

}  // namespace plugin

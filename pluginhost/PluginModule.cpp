/*
 * Carries one module through opening, version check and initialisation, with the state deciding
 * which step may run. A step called out of order returns false without touching the plug-in, and
 * one already done returns true. Later steps fail through a common path that closes the module
 * first, and closing can be repeated.
 */
#include "pluginhost/PluginModule.h"

#include <QFileInfo>
#include <QtGlobal>

#include <exception>
#include <utility>

#include "pluginhost/PluginText.h"

namespace plugin {

CPluginModule::CPluginModule(QString path) : m_loader(std::move(path)) {}

CPluginModule::~CPluginModule() { close(); }

QString CPluginModule::baseName() const { return QFileInfo(path()).completeBaseName(); }

bool CPluginModule::fail(const CPluginError &error) {
    // close leaves m_error alone, so the reason outlives the unloaded library.
    close();
    m_error = error;
    return false;
}

bool CPluginModule::open() {
    if (m_state != EState::Closed)
        return true;
    // Overwrites the kept error even on success, which clears the one from an earlier attempt.
    m_error = m_loader.open(m_plugin);
    if (m_error)
        return false;
    m_state = EState::Opened;
    return true;
}

bool CPluginModule::acceptVersion() {
    if (m_state != EState::Opened)
        return m_state != EState::Closed;
    const int version = m_plugin->getVersion();
    if (!isCompatibleVersion(version))
        return fail(CPluginError::make(EPluginError::WrongVersion, path(), sdkVersionText(version)));
    m_state = EState::Accepted;
    return true;
}

bool CPluginModule::initialise(std::shared_ptr<IGuiEngineFactory> guiFactory, IXmlEngine *xmlEngine,
                               IAppEngine *appEngine, const QString &modulesPath) {
    // A module that is only Opened is turned away here, so the version check cannot be skipped.
    if (m_state != EState::Accepted)
        return m_state == EState::Running;
    m_engine = std::make_unique<PluginEngineImpl>(std::move(guiFactory), xmlEngine, appEngine, modulesPath);
    try {
        m_plugin->initialize(m_engine.get());
    } catch (const std::exception &e) {
        // The plug-in's release is still called after a failed initialize, because fail goes
        // through close.
        return fail(CPluginError::make(EPluginError::InitialiseFailed, path(), QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return fail(CPluginError::make(EPluginError::InitialiseFailed, path(), QStringLiteral("unknown exception")));
    }
    m_state = EState::Running;
    return true;
}

void CPluginModule::close() {
    // The pointer is cleared before release is called, so a second close, such as the
    // destructor's, does not release the object twice.
    if (IPlugin *plugin = std::exchange(m_plugin, nullptr)) {
        // Closing also runs in destructors: an exception from the module stops here.
        try {
            plugin->release();
        } catch (...) {
            qWarning("Plug-in module %s threw while being released", qPrintable(path()));
        }
    }
    // The engine outlives release, during which the plug-in may still use it, and goes before the
    // library is unloaded.
    m_engine.reset();
    m_loader.unload();
    m_state = EState::Closed;
}

}  // namespace plugin

#pragma once

// GoogleAppsPlugin: the sharing module's plug-in object. It adds the "Google Apps" sub-menu to the
// host's Tools menu (log in, open a project kept on the service, save and publish the open
// project, delete it, settings) and runs those actions through the dialogs and their workers.
// Projects that came from the service or were published to it are remembered by the host's
// document identifier, so two documents of one name keep their own service projects.

#include "plugins/sharing/ActionDelegates.h"
#include "pluginhost/IPlugin.h"
#include "pluginhost/IPluginEngine.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace kvt::sharing {

class GoogleAppsPlugin : public plugin::IPlugin {
public:
    GoogleAppsPlugin();
    virtual ~GoogleAppsPlugin();

    int getVersion() override { return 0x000A0105; }
    CPluginString getName() override { return "Google Apps"; }
    CPluginString getDescription() override;
    int getCapabilities() override { return 0; }
    bool initialize(plugin::IPluginEngine *engine) override;
    bool supportsMode(int) override { return false; }
    bool supportsAlgorithm(const CPluginString &) override { return false; }
    bool prepare(const CPluginString &, plugin::IData *, plugin::IData *) override { return false; }
    // Waits for the workers still running, then deletes the plug-in.
    void release() override;
    CPluginString getProperty(const CPluginString &) override { return CPluginString(); }
    void reserved(void *, void *) override {}

    // The action handlers.
    void onLogin();
    void onOpen();
    void onPublish();
    void onDelete();
    void onSettings();

    // The service identifier remembered for a host document (empty when none).
    QString projectIdOf(const QByteArray &documentUuid) const { return m_projectIds.value(documentUuid); }

private:
    void registerMenu();
    void setActionsEnabled(bool enabled);

    plugin::IPluginEngine *m_engine = nullptr;  // the host's, not owned
    plugin::IAction *m_open = nullptr;          // actions owned by the host's GUI engine
    plugin::IAction *m_publish = nullptr;
    plugin::IAction *m_delete = nullptr;
    plugin::IAction *m_settings = nullptr;
    std::vector<std::unique_ptr<ActionDelegateBase<GoogleAppsPlugin>>> m_delegates;  // Login, Open, Publish, Delete, Settings
    QHash<QByteArray, QString> m_projectIds;    // service identifier by host document identifier
    std::unique_ptr<QObject> m_context;         // receiver of the delete worker's end
};

}  // namespace kvt::sharing

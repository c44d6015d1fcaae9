// The New Resource From submenu follows the loaded resource-provider plug-ins.

#include <gtest/gtest.h>

#include <QMenu>

#include "app/plugins/ExtResMenuHandler.h"
#include "pluginhost/PluginManager.h"
#include "tests/pluginhost/PluginTestHost.h"

namespace {

QStringList entries(const QMenu &menu) {
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    return texts;
}

TEST(ExtResMenuHandler, SubmenuExistsWhileAProviderIsLoaded) {
    kvt::test::ModulesFolder modules;
    kvt::test::RecordingAppEngine app;
    CPluginManager &manager = CPluginManager::instance();
    manager.setModulesFolder(modules.path());
    manager.setHostObjects(nullptr, nullptr, &app);
    const QString provider = modules.add(QStringLiteral("Provider"));
    ASSERT_TRUE(manager.loadPlugin(modules.add(QStringLiteral("Good"))));

    QMenu insert(QStringLiteral("&Insert"));
    insert.addAction(QStringLiteral("New Task"));
    ExtResMenuHandler handler;
    handler.parentMenu = &insert;
    handler.update();
    EXPECT_EQ(entries(insert), QStringList({"New Task"}));  // no provider

    ASSERT_TRUE(manager.loadPlugin(provider));
    handler.update();
    handler.update();
    ASSERT_EQ(entries(insert), QStringList({"New Task", "New Resource From"}));
    EXPECT_EQ(entries(*handler.submenu), QStringList({"Text File...", "Active Directory... (disabled)",
                                                      "Address Book... (disabled)", "Project Server... (disabled)"}));

    handler.addressBookAction->trigger();
    handler.textFileAction->trigger();
    EXPECT_EQ(app.events.last(), QStringLiteral("show:Provider"));
    EXPECT_EQ(app.events.count(QStringLiteral("show:Provider")), 1);

    manager.unloadPlugin(QStringLiteral("Provider"));
    handler.update();
    EXPECT_EQ(entries(insert), QStringList({"New Task"}));

    insert.addAction(QStringLiteral("Later"));
    ASSERT_TRUE(manager.loadPlugin(provider));
    handler.update();
    EXPECT_EQ(entries(insert), QStringList({"New Task", "Later", "New Resource From"}));
    manager.unloadAll();
}

}  // namespace

/*
 * Takes the first name the plug-in manager lists for resource providers and runs its "Show" with
 * no input or output record.
 */
#include "pluginhost/ResourceProvider.h"

#include "pluginhost/PluginManager.h"

void showResourceProvider() {
    CPluginManager &manager = CPluginManager::instance();
    const QStringList providers = manager.pluginNames(plugin::PluginModeResourceProvider);
    if (!providers.isEmpty())
        manager.runAlgorithm(providers.first(), QStringLiteral("Show"), nullptr, nullptr);
}

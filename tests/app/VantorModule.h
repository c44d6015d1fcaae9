#pragma once
// The foreign project plug-in as the program loads it: its modules folder set while this lives,
// the module "Vantor" loaded from it once a session's window stands (load()).

#include "pluginhost/PluginManager.h"

#include <QString>

namespace kvt::test {

class VantorModule {
public:
    VantorModule() { CPluginManager::instance().setModulesFolder(QStringLiteral(KVT_PROGRAM_MODULES_DIR)); }
    ~VantorModule() { CPluginManager::instance().setModulesFolder(QString()); }
    VantorModule(const VantorModule &) = delete;
    VantorModule &operator=(const VantorModule &) = delete;

    // Loads the module unless it is loaded already.
    static void load() {
        CPluginManager &plugins = CPluginManager::instance();
        if (plugins.pluginNameOfModule(QStringLiteral("Vantor")).isEmpty())
            plugins.loadPlugin(QStringLiteral(KVT_PROGRAM_MODULES_DIR "/Vantor.so"));
    }
};

}  // namespace kvt::test

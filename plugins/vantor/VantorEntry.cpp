// The entry point of the foreign project module "Vantor".

#include <new>

#include "plugins/vantor/MppPluginImpl.h"

extern "C" KVT_PLUGIN_EXPORT plugin::IPlugin *InitKVTPlugin() { return new (std::nothrow) MppPluginImpl(); }

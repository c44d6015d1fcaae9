// The entry point of the resource-pool module "Sheddle".

#include "plugins/resourcepool/ResourceSharingPluginImpl.h"

extern "C" KVT_PLUGIN_EXPORT plugin::IPlugin *InitKVTPlugin() { return new ResourceSharingPluginImpl(); }

// The export of the sharing module "Cressil".

#include "plugins/sharing/GoogleAppsPlugin.h"

#include <new>

extern "C" KVT_PLUGIN_EXPORT plugin::IPlugin *InitKVTPlugin()
{
    return new (std::nothrow) kvt::sharing::GoogleAppsPlugin();
}

// The exports of the spreadsheet module "Tabrel".

#include "plugins/spreadsheet/XLSModule.h"
#include "plugins/spreadsheet/XlsPluginImpl.h"

extern "C" KVT_PLUGIN_EXPORT plugin::IPlugin *InitKVTPlugin();
extern "C" KVT_PLUGIN_EXPORT IModule *InitKVTModule();

plugin::IPlugin *InitKVTPlugin() { return new XlsPluginImpl; }

IModule *InitKVTModule() { return new XLSModule; }

#pragma once
// plugin::IPluginEngine: the host context a plug-in receives in IPlugin::initialize, one per
// loaded module. A plain abstract class with a fixed slot order and no virtual destructor.

#include "pluginhost/IGuiEngine.h"
#include "pluginhost/IHostEngines.h"

namespace plugin {

class IPluginEngine {
public:
    // The plug-in's GUI engine: made at the first call, then the same object.
    virtual IGuiEngine *getGuiEngine() = 0;
    virtual IXmlEngine *getXmlEngine() = 0;
    virtual IAppEngine *getAppEngine() = 0;
    // The program's "modules" folder (UTF-8, forward slashes).
    virtual CPluginString getModulesPath() = 0;

protected:
    ~IPluginEngine() = default;
};

// Makes and destroys the GUI engines of plug-ins. The GUI library implements it over the main
// window; the core only hands the engines on, so it needs no widget.
class IGuiEngineFactory {
public:
    virtual ~IGuiEngineFactory() = default;
    // A new GUI engine for one plug-in, owned by the caller until destroy.
    virtual IGuiEngine *create() = 0;
    // Deletes an engine made by create, and with it every menu, toolbar and action it made.
    virtual void destroy(IGuiEngine *engine) = 0;
};

}  // namespace plugin

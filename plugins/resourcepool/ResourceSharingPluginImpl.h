#pragma once
// ResourceSharingPluginImpl: the resource-pool plug-in "Resource Sharing". It registers no menu or
// action; the host's Shared Resources commands run its engines by key through prepare, each with
// two records whose dynamic types are checked before any work. Keys are compared byte for byte.

#include "pluginhost/IPlugin.h"
#include "plugins/resourcepool/PoolEngines.h"

class ResourceSharingPluginImpl : public plugin::IPlugin {
public:
    ResourceSharingPluginImpl() = default;
    virtual ~ResourceSharingPluginImpl();

    int getVersion() override;
    CPluginString getName() override;
    CPluginString getDescription() override;
    int getCapabilities() override;
    bool initialize(plugin::IPluginEngine *engine) override;
    bool supportsMode(int mode) override;
    bool supportsAlgorithm(const CPluginString &key) override;
    bool prepare(const CPluginString &key, plugin::IData *in, plugin::IData *out) override;
    // Closes the pools still open (nothing is saved) and deletes the object.
    void release() override;
    CPluginString getProperty(const CPluginString &key) override;
    void reserved(void *first, void *second) override;

    std::size_t openPoolCount() const { return openPools.size(); }

private:
    sharing::OpenPools openPools;  // pools opened by "OpenSharedFile", by share name
};

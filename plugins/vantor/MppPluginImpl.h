#pragma once
// MppPluginImpl: the plug-in object of the module "Vantor". It holds no data: every answer is a
// constant, and prepare runs one MppXmlConverter for the records it is given.
//
// prepare("Export", MppPathData, MppExportData) puts the project XML of the foreign file into the
// output's xml and the import report into its warnings; prepare("Export", MppPathData,
// MppPathData) writes the XML to the output's path. Another key, or other records, throw
// std::invalid_argument; a conversion that fails throws std::runtime_error with its message and
// leaves the output as it was (an existing output file included).

#include "pluginhost/IPlugin.h"

class MppPluginImpl final : public plugin::IPlugin {
public:
    static constexpr int kVersion = 0x000A0105;

    int getVersion() override { return kVersion; }
    CPluginString getName() override;
    CPluginString getDescription() override;
    int getCapabilities() override;
    bool initialize(plugin::IPluginEngine *engine) override;
    bool supportsMode(int mode) override;
    bool supportsAlgorithm(const CPluginString &key) override;
    bool prepare(const CPluginString &key, plugin::IData *in, plugin::IData *out) override;
    void release() override;
    CPluginString getProperty(const CPluginString &key) override;
    void reserved(void *first, void *second) override;

private:
    // Ended through release only.
    ~MppPluginImpl() = default;
};

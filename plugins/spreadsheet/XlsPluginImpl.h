#pragma once
// The spreadsheet plug-in (module "Tabrel"): "Import" reads a workbook into a project XML tree,
// "Export" writes one into a workbook, both through the wizard. Keys are case-sensitive; the input
// is an XlsPathData, the output an XlsImportExportData. Wrong records and unknown keys throw
// std::invalid_argument before any window opens; a failed import or export throws its message.

#include "pluginhost/IPlugin.h"

class XlsPluginImpl : public plugin::IPlugin {
public:
    int getVersion() override;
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
};

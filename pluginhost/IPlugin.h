#pragma once
// The contract between the program and a plug-in module.
//
// A module is a shared library in the program's "modules" folder that exports InitKVTPlugin with
// C linkage. The entry point returns a new plugin::IPlugin allocated by the module, or null; the
// object belongs to the module and goes back through IPlugin::release, never through delete.
// The interfaces here are plain abstract classes with a fixed slot order and no virtual
// destructor; the program and every module are built with one compiler and one standard library.

#include "sdk/PluginString.h"

namespace plugin {

class IPluginEngine;

// Base of every input and output record of IPlugin::prepare. The one virtual operation makes the
// records polymorphic, so that a plug-in can check a record's dynamic type. Records are created
// and destroyed by the host; a plug-in only reads the input and fills the output.
class IData {
public:
    virtual bool isValid() { return true; }

protected:
    ~IData() = default;
};

// Modes of IPlugin::supportsMode.
enum EPluginMode : int {
    PluginModeImport = 2,            // imports foreign files into a project
    PluginModeExport = 4,            // exports a project into foreign files
    PluginModeResourceProvider = 32  // provides external resources
};

class IPlugin {
public:
    // SDK version word; accepted when its low 16 bits are 0x0105.
    virtual int getVersion() = 0;
    // The plug-in's name, UTF-8; the registry finds plug-ins by it.
    virtual CPluginString getName() = 0;
    // One-line description, UTF-8.
    virtual CPluginString getDescription() = 0;
    // Capability bits (the mode values); the host does not call it.
    virtual int getCapabilities() = 0;
    // Called once after loading with the plug-in's own engine; the result is not consulted.
    virtual bool initialize(IPluginEngine *engine) = 0;
    virtual bool supportsMode(int mode) = 0;
    // Whether prepare knows a key; the host does not call it.
    virtual bool supportsAlgorithm(const CPluginString &key) = 0;
    // Runs the algorithm named by key; true = done.
    virtual bool prepare(const CPluginString &key, IData *in, IData *out) = 0;
    // Deletes the plug-in object inside its module.
    virtual void release() = 0;
    // A named property, UTF-8; unknown keys give an empty string.
    virtual CPluginString getProperty(const CPluginString &key) = 0;
    // Reserved; never called by the host.
    virtual void reserved(void *first, void *second) = 0;

protected:
    ~IPlugin() = default;
};

// Property keys of IPlugin::getProperty.
inline constexpr const char *kPropertyImportExtension = "Import.Extension";
inline constexpr const char *kPropertyImportFilter = "Import.Filter";
inline constexpr const char *kPropertyExportExtension = "Export.Extension";
inline constexpr const char *kPropertyExportFilter = "Export.Filter";
// Further files the module needs, separated by ";;".
inline constexpr const char *kPropertyDependencyFiles = "Plugin.DependencyFiles";
inline constexpr const char *kDependencySeparator = ";;";

// The SDK version this program runs: 1.5, in the low 16 bits of a version word.
inline constexpr int kSdkVersion = 0x0105;
inline constexpr int kSdkVersionMask = 0xFFFF;

// Whether a module's version word is accepted: bits 8 to 15 equal 1 and bits 0 to 7 equal 5; the
// upper bits are not examined.
constexpr bool isCompatibleVersion(int version) { return (version & kSdkVersionMask) == kSdkVersion; }

}  // namespace plugin

// The entry point every module exports with C linkage:
//   extern "C" KVT_PLUGIN_EXPORT plugin::IPlugin *InitKVTPlugin();
#if defined(_WIN32)
#define KVT_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KVT_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
extern "C" {
typedef plugin::IPlugin *(*InitKVTPluginFunction)();
}
inline constexpr const char *kPluginEntryPoint = "InitKVTPlugin";

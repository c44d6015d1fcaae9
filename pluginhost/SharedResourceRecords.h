#pragma once
// The records the host hands to the resource-pool plug-in ("Resource Sharing") in
// IPlugin::prepare, and the keys of its algorithms. The host creates every record on its stack
// for one call; paths are UTF-8 host blocks. The layouts are part of the plug-in interface.

#include <list>

#include "pluginhost/IPlugin.h"

class IScheduleEngine;

// A pool file path.
struct ShaResUrlData : plugin::IData {
    CPluginString url;
};

// The pool file path and a project file path (for "CreateMasterProject", the master project).
struct ShaResUrlPathData : plugin::IData {
    CPluginString url;
    CPluginString path;
};

// The engine the plug-in works on: filled by the host for "Share", "Extract", "Synchronize" and
// "CreateMasterProject" (the open document's engine, or null), by the plug-in for
// "GetSheduleEngine". Always the output record.
struct ShaResEngineData : plugin::IData {
    IScheduleEngine *engine = nullptr;
};

// The pool file path and who wins on conflicts.
struct ShaResExtractData : plugin::IData {
    CPluginString url;
    bool poolTakesPrecedence = false;
};

// The shared file paths, filled by the plug-in; the input record of "EnumerateShared".
struct ShaResEnumData : plugin::IData {
    std::list<CPluginString> files;
};

namespace plugin {

// The plug-in name of the resource-pool plug-in.
inline constexpr const char *kResourceSharingPlugin = "Resource Sharing";

// Algorithm keys of the resource-pool plug-in.
inline constexpr const char *kShaResEnumerateShared = "EnumerateShared";
inline constexpr const char *kShaResShare = "Share";
inline constexpr const char *kShaResExtract = "Extract";
inline constexpr const char *kShaResSynchronize = "Synchronize";
inline constexpr const char *kShaResCreateMasterProject = "CreateMasterProject";
inline constexpr const char *kShaResOpenSharedFile = "OpenSharedFile";
inline constexpr const char *kShaResCloseSharedFile = "CloseSharedFile";
inline constexpr const char *kShaResGetScheduleEngine = "GetSheduleEngine";

}  // namespace plugin

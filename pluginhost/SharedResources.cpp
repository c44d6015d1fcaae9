/*
 * Turns the host's calls into requests to the resource-pool plug-in, found by name in the plug-in
 * manager. A helper first asks whether the plug-in is loaded, then fills records on its stack,
 * with paths as UTF-8, and passes them to runResourceSharingAlgorithm. The records last for that
 * one call, so results are copied out before the helper returns.
 */
#include "pluginhost/SharedResources.h"

#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "pluginhost/SharedResourceRecords.h"

namespace {

// An algorithm with a pool path, a project path and the engine the plug-in works on.
bool runSharingWithPaths(const char *key, const QString &poolPath, const QString &projectPath,
                         IScheduleEngine *engine) {
    if (!isResourceSharingLoaded())
        return false;
    ShaResUrlPathData in;
    in.url = plugin::toPluginUtf8(poolPath);
    in.path = plugin::toPluginUtf8(projectPath);
    // The engine goes in the output record although the host fills it; a null engine is passed on
    // as it is.
    ShaResEngineData out;
    out.engine = engine;
    return runResourceSharingAlgorithm(key, &in, &out);
}

}  // namespace

bool isResourceSharingLoaded() {
    return CPluginManager::instance().isLoaded(QLatin1String(plugin::kResourceSharingPlugin));
}

bool runResourceSharingAlgorithm(const char *key, plugin::IData *in, plugin::IData *out) {
    return CPluginManager::instance().runAlgorithm(QLatin1String(plugin::kResourceSharingPlugin),
                                                   QLatin1String(key), in, out);
}

QStringList enumerateSharedFiles() {
    QStringList files;
    if (!isResourceSharingLoaded())
        return files;
    // The input record is the one the plug-in fills here, so no output record is passed.
    ShaResEnumData in;
    if (!runResourceSharingAlgorithm(plugin::kShaResEnumerateShared, &in, nullptr))
        return files;
    for (const CPluginString &file : in.files)
        files << plugin::fromPluginUtf8(file);
    return files;
}

bool shareResources(const QString &poolPath, const QString &projectPath, IScheduleEngine *engine) {
    return runSharingWithPaths(plugin::kShaResShare, poolPath, projectPath, engine);
}

// Needs the precedence flag and no project path, so it fills its own record instead of using
// runSharingWithPaths.
bool extractResources(const QString &poolPath, IScheduleEngine *engine, bool poolTakesPrecedence) {
    if (!isResourceSharingLoaded())
        return false;
    ShaResExtractData in;
    in.url = plugin::toPluginUtf8(poolPath);
    in.poolTakesPrecedence = poolTakesPrecedence;
    ShaResEngineData out;
    out.engine = engine;
    return runResourceSharingAlgorithm(plugin::kShaResExtract, &in, &out);
}

bool synchronizeResourcePool(const QString &poolPath, const QString &projectPath, IScheduleEngine *engine) {
    return runSharingWithPaths(plugin::kShaResSynchronize, poolPath, projectPath, engine);
}

// The master project's path takes the place of the project path in the record.
bool createMasterProject(const QString &poolPath, const QString &masterPath, IScheduleEngine *engine) {
    return runSharingWithPaths(plugin::kShaResCreateMasterProject, poolPath, masterPath, engine);
}

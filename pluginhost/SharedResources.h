#pragma once
// The host side of resource sharing: each helper runs one algorithm of the resource-pool plug-in
// ("Resource Sharing") through the plug-in registry. When the plug-in is not loaded a helper does
// nothing and answers false or an empty list. Paths travel as UTF-8. GUI thread only.

#include <QString>
#include <QStringList>

class IScheduleEngine;
namespace plugin {
class IData;
}

bool isResourceSharingLoaded();
// Runs one algorithm of the plug-in by key; its answer, false when it is not loaded.
bool runResourceSharingAlgorithm(const char *key, plugin::IData *in, plugin::IData *out);
// The shared file paths the plug-in knows, in its order; empty when it refuses.
QStringList enumerateSharedFiles();
// Each answers true when the plug-in ran and agreed; false when it refused or is not loaded.
bool shareResources(const QString &poolPath, const QString &projectPath, IScheduleEngine *engine);
bool extractResources(const QString &poolPath, IScheduleEngine *engine, bool poolTakesPrecedence);
bool synchronizeResourcePool(const QString &poolPath, const QString &projectPath, IScheduleEngine *engine);
bool createMasterProject(const QString &poolPath, const QString &masterPath, IScheduleEngine *engine);

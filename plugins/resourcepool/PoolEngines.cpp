#include "plugins/resourcepool/PoolEngines.h"

#include "engine/IScheduleEngine.h"
#include "importlib/ProjectImport.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "plugins/resourcepool/SharesLinks.h"
#include "storage/IConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <exception>

namespace sharing {

namespace {

constexpr int kUnassignedResource = 1;

// Writes the document to path; false when that fails (the file then stays as it was).
bool saveDocument(const CProjectImport &document, const QString &path) {
    try {
        document.SaveTo(path);
    } catch (const std::exception &) {
        return false;
    }
    return QFileInfo::exists(path);
}

// The host resource already linked to the pool resource poolId under name, or null. An earlier
// Extract or Share left the link; the library's own lookup only knows resources not linked yet.
IResource *linkedCounterpart(IScheduleEngine *host, const DBOID &poolId, const QString &name) {
    for (IResource *resource : host->getProject()->GetResourcesList()) {
        if (resource->GetID().value() != kUnassignedResource && resource->GetExternalID() == poolId &&
            resource->GetExternalPath() == name)
            return resource;
    }
    return nullptr;
}

}  // namespace

bool enumerateShared(QStringList &names) {
    CSharesLinks links;
    return links.list(names);
}

bool share(const QString &name, const QString &projectPath, IScheduleEngine *host) {
    if (!host)
        return false;
    const QString newPool = sharedResourcesFolder() + QLatin1Char('/') + newPoolFileName();
    CSharesLinks links;
    if (links.isShared(name)) {
        const QString pool = links.poolOf(name);
        CProjectImport document(pool, false);
        if (!document.GetProject())
            return false;
        IScheduleEngine *poolEngine = document.GetScheduleEngine();
        CProjectImport::RemoveMissingResourcesFromPool(poolEngine, host, projectPath);
        CProjectImport::UpdateTasksForSharedResources(poolEngine, name, host, projectPath);
        CProjectImport::AddMissingResources(poolEngine, name, host, projectPath);
        return saveDocument(document, pool);
    }
    if (!QDir().mkpath(sharedResourcesFolder()))
        return false;
    CProjectImport document(newPool, false);
    CProjectImport::AddMissingResources(document.GetScheduleEngine(), name, host, projectPath);
    // The pool is on disk before any link names it.
    if (!saveDocument(document, newPool))
        return false;
    CSharesLinks second;
    if (!second.add(name, newPool)) {
        QFile::remove(newPool);
        return false;
    }
    return true;
}

bool extract(const QString &name, bool poolTakesPrecedence, IScheduleEngine *host) {
    if (!host)
        return false;
    CSharesLinks links;
    if (!links.isShared(name))
        return false;
    CProjectImport document(links.poolOf(name), false);
    const IProject *pool = document.GetProject();
    if (!pool)
        return false;
    const QList<IResource *> resources = pool->GetResourcesList();
    for (const IResource *resource : resources) {
        if (resource->GetID().value() == kUnassignedResource)
            continue;
        IResource *counterpart = linkedCounterpart(host, resource->GetID(), name);
        const bool added = !counterpart;
        if (counterpart && poolTakesPrecedence) {
            const DBOID id = counterpart->GetID();
            CProjectImport::UpdateFixedResourceFields(host, id.value(), resource);
            counterpart = host->getResource(id);
        } else if (!counterpart) {
            counterpart = CProjectImport::AddResource(host, resource, poolTakesPrecedence);
        }
        if (!counterpart)
            continue;
        if (added || poolTakesPrecedence) {
            // The pool's working time comes with the resource.
            const DBOID id = counterpart->GetID();
            CProjectImport::CopyResourceCalendar(host, id, pool, resource);
            counterpart = host->getResource(id);
        }
        counterpart->SetExternalID(resource->GetID());
        counterpart->SetExternalPath(name);
    }
    return true;
}

bool isShared(const QString &name) {
    CSharesLinks links;
    return links.isShared(name);
}

bool synchronize(const QString &name, const QString &projectPath, IScheduleEngine *host) {
    if (!host)
        return false;
    CSharesLinks links;
    const QString pool = links.poolOf(name);
    if (pool.isEmpty())
        return false;
    CProjectImport document(pool, false);
    if (!document.GetProject())
        return false;
    CProjectImport::UpdateTasksForSharedResources(document.GetScheduleEngine(), name, host, projectPath);
    return saveDocument(document, pool);
}

bool createMasterProject(const QString &name, const QString &masterPath) {
    CSharesLinks links;
    const QString pool = links.poolOf(name);
    if (pool.isEmpty() || masterPath.isEmpty())
        return false;
    // The master is the pool's copy, marked as the pool's. The user has been asked before a file
    // already there is replaced, so it is replaced as a whole (through a replacing write: a failure
    // leaves it as it was); the pool file itself is read, never written.
    CProjectImport document(pool, false);
    if (!document.GetProject())
        return false;
    document.GetScheduleEngine()->getConfig()->SetProperty(QStringLiteral("resource_pool_file_path"), QVariant(pool));
    return saveDocument(document, masterPath);
}

bool openSharedFile(OpenPools &pools, const QString &name) {
    if (pools.count(name))
        return true;
    CSharesLinks links;
    const QString pool = links.poolOf(name);
    if (pool.isEmpty())
        return false;
    auto document = std::make_unique<CProjectImport>(pool, false);
    if (!document->GetProject())
        return false;
    pools.emplace(name, std::move(document));
    return true;
}

void closeSharedFile(OpenPools &pools, const QString &name) { pools.erase(name); }

IScheduleEngine *openPoolEngine(const OpenPools &pools, const QString &name) {
    const auto found = pools.find(name);
    return found == pools.end() ? nullptr : found->second->GetScheduleEngine();
}

}  // namespace sharing

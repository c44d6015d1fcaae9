#include "plugins/resourcepool/ResourceSharingPluginImpl.h"

#include "importlib/ProjectImport.h"
#include "pluginhost/SharedResourceRecords.h"

#include <cstring>

namespace {

bool isKey(const CPluginString &key, const char *name) { return std::strcmp(key.c_str(), name) == 0; }

QString text(const CPluginString &value) { return QString::fromUtf8(value.c_str(), value.length()); }

}  // namespace

ResourceSharingPluginImpl::~ResourceSharingPluginImpl() = default;

int ResourceSharingPluginImpl::getVersion() { return 0x000A0105; }

CPluginString ResourceSharingPluginImpl::getName() { return plugin::kResourceSharingPlugin; }

CPluginString ResourceSharingPluginImpl::getDescription() {
    return "Makes resource pool and does manipulations with it.";
}

int ResourceSharingPluginImpl::getCapabilities() { return 0; }

bool ResourceSharingPluginImpl::initialize(plugin::IPluginEngine *) { return true; }

bool ResourceSharingPluginImpl::supportsMode(int) { return false; }

bool ResourceSharingPluginImpl::supportsAlgorithm(const CPluginString &key) {
    for (const char *name : {plugin::kShaResEnumerateShared, plugin::kShaResShare, plugin::kShaResExtract,
                             "IsShared", plugin::kShaResSynchronize}) {
        if (isKey(key, name))
            return true;
    }
    return false;
}

bool ResourceSharingPluginImpl::prepare(const CPluginString &key, plugin::IData *in, plugin::IData *out) {
    using namespace plugin;
    if (isKey(key, kShaResEnumerateShared)) {
        auto *record = dynamic_cast<ShaResEnumData *>(in);
        if (!record)
            return false;
        QStringList names;
        sharing::enumerateShared(names);
        for (const QString &name : std::as_const(names))
            record->files.emplace_back(name.toUtf8().constData());
        return !record->files.empty();
    }
    if (isKey(key, kShaResShare) || isKey(key, kShaResSynchronize) || isKey(key, kShaResCreateMasterProject)) {
        auto *paths = dynamic_cast<ShaResUrlPathData *>(in);
        auto *engine = dynamic_cast<ShaResEngineData *>(out);
        if (!paths || !engine)
            return false;
        if (isKey(key, kShaResShare))
            return sharing::share(text(paths->url), text(paths->path), engine->engine);
        if (isKey(key, kShaResSynchronize))
            return sharing::synchronize(text(paths->url), text(paths->path), engine->engine);
        return sharing::createMasterProject(text(paths->url), text(paths->path));
    }
    if (isKey(key, kShaResExtract)) {
        auto *extract = dynamic_cast<ShaResExtractData *>(in);
        auto *engine = dynamic_cast<ShaResEngineData *>(out);
        if (!extract || !engine)
            return false;
        return sharing::extract(text(extract->url), extract->poolTakesPrecedence, engine->engine);
    }
    if (isKey(key, "IsShared") || isKey(key, kShaResOpenSharedFile) || isKey(key, kShaResCloseSharedFile)) {
        auto *url = dynamic_cast<ShaResUrlData *>(in);
        if (!url)
            return false;
        if (isKey(key, "IsShared"))
            return sharing::isShared(text(url->url));
        if (isKey(key, kShaResOpenSharedFile))
            return sharing::openSharedFile(openPools, text(url->url));
        sharing::closeSharedFile(openPools, text(url->url));
        return true;
    }
    if (isKey(key, kShaResGetScheduleEngine)) {
        auto *url = dynamic_cast<ShaResUrlData *>(in);
        auto *engine = dynamic_cast<ShaResEngineData *>(out);
        if (!url || !engine)
            return false;
        if (IScheduleEngine *pool = sharing::openPoolEngine(openPools, text(url->url)))
            engine->engine = pool;
        return true;
    }
    return false;
}

void ResourceSharingPluginImpl::release() { delete this; }

CPluginString ResourceSharingPluginImpl::getProperty(const CPluginString &) { return {}; }

void ResourceSharingPluginImpl::reserved(void *, void *) {}

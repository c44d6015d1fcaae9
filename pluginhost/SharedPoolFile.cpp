/*
 * Keeps one pool file open in the plug-in by sending its path with an open, engine or close
 * request. m_path and m_opened carry the state from open to the later calls, and no request goes
 * out while the plug-in is not loaded. scheduleEngine and close do nothing until open has
 * succeeded.
 */
#include "pluginhost/SharedPoolFile.h"

#include "pluginhost/PluginText.h"
#include "pluginhost/SharedResourceRecords.h"
#include "pluginhost/SharedResources.h"

namespace {

bool runPoolFileAlgorithm(const char *key, const QString &path, plugin::IData *out) {
    ShaResUrlData in;
    in.url = plugin::toPluginUtf8(path);
    return runResourceSharingAlgorithm(key, &in, out);
}

}  // namespace

CSharedPoolFile::~CSharedPoolFile() {
    try {
        close();
    } catch (...) {
        // A destructor lets nothing out; the plug-in keeps the file until it is closed elsewhere.
    }
}

bool CSharedPoolFile::open(const QString &path) {
    if (!isResourceSharingLoaded() || path.isEmpty())
        return false;
    if (m_opened) {
        if (m_path == path)
            return true;
        close();
    }
    if (!runPoolFileAlgorithm(plugin::kShaResOpenSharedFile, path, nullptr))
        return false;
    m_path = path;
    m_opened = true;
    return true;
}

IScheduleEngine *CSharedPoolFile::scheduleEngine() {
    if (!isResourceSharingLoaded() || !m_opened || m_path.isEmpty())
        return nullptr;
    // The answer is not checked: engine starts null and stays so unless the plug-in fills it.
    ShaResEngineData out;
    runPoolFileAlgorithm(plugin::kShaResGetScheduleEngine, m_path, &out);
    return out.engine;
}

void CSharedPoolFile::close() {
    if (!isResourceSharingLoaded() || !m_opened || m_path.isEmpty())
        return;
    if (runPoolFileAlgorithm(plugin::kShaResCloseSharedFile, m_path, nullptr))
        m_opened = false;
}

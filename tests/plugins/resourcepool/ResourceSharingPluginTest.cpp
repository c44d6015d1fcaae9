// The plug-in object: its answers, the keys prepare knows (byte for byte), and records of the
// wrong type or missing, which are refused before any file is touched.

#include "HomeFolder.h"
#include "TestSupport.h"

#include "pluginhost/SharedResourceRecords.h"
#include "plugins/resourcepool/ResourceSharingPluginImpl.h"
#include "plugins/resourcepool/SharesLinks.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The plug-in as the host holds it: released, never deleted.
struct PluginHandle {
    ResourceSharingPluginImpl *plugin = new ResourceSharingPluginImpl();
    ~PluginHandle() { plugin->release(); }
};

TEST(ResourceSharingPluginTest, Answers) {
    PluginHandle handle;
    plugin::IPlugin *p = handle.plugin;
    EXPECT_EQ(p->getVersion(), 0x000A0105);
    EXPECT_TRUE(plugin::isCompatibleVersion(p->getVersion()));
    EXPECT_STREQ(p->getName().c_str(), "Resource Sharing");
    EXPECT_STREQ(p->getDescription().c_str(), "Makes resource pool and does manipulations with it.");
    EXPECT_EQ(p->getCapabilities(), 0);
    EXPECT_TRUE(p->initialize(nullptr));
    for (int mode : {0, 2, 4, 32})
        EXPECT_FALSE(p->supportsMode(mode));
    EXPECT_TRUE(p->getProperty("Plugin.DependencyFiles").isEmpty());
    const struct {
        const char *key;
        bool supported;
    } keys[] = {{"EnumerateShared", true}, {"Share", true}, {"Extract", true}, {"IsShared", true},
                {"Synchronize", true}, {"CreateMasterProject", false}, {"OpenSharedFile", false},
                {"CloseSharedFile", false}, {"GetSheduleEngine", false}, {"share", false}, {"", false}};
    for (const auto &k : keys)
        EXPECT_EQ(p->supportsAlgorithm(k.key), k.supported) << k.key;
}

TEST(ResourceSharingPluginTest, UnknownKeysAndWrongRecordsTouchNothing) {
    CHomeFolder home;
    PluginHandle handle;
    plugin::IPlugin *p = handle.plugin;
    ShaResUrlData url;
    url.url = "Pool";
    ShaResUrlPathData paths;
    paths.url = "Pool";
    paths.path = home.file(QStringLiteral("a.kvt")).toUtf8().constData();
    ShaResEngineData engine;
    ShaResExtractData extract;
    extract.url = "Pool";
    ShaResEnumData enumerate;
    const struct {
        const char *key;
        plugin::IData *in;
        plugin::IData *out;
    } calls[] = {
        {"share", &paths, &engine},
        {"SHARE", &paths, &engine},
        {"GetScheduleEngine", &url, &engine},
        {"Share ", &paths, &engine},
        {"Share", &url, &engine},
        {"Share", &paths, nullptr},
        {"Share", nullptr, &engine},
        {"Share", &paths, &url},
        {"Synchronize", &extract, &engine},
        {"CreateMasterProject", &paths, nullptr},
        {"Extract", &paths, &engine},
        {"Extract", &extract, nullptr},
        {"IsShared", nullptr, nullptr},
        {"IsShared", &paths, nullptr},
        {"EnumerateShared", &url, nullptr},
        {"EnumerateShared", nullptr, nullptr},
        {"OpenSharedFile", &engine, nullptr},
        {"CloseSharedFile", nullptr, nullptr},
        {"GetSheduleEngine", &url, nullptr},
        {"GetSheduleEngine", &paths, &engine},
    };
    for (const auto &c : calls) {
        EXPECT_FALSE(p->prepare(c.key, c.in, c.out)) << c.key;
        EXPECT_FALSE(QDir(home.file(QStringLiteral("Kavetra"))).exists()) << c.key;
        EXPECT_EQ(engine.engine, nullptr) << c.key;
        EXPECT_TRUE(enumerate.files.empty()) << c.key;
    }
}

TEST(ResourceSharingPluginTest, KeysThatNeedNoPool) {
    CHomeFolder home;
    PluginHandle handle;
    plugin::IPlugin *p = handle.plugin;
    ShaResUrlData url;
    url.url = "Pool";
    ShaResEngineData engine;
    ShaResEnumData enumerate;
    EXPECT_FALSE(p->prepare("IsShared", &url, nullptr));
    EXPECT_FALSE(p->prepare("EnumerateShared", &enumerate, nullptr));
    EXPECT_TRUE(p->prepare("CloseSharedFile", &url, nullptr)) << "never opened";
    EXPECT_TRUE(p->prepare("GetSheduleEngine", &url, &engine)) << "not open: the record stays";
    EXPECT_EQ(engine.engine, nullptr);
    EXPECT_FALSE(p->prepare("OpenSharedFile", &url, nullptr)) << "no link";
    EXPECT_EQ(handle.plugin->openPoolCount(), 0u);

    // Names in the links file come back in order, UTF-8, behind what the record held.
    CSharesLinks links;
    const QString folder = sharedResourcesFolder();
    ASSERT_TRUE(links.add(QStringLiteral("\u00e9quipe"), folder + QStringLiteral("/{b}")));
    ASSERT_TRUE(links.add(QStringLiteral("Pool"), folder + QStringLiteral("/{a}")));
    enumerate.files.emplace_back("held");
    EXPECT_TRUE(p->prepare("EnumerateShared", &enumerate, nullptr));
    std::vector<std::string> files;
    for (const CPluginString &file : enumerate.files)
        files.emplace_back(file.c_str());
    EXPECT_EQ(files, (std::vector<std::string>{"held", "Pool", "\xc3\xa9quipe"}));
    EXPECT_TRUE(p->prepare("IsShared", &url, nullptr));
}

}  // namespace

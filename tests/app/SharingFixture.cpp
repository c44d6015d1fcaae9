// The test module "Resource Sharing": records each run of the resource-pool algorithms in its
// state (SharingFixture.h) and answers as the test configured it. Pool files open only when the
// test registered an engine for them.

#include "pluginhost/IPluginEngine.h"
#include "pluginhost/SharedResourceRecords.h"
#include "tests/app/SharingFixture.h"

extern "C" KVT_PLUGIN_EXPORT plugin::IPlugin *InitKVTPlugin();
extern "C" KVT_PLUGIN_EXPORT SharingFixtureState *sharingFixtureState();

namespace {

SharingFixtureState g_state;

std::string engineText(const IScheduleEngine *engine) { return engine ? " engine=set" : " engine=null"; }

class SharingPlugin : public plugin::IPlugin {
public:
    int getVersion() override { return 0xA0105; }
    CPluginString getName() override { return plugin::kResourceSharingPlugin; }
    CPluginString getDescription() override { return "Resource sharing fixture"; }
    int getCapabilities() override { return 0; }
    bool initialize(plugin::IPluginEngine *) override { return true; }
    bool supportsMode(int) override { return false; }
    bool supportsAlgorithm(const CPluginString &) override { return true; }
    bool prepare(const CPluginString &key, plugin::IData *in, plugin::IData *out) override {
        const std::string name = key.c_str();
        std::string line = name;
        auto *engine = dynamic_cast<ShaResEngineData *>(out);
        bool answer = g_state.refuse.count(name) == 0;
        if (auto *files = dynamic_cast<ShaResEnumData *>(in)) {
            if (answer)
                for (const std::string &file : g_state.sharedFiles)
                    files->files.emplace_back(file.c_str());
        } else if (auto *paths = dynamic_cast<ShaResUrlPathData *>(in)) {
            line += std::string(" url=") + paths->url.c_str() + " path=" + paths->path.c_str();
        } else if (auto *extract = dynamic_cast<ShaResExtractData *>(in)) {
            line += std::string(" url=") + extract->url.c_str() + " precedence=" +
                    (extract->poolTakesPrecedence ? "1" : "0");
        } else if (auto *url = dynamic_cast<ShaResUrlData *>(in)) {
            line += std::string(" url=") + url->url.c_str();
            const auto pool = g_state.pools.find(url->url.c_str());
            if (name == plugin::kShaResOpenSharedFile)
                answer = answer && pool != g_state.pools.end();
            if (name == plugin::kShaResGetScheduleEngine && engine && answer && pool != g_state.pools.end())
                engine->engine = pool->second;
        }
        if (engine && name != plugin::kShaResGetScheduleEngine) {
            line += engineText(engine->engine);
            g_state.lastEngine = engine->engine;
        }
        g_state.log.push_back(line);
        return answer;
    }
    void release() override { delete this; }
    CPluginString getProperty(const CPluginString &) override { return CPluginString(); }
    void reserved(void *, void *) override {}
};

}  // namespace

plugin::IPlugin *InitKVTPlugin() { return new SharingPlugin; }

SharingFixtureState *sharingFixtureState() { return &g_state; }

// A small plug-in module for the loader tests. What it answers is chosen when it is built:
//   FIXTURE_NAME        the plug-in's name; without it the module's file base name
//   FIXTURE_VERSION     the version word (default 0xA0105)
//   FIXTURE_MODES       bits of the modes it supports (default 0)
//   FIXTURE_DEPS        "Plugin.DependencyFiles": 1 good names with an empty part, 2 unsafe names
//                       (default empty)
//   FIXTURE_NO_ENTRY    exports no entry point
//   FIXTURE_NULL_PLUGIN the entry point returns null
//   FIXTURE_THROW_INIT  initialize throws
//   FIXTURE_GUI         initialize makes a menu "Fixture" with the actions "Run" and "Toggle", a
//                       separator and a sub-menu "More", and a toolbar "Fixture tools" with "Run"
// It reports its life through the host's application engine as openDocument calls:
// "init:B", "release:B", "unload:B" (when the library goes), "show:B", "run:B", "toggle:B=1",
// B being the module's file base name.

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "pluginhost/IPluginEngine.h"
#include "tests/pluginhost/FixtureRecord.h"

#ifndef FIXTURE_VERSION
#define FIXTURE_VERSION 0xA0105
#endif
#ifndef FIXTURE_MODES
#define FIXTURE_MODES 0
#endif
#if FIXTURE_DEPS + 0 == 1
#define FIXTURE_DEPENDENCIES "GoodHelper.txt;;;;GoodData.txt"
#elif FIXTURE_DEPS + 0 == 2
#define FIXTURE_DEPENDENCIES "../outside.txt;;/etc/hostname;;sub/inner.txt;;;;Unsafe.dat"
#else
#define FIXTURE_DEPENDENCIES ""
#endif

extern "C" KVT_PLUGIN_EXPORT plugin::IPlugin *InitKVTPlugin();

namespace {

plugin::IAppEngine *g_log = nullptr;  // the host's application engine, once initialised

std::string fileBaseName() {
    Dl_info info{};
    dladdr(reinterpret_cast<void *>(&fileBaseName), &info);
    std::string name = info.dli_fname ? info.dli_fname : "";
    name = name.substr(name.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

void report(const std::string &event) {
    if (g_log)
        g_log->openDocument(CPluginString((event + ":" + fileBaseName()).c_str()));
}

// Tells the host when the library is unloaded.
struct UnloadReporter {
    ~UnloadReporter() { report("unload"); }
} g_unloadReporter;

class Delegate : public plugin::IActionDelegate {
public:
    void triggered() override { report("run"); }
    void toggled(bool checked) override { report(checked ? "toggle=1" : "toggle=0"); }
} g_delegate;

class FixturePlugin : public plugin::IPlugin {
public:
    int getVersion() override { return static_cast<int>(FIXTURE_VERSION); }
    CPluginString getName() override {
#ifdef FIXTURE_NAME
        return FIXTURE_NAME;
#else
        return fileBaseName().c_str();
#endif
    }
    CPluginString getDescription() override { return ("Fixture module " + fileBaseName()).c_str(); }
    int getCapabilities() override { return FIXTURE_MODES; }
    bool initialize(plugin::IPluginEngine *engine) override {
#ifdef FIXTURE_THROW_INIT
        (void)engine;
        throw std::runtime_error("fixture refuses to start");
#else
        g_log = engine->getAppEngine();
        report("init");
        plugin::IGuiEngine *gui = engine->getGuiEngine();
#ifdef FIXTURE_GUI
        plugin::IMenu *menu = gui->createMenu("Fixture");
        plugin::IAction *run = gui->createAction("Run");
        plugin::IAction *toggle = gui->createAction("Toggle");
        run->setDelegate(&g_delegate);
        toggle->setDelegate(&g_delegate);
        toggle->setCheckable(true);
        menu->addAction(run);
        menu->addSeparator();
        menu->addAction(toggle);
        menu->addMenu("More");
        gui->createToolBar("Fixture tools")->addAction(run);
#endif
        (void)gui;
        return true;
#endif
    }
    bool supportsMode(int mode) override { return (FIXTURE_MODES & mode) != 0; }
    bool supportsAlgorithm(const CPluginString &key) override {
        return key == "Echo" || key == "Show";
    }
    bool prepare(const CPluginString &key, plugin::IData *in, plugin::IData *out) override {
        if (key == "Show") {
            report("show");
            return true;
        }
        auto *input = dynamic_cast<FixtureRecord *>(in);
        auto *output = dynamic_cast<FixtureRecord *>(out);
        if (key != "Echo" || !input || !output)
            return false;
        output->text = std::string(getName().c_str()) + ":" + input->text;
        return true;
    }
    void release() override {
        report("release");
        delete this;
    }
    CPluginString getProperty(const CPluginString &key) override {
        if (key == plugin::kPropertyDependencyFiles)
            return FIXTURE_DEPENDENCIES;
        if (key == plugin::kPropertyImportExtension)
            return "fix";
        return CPluginString();
    }
    void reserved(void *, void *) override {}
};

}  // namespace

#ifndef FIXTURE_NO_ENTRY
plugin::IPlugin *InitKVTPlugin() {
#ifdef FIXTURE_NULL_PLUGIN
    return nullptr;
#else
    return new FixturePlugin;
#endif
}
#else
// Something else is exported, so the library is a valid one without the entry point.
extern "C" KVT_PLUGIN_EXPORT int FixtureWithoutEntryPoint() { return 1; }
#endif

// The plug-in loader and registry against fixture modules in a temporary modules folder.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "pluginhost/PluginEngineImpl.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/ResourceProvider.h"
#include "storage/PluginConfig.h"
#include "tests/pluginhost/FixtureRecord.h"
#include "tests/pluginhost/PluginTestHost.h"

using kvt::test::isLibraryResident;
using kvt::test::ModulesFolder;
using plugin::EPluginError;

namespace {

// Runs the plug-in manager against real shared libraries placed in a temporary modules folder and
// checks what it loads, refuses and unloads. The tests either scan the folder with loadPlugins or
// load one path with loadPlugin, then query the registry, the stored errors and whether the
// library is still in the process. Initialised modules report back through the recording
// application engine, and the GUI factory writes to the same event list, so the order of events
// across both can be compared. The last tests work without the fixture's own manager: on an engine
// alone, on the raw libraries and on the shared manager instance.
class PluginLoaderTest : public ::testing::Test {
protected:
    // loadPlugin takes only a path, so the folder and host objects must be set before a test calls
    // it directly.
    void SetUp() override {
        manager.setModulesFolder(modules.path());
        manager.setHostObjects(factory, nullptr, &app);
    }
    // Modules report their release and unloading to app, so they are unloaded while it still
    // exists. The flags live in a process-wide configuration and would otherwise carry over into
    // later tests.
    void TearDown() override {
        manager.unloadAll();
        for (const QString &name : flags)
            CPluginConfig::instance().RemovePlugin(name);
    }
    // The flag goes by the plug-in's own name, which can differ from the file's base name: Good.so
    // is enabled as "Good Plugin". The name is remembered so that TearDown can remove the flag.
    void enable(const QString &name) {
        CPluginConfig::instance().SetPluginEnabled(name, true);
        flags << name;
    }
    // The life events of the modules, without the GUI engine's.
    QStringList moduleEvents() const {
        // Filters a copy, so app.events keeps the GUI entries for tests that compare the full
        // order.
        QStringList events = app.events;
        events.removeAll(QStringLiteral("gui-created"));
        events.removeAll(QStringLiteral("gui-deleted"));
        return events;
    }

    ModulesFolder modules;
    // Declared before factory, whose initialiser uses app.events, and before manager, which is
    // therefore destroyed while the engine its modules report to is still alive.
    kvt::test::RecordingAppEngine app;
    std::shared_ptr<kvt::test::RecordingGuiFactory> factory = std::make_shared<kvt::test::RecordingGuiFactory>(app.events);
    QStringList flags;
    CPluginManager manager;
};

TEST_F(PluginLoaderTest, ScanLoadsInNameOrderIgnoringCaseAndHonoursFlags) {
    for (const char *file : {"beta.so", "Alpha.so", "gamma.so", "Tabrel.so", "Vantor.so", "delta.so"})
        modules.add(QStringLiteral("ByFile"), QString::fromLatin1(file));
    // Neither a file with another suffix nor a directory with the right one may be loaded or leave
    // an error; the empty loadErrors below covers both.
    modules.write(QStringLiteral("notes.txt"));
    QDir(modules.path()).mkdir(QStringLiteral("folder.so"));
    enable(QStringLiteral("Alpha"));
    enable(QStringLiteral("gamma"));
    // delta is switched off explicitly while beta has no flag at all; both must stay out of the
    // events. The name is added to flags by hand because enable only sets true.
    CPluginConfig::instance().SetPluginEnabled(QStringLiteral("delta"), false);
    flags << QStringLiteral("delta");

    manager.loadPlugins(factory, nullptr, &app);

    // Sorting with case would put gamma last, after Vantor; ignoring case puts it second. Tabrel
    // and Vantor appear although no flag was set for them.
    EXPECT_EQ(moduleEvents(), QStringList({"init:Alpha", "init:gamma", "init:Tabrel", "init:Vantor"}));
    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Tabrel")));  // always loaded, its flag unset
    EXPECT_FALSE(manager.isLoaded(QStringLiteral("beta")));
    EXPECT_FALSE(isLibraryResident(modules.path() + QStringLiteral("/beta.so")));
    EXPECT_TRUE(manager.loadErrors().isEmpty());
}

// None of the three files has a flag, so only an exact match with an always-loaded name can load
// one; tabrel and VANTOR differ in case alone.
TEST_F(PluginLoaderTest, AlwaysLoadedNamesCompareCaseSensitively) {
    modules.add(QStringLiteral("ByFile"), QStringLiteral("tabrel.so"));
    modules.add(QStringLiteral("ByFile"), QStringLiteral("FpmImportModule.so"));
    modules.add(QStringLiteral("ByFile"), QStringLiteral("VANTOR.so"));

    manager.loadPlugins(factory, nullptr, &app);

    EXPECT_EQ(moduleEvents(), QStringList({"init:FpmImportModule"}));
    EXPECT_TRUE(CPluginManager::isIntegratedModule(QStringLiteral("Vantor")));
    EXPECT_FALSE(CPluginManager::isIntegratedModule(QStringLiteral("vantor")));

    // A second scan does nothing, whatever it is given.
    enable(QStringLiteral("tabrel"));
    // With its flag now set, tabrel would load if the folder were scanned again, so isLoaded
    // staying false shows that the call did not scan.
    manager.loadPlugins(nullptr, nullptr, nullptr);
    EXPECT_FALSE(manager.isLoaded(QStringLiteral("tabrel")));
}

TEST_F(PluginLoaderTest, VersionWordsAcceptedByTheirLowSixteenBits) {
    struct Case {
        const char *fixture;
        bool loads;
    };
    // Only the low half counts: 0xFFFF0105 & 0xFFFF is 0x0105 and loads, while 0x10106 & 0xFFFF is
    // 0x0106, reported as version 1.6, and is refused.
    for (const Case &c : {Case{"Version105", true}, Case{"VersionHigh", true}, Case{"Version10106", false}}) {
        SCOPED_TRACE(c.fixture);
        const QString path = modules.add(QString::fromLatin1(c.fixture));
        EXPECT_EQ(manager.loadPlugin(path), c.loads);
        EXPECT_EQ(isLibraryResident(path), c.loads);
    }
    const plugin::CPluginError error = manager.loadError(QStringLiteral("Version10106"));
    EXPECT_EQ(error.code(), EPluginError::WrongVersion);
    EXPECT_TRUE(error.text().contains(QStringLiteral("version 1.6"))) << qPrintable(error.text());
    EXPECT_EQ(queryPluginVersion(modules.path() + QStringLiteral("/Version10106.so")), 0x10106);
    // The query returns the whole word, not the masked one. As an int, 0xFFFF0105 is negative, so
    // a negative result is not a sign of failure.
    EXPECT_EQ(queryPluginVersion(modules.path() + QStringLiteral("/VersionHigh.so")), int(0xFFFF0105));
}

TEST_F(PluginLoaderTest, ModulesThatFailAreNotRegisteredAndKeepTheirError) {
    struct Case {
        QString path;
        EPluginError code;
        QString mentions;
    };
    // The initialisers create the files, so all of them are in the folder before the first load is
    // tried. The message of ThrowInit's exception has to reach the stored error text.
    const Case cases[] = {
        {modules.add(QStringLiteral("NoEntry")), EPluginError::NoEntryPoint, QStringLiteral("InitKVTPlugin")},
        {modules.add(QStringLiteral("NullPlugin")), EPluginError::NoPlugin, QStringLiteral("NullPlugin.so")},
        {modules.add(QStringLiteral("ThrowInit")), EPluginError::InitialiseFailed, QStringLiteral("refuses to start")},
        {modules.write(QStringLiteral("Broken.so"), "not a library"), EPluginError::LibraryNotLoaded,
         QStringLiteral("Broken.so")},
        {modules.path() + QStringLiteral("/Missing.so"), EPluginError::LibraryNotLoaded, QStringLiteral("Missing.so")},
        {QStringLiteral("Good.so"), EPluginError::NotAbsolute, QStringLiteral("Good.so")},
        {ModulesFolder::fixture(QStringLiteral("Good")), EPluginError::OutsideModules, QStringLiteral("Good.so")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        EXPECT_FALSE(manager.loadPlugin(c.path));
        // Errors are stored under the file's base name even when the path is rejected outright.
        // The last two cases share the key "Good", so the later error must replace the earlier
        // one.
        const plugin::CPluginError error = manager.loadError(QFileInfo(c.path).completeBaseName());
        EXPECT_EQ(error.code(), c.code);
        EXPECT_TRUE(error.text().contains(c.mentions)) << qPrintable(error.text());
        EXPECT_FALSE(isLibraryResident(c.path));
    }
    // ThrowInit throws before it stores the application engine, so it could not report a release
    // either. An empty list also shows that no GUI engine was made for any of these modules.
    EXPECT_TRUE(app.events.isEmpty());
}

TEST_F(PluginLoaderTest, ScanSkipsFailingModulesAndLoadsTheOthers) {
    modules.write(QStringLiteral("Broken.so"), "not a library");
    modules.add(QStringLiteral("NoEntry"));
    // Under an always-loaded name the throwing module is initialised without a flag, so its
    // failure happens during the scan itself.
    modules.add(QStringLiteral("ThrowInit"), QStringLiteral("Vantor.so"));
    modules.add(QStringLiteral("Good"));
    enable(QStringLiteral("Good Plugin"));

    manager.loadPlugins(factory, nullptr, &app);

    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Good Plugin")));
    // Broken and NoEntry have no flag set, yet their errors are recorded: a module that cannot be
    // read is reported whether or not it is enabled.
    EXPECT_EQ(manager.loadErrors().keys(), QStringList({"Broken", "NoEntry", "Vantor"}));
    EXPECT_EQ(manager.loadError(QStringLiteral("Vantor")).code(), EPluginError::InitialiseFailed);
}

TEST_F(PluginLoaderTest, SecondModuleOfARegisteredBaseNameIsRefused) {
    const QString path = modules.add(QStringLiteral("Good"));
    ASSERT_TRUE(manager.loadPlugin(path));
    EXPECT_FALSE(manager.loadPlugin(path));
    // The refusal is stored under the base name of a module that is loaded, so an entry in the
    // errors does not mean that the module is absent.
    EXPECT_EQ(manager.loadError(QStringLiteral("Good")).code(), EPluginError::AlreadyRegistered);
    EXPECT_TRUE(manager.isLoaded(QStringLiteral("Good Plugin")));
}

TEST_F(PluginLoaderTest, TemporaryLoadsReadAndUnloadAgain) {
    const QString good = modules.add(QStringLiteral("Good"));
    QString description;
    EXPECT_EQ(queryPluginInfo(good, description), QStringLiteral("Good Plugin"));
    EXPECT_EQ(description, QStringLiteral("Fixture module Good"));
    EXPECT_EQ(queryPluginName(good), QStringLiteral("Good Plugin"));
    EXPECT_EQ(queryPluginVersion(good), 0xA0105);
    // The separator is two semicolons, so "GoodHelper.txt;;;;GoodData.txt" holds two separators
    // with an empty part between them, and that part is kept.
    EXPECT_EQ(queryPluginDependencyFiles(good), QStringList({"GoodHelper.txt", "", "GoodData.txt"}));
    EXPECT_FALSE(isLibraryResident(good));
    EXPECT_TRUE(app.events.isEmpty());  // no engine, no initialisation

    const QString noEntry = modules.add(QStringLiteral("NoEntry"));
    EXPECT_EQ(queryPluginVersion(noEntry), 0);
    EXPECT_EQ(queryPluginInfo(noEntry, description), QString());
    // description still held Good's text before the failed query, so this checks that the query
    // clears it.
    EXPECT_TRUE(description.isEmpty());
    EXPECT_TRUE(queryPluginDependencyFiles(noEntry).isEmpty());
    EXPECT_FALSE(isLibraryResident(noEntry));
    EXPECT_EQ(readPluginModule(noEntry).error.code(), EPluginError::NoEntryPoint);
}

TEST_F(PluginLoaderTest, LookupsByPluginNameAndByBaseName) {
    modules.add(QStringLiteral("Good"), QStringLiteral("B1.so"));
    modules.add(QStringLiteral("Good"), QStringLiteral("A1.so"));
    modules.add(QStringLiteral("EmptyDeps"));
    modules.add(QStringLiteral("Provider"));
    // B1 is loaded before A1 although both carry the name "Good Plugin". The description from A1
    // below therefore proves that base name order decides, not load order.
    for (const char *file : {"B1.so", "A1.so", "EmptyDeps.so", "Provider.so"})
        ASSERT_TRUE(manager.loadPlugin(modules.path() + QLatin1Char('/') + QLatin1String(file)));

    EXPECT_EQ(manager.pluginNames(plugin::PluginModeImport), QStringList({"Good Plugin", "Good Plugin"}));
    EXPECT_EQ(manager.pluginNames(plugin::PluginModeResourceProvider), QStringList({"Provider"}));
    EXPECT_EQ(manager.pluginDescription(QStringLiteral("Good Plugin")), QStringLiteral("Fixture module A1"));
    EXPECT_EQ(manager.pluginProperty(QStringLiteral("Good Plugin"), QStringLiteral("Import.Extension")),
              QStringLiteral("fix"));
    EXPECT_EQ(manager.pluginProperty(QStringLiteral("Good Plugin"), QStringLiteral("Unknown")), QString());
    EXPECT_EQ(manager.pluginNameOfModule(QStringLiteral("EmptyDeps")), QStringLiteral("Empty Deps"));
    EXPECT_EQ(manager.dependencyFiles(QStringLiteral("EmptyDeps")), QStringList({""}));
    EXPECT_EQ(manager.dependencyFiles(QStringLiteral("B1")), QStringList({"GoodHelper.txt", "", "GoodData.txt"}));

    FixtureRecord in;
    FixtureRecord out;
    in.text = "ping";
    // The fixture casts both records with dynamic_cast and returns false if either fails, so
    // success also shows that the record type is recognised across the library boundary.
    EXPECT_TRUE(manager.runAlgorithm(QStringLiteral("Good Plugin"), QStringLiteral("Echo"), &in, &out));
    EXPECT_EQ(out.text, "Good Plugin:ping");

    // Unknown names: false, empty, and nothing changes.
    EXPECT_FALSE(manager.isLoaded(QStringLiteral("good plugin")));
    EXPECT_FALSE(manager.runAlgorithm(QStringLiteral("Nobody"), QStringLiteral("Echo"), &in, &out));
    EXPECT_EQ(manager.pluginDescription(QStringLiteral("Nobody")), QString());
    EXPECT_EQ(manager.pluginNameOfModule(QStringLiteral("good")), QString());
    EXPECT_TRUE(manager.dependencyFiles(QStringLiteral("Nobody")).isEmpty());
    manager.unloadPlugin(QStringLiteral("Nobody"));

    // Of two plug-ins with one name, the one whose base name sorts first goes first.
    manager.unloadPlugin(QStringLiteral("Good Plugin"));
    EXPECT_EQ(manager.pluginNameOfModule(QStringLiteral("A1")), QString());
    EXPECT_EQ(manager.pluginNameOfModule(QStringLiteral("B1")), QStringLiteral("Good Plugin"));
}

TEST_F(PluginLoaderTest, UnloadReleasesThenDeletesTheEngineThenUnloadsTheLibrary) {
    const QString alpha = modules.add(QStringLiteral("ByFile"), QStringLiteral("Alpha.so"));
    const QString beta = modules.add(QStringLiteral("ByFile"), QStringLiteral("Beta.so"));
    // Loaded in reverse order, so that Alpha being unloaded first shows that unloadAll goes by
    // name and not by load order.
    ASSERT_TRUE(manager.loadPlugin(beta));
    ASSERT_TRUE(manager.loadPlugin(alpha));
    app.events.clear();

    manager.unloadAll();

    // Each module has its own engine, and the fixture asks for the GUI engine in initialize, hence
    // one gui-deleted per module. The GUI must go before the library because actions may point to
    // delegates that live inside the module. The unload event comes from a static object's
    // destructor as the library goes, so the application engine has to outlast it.
    EXPECT_EQ(app.events, QStringList({"release:Alpha", "gui-deleted", "unload:Alpha", "release:Beta",
                                       "gui-deleted", "unload:Beta"}));
    EXPECT_FALSE(isLibraryResident(alpha));
    EXPECT_FALSE(isLibraryResident(beta));
    EXPECT_FALSE(manager.isLoaded(QStringLiteral("Alpha")));
}

TEST_F(PluginLoaderTest, EmptyOrMissingModulesFolderLeavesTheRegistryEmpty) {
    manager.setModulesFolder(modules.path() + QStringLiteral("/absent"));
    manager.loadPlugins(factory, nullptr, &app);
    EXPECT_TRUE(manager.pluginNames(plugin::PluginModeImport).isEmpty());
    EXPECT_FALSE(manager.isLoaded(QString()));
    EXPECT_TRUE(manager.loadErrors().isEmpty());
}

TEST(PluginEngine, MakesOneGuiEngineOnDemandAndDeletesItWithItself) {
    QStringList events;
    kvt::test::RecordingAppEngine app;
    {
        plugin::PluginEngineImpl engine(std::make_shared<kvt::test::RecordingGuiFactory>(events), nullptr, &app,
                                        QStringLiteral("/opt/kvt/modules"));
        EXPECT_STREQ(engine.getModulesPath().c_str(), "/opt/kvt/modules");
        EXPECT_EQ(engine.getAppEngine(), &app);
        EXPECT_TRUE(events.isEmpty());
        plugin::IGuiEngine *gui = engine.getGuiEngine();
        EXPECT_EQ(engine.getGuiEngine(), gui);
        EXPECT_EQ(events, QStringList({"gui-created"}));
    }
    EXPECT_EQ(events, QStringList({"gui-created", "gui-deleted"}));
    plugin::PluginEngineImpl withoutGui(nullptr, nullptr, nullptr, QString());
    EXPECT_EQ(withoutGui.getGuiEngine(), nullptr);
}

TEST(PluginModuleContract, EntryPointIsExportedWithCLinkage) {
    for (const char *name : {"Good", "NoEntry"}) {
        void *handle = dlopen(QFile::encodeName(ModulesFolder::fixture(QLatin1String(name))).constData(), RTLD_NOW);
        ASSERT_NE(handle, nullptr) << dlerror();
        // dlsym looks for the plain name, which a C++-mangled symbol would not match. NoEntry is a
        // valid library without that symbol, which shows that the lookup can fail.
        EXPECT_EQ(dlsym(handle, "InitKVTPlugin") != nullptr, std::string(name) == "Good") << name;
        dlclose(handle);
    }
}

TEST_F(PluginLoaderTest, ResourceProviderShowsTheFirstProvider) {
    // showResourceProvider takes no manager, so the plug-ins have to be in the shared instance.
    // TearDown unloads only the fixture's manager; this one is unloaded here, while app still
    // exists.
    CPluginManager &shared = CPluginManager::instance();
    shared.setModulesFolder(modules.path());
    shared.setHostObjects(factory, nullptr, &app);
    showResourceProvider();  // none loaded: nothing
    ASSERT_TRUE(shared.loadPlugin(modules.add(QStringLiteral("Good"))));
    ASSERT_TRUE(shared.loadPlugin(modules.add(QStringLiteral("Provider"))));
    app.events.clear();
    showResourceProvider();
    shared.unloadAll();
    // Good is loaded too but is passed over, as it is not a resource provider. The init events
    // were cleared and the release events come later, so the show event must be first.
    EXPECT_EQ(app.events.first(), QStringLiteral("show:Provider"));
}

}  // namespace

// The sharing plug-in through the host's GUI engine over a main window with a Tools menu: the
// "Google Apps" sub-menu's place, items and enable rules, the Open, Publish and Delete flows word
// for word over a fake client, the module Cressil loaded when enabled, and a service that never
// answers: the window stays responsive, Cancel closes at once and unloading waits only for the
// client's time-out.

#include "app/plugins/GuiEngineImpl.h"
#include "plugins/sharing/DownloadFolder.h"
#include "plugins/sharing/GoogleAppsPlugin.h"
#include "plugins/sharing/QLoginDialog.h"
#include "plugins/sharing/QPublishDlg.h"
#include "plugins/sharing/QSelectProjectDlg.h"
#include "plugins/sharing/ServiceClient.h"
#include "plugins/sharing/ShareServices.h"
#include "plugins/sharing/ShareWorker.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "storage/PluginConfig.h"
#include "tests/plugins/sharing/ClientTestSupport.h"
#include "tests/plugins/sharing/ShellTestSupport.h"
#include "tests/plugins/sharing/stub/ScriptedResponder.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kvt::sharing::test {
namespace {

// Stands in for the program's documents and records what the plug-in asks for. Tests set uuid and
// path directly to switch the active document, so what the plug-in keeps per document can be
// checked without a real one.
class FakeAppEngine : public plugin::IAppEngine {
public:
    void openDocument(const CPluginString &path) override
    {
        opened << QString::fromLatin1(path.c_str());
        // Each opening makes a new active document: the first becomes doc-1, the second doc-2. The
        // identifier changes inside this call, so a plug-in that read it beforehand would link the
        // project to the wrong document.
        uuid = "doc-" + QByteArray::number(opened.size());
    }
    bool saveDocument(const CPluginString &path) override
    {
        saved << QString::fromUtf8(path.c_str());
        return saves;
    }
    CPluginString getActiveDocumentUuid() override { return uuid.constData(); }
    CPluginString getActiveDocumentPath() override { return path.toUtf8().constData(); }
    CPluginString getLanguageLocale() override { return "en"; }

    QStringList opened;
    QStringList saved;
    bool saves = true;  // what saveDocument answers
    QByteArray uuid;
    QString path;
};

// Combines the real GUI engine, which works on the test's window, with the fake documents. It has
// no XML engine and an empty modules path.
class FakePluginEngine : public plugin::IPluginEngine {
public:
    explicit FakePluginEngine(QMainWindow *window) : gui(window) {}
    plugin::IGuiEngine *getGuiEngine() override { return &gui; }
    plugin::IXmlEngine *getXmlEngine() override { return nullptr; }
    plugin::IAppEngine *getAppEngine() override { return &app; }
    CPluginString getModulesPath() override { return ""; }

    plugin::GuiEngineImpl gui;
    FakeAppEngine app;
};

// A main window whose menu bar holds the given menus with the given items.
std::unique_ptr<QMainWindow> mainWindow(const QList<QPair<QString, QStringList>> &menus)
{
    auto window = std::make_unique<QMainWindow>();
    for (const auto &[title, items] : menus) {
        QMenu *menu = window->menuBar()->addMenu(title);
        for (const QString &item : items)
            menu->addAction(item);
    }
    return window;
}

QMenu *topMenu(QMainWindow &window, const QString &title)
{
    for (QAction *entry : window.menuBar()->actions()) {
        if (entry->text() == title)
            return entry->menu();
    }
    return nullptr;
}

// The menu's items as texts, "-" for a separator and "Title>" for a sub-menu.
QStringList items(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->menu() ? action->text() + QLatin1Char('>') : action->text());
    return texts;
}

// Returns null when nothing matches, which tests use to prove that an entry is absent. The menu
// itself must not be null.
QAction *item(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The sub-menu is placed by the Plug-in Manager entry, so that entry has to be here. After
// unloading, the menu must equal this list again.
const QStringList kTools = {QStringLiteral("Options..."), QStringLiteral("Plug-in Manager ..."),
                            QStringLiteral("Customize")};

// Ends the plug-in through release() instead of delete, so that resetting the pointer also does
// the work of release(), such as waiting for workers.
struct PluginDeleter {
    void operator()(GoogleAppsPlugin *plugin) const { plugin->release(); }
};

// Runs the plug-in against a fake client and keyring that are installed globally, so each test
// starts from the same service answers and no saved login. The constructor loads nothing: a test
// calls load() first, and login() when it needs the items that work with the service.
class GoogleAppsPluginTest : public ::testing::Test {
protected:
    GoogleAppsPluginTest()
    {
        setServiceClient(client);
        setCredentialStore(keyring);
        QSettings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra")).remove(QStringLiteral("LoginSave"));
        // The name contains ../ so that the Open test can show that the file still lands in the
        // download folder.
        client->answers.projects = {ProjectRecord(QStringLiteral("p1"), QStringLiteral("../Bridge"), 1000, 2000)};
        client->answers.documents[QStringLiteral("p1")] = "bridge bytes";
    }
    ~GoogleAppsPluginTest() override
    {
        // The plug-in goes first, while the client, keyring, engine and window are all still
        // there. Leaving it to member destruction would be too late, as the two global settings
        // would already be cleared.
        plugin.reset();
        setServiceClient(nullptr);
        setCredentialStore(nullptr);
    }

    // Makes a new engine and plug-in and looks up the menus. To load again within one test, reset
    // the plug-in first: assigning engine destroys the previous engine, which the old plug-in was
    // initialised with. apps becomes null when the Tools menu or the sub-menu is not there.
    void load()
    {
        engine = std::make_unique<FakePluginEngine>(window.get());
        plugin.reset(new GoogleAppsPlugin);
        // A failed ASSERT returns from load() only; the calling test goes on, with menu and apps
        // not updated.
        ASSERT_TRUE(plugin->initialize(engine.get()));
        menu = topMenu(*window, QStringLiteral("Tools"));
        QAction *sub = menu ? item(menu, QStringLiteral("Google Apps")) : nullptr;
        apps = sub ? sub->menu() : nullptr;
    }

    // Needs a loaded sub-menu, since apps is searched without a null check. Gives null for a text
    // that is not an item.
    QAction *action(const char *text) { return item(apps, QLatin1String(text)); }

    void login()
    {
        // The script is set up before the trigger because the login window is handled while
        // trigger() is still running; by the time it returns, finished() must already hold.
        ModalScript script;
        script.then(modalIs<QLoginDialog>(), [](QWidget *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("editUser")), QStringLiteral("ann"));
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("editPass")), QStringLiteral("secret"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("buttonOk")), Qt::LeftButton);
        });
        action("Login/Logout...")->trigger();
        ASSERT_TRUE(script.finished());
    }

    std::shared_ptr<FakeServiceClient> client = std::make_shared<FakeServiceClient>();
    std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
    // The order of these members matters for destruction, which runs backwards: the plug-in goes
    // before the engine, and the engine before the window it points to.
    std::unique_ptr<QMainWindow> window = mainWindow({{QStringLiteral("File"), {QStringLiteral("Open")}},
                                                      {QStringLiteral("Tools"), kTools}});
    std::unique_ptr<FakePluginEngine> engine;
    std::unique_ptr<GoogleAppsPlugin, PluginDeleter> plugin;
    QMenu *menu = nullptr;
    QMenu *apps = nullptr;
};

TEST_F(GoogleAppsPluginTest, AnswersTheHost)
{
    load();
    EXPECT_EQ(plugin->getVersion(), 0x000A0105);
    EXPECT_STREQ(plugin->getName().c_str(), "Google Apps");
    EXPECT_STREQ(plugin->getDescription().c_str(),
                 "Google Apps plug-in enables sharing project plans created in Kavetra using Google Apps.");
    EXPECT_EQ(plugin->getCapabilities(), 0);
    for (const int mode : {0, 2, 4, 32})
        EXPECT_FALSE(plugin->supportsMode(mode));
    EXPECT_FALSE(plugin->supportsAlgorithm("any"));
    EXPECT_FALSE(plugin->prepare("any", nullptr, nullptr));
    EXPECT_STREQ(plugin->getProperty(plugin::kPropertyDependencyFiles).c_str(), "");
}

TEST_F(GoogleAppsPluginTest, TheSubMenuSitsBeforePluginManagerWithItsItemsAndStates)
{
    load();
    ASSERT_NE(apps, nullptr);
    // The sub-menu brings two separators, one on each side, and goes directly before the Plug-in
    // Manager entry, not at the end of the menu.
    EXPECT_EQ(items(menu), (QStringList{QStringLiteral("Options..."), QStringLiteral("-"), QStringLiteral("Google Apps>"),
                                        QStringLiteral("-"), QStringLiteral("Plug-in Manager ..."),
                                        QStringLiteral("Customize")}));
    EXPECT_EQ(items(apps), (QStringList{QStringLiteral("Login/Logout..."), QStringLiteral("-"),
                                        QStringLiteral("Open Project..."), QStringLiteral("Save and Publish Project..."),
                                        QStringLiteral("Delete Project..."), QStringLiteral("-"),
                                        QStringLiteral("Settings...")}));
    // Lists the enabled flags in menu order: login, open, publish, delete, settings. Settings
    // stays disabled even after a login.
    const auto states = [&] {
        QList<bool> enabled;
        for (const char *text : {"Login/Logout...", "Open Project...", "Save and Publish Project...",
                                 "Delete Project...", "Settings..."})
            enabled << action(text)->isEnabled();
        return enabled;
    };
    EXPECT_EQ(states(), (QList<bool>{true, false, false, false, false}));
    login();
    EXPECT_EQ(states(), (QList<bool>{true, true, true, true, false}));
    // A second login given up disables everything but the login.
    ModalScript script;
    script.then(modalIs<QLoginDialog>(), [](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("buttonCancel")), Qt::LeftButton);
    });
    action("Login/Logout...")->trigger();
    EXPECT_EQ(states(), (QList<bool>{true, false, false, false, false}));
}

// Two windows lack what the placement needs: one has no Tools menu, the other a Tools menu without
// the Plug-in Manager entry. initialize() still succeeds in both, and no top-level menu is added.
TEST_F(GoogleAppsPluginTest, NoToolsMenuOrNoPluginManagerItemMeansNoMenu)
{
    for (const auto &menus : {QList<QPair<QString, QStringList>>{{QStringLiteral("File"), {QStringLiteral("Open")}}},
                              QList<QPair<QString, QStringList>>{{QStringLiteral("Tools"), {QStringLiteral("Options...")}}}}) {
        window = mainWindow(menus);
        load();
        EXPECT_EQ(apps, nullptr);
        EXPECT_EQ(window->menuBar()->actions().size(), menus.size());
        plugin.reset();
        engine.reset();
    }
}

// HOME at a temporary folder for one test: the cache location lies under it.
struct TemporaryHome {
    QTemporaryDir dir;
    QByteArray previous = qgetenv("HOME");
    TemporaryHome() { qputenv("HOME", dir.path().toUtf8()); }
    ~TemporaryHome() { qputenv("HOME", previous); }
};

TEST_F(GoogleAppsPluginTest, OpenWritesTheDownloadPrivatelyAndOpensIt)
{
    TemporaryHome home;
    load();
    login();
    const auto openFirst = [&] {
        ModalScript script;
        script.then(
            [](QWidget *widget) {
                // The window opens before the project list has arrived, and the list is read on a
                // worker. Waiting for the window alone would let the next step reach for tree
                // children that are not there yet, so the tree must be enabled too.
                auto *dialog = qobject_cast<QSelectProjectDlg *>(widget);
                return dialog && dialog->findChild<QTreeWidget *>(QStringLiteral("treeProjectLocation"))->isEnabled();
            },
            [](QWidget *dialog) {
                auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("treeProjectLocation"));
                // The project sits three levels below the top entry. With a single project in the
                // fake service, the first child at each level leads to it.
                tree->topLevelItem(0)->child(0)->child(0)->child(0)->setSelected(true);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("buttonOk")), Qt::LeftButton);
            });
        action("Open Project...")->trigger();
        EXPECT_TRUE(script.finished());
    };
    openFirst();
    ASSERT_EQ(engine->app.opened.size(), 1);
    const QString path = engine->app.opened.first();
    const QFileInfo file(path);
    // ../Bridge becomes _Bridge: the slash turns into an underscore and the leading dots go. The
    // extension .kvt is then added.
    EXPECT_EQ(file.fileName(), QStringLiteral("_Bridge.kvt")) << "a name that stays in the folder";
    EXPECT_EQ(file.absolutePath(), downloadFolder());
    EXPECT_TRUE(path.startsWith(home.dir.path())) << path.toStdString();
    // In Qt's permission flags 0x0070 are the group's bits and 0x0007 those of others; both sets
    // have to be zero.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & 0x0077, QFile::Permissions()) << "owner only";
    QFile bytes(path);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.readAll(), QByteArray("bridge bytes"));
    EXPECT_EQ(plugin->projectIdOf("doc-1"), QStringLiteral("p1"));

    // A second, shorter download of the same project replaces the file completely.
    client->answers.documents[QStringLiteral("p1")] = "short";
    // The old content has 12 bytes and the new one 5. Writing over it without truncation would
    // leave "shorte bytes".
    openFirst();
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("short"));
    EXPECT_EQ(plugin->projectIdOf("doc-2"), QStringLiteral("p1"));
}

TEST(SharingDownloadNames, BecomeSafeFileNames)
{
    // Each pair holds a project name and the file name expected from it. Slashes, the backslash
    // and the colon become underscores, dots and blanks at the start go, and a name with nothing
    // left falls back to Plan. The umlaut takes two bytes in UTF-8 but gives one underscore,
    // because characters are replaced and not bytes. The name of 300 characters is cut to 100.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("Plan A (2)"), QStringLiteral("Plan A (2)")},
        {QStringLiteral("../x"), QStringLiteral("_x")},
        {QStringLiteral(".."), QStringLiteral("Plan")},
        {QStringLiteral("a/b\\c:d"), QStringLiteral("a_b_c_d")},
        {QString(), QStringLiteral("Plan")},
        {QStringLiteral("  .hidden "), QStringLiteral("hidden")},
        {QString::fromUtf8("Br\xC3\xBC" "cke"), QStringLiteral("Br_cke")},
        {QString(300, QLatin1Char('n')), QString(100, QLatin1Char('n'))},
    };
    for (const auto &[name, safe] : cases)
        EXPECT_EQ(safeProjectFileName(name), safe) << name.toStdString();
}

TEST_F(GoogleAppsPluginTest, PublishAndDeleteSpeakWordForWord)
{
    load();
    login();
    QTemporaryDir folder;
    QStringList boxes;
    // Never saved: the warning.
    engine->app.uuid = "doc-a";
    {
        ModalScript script;
        script.then(modalIs<QMessageBox>(), answerBox(boxes));
        action("Save and Publish Project...")->trigger();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(boxes.takeLast(), QStringLiteral("You first need to save the project before publishing."));
    // The document has no path yet, and that empty path is what the host receives. saves is true
    // here, so the warning comes although the save was reported as successful.
    EXPECT_EQ(engine->app.saved, QStringList{QString()}) << "the host asks for a name";

    // Delete before anything came from the service.
    {
        ModalScript script;
        script.then(modalIs<QMessageBox>(), answerBox(boxes));
        action("Delete Project...")->trigger();
    }
    EXPECT_EQ(boxes.takeLast(), QStringLiteral("You haven't open any project from Google Apps."));

    // First publication records the new identifier under the document; a second document of the
    // same name gets its own.
    engine->app.path = folder.filePath(QStringLiteral("plan.kvt"));
    const auto publish = [&](const QString &name) {
        ModalScript script;
        script.then(modalIs<QPublishDlg>(), [name](QWidget *dialog) {
                  auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("editProject"));
                  // A document published before may come with its name filled in; typing would
                  // then add to that name.
                  if (edit->text().isEmpty())
                      QTest::keyClicks(edit, name);
                  QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("buttonPublish")), Qt::LeftButton);
              })
            .then(modalIs<QMessageBox>(), answerBox(boxes));
        action("Save and Publish Project...")->trigger();
        EXPECT_TRUE(script.finished());
    };
    client->answers.newProjectId = QStringLiteral("id-a");
    publish(QStringLiteral("Plan"));
    EXPECT_EQ(boxes.takeLast(), QStringLiteral("Your project is successfully published."));
    EXPECT_EQ(plugin->projectIdOf("doc-a"), QStringLiteral("id-a"));
    engine->app.uuid = "doc-b";
    client->answers.newProjectId = QStringLiteral("id-b");
    publish(QStringLiteral("Plan"));
    // Both documents are published as Plan, yet each keeps its own id, since the link is made by
    // document identifier and not by name.
    EXPECT_EQ(plugin->projectIdOf("doc-b"), QStringLiteral("id-b"));
    EXPECT_EQ(plugin->projectIdOf("doc-a"), QStringLiteral("id-a"));
    engine->app.uuid = "doc-a";
    publish(QStringLiteral("Plan"));
    // newProjectId is still id-b at this point, so id-a can come only from what the plug-in stored
    // for doc-a.
    EXPECT_EQ(client->publications().last().id, QStringLiteral("id-a")) << "later publications reuse it";

    // Delete: asked, then done on a worker; a second attempt reaches the service again.
    const auto remove = [&](int answer) {
        ModalScript script;
        script.then(modalIs<QMessageBox>(), answerBox(boxes, answer));
        if (answer == QMessageBox::Yes)
            script.then(modalIs<QMessageBox>(), answerBox(boxes));
        action("Delete Project...")->trigger();
        // The deletion runs on a worker and trigger() does not wait for its outcome box, so events
        // are processed until the script is done, for at most five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 5000));
    };
    remove(QMessageBox::No);
    EXPECT_EQ(boxes.takeLast(), QStringLiteral("Are you sure you want to delete this project and remove all added collaborations?"));
    EXPECT_FALSE(client->calls().contains(QStringLiteral("deleteProject id-a")));
    remove(QMessageBox::Yes);
    EXPECT_EQ(boxes.takeLast(), QStringLiteral("The project is successfully deleted."));
    client->answers.deleteResult = false;
    remove(QMessageBox::Yes);
    EXPECT_EQ(boxes.takeLast(), QStringLiteral("Delete project failed. Only project owner can delete his project."));
    // deleteResult is still false, so this also shows that an error text takes precedence over the
    // owner message. The text is expected unchanged, tags included.
    client->answers.deleteError = QStringLiteral("<i>gone</i>");
    remove(QMessageBox::Yes);
    EXPECT_EQ(boxes.takeLast(), QStringLiteral("<i>gone</i>"));
    // Answering Yes three times makes three calls and the No adds none. The id also survives the
    // successful first deletion, or the later attempts could not name it.
    EXPECT_EQ(client->calls().count(QStringLiteral("deleteProject id-a")), 3);

    {
        ModalScript script;
        script.then(modalIs<QMessageBox>(), [&](QWidget *widget) {
            boxes << widget->windowTitle();
            answerBox(boxes)(widget);
        });
        // Called directly because the Settings item is disabled, and triggering a disabled action
        // does nothing in Qt.
        plugin->onSettings();
    }
    EXPECT_EQ(boxes.mid(boxes.size() - 2), (QStringList{QStringLiteral("Info"), QStringLiteral("Not implemented yet")}));
}

// A save that fails leaves on the disk an earlier plan or none: nothing is published, no publish
// window opens, the service is not called, and the user is told the project was not published.
TEST_F(GoogleAppsPluginTest, PublishAfterAFailedSaveSendsNothingAndSaysSo)
{
    load();
    login();
    QTemporaryDir folder;
    QStringList boxes;
    engine->app.path = folder.filePath(QStringLiteral("plan.kvt"));
    // A plan the service keeps already: published once while its saves succeeded.
    engine->app.uuid = "doc-known";
    client->answers.newProjectId = QStringLiteral("id-known");
    {
        ModalScript script;
        script.then(modalIs<QPublishDlg>(), [](QWidget *dialog) {
                  QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("editProject")), QStringLiteral("Plan"));
                  QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("buttonPublish")), Qt::LeftButton);
              })
            .then(modalIs<QMessageBox>(), answerBox(boxes));
        action("Save and Publish Project...")->trigger();
        ASSERT_TRUE(script.finished());
    }
    ASSERT_EQ(plugin->projectIdOf("doc-known"), QStringLiteral("id-known"));
    boxes.clear();

    const struct {
        const char *plan;
        QByteArray uuid;
        const char *id;  // what the plug-in keeps for the plan before and after
    } cases[] = {
        {"a plan never published", "doc-new", ""},
        {"a plan the service keeps", "doc-known", "id-known"},
    };
    engine->app.saves = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plan);
        engine->app.uuid = c.uuid;
        engine->app.saved.clear();
        // Both counts are taken before the trigger so that the checks below measure this round
        // alone; one publication has already been made while setting up.
        const QStringList callsBefore = client->calls();
        const qsizetype publishedBefore = client->publications().size();
        // Whatever window opens is recorded: a message box is answered, any other is closed.
        QStringList windows;
        ModalScript script;
        // Accepts any window and not just the expected box. If the publish window came up, it
        // would be noted and rejected instead of holding the test in its modal loop.
        script.then([](QWidget *widget) { return widget != nullptr; },
                    [&](QWidget *widget) {
                        windows << QString::fromLatin1(widget->metaObject()->className());
                        if (qobject_cast<QMessageBox *>(widget))
                            answerBox(boxes)(widget);
                        else if (auto *dialog = qobject_cast<QDialog *>(widget))
                            dialog->reject();
                    });
        action("Save and Publish Project...")->trigger();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(engine->app.saved, QStringList{engine->app.path}) << "the plan is saved where it is";
        EXPECT_EQ(windows.join(u'|').toStdString(), "QMessageBox");
        EXPECT_EQ(boxes.join(u'|').toStdString(),
                  QStringLiteral("The project was not published: it could not be saved to %1.")
                      .arg(QDir::toNativeSeparators(engine->app.path))
                      .toStdString());
        boxes.clear();
        EXPECT_EQ(client->publications().size(), publishedBefore) << "a file that is not the plan was sent";
        EXPECT_EQ(client->calls(), callsBefore);
        // An unknown document gives an empty id, so the first case checks that none was recorded,
        // and the second that id-known is kept.
        EXPECT_EQ(plugin->projectIdOf(c.uuid), QLatin1String(c.id));
    }
}

// The module as the program loads it: registered only when enabled, its menu in the Tools menu,
// gone again when unloaded.
TEST(CressilModule, LoadsWhenEnabledAndPutsItsMenuInTools)
{
    QTemporaryDir modules;
    // A folder of its own holds just this module, so the manager finds nothing else to load.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVT_CRESSIL_MODULE), modules.filePath(QStringLiteral("Cressil.so"))));
    auto window = mainWindow({{QStringLiteral("Tools"), kTools}});
    FakeAppEngine app;
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "not enabled");
        CPluginConfig::instance().SetPluginEnabled(QStringLiteral("Google Apps"), enabled);
        // The window is shared by both rounds but the manager is new in each, so the menu has to
        // be back in its first state before the next manager starts.
        CPluginManager manager;
        manager.setModulesFolder(modules.path());
        manager.loadPlugins(std::make_shared<plugin::CMainWindowGuiFactory>(window.get()), nullptr, &app);
        EXPECT_EQ(manager.isLoaded(QStringLiteral("Google Apps")), enabled);
        EXPECT_EQ(item(topMenu(*window, QStringLiteral("Tools")), QStringLiteral("Google Apps")) != nullptr, enabled);
        manager.unloadAll();
        // Separators are listed too, so this also fails if the plug-in leaves one behind.
        EXPECT_EQ(items(topMenu(*window, QStringLiteral("Tools"))), kTools);
    }
    // The configuration is one shared instance, so the entry is removed to keep later tests from
    // finding it.
    CPluginConfig::instance().RemovePlugin(QStringLiteral("Google Apps"));
}

// A service that accepts the connection and never answers.
TEST(SilentService, TheWindowStaysResponsiveCancelClosesAtOnceAndUnloadingWaitsOnlyForTheTimeOut)
{
    ScriptedResponder responder;
    responder.setSilent();
    // The short time-outs keep the test brief: finishAll() below waits until the pending call has
    // run into one.
    auto client = std::make_shared<ServiceClient>(withShortTimeOuts(loopbackDeployment(responder.endpoint())));
    setServiceClient(client);
    auto dialog = std::make_unique<QSelectProjectDlg>();
    dialog->show();
    ASSERT_TRUE(responder.waitForRequests(1));

    // The call is pending on a worker while the window goes on: queued work runs and the worker is
    // still alive (a call on the GUI thread would have run into its time-out before either). No
    // clock is read: how long the machine takes is not what is tested.
    bool ran = false;
    // A zero timer fires only when this thread gets back to its event loop, so it would not run
    // while a call blocked the thread.
    QTimer::singleShot(0, [&] { ran = true; });
    QTest::qWaitFor([&] { return ran; }, 5000);
    EXPECT_TRUE(ran);
    EXPECT_GE(ShareWorker::liveCount(), 1) << "the list is read off the GUI thread";

    // Cancel closes the window without waiting for the call: the worker goes on without it.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("buttonCancel")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // Destroys the window while its request is still pending; the worker must not depend on it.
    dialog.reset();
    EXPECT_GE(ShareWorker::liveCount(), 1) << "the worker goes on without the dialog";

    // What the plug-in's release does: wait for the worker, which the client's time-out ends.
    ShareWorker::finishAll();
    EXPECT_EQ(ShareWorker::liveCount(), 0);
    setServiceClient(nullptr);
}

}  // namespace
}  // namespace kvt::sharing::test

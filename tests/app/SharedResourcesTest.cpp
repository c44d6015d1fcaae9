// Resource sharing on the host side: the helpers and the pool file handle against the test module
// "Resource Sharing", and the four Shared Resources commands of the main window on real
// documents with the real engine.

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/SharedResourcesPrompts.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "importlib/ProjectImport.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/SharedPoolFile.h"
#include "pluginhost/SharedResources.h"
#include "storage/ComObject.h"
#include "views/framework/document/MdiChild.h"

#include "tests/app/SharingFixture.h"
#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUndoStack>

namespace {

// The folder comes from the build. The same path goes to the plug-in manager and to dlopen(), so
// both mean the same library.
const QString kSharingModule = QStringLiteral(KVT_SHARING_MODULES_DIR "/Sheddle.so");
// The manager loads a plug-in by file path but answers isLoaded() and unloadPlugin() by this name.
const QString kSharingPluginName = QStringLiteral("Resource Sharing");

// Loads the module when it is not loaded (a main window unloads every plug-in when it goes) and
// gives its state, cleared.
SharingFixtureState *loadSharingModule() {
    CPluginManager &plugins = CPluginManager::instance();
    // This setting lives in the one shared manager and outlasts the test, which is why
    // unloadSharingModule() empties it again.
    plugins.setModulesFolder(QStringLiteral(KVT_SHARING_MODULES_DIR));
    if (!plugins.isLoaded(kSharingPluginName) && !plugins.loadPlugin(kSharingModule))
        return nullptr;
    // RTLD_NOLOAD loads nothing: it gives a handle if the library is already in the process and
    // null otherwise. The state reached this way is therefore that of the very copy the manager
    // loaded.
    void *handle = dlopen(QFile::encodeName(kSharingModule).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    auto state = reinterpret_cast<SharingFixtureStateFunction>(dlsym(handle, "sharingFixtureState"));
    // Gives back the reference that dlopen() took above. The function pointer stays usable for as
    // long as the manager's own load keeps the library in memory.
    dlclose(handle);
    if (!state)
        return nullptr;
    *state() = SharingFixtureState();
    // The pointer leads into the loaded module, so it ends with it: the tests do not touch it once
    // unloadSharingModule() has run.
    return state();
}

// One test calls this in its middle and TearDown calls it again, so it also runs when the plug-in
// is already gone.
void unloadSharingModule() {
    CPluginManager::instance().unloadPlugin(kSharingPluginName);
    CPluginManager::instance().setModulesFolder(QString());
}

// The list's iterators do not convert to std::string, so the braces choose the range constructor
// and make one string per text. The texts are copied, so a caller may pass c_str() of a temporary:
// that lives until the full expression ends.
std::vector<std::string> sharingLog(std::initializer_list<const char *> texts) { return {texts.begin(), texts.end()}; }

// Answers the commands' questions and records what they were asked.
struct AnsweringSharePrompts : ISharedResourcesPrompts {
    // With false, askShareResources() leaves its three references as they came, while askItem()
    // still writes the chosen text.
    bool accept = true;           // both kinds of question
    QString poolPath;             // the dialog's answers
    bool poolTakesPrecedence = true;
    bool shareOwnResources = true;
    // An index beyond the offered list chooses an empty text, which is how a test answers a
    // question that has no items.
    int item = 0;                 // the chosen item's index
    QStringList asked;            // "share <pool path> <files>" or "item <title>|<label>|<items>"

    bool askShareResources(QWidget *, const QStringList &sharedFiles, QString &pool, bool &precedence,
                           bool &shareOwn) override {
        // Recorded before accept is looked at, so cancelled questions count as asked. At this
        // point pool still holds the path the command suggested; the answer replaces it further
        // down.
        asked << QStringLiteral("share %1 %2").arg(pool, sharedFiles.join(QLatin1Char(',')));
        if (!accept)
            return false;
        pool = poolPath;
        precedence = poolTakesPrecedence;
        shareOwn = shareOwnResources;
        return true;
    }
    bool askItem(QWidget *, const QString &title, const QString &label, const QStringList &items,
                 QString &chosen) override {
        asked << QStringLiteral("item %1|%2|%3").arg(title, label, items.join(QLatin1Char(',')));
        // value() returns an empty string for an index outside the list. The choice is written
        // even when the answer is a refusal, so a command that ignored the return value would go
        // on with a real path and show up in the module's log.
        chosen = items.value(item);
        return accept;
    }
};

TEST(SharedResourceHelpers, WithoutThePlugInNothingRuns) {
    // This test stands outside the fixtures and needs the plug-in to be absent. A module left over
    // from another test stops it here, before the checks below can mislead.
    ASSERT_FALSE(CPluginManager::instance().isLoaded(kSharingPluginName));
    EXPECT_FALSE(isResourceSharingLoaded());
    EXPECT_TRUE(enumerateSharedFiles().isEmpty());
    EXPECT_FALSE(shareResources(QStringLiteral("/p.kvt"), QStringLiteral("/a.kvt"), nullptr));
    EXPECT_FALSE(createMasterProject(QStringLiteral("/p.kvt"), QStringLiteral("/m.kvt"), nullptr));
    CSharedPoolFile pool;
    // Without the plug-in open() fails, and the handle then gives a null engine instead of calling
    // into a module.
    EXPECT_FALSE(pool.open(QStringLiteral("/p.kvt")));
    EXPECT_EQ(pool.scheduleEngine(), nullptr);
}

class SharedResourceHelpersTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use state
    // without checking it.
    void SetUp() override { ASSERT_NE(state = loadSharingModule(), nullptr); }
    void TearDown() override { unloadSharingModule(); }
    SharingFixtureState *state = nullptr;
};

TEST_F(SharedResourceHelpersTest, RecordsCarryUtf8PathsTheEngineAndThePrecedence) {
    auto *engine = reinterpret_cast<IScheduleEngine *>(&state);  // only compared, never used
    state->sharedFiles = {"/pools/A.kvt", "/pools/S\xC3\xBC" "d.kvt"};
    EXPECT_EQ(enumerateSharedFiles(),
              QStringList({QStringLiteral("/pools/A.kvt"), QStringLiteral("/pools/S\u00FCd.kvt")}));
    EXPECT_TRUE(shareResources(QStringLiteral("/pools/S\u00FCd.kvt"), QStringLiteral("/plans/a.kvt"), engine));
    // The log tells just "set" or "null", so the identity of the engine is checked here, before
    // the next call passes a null one.
    EXPECT_EQ(state->lastEngine, engine);
    EXPECT_TRUE(extractResources(QStringLiteral("/pools/A.kvt"), nullptr, true));
    EXPECT_TRUE(synchronizeResourcePool(QStringLiteral("/pools/A.kvt"), QStringLiteral("/plans/a.kvt"), engine));
    // Refusals are keyed by the command's name in the log. A refused call is still logged, so the
    // list below ends with CreateMasterProject and a second EnumerateShared although both failed.
    state->refuse["CreateMasterProject"] = true;
    state->refuse["EnumerateShared"] = true;
    EXPECT_FALSE(createMasterProject(QStringLiteral("/pools/A.kvt"), QStringLiteral("/plans/m.kvt"), nullptr));
    // sharedFiles still holds two paths, so the empty result comes from the refusal.
    EXPECT_TRUE(enumerateSharedFiles().isEmpty());
    EXPECT_EQ(state->log, sharingLog({"EnumerateShared", "Share url=/pools/S\xC3\xBC" "d.kvt path=/plans/a.kvt engine=set",
                                 "Extract url=/pools/A.kvt precedence=1 engine=null",
                                 "Synchronize url=/pools/A.kvt path=/plans/a.kvt engine=set",
                                 "CreateMasterProject url=/pools/A.kvt path=/plans/m.kvt engine=null",
                                 "EnumerateShared"}));
}

TEST_F(SharedResourceHelpersTest, APoolFileOpensOnceAndClosesWhenItsHandleGoes) {
    auto *engine = reinterpret_cast<IScheduleEngine *>(&state);
    // B can be opened but has no engine, and C is not known at all. The two must stay apart:
    // open() is true for B and false for C, while the engine is null for B even though the file is
    // open.
    state->pools = {{"/pools/A.kvt", engine}, {"/pools/B.kvt", nullptr}};
    {
        CSharedPoolFile pool;
        // An empty path is turned down before the module is called: the log starts with the
        // opening of A.
        EXPECT_FALSE(pool.open(QString()));
        // With no file open the module is not asked for an engine either, so this call leaves no
        // line in the log.
        EXPECT_EQ(pool.scheduleEngine(), nullptr);
        EXPECT_TRUE(pool.open(QStringLiteral("/pools/A.kvt")));
        // Opening the file that is already open succeeds without a second OpenSharedFile in the
        // log.
        EXPECT_TRUE(pool.open(QStringLiteral("/pools/A.kvt")));
        EXPECT_EQ(pool.scheduleEngine(), engine);
        // Another file closes the first; an unknown one leaves the handle closed.
        EXPECT_TRUE(pool.open(QStringLiteral("/pools/B.kvt")));
        EXPECT_EQ(pool.scheduleEngine(), nullptr);
        // B is closed before C is tried, so a failed switch does not bring the former file back.
        EXPECT_FALSE(pool.open(QStringLiteral("/pools/C.kvt")));
        EXPECT_FALSE(pool.isOpen());
        // path() keeps the last path that was opened successfully. It does not tell whether the
        // file is open; isOpen() does.
        EXPECT_EQ(pool.path(), QStringLiteral("/pools/B.kvt"));
    }
    // Checked after the scope has ended, so a close made by the destructor would be listed. B is
    // closed once, by the attempt to open C, and the destructor of the closed handle adds nothing.
    EXPECT_EQ(state->log, sharingLog({"OpenSharedFile url=/pools/A.kvt", "GetSheduleEngine url=/pools/A.kvt",
                                 "CloseSharedFile url=/pools/A.kvt", "OpenSharedFile url=/pools/B.kvt",
                                 "GetSheduleEngine url=/pools/B.kvt", "CloseSharedFile url=/pools/B.kvt",
                                 "OpenSharedFile url=/pools/C.kvt"}));

    // A refused close keeps the handle open; its destructor tries again.
    state->log.clear();
    state->refuse["CloseSharedFile"] = true;
    {
        CSharedPoolFile pool;
        // Fatal on failure, because a file that did not open would make the refused close below
        // meaningless.
        ASSERT_TRUE(pool.open(QStringLiteral("/pools/A.kvt")));
        pool.close();
        EXPECT_TRUE(pool.isOpen());
    }
    EXPECT_EQ(state->log, sharingLog({"OpenSharedFile url=/pools/A.kvt", "CloseSharedFile url=/pools/A.kvt",
                                 "CloseSharedFile url=/pools/A.kvt"}));
}

// The commands on a main window with the module loaded, their questions answered by a fake.
class SharedResourcesCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        // TearDown unloads the module, so it is loaded for each test anew and its state starts out
        // cleared.
        ASSERT_NE(state = loadSharingModule(), nullptr);
        // The prompts are a setting outside the window. The former ones are kept so that TearDown
        // can put them back.
        previousPrompts = setSharedResourcesPrompts(prompts);
    }
    void TearDown() override {
        setSharedResourcesPrompts(previousPrompts);
        // subWindowList() returns its own list, so the windows can be deleted during the loop.
        // They go before the module is unloaded.
        for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
            sub->setWindowModified(false);
            delete sub;
        }
        unloadSharingModule();
    }

    // A new document window whose resources come from the given (name, pool path, pool id) rows.
    IDocument *newProject(const QList<std::tuple<QString, QString, int>> &resources) {
        // The new document's window becomes the active one, which is how the next line gets hold
        // of it.
        window.on_action_File_New_triggered();
        CMdiChild *child = window.activeDocumentWindow();
        EXPECT_NE(child, nullptr);
        IDocument *document = child ? child->document() : nullptr;
        if (!document)
            return nullptr;
        for (const auto &[name, pool, id] : resources) {
            // The rows end up behind whatever the new project already holds, in the order given.
            // The refresh test relies on this when it counts back from the end of the list.
            IResource *resource = document->GetScheduleEngine()->addResource(-1);
            resource->SetName(name);
            // The path names the pool file and the ID the resource inside it. A row with an empty
            // path stands for a purely local resource.
            resource->SetExternalPath(pool);
            resource->SetExternalID(DBOID(id));
        }
        return document;
    }
    // The same, saved under a file name in the test folder.
    IDocument *savedProject(const QList<std::tuple<QString, QString, int>> &resources) {
        IDocument *document = newProject(resources);
        // Saving goes through the concrete class, since the window hands out the interface. It
        // gives the document the file path that the Share and Synchronize commands ask for.
        if (auto *base = dynamic_cast<CBaseDocument *>(document))
            base->Save(dir.file(QStringLiteral("plan.kvt")));
        EXPECT_FALSE(document->GetFilePath().isEmpty());
        return document;
    }
    // Gives the texts of the boxes recorded so far. They pile up over a test, so a test that wants
    // to look at one step clears boxes.sink->shown first.
    QStringList shownTexts() const {
        QStringList texts;
        for (const CMessageBoxRequest &box : boxes.shown())
            texts << box.text;
        return texts;
    }

    // Members are destroyed in reverse order, so the folder and the recorder, declared before the
    // window, are there for the window's whole life.
    kvt::test::TempDir dir;
    kvt::test::MessageBoxRecorder boxes;
    CMainWindow window;
    SharingFixtureState *state = nullptr;
    std::shared_ptr<AnsweringSharePrompts> prompts = std::make_shared<AnsweringSharePrompts>();
    std::shared_ptr<ISharedResourcesPrompts> previousPrompts;
};

TEST_F(SharedResourcesCommandsTest, PreconditionsStopEachCommandWithItsMessage) {
    const QString noPlugIn = QStringLiteral("You must load the plug-in for sharing first");
    const QString notSaved = QStringLiteral("You must save the project first");
    CMainWindowUi &ui = window.ui();
    const struct {
        QAction *action;
        const char *withoutProject;  // null: the command goes on to its questions
        // Null marks the commands that work on a project without a file: Refresh and Create Master
        // Project.
        const char *unsaved;
    } commands[] = {
        {ui.action_Share_Resources, "You must create a project first", "You must save the project first"},
        {ui.action_Shared_Resources_Synchronize_Resource_Pool, "You must create a project first",
         "You must save the project first"},
        {ui.action_Shared_Resources_Refresh_Resource_data, "You must create a project first", nullptr},
        {ui.action_Shared_Resources_Create_Master_Project_For_Resource_Pool, nullptr, nullptr},
    };
    // A command that gets past its preconditions stops at its question, so the loops below test
    // the checks and not the work behind them.
    prompts->accept = false;
    for (const auto &command : commands) {
        SCOPED_TRACE(command.action->objectName().toStdString());
        // The actions stay enabled without a project. The user learns what is missing from the
        // message and not from a greyed entry.
        EXPECT_TRUE(command.action->isEnabled());
        boxes.sink->shown.clear();
        command.action->trigger();
        EXPECT_EQ(shownTexts(), command.withoutProject ? QStringList{QLatin1String(command.withoutProject)}
                                                       : QStringList());
    }
    newProject({{QStringLiteral("Welder"), QStringLiteral("/pools/A.kvt"), 2}});
    for (const auto &command : commands) {
        SCOPED_TRACE(command.action->objectName().toStdString());
        boxes.sink->shown.clear();
        command.action->trigger();
        // The commands that accept an unsaved project may still show some other message: Refresh
        // cannot open /pools/A.kvt, since state->pools is empty. For them just the request to save
        // is ruled out.
        if (command.unsaved)
            EXPECT_EQ(shownTexts(), QStringList{QLatin1String(command.unsaved)});
        else
            EXPECT_FALSE(shownTexts().contains(notSaved));
    }
    EXPECT_EQ(prompts->asked.size(), 2);  // Create Master Project's pool choice, twice
    // The unsaved project is still open, so the next loop also shows the order of the checks: the
    // missing plug-in is reported ahead of the missing file.
    unloadSharingModule();
    for (const auto &command : commands) {
        boxes.sink->shown.clear();
        command.action->trigger();
        EXPECT_EQ(shownTexts(), QStringList{noPlugIn});
    }
    // Still two: without the plug-in no command reaches its question.
    EXPECT_EQ(prompts->asked.size(), 2);
}

TEST_F(SharedResourcesCommandsTest, ShareStartsFromTheFirstPoolAndRunsTheChosenDirection) {
    // The local resource comes first and has no pool, and the first pool in resource order is B
    // although A leads the list of shared files. The suggestion in the question must therefore be
    // B.
    IDocument *document = savedProject({{QStringLiteral("Local"), QString(), 0},
                                        {QStringLiteral("Welder"), QStringLiteral("/pools/B.kvt"), 2},
                                        {QStringLiteral("Fitter"), QStringLiteral("/pools/A.kvt"), 3}});
    const std::string plan = document->GetFilePath().toStdString();
    state->sharedFiles = {"/pools/A.kvt", "/pools/B.kvt"};
    QAction *share = window.ui().action_Share_Resources;

    // Differs from the suggested B, so the log shows whether the command follows the answer or its
    // own suggestion.
    prompts->poolPath = QStringLiteral("/pools/A.kvt");
    share->trigger();
    EXPECT_EQ(prompts->asked, QStringList{QStringLiteral("share /pools/B.kvt /pools/A.kvt,/pools/B.kvt")});
    EXPECT_EQ(state->lastEngine, document->GetScheduleEngine());

    // From here the same command takes the resources from the pool. With the precedence turned off
    // as well, the log line must read precedence=0.
    prompts->shareOwnResources = false;
    prompts->poolTakesPrecedence = false;
    share->trigger();
    prompts->accept = false;
    share->trigger();
    // Three runs: shared, extracted and cancelled. The known files are fetched before the
    // question, so the cancelled run leaves EnumerateShared and nothing more.
    EXPECT_EQ(state->log, sharingLog({"EnumerateShared", ("Share url=/pools/A.kvt path=" + plan + " engine=set").c_str(),
                                 "EnumerateShared", "Extract url=/pools/A.kvt precedence=0 engine=set",
                                 "EnumerateShared"}));
    EXPECT_TRUE(shownTexts().isEmpty());

    // Refusals are shown.
    prompts->accept = true;
    state->refuse = {{"Share", true}, {"Extract", true}};
    // shareOwnResources is still false, so this run meets the refused Extract; the one after it,
    // with the flag set, meets the refused Share. The messages come in that order.
    share->trigger();
    prompts->shareOwnResources = true;
    share->trigger();
    EXPECT_EQ(shownTexts(), QStringList({QStringLiteral("The resources of /pools/A.kvt could not be used"),
                                         QStringLiteral("The resources could not be shared to /pools/A.kvt")}));
}

TEST_F(SharedResourcesCommandsTest, SynchronizeOffersThePoolsFirstSeenFirstAndACancelSynchronisesNothing) {
    IDocument *document = savedProject({});
    const std::string plan = document->GetFilePath().toStdString();
    QAction *synchronize = window.ui().action_Shared_Resources_Synchronize_Resource_Pool;
    // The saved project has no pool resource yet, so the command ends with a message and does not
    // call the module: the log below has no line for this run.
    synchronize->trigger();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("This kvt file does not contain a resource from shared file")});

    boxes.sink->shown.clear();
    IScheduleEngine *engine = document->GetScheduleEngine();
    // The rows give B, A, B. The repeated pool is dropped and the first sighting sets the order,
    // so the question offers B and then A, not an alphabetical list.
    for (const auto &[name, pool] : {std::pair{"Welder", "/pools/B.kvt"}, std::pair{"Fitter", "/pools/A.kvt"},
                                     std::pair{"Rigger", "/pools/B.kvt"}}) {
        IResource *resource = engine->addResource(-1);
        resource->SetName(QLatin1String(name));
        // These edits come after the save and are not written to the file. The document has a file
        // path, and that is enough for the command to go on.
        resource->SetExternalPath(QLatin1String(pool));
    }
    // Index 1 of the offered B, A is /pools/A.kvt, which is the url expected in the log.
    prompts->item = 1;
    synchronize->trigger();
    EXPECT_EQ(prompts->asked,
              QStringList{QStringLiteral("item Select file|This kvt file contains resources from different shared "
                                         "file. Which of them do you want to update&|/pools/B.kvt,/pools/A.kvt")});
    // The fake still fills in pool A as the choice, so the returned false is what has to stop the
    // command. The log keeps its single Synchronize line.
    prompts->accept = false;
    synchronize->trigger();
    EXPECT_EQ(state->log, sharingLog({("Synchronize url=/pools/A.kvt path=" + plan + " engine=set").c_str()}));

    prompts->accept = true;
    // A refusal by the module is shown with the path of the chosen pool.
    state->refuse["Synchronize"] = true;
    synchronize->trigger();
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("The resource pool /pools/A.kvt could not be updated")});
}

TEST_F(SharedResourcesCommandsTest, SynchronizeWithOnePoolAsksNothing) {
    // Two resources of the same pool count as one pool, and with a single candidate there is
    // nothing to choose.
    IDocument *document = savedProject({{QStringLiteral("Welder"), QStringLiteral("/pools/A.kvt"), 2},
                                        {QStringLiteral("Fitter"), QStringLiteral("/pools/A.kvt"), 3}});
    window.ui().action_Shared_Resources_Synchronize_Resource_Pool->trigger();
    EXPECT_TRUE(prompts->asked.isEmpty());
    EXPECT_EQ(state->log, sharingLog({("Synchronize url=/pools/A.kvt path=" + document->GetFilePath().toStdString() +
                                  " engine=set").c_str()}));
}

TEST_F(SharedResourcesCommandsTest, CreateMasterProjectAsksForThePoolAndTheFileAndShowsARefusal) {
    kvt::test::AnsweringFileDialogs *files = nullptr;
    auto sink = std::make_shared<kvt::test::AnsweringFileDialogs>();
    files = sink.get();
    // The file dialogs are a setting outside the fixture, so TearDown does not restore them. The
    // test does it by hand after its last run, with no fatal assertion in between that could leave
    // early.
    std::shared_ptr<IFileDialogSink> previous = setFileDialogSink(sink);
    QAction *create = window.ui().action_Shared_Resources_Create_Master_Project_For_Resource_Pool;
    const QString master = dir.file(QStringLiteral("master.kvt"));

    // An empty list still offers the choice; a cancelled choice or an empty name stops.
    prompts->accept = false;
    create->trigger();
    prompts->accept = true;
    // The question is accepted but the list is empty, so the chosen name is empty and the command
    // stops before any file dialog.
    create->trigger();
    EXPECT_EQ(prompts->asked.value(0),
              QStringLiteral("item Select resource pool|Please select a resource pool file from which masrer project "
                             "will be created|"));
    state->sharedFiles = {"/pools/A.kvt", "/pools/B.kvt"};
    prompts->item = 1;
    // One name for the run that succeeds and one for the run the module refuses.
    files->answers = {master, master};
    create->trigger();
    state->refuse["CreateMasterProject"] = true;
    create->trigger();
    setFileDialogSink(previous);

    // No document is open in this test, and the module is called with a null engine: a master
    // project is made from the pool file and not from an open plan.
    const std::string expected = "CreateMasterProject url=/pools/B.kvt path=" + master.toStdString() + " engine=null";
    EXPECT_EQ(state->log, sharingLog({"EnumerateShared", "EnumerateShared", "EnumerateShared", expected.c_str(),
                                 "EnumerateShared", expected.c_str()}));
    // Two runs get as far as the file dialog, yet there are three dialogs: one for the success and
    // two for the refused run. After the refusal the dialog comes back, finds no answer left and
    // counts as cancelled.
    EXPECT_EQ(files->startPaths.size(), 3);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Can't save ") + master});
}

// The master project's file named without its extension over an existing plan: the question names
// master.kvt, No brings the dialog back (cancelled) and the plug-in writes nothing; Yes hands it
// the final name.
TEST_F(SharedResourcesCommandsTest, CreateMasterProjectOverAnExistingPlanAsksUnderItsFinalName) {
    auto files = std::make_shared<kvt::test::AnsweringFileDialogs>();
    std::shared_ptr<IFileDialogSink> previous = setFileDialogSink(files);
    QAction *create = window.ui().action_Shared_Resources_Create_Master_Project_For_Resource_Pool;
    const QString master = dir.file(QStringLiteral("master.kvt"));
    // The file's content is not a real plan; for the question it is enough that the file exists.
    ASSERT_TRUE(kvt::test::writeFile(master, "a plan the user keeps"));
    state->sharedFiles = {"/pools/A.kvt"};
    prompts->item = 0;
    boxes.sink->answers = {QMessageBox::No};
    // A single name for the run answered with No. When the dialog comes back there is no answer
    // left, which ends this run.
    files->answers = {dir.file(QStringLiteral("master"))};
    create->trigger();
    boxes.sink->answers = {QMessageBox::Yes};
    // No file called "master" exists without its extension. The question can appear because the
    // extension is added before the check for an existing file.
    files->answers = {dir.file(QStringLiteral("master"))};
    create->trigger();
    setFileDialogSink(previous);

    // One question from each run, with the same text both times.
    EXPECT_EQ(shownTexts(), QStringList(2, QStringLiteral("master.kvt already exists.\nDo you want to replace it?")));
    // Entry 0 is the first dialog of the first run, entry 1 the one that returns after No.
    EXPECT_EQ(files->startPaths.value(1), master) << "the dialog comes back with the final name";
    const std::string expected = "CreateMasterProject url=/pools/A.kvt path=" + master.toStdString() + " engine=null";
    // The run answered with No adds its EnumerateShared and nothing else; the module is called
    // once, after Yes.
    EXPECT_EQ(state->log, sharingLog({"EnumerateShared", "EnumerateShared", expected.c_str()}));
}

// The master project's file is a plan open in another window: the question names that window and
// says it keeps its plan unsaved; after Yes the window shows the changed mark and File > Close
// there asks to save.
TEST_F(SharedResourcesCommandsTest, CreateMasterProjectOverAPlanOpenInAWindowLeavesThatWindowChanged) {
    const QString master = dir.file(QStringLiteral("master.kvt"));
    {
        // The plan is written by a document of its own that goes at the end of this scope, so the
        // window below opens a finished file.
        auto plan = CHeapComObject<CBaseDocument>::Create();
        plan->Initialize();
        plan->Open(QString());
        plan->GetScheduleEngine()->addTask(1)->SetName(QStringLiteral("Bridge"));
        plan->Save(master);
    }
    CMdiChild *shown = window.openDocument(master, true);
    ASSERT_NE(shown, nullptr);
    // Lets posted events run, so that a changed mark set late by the opening would be seen by the
    // next check.
    QCoreApplication::processEvents();
    // The starting point for the check after the command: the window is unchanged now, so a mark
    // seen later comes from replacing its file.
    ASSERT_FALSE(shown->isWindowModified());
    auto files = std::make_shared<kvt::test::AnsweringFileDialogs>();
    std::shared_ptr<IFileDialogSink> previous = setFileDialogSink(files);
    state->sharedFiles = {"/pools/A.kvt"};
    prompts->item = 0;
    boxes.sink->answers = {QMessageBox::Yes};
    files->answers = {dir.file(QStringLiteral("master"))};
    window.ui().action_Shared_Resources_Create_Master_Project_For_Resource_Pool->trigger();
    setFileDialogSink(previous);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("master.kvt already exists and is open in the window \"master.kvt\".\n"
                                                       "Do you want to replace it? That window keeps the plan it shows, unsaved.")});
    const std::string expected = "CreateMasterProject url=/pools/A.kvt path=" + master.toStdString() + " engine=null";
    // Fatal because back() on an empty vector is undefined.
    ASSERT_FALSE(state->log.empty());
    EXPECT_EQ(state->log.back(), expected);
    // The file has been handed over for the master project while the window still shows the old
    // plan. The mark says that this plan is no longer what is on disk.
    EXPECT_TRUE(shown->isWindowModified());

    boxes.sink->shown.clear();
    // Cancel ends the closing, so the window must still be in the list at the end of the test.
    boxes.sink->answers = {QMessageBox::Cancel};
    // File > Close acts on the active window, so the plan's window is made active first.
    window.ui().mdiArea->setActiveSubWindow(shown);
    window.on_action_File_Close_triggered();
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("The document \"master.kvt\" has been modified.\nDo you want to save your changes?")});
    EXPECT_TRUE(window.ui().mdiArea->subWindowList().contains(shown));
}

// A pool document whose resource "Welder" is assigned to a task, so that it has totals.
class PoolDocument {
public:
    PoolDocument() {
        // The members have their initialisers below, so the document already exists when the
        // constructor's body runs.
        document->Initialize();
        document->Open(QString());
        IScheduleEngine *engine = document->GetScheduleEngine();
        welder = engine->addResource(-1);
        welder->SetName(QStringLiteral("Welder"));
        welder->SetInitials(QStringLiteral("W"));
        welder->SetGroup(QStringLiteral("Metal"));
        welder->SetCode(QStringLiteral("C7"));
        welder->SetNotes(QStringLiteral("Certified"));
        welder->SetDepartment(QStringLiteral("Works"));
        welder->SetRole(QStringLiteral("Joiner"));
        welder->SetJobTitle(QStringLiteral("Senior welder"));
        // Not one of the fields a refresh copies. It is set so that the refresh test can see it
        // being left out.
        welder->SetEmail(QStringLiteral("pool@example.com"));
        welder->SetMaxUnits(2.0);
        // The two rates and the cost per use all differ and none is zero, so a value copied into
        // the wrong field would be noticed.
        welder->SetStandardRate(10.0);
        welder->SetOvertimeRate(15.0);
        welder->SetCostPerUse(3.0);
        ITask *task = engine->addTask(1);
        task->SetName(QStringLiteral("Weld"));
        task->AssignResource(welder->GetID(), QString(), 100.0);
        // The remaining cost and work come from the assignment, so the engine is made to calculate
        // once the task has its resource.
        engine->recalculate();
    }
    IScheduleEngine *engine() { return document->GetScheduleEngine(); }

    std::shared_ptr<CBaseDocument> document = CHeapComObject<CBaseDocument>::Create();
    // Not owned here: the pointer belongs to the document's engine and is good for as long as the
    // document lives.
    IResource *welder = nullptr;
};

TEST_F(SharedResourcesCommandsTest, RefreshCopiesTheFixedFieldsAndTotalsInOneUndoStepAndSkipsWhatItCannotFind) {
    PoolDocument pool;
    // Makes sure the pool really has totals. With zeros the later comparison with the local
    // resource would pass even if nothing had been copied.
    ASSERT_GT(pool.welder->GetRemainingCost(), 0.0);
    // The module is given a bare engine pointer, so the pool document has to outlive the command.
    // /pools/Gone.kvt is left out and therefore cannot be opened.
    state->pools = {{"/pools/A.kvt", pool.engine()}};
    // Unsaved: the refresh needs no file.
    IDocument *document = newProject({{QStringLiteral("Local welder"), QStringLiteral("/pools/A.kvt"),
                                       pool.welder->GetID().value()},
                                      {QStringLiteral("Ghost"), QStringLiteral("/pools/A.kvt"), 999},
                                      {QStringLiteral("Far"), QStringLiteral("/pools/Gone.kvt"), 2}});
    IProject *project = document->GetProject();
    const QList<IResource *> &resources = project->GetResourcesList();
    // The project may hold other resources before the three rows, so they are counted from the
    // end: size - 3 is the local welder, then Ghost, then Far.
    IResource *local = resources[resources.size() - 3];
    local->SetEmail(QStringLiteral("own@example.com"));
    QUndoStack *undo = document->GetUndoStack();
    // Taken after the last edit of the preparation, so a difference later on is the refresh's own.
    const int steps = undo->count();

    window.ui().action_Shared_Resources_Refresh_Resource_data->trigger();

    EXPECT_EQ(local->GetName(), QStringLiteral("Welder"));
    EXPECT_EQ(local->GetInitials(), QStringLiteral("W"));
    EXPECT_EQ(local->GetGroup(), QStringLiteral("Metal"));
    EXPECT_EQ(local->GetCode(), QStringLiteral("C7"));
    EXPECT_EQ(local->GetNotes(), QStringLiteral("Certified"));
    EXPECT_EQ(local->GetDepartment(), QStringLiteral("Works"));
    EXPECT_EQ(local->GetRole(), QStringLiteral("Joiner"));
    EXPECT_EQ(local->GetJobTitle(), QStringLiteral("Senior welder"));
    EXPECT_EQ(local->GetMaxUnits(), 2.0);
    EXPECT_EQ(local->GetStandardRate(), 10.0);
    EXPECT_EQ(local->GetOvertimeRate(), 15.0);
    EXPECT_EQ(local->GetCostPerUse(), 3.0);
    EXPECT_EQ(local->GetEmail(), QStringLiteral("own@example.com"));  // not a fixed field
    // The totals are the pool's, though the local resource has no assignment.
    EXPECT_TRUE(local->GetAssignments().isEmpty());
    EXPECT_EQ(local->GetRemainingCost(), pool.welder->GetRemainingCost());
    EXPECT_EQ(local->GetRemainingRegularWork(), pool.welder->GetRemainingRegularWork());
    EXPECT_EQ(local->GetPeakUnits(), pool.welder->GetPeakUnits());
    // Ghost's pool opens but has no resource 999, and Far's pool does not open. Both keep their
    // names while the first row is refreshed all the same.
    EXPECT_EQ(resources[resources.size() - 2]->GetName(), QStringLiteral("Ghost"));
    EXPECT_EQ(resources[resources.size() - 1]->GetName(), QStringLiteral("Far"));

    // Both problems arrive in one message box, one line each, and not in a box per resource.
    EXPECT_EQ(shownTexts(),
              QStringList{QStringLiteral("The resource pool /pools/A.kvt has no resource for \"Ghost\"; it was not "
                                         "refreshed.\nThe resource pool /pools/Gone.kvt could not be opened; its "
                                         "resources were not refreshed.")});
    // Two rows point to pool A, yet it is opened and closed once, and it is closed before the next
    // pool is tried.
    EXPECT_EQ(state->log, sharingLog({"OpenSharedFile url=/pools/A.kvt", "GetSheduleEngine url=/pools/A.kvt",
                                 "CloseSharedFile url=/pools/A.kvt", "OpenSharedFile url=/pools/Gone.kvt"}));

    // One undo step takes every copied field back.
    ASSERT_EQ(undo->count(), steps + 1);
    // Undo texts are counted from 0, so the old count is the index of the new step: with 4 steps
    // before, the refresh is text(4).
    EXPECT_EQ(undo->text(steps), QStringLiteral("Refresh Resource Data"));
    undo->undo();
    EXPECT_EQ(local->GetName(), QStringLiteral("Local welder"));
    // The local resource had no rate of its own, so undo takes the pool's 10 back to 0.
    EXPECT_EQ(local->GetStandardRate(), 0.0);
    EXPECT_EQ(local->GetInitials(), QString());
}

TEST(ProjectImport, AMaterialPoolResourceGivesItsLabelAndLeavesUnitsAndOvertimeRate) {
    PoolDocument pool;
    IResource *steel = pool.engine()->addResource(-1);
    steel->SetName(QStringLiteral("Steel"));
    steel->SetType(EResourceType::Material);
    // The label is set once the type is Material. Setting it can fail, and without it the copy
    // below would have nothing to show.
    ASSERT_TRUE(steel->SetMaterialLabel(QStringLiteral("t")));
    steel->SetStandardRate(700.0);

    PoolDocument project;  // its "Welder" becomes the copy of the pool's steel
    IResource *local = project.engine()->addResource(-1);
    local->SetName(QStringLiteral("Local"));
    // These two values are what a material source must leave alone. Both edits also put their
    // texts on the undo stack.
    local->SetMaxUnits(3.0);
    local->SetOvertimeRate(12.0);
    QUndoStack *undo = project.document->GetUndoStack();
    const int before = undo->count();
    // Confirms the exact texts of these two edits. Without this check a misspelt text would make
    // the two EXPECT_FALSE lines below pass for the wrong reason.
    ASSERT_EQ(undo->text(before - 2), QStringLiteral("Edit Resource Max. Units"));
    ASSERT_EQ(undo->text(before - 1), QStringLiteral("Edit Resource Overtime Rate"));
    // Takes the engine and ID of the resource to change, followed by the resource to copy from,
    // which here belongs to another document.
    CProjectImport::UpdateFixedResourceFields(project.engine(), local->GetID().value(), steel);
    EXPECT_EQ(local->GetName(), QStringLiteral("Steel"));
    EXPECT_EQ(local->GetType(), EResourceType::Material);
    EXPECT_EQ(local->GetMaterialLabel(), QStringLiteral("t"));
    EXPECT_EQ(local->GetStandardRate(), 700.0);
    QStringList edits;
    // Steps from index "before" onwards are those the update added. Called directly, it leaves its
    // edits as separate steps, so their texts show which fields it touched.
    for (int i = before; i < undo->count(); ++i)
        edits << undo->text(i);
    EXPECT_TRUE(edits.contains(QStringLiteral("Edit Resource Material Label"))) << edits.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(edits.contains(QStringLiteral("Edit Resource Max. Units")));
    EXPECT_FALSE(edits.contains(QStringLiteral("Edit Resource Overtime Rate")));

    // An assigned resource keeps its type (the engine reports the refusal); the rest is copied.
    CProjectImport::UpdateFixedResourceFields(project.engine(), project.welder->GetID().value(), steel);
    // The constructor of PoolDocument assigned this welder to a task, so the change from Work to
    // Material is turned down. Name and rate are still copied: one refused field does not end the
    // update.
    EXPECT_EQ(project.welder->GetType(), EResourceType::Work);
    EXPECT_EQ(project.welder->GetName(), QStringLiteral("Steel"));
    EXPECT_EQ(project.welder->GetStandardRate(), 700.0);
}

}  // namespace

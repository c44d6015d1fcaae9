// Online working mode through the stand-in synchronisation library beside the test program: the
// File menus and local commands of each mode, the refused modes, the online File commands and the
// member tree of Manage Team.

#include "app/Application.h"
#include "app/WorkingMode.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "sdk/XmlNode.h"
#include "storage/ComObject.h"
#include "storage/GlobalConfig.h"
#include "tests/app/SyncTestEngine.h"
#include "tests/support/RecordingSinks.h"
#include "views/framework/document/MdiChild.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <stdexcept>

#include <ostream>

// Readable failures.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
// The separator carries the inner quotes and the outer pair closes the ends, so two names print as
// "a", "b". An empty list prints as "", the same as a list holding one empty string.
inline void PrintTo(const QStringList &texts, std::ostream *out) {
    *out << '"' << texts.join(QStringLiteral("\", \"")).toStdString() << '"';
}

using kvt::test::AnsweringFileDialogs;
using kvt::test::MessageBoxRecorder;

namespace {

// The object names of the menu bar's menus, in order.
QStringList menuBarMenus(CMainWindow *window) {
    QStringList names;
    // An action without a menu yields "?" instead of being skipped, so positions in the list stay
    // those of the menu bar and checks by index, such as mid(0, 3), stay true.
    for (QAction *action : window->ui().mainMenu->actions())
        names << (action->menu() ? action->menu()->objectName() : QStringLiteral("?"));
    return names;
}

// The Standard tool bar's shown entries up to Cut, "-" for a separator.
QString standardToolBarStart(CMainWindow *window) {
    QStringList entries;
    for (QAction *action : window->ui().mainToolBar->actions()) {
        // Stopping at Cut keeps the result to the part that depends on the working mode. The
        // separator just before Cut is still included, which is why the expected strings end in
        // "-".
        if (action == window->ui().action_Edit_Cut)
            break;
        // Separators are filtered by visibility too, so one left showing beside hidden commands
        // would appear as a stray "-" and fail the comparison.
        if (action->isVisible())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    }
    return entries.join(QLatin1Char(' '));
}

// The member tree as "Resource: Name=... Email=..." lines, child names without "Resource".
QStringList describeMembers(CXmlNode *root) {
    QStringList lines;
    for (unsigned i = 0; i < root->childCount(); ++i) {
        CXmlNode *member = root->childAt(i);
        QString line = QString::fromUtf8(member->getName()) + QLatin1Char(':');
        for (unsigned j = 0; j < member->childCount(); ++j) {
            CXmlNode *field = member->childAt(j);
            // The prefix "Resource" has eight characters, so mid(8) turns ResourceEmail into
            // Email. The text is taken as the node holds it, with markup characters still escaped:
            // R&D reads R&amp;D.
            line += QLatin1Char(' ') + QString::fromUtf8(field->getName()).mid(8) + QLatin1Char('=') +
                    QString::fromUtf8(field->getText());
        }
        lines << line;
    }
    return lines;
}

// The refusal of a working mode reached the user as one box.
bool showsOneInvalidModeBox(const MessageBoxRecorder &boxes) {
    // The size is tested first, so first() is not reached on an empty list. The text is compared
    // at its end because other words may precede the reason.
    return boxes.shown().size() == 1 && boxes.shown().first().text.endsWith(QStringLiteral("Invalid working mode"));
}

// Reads the file back through a fresh document, so the result shows what reached the disk and not
// what the window's document holds in memory. The list includes the placeholder resource
// "Unassigned" that a new project starts with.
QStringList resourceNamesIn(const QString &path) {
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(path);
    QStringList names;
    for (const IResource *resource : document->GetProject()->GetResourcesList())
        names << resource->GetName();
    return names;
}

// Fixture around process-wide state: the workingMode global, the start-up setting, an environment
// variable and the loaded library. A test calls start() before using window, and may call
// TearDown() itself to start again in another mode.
class OnlineMode : public ::testing::Test {
protected:
    void SetUp() override {
        workingMode = 1;
        CGlobalConfig::instance().SetProperty(QStringLiteral("@startup_action"), 2);  // nothing at start
        ASSERT_TRUE(cache.isValid());
        // The library may still be mapped from an earlier test, so its state is reset here to drop
        // recorded calls, paths and callbacks.
        bindEngine(true);
        ASSERT_NE(engine, nullptr);
    }
    // Points engine at the stand-in library's state as it is mapped now: unloading the library
    // (the application does, between starts) and loading it again may place it elsewhere, with
    // its state new. The cache folder and save path are given again.
    void bindEngine(bool reset) {
        // Destroying a QLibrary object does not unload the library, so the state pointer obtained
        // here outlives this local variable. resolve() loads the library when that has not been
        // done yet.
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/Quillet.so"));
        auto stateOf = reinterpret_cast<SyncTestEngineStateFunction>(library.resolve("syncTestEngineState"));
        engine = stateOf ? stateOf() : nullptr;
        if (!engine)
            return;
        // start() passes false, which keeps whatever the library has recorded. Its two paths are
        // set again below in either case.
        if (reset)
            *engine = SyncTestEngineState();
        // The path is taken through QFileInfo from a file in the folder, so it has the absolute
        // form that a document's own folder would have. The file need not exist for this.
        engine->cacheFolder = QFileInfo(cache.filePath(QStringLiteral("plan.kvt"))).absolutePath();
        engine->saveFilePath = cache.filePath(QStringLiteral("plan.kvt"));
    }
    // Must stand being run twice: some tests call it between starts, and the framework calls it
    // once more at the end. The null window then skips the loop.
    void TearDown() override {
        if (window)
            for (QMdiSubWindow *sub : window->ui().mdiArea->subWindowList())
                sub->setWindowModified(false);
        // Cleared before the window is destroyed, so no stale pointer is left for a second run.
        // The window goes before the library is unloaded, since its commands call into the engine.
        window = nullptr;
        app()->destroyMainWindow();
        app()->unloadSyncLibrary();
        qunsetenv("KVT_TEST_SYNC_MODE");
        workingMode = 1;
        CGlobalConfig::instance().SetProperty(QStringLiteral("@startup_action"), 0);
    }
    static CApplication *app() { return theApplication.data(); }

    // Starts the main window with the engine reporting mode (no engine for 0).
    void start(int mode) {
        // The mode reaches the library through the environment, so the variable is set before the
        // library is loaded and the window asks for the mode. With 0 the application gets no
        // engine, and workingMode keeps the 1 given by SetUp.
        if (mode != 0) {
            qputenv("KVT_TEST_SYNC_MODE", QByteArray::number(mode));
            ASSERT_TRUE(app()->loadSyncLibrary());
        }
        // Comes after the load, because a pointer taken earlier may refer to a mapping that is
        // gone. With mode 0 it still gives the test a call list to check, although the application
        // has no engine.
        bindEngine(false);
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(app()->createMainWindow());
        window = qobject_cast<CMainWindow *>(app()->mainWindow());
        ASSERT_NE(window, nullptr);
        // Drops the calls made during start-up, so a test can compare the whole list with just the
        // calls its own commands cause.
        engine->calls.clear();
    }
    // Go to Online with the engine now reporting mode.
    void goToOnline(int mode) {
        qputenv("KVT_TEST_SYNC_MODE", QByteArray::number(mode));
        window->ui().action_File_Online_Go_to_Online->trigger();
    }
    // Calls the slot directly instead of the action, so documents can also be made in modes 2 and
    // 3, where the New action is hidden.
    CMdiChild *newDocument() {
        window->on_action_File_New_triggered();
        return window->activeDocumentWindow();
    }
    IResource *addResource(CMdiChild *child, const QString &name) {
        // With -1 the resource is added at the end: after Ann and Bob the list reads Unassigned,
        // Ann, Bob. Adding one also marks the document's window as modified.
        IResource *resource = child->document()->GetScheduleEngine()->addResource(-1);
        resource->SetName(name);
        return resource;
    }
    QString status() { return window->statusBar()->currentMessage(); }

    // Points into the library's memory and is not owned here. It is valid until the library is
    // unloaded, after which bindEngine() must be called again.
    SyncTestEngineState *engine = nullptr;
    CMainWindow *window = nullptr;
    QTemporaryDir cache;
};

TEST_F(OnlineMode, EachModeShowsItsFileMenuBeforeEditAndTheLocalCommandsOnlyInModeOne) {
    const struct {
        int mode;
        const char *fileMenu;
        const char *toolBarStart;
    } cases[] = {
        {1, "menuFile", "action_File_New action_File_Open - action_File_Save action_File_SaveAs - action_File_Print action_File_PrintPreview -"},
        {2, "menuFile_Online", "action_File_Print action_File_PrintPreview -"},
        {3, "menuFile_Offline", "action_File_Print action_File_PrintPreview -"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        start(c.mode);
        EXPECT_EQ(workingMode, c.mode);
        const QStringList menus = menuBarMenus(window);
        EXPECT_EQ(menus.mid(0, 3), (QStringList{QLatin1String(c.fileMenu), QStringLiteral("menuEdit"), QStringLiteral("menuView")}));
        // The filter matches by substring, so menuFile also finds menuFile_Online and
        // menuFile_Offline. A count of one therefore shows that the File menus of the other two
        // modes are out of the bar.
        EXPECT_EQ(menus.filter(QStringLiteral("menuFile")).size(), 1);
        EXPECT_EQ(standardToolBarStart(window), QLatin1String(c.toolBarStart));
        const CMainWindowUi &ui = window->ui();
        for (QAction *action : {ui.action_File_Import, ui.action_File_Export, ui.action_File_Save, ui.action_File_SaveAs,
                                ui.action_File_Open, ui.action_File_New})
            EXPECT_EQ(action->isVisible(), c.mode == 1) << action->objectName().toStdString();
        EXPECT_EQ(window->projectFileWatcher() != nullptr, c.mode == 1);
        // The online commands are built: none stays disabled.
        if (c.mode != 1)
            for (QAction *action : ui.menu(QLatin1String(c.fileMenu))->actions())
                EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        // Ends this start, so the next mode begins with a new window and library and nothing
        // carried over from the previous one.
        TearDown();
    }
}

TEST_F(OnlineMode, TheSwitchRefusesAnyOtherModeAndChangesNothing) {
    start(2);
    const QStringList menus = menuBarMenus(window);
    // The values lie on both sides of the accepted range 1 to 3, with 0 and 4 directly at its
    // edges.
    for (int mode : {0, 4, 5, -1, 7}) {
        SCOPED_TRACE(mode);
        try {
            window->applyWorkingModeToMenus(mode);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "Invalid working mode");
        }
        // Comparing with the list taken before the call shows that the mode is checked before any
        // menu is moved. A switch that removed the old File menu and then threw would fail here.
        EXPECT_EQ(menuBarMenus(window), menus);
        EXPECT_FALSE(window->ui().action_File_New->isVisible());
    }
}

TEST_F(OnlineMode, GoToOnlineSwitchesTheMenusAndKeepsTheWatcherAsItIs) {
    start(2);
    MessageBoxRecorder boxes;
    goToOnline(3);
    EXPECT_EQ(workingMode, 3);
    EXPECT_EQ(menuBarMenus(window).first(), QStringLiteral("menuFile_Offline"));
    EXPECT_EQ(menuBarMenus(window).filter(QStringLiteral("menuFile")).size(), 1);

    goToOnline(1);
    EXPECT_EQ(workingMode, 1);
    EXPECT_EQ(menuBarMenus(window).mid(0, 2), (QStringList{QStringLiteral("menuFile"), QStringLiteral("menuEdit")}));
    EXPECT_TRUE(window->ui().action_File_Open->isVisible());
    EXPECT_EQ(window->projectFileWatcher(), nullptr);  // only applyWorkingMode creates it
    window->applyWorkingMode();
    EXPECT_NE(window->projectFileWatcher(), nullptr);
    // One entry for each of the two switches. The direct applyWorkingMode() call adds none, as it
    // works from the workingMode already set.
    EXPECT_EQ(engine->calls, QStringList({QStringLiteral("getWorkingMode"), QStringLiteral("getWorkingMode")}));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(OnlineMode, ARefusedModeIsReportedAndNotKept) {
    // From Go to Online: the mode and the menus stay.
    start(2);
    {
        // The recorder has its own block, so it is gone before the restart below and the two
        // refusals are counted separately.
        MessageBoxRecorder boxes;
        goToOnline(7);
        EXPECT_TRUE(showsOneInvalidModeBox(boxes));
        EXPECT_EQ(workingMode, 2);
        EXPECT_EQ(menuBarMenus(window).first(), QStringLiteral("menuFile_Online"));
    }
    TearDown();

    // From the start-up: the window goes on in local work.
    MessageBoxRecorder boxes;
    // The recorder must exist before this call, because the refusal is shown while the main window
    // is being created.
    start(6);
    EXPECT_TRUE(showsOneInvalidModeBox(boxes));
    EXPECT_EQ(workingMode, 1);
    EXPECT_EQ(menuBarMenus(window).first(), QStringLiteral("menuFile"));
    EXPECT_TRUE(window->ui().action_File_Save->isVisible());
    EXPECT_NE(window->projectFileWatcher(), nullptr);
}

TEST_F(OnlineMode, WithoutEngineTheOnlineCommandsDoNothing) {
    start(0);
    ASSERT_EQ(app()->syncEngine(), nullptr);
    // A document is open first, so commands that need one cannot do nothing merely for lack of it:
    // the missing engine has to be the reason.
    newDocument();
    MessageBoxRecorder boxes;
    const CMainWindowUi &ui = window->ui();
    for (QAction *action : {ui.action_File_Online_Open, ui.action_File_Online_Save, ui.action_File_Online_NewResource,
                            ui.action_File_Online_ManageTeam, ui.action_File_Online_Go_to_Online,
                            ui.action_File_Online_Get_updates, ui.action_File_Online_Publish})
        action->trigger();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(engine->calls.isEmpty());
    EXPECT_EQ(workingMode, 1);
    EXPECT_EQ(ui.mdiArea->subWindowList().size(), 1);
}

TEST_F(OnlineMode, OpenTakesTheEnginesFileAndActivatesItWhenOpenAlready) {
    start(3);
    MessageBoxRecorder boxes;
    // No path has been given to the engine yet, so this first attempt is the failing case.
    window->ui().action_File_Online_Open->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("Can't open file"));
    EXPECT_EQ(engine->calls, QStringList{QStringLiteral("getOpenFilePath 3")});

    const QString path = cache.filePath(QStringLiteral("team.kvt"));
    CMdiChild *saved = newDocument();
    addResource(saved, QStringLiteral("Ann"));
    ASSERT_TRUE(saved->saveTo(path));
    // The file must not be open any more, or the next command would activate this window instead
    // of reading the file.
    delete saved;
    engine->openFilePath = path;
    window->ui().action_File_Online_Open->trigger();
    CMdiChild *opened = window->activeDocumentWindow();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->document()->GetFilePath(), path);
    // Makes another window active, so the repeated Open has a visible effect. The count of two
    // below, opened and other, shows that no second window was made for the same file.
    CMdiChild *other = newDocument();
    ASSERT_EQ(window->activeDocumentWindow(), other);
    window->ui().action_File_Online_Open->trigger();
    EXPECT_EQ(window->activeDocumentWindow(), opened);
    EXPECT_EQ(window->ui().mdiArea->subWindowList().size(), 2);
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(OnlineMode, SaveToCashedWritesTheDocumentWhereTheEngineSays) {
    start(2);
    // Kept as a copy because the engine's save path is changed further down while the document
    // stays at this one.
    const QString savePath = engine->saveFilePath;
    // A new document goes under the engine's save path and takes its file name as title.
    CMdiChild *child = newDocument();
    addResource(child, QStringLiteral("Ann"));
    ASSERT_TRUE(child->isWindowModified());
    window->ui().action_File_Online_Save->trigger();
    // A document without a path has no folder to compare, so the engine is asked for the save path
    // straight away and not for its cache folder.
    EXPECT_EQ(engine->calls, QStringList{QStringLiteral("getSaveFilePath")});
    EXPECT_EQ(child->document()->GetFilePath(), savePath);
    EXPECT_TRUE(child->windowTitle().startsWith(QStringLiteral("plan.kvt")));
    EXPECT_FALSE(child->isWindowModified());
    EXPECT_EQ(status(), QStringLiteral("Save document %1").arg(savePath));
    EXPECT_EQ(resourceNamesIn(savePath), (QStringList{QStringLiteral("Unassigned"), QStringLiteral("Ann")}));

    // Now in the engine's folder: written in place, also outside working mode 1.
    engine->calls.clear();
    addResource(child, QStringLiteral("Bob"));
    // A decoy: if the command used the engine's save path instead of the document's own,
    // elsewhere.kvt would appear and the check below would fail.
    engine->saveFilePath = cache.filePath(QStringLiteral("elsewhere.kvt"));
    window->ui().action_File_Online_Save->trigger();
    EXPECT_EQ(engine->calls, QStringList{QStringLiteral("getCacheFolder")});
    EXPECT_EQ(resourceNamesIn(savePath),
              (QStringList{QStringLiteral("Unassigned"), QStringLiteral("Ann"), QStringLiteral("Bob")}));
    EXPECT_FALSE(child->isWindowModified());
    EXPECT_FALSE(QFile::exists(engine->saveFilePath));

    // A file outside the engine's folder goes under the engine's save path.
    QTemporaryDir local;
    const QString localPath = local.filePath(QStringLiteral("local.kvt"));
    ASSERT_TRUE(child->saveTo(localPath));
    engine->calls.clear();
    window->ui().action_File_Online_Save->trigger();
    // The order matters: the folder is asked for first, and the save path follows because
    // local.kvt lies outside that folder.
    EXPECT_EQ(engine->calls, (QStringList{QStringLiteral("getCacheFolder"), QStringLiteral("getSaveFilePath")}));
    EXPECT_EQ(child->document()->GetFilePath(), engine->saveFilePath);
    EXPECT_EQ(status(), QStringLiteral("Save document %1").arg(engine->saveFilePath));
}

TEST_F(OnlineMode, SaveToCashedSaysWhenNothingWasSaved) {
    start(3);
    // Must follow start(), which sets the save path again through bindEngine(). An empty path is
    // how the engine gives no place to save.
    engine->saveFilePath.clear();
    CMdiChild *child = newDocument();
    addResource(child, QStringLiteral("Ann"));
    window->statusBar()->clearMessage();
    MessageBoxRecorder boxes;
    window->ui().action_File_Online_Save->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().icon, QMessageBox::Warning);
    EXPECT_TRUE(child->document()->GetFilePath().isEmpty());
    EXPECT_TRUE(child->isWindowModified());
    EXPECT_TRUE(status().isEmpty());
    EXPECT_TRUE(QDir(engine->cacheFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(OnlineMode, SaveToLocalDriveRunsSaveAsAndConfirmsOnlyASave) {
    start(2);
    // With no answers queued, the dialog acts as cancelled, which the first trigger below uses.
    // The replaced sink is kept and put back at the end, since it is shared with other tests.
    auto dialogs = std::make_shared<AnsweringFileDialogs>();
    std::shared_ptr<IFileDialogSink> previous = setFileDialogSink(dialogs);
    CMdiChild *child = newDocument();
    window->statusBar()->clearMessage();
    window->ui().action_File_Online_Save_to_local_drive->trigger();  // cancelled
    EXPECT_FALSE(status().startsWith(QStringLiteral("Save document")));
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("mine.kvt"));
    dialogs->answers = {path};
    window->ui().action_File_Online_Save_to_local_drive->trigger();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(child->document()->GetFilePath(), path);
    EXPECT_EQ(status(), QStringLiteral("Save document %1").arg(path));
    EXPECT_EQ(dialogs->startPaths.size(), 2);
    setFileDialogSink(previous);
}

TEST_F(OnlineMode, NewIsQueuedCloseClosesAndNewResourceReachesTheEngine) {
    start(2);
    window->ui().action_File_Online_New->trigger();
    EXPECT_TRUE(window->ui().mdiArea->subWindowList().isEmpty());
    // Delivers just the queued calls waiting for the window. Before this the area is still empty,
    // which shows that the command does not create the document while it is being triggered.
    QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
    ASSERT_EQ(window->ui().mdiArea->subWindowList().size(), 1);

    window->ui().action_File_Online_Close->trigger();
    EXPECT_TRUE(status().startsWith(QStringLiteral("Close document")));
    EXPECT_TRUE(window->ui().mdiArea->subWindowList().isEmpty());

    window->ui().action_File_Online_NewResource->trigger();
    // The list covers the whole test since start(), so a single entry also shows that New and
    // Close made no recorded engine call.
    EXPECT_EQ(engine->calls, QStringList{QStringLiteral("newResource")});
}

TEST_F(OnlineMode, ManageTeamHandsTheEngineTheWorkResourcesWithTheirFiveFields) {
    start(2);
    QStringList seen;
    bool unnamedRoot = false;
    // The callback runs inside the trigger and copies what it needs into strings, so no node is
    // kept after the call. It captures locals by reference and must not be called once this test
    // has returned.
    engine->onManageTeam = [&](CXmlNode *root) {
        unnamedRoot = QByteArray(root->getName()) == "xml";
        seen = describeMembers(root);
    };
    window->ui().action_File_Online_ManageTeam->trigger();  // no document: the engine is not asked
    EXPECT_TRUE(engine->calls.isEmpty());

    // The placeholder resource every project holds is no member; material resources neither.
    CMdiChild *child = newDocument();
    addResource(child, QStringLiteral("Crane"))->SetType(EResourceType::Material);
    window->ui().action_File_Online_ManageTeam->trigger();
    EXPECT_EQ(engine->calls, QStringList{QStringLiteral("manageTeam")});
    EXPECT_TRUE(unnamedRoot);
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();  // a root without children

    IResource *zoe = addResource(child, QStringLiteral("Zo\u00eb \u65e5\u672c"));
    zoe->SetEmail(QStringLiteral("zoe@example.org"));
    zoe->SetRole(QStringLiteral("Lead"));
    zoe->SetJobTitle(QStringLiteral("Engineer"));
    zoe->SetDepartment(QStringLiteral("R&D"));
    // A name that looks like a field element must stay text. Were it not escaped, it could be read
    // as a ResourceRole node and give the member a role.
    addResource(child, QStringLiteral("<ResourceRole>boss</ResourceRole>"));
    window->ui().action_File_Online_ManageTeam->trigger();
    // Fields come in alphabetical order, and an unset one is present with empty text instead of
    // being left out. Crane is still in the document but not in the list, and the non-ASCII name
    // comes through as UTF-8.
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("Resource: Department=R&amp;D Email=zoe@example.org JobTitle=Engineer "
                                       "Name=Zo\u00eb \u65e5\u672c Role=Lead"),
                        QStringLiteral("Resource: Department= Email= JobTitle= "
                                       "Name=&lt;ResourceRole&gt;boss&lt;/ResourceRole&gt; Role="),
                    }));
}

}  // namespace

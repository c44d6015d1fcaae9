// The main window's tools and project commands: which are enabled with and without their dialogs,
// and what each runs, against recording dialogs and a real new document.

#include "app/ViewRegistration.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowToolBox.h"
#include "app/mainwindow/MainWindowTools.h"
#include "app/mainwindow/ToolsDialogs.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "storage/GlobalConfig.h"
#include "storage/IConfig.h"
#include "views/framework/document/MdiChild.h"
#include "widgets/HunSpellChecker.h"
#include "widgets/KVTMenu.h"
#include "widgets/ToolButtonEx.h"

#include "tests/support/RecordingSinks.h"
#include "tests/update/StubHttpServer.h"
#include "update/FmtUpdateDialog.h"
#include "update/Settings.h"
#include "update/UpdateChecker.h"
#include "update/UpdateCheckerPriv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QUndoStack>

#include <memory>
#include <stdexcept>

namespace {

// An Assign Resources dialog that records what the main window asks of it.
struct AssignRecord {
    int created = 0;
    int deleted = 0;
    int detached = 0;
    QList<IDocument *> documents;
};

// Holds a real QDialog, so the tests can check its visibility and reject it like the program's
// own. The counts go into a record outside the object, so they can still be read after the dialog
// is deleted.
class FakeAssignDialog : public IAssignResourcesDialog {
public:
    FakeAssignDialog(QWidget *parent, AssignRecord *record) : m_dialog(new QDialog(parent)), m_record(record) {
        ++record->created;
    }
    // The QDialog has a Qt parent that may delete it first. The QPointer is then null and the
    // delete does nothing, so the dialog is never deleted twice.
    ~FakeAssignDialog() override {
        ++m_record->deleted;
        delete m_dialog.data();
    }
    QDialog *dialog() override { return m_dialog; }
    void setDocument(IDocument *document, IObjectsView *) override { m_record->documents.append(document); }
    void detachProject() override { ++m_record->detached; }

private:
    QPointer<QDialog> m_dialog;
    // Not owned: it points at the fixture's record, which must outlive the dialog. TearDown resets
    // the window while the fixture's members still exist.
    AssignRecord *m_record;
};

// The dialogs table is one global instance, so each test starts by copying it and ends by putting
// the copy back. In between, a test fills the table first and makes the window afterwards, then
// works through the window's actions or slots.
class MainWindowToolsTest : public ::testing::Test {
protected:
    void SetUp() override { saved = CToolsDialogs::instance(); }
    void TearDown() override {
        // A test may end with a panel still open, as the panels test does with the View panel, so
        // it is removed before the window.
        if (CKVTMenu *panel = CKVTMenu::instance())
            delete panel;
        if (window) {
            // subWindowList returns its list by value, so deleting a subwindow inside the loop
            // does not disturb the iteration.
            for (QMdiSubWindow *sub : window->ui().mdiArea->subWindowList()) {
                sub->setWindowModified(false);
                delete sub;
            }
            window.reset();
        }
        // Comes after the window is gone. The recorders capture the fixture by this and must not
        // stay in the global table once the test object is destroyed.
        CToolsDialogs::instance() = saved;
    }

    // Every dialog installed as a recorder.
    void installDialogs() {
        // The recorders read the fixture's answer fields when they are called, not when they are
        // installed, so a test can change an answer between two triggers.
        CToolsDialogs &dialogs = CToolsDialogs::instance();
        dialogs.options = [this](QWidget *, IDocument *document) {
            calls.append(QStringLiteral("options"));
            optionsDocument = document;
            return optionsAnswer;
        };
        dialogs.changeWorkingTime = [this](QWidget *, IDocument *) { calls.append(QStringLiteral("working time")); };
        dialogs.leveling = [this](QWidget *, IDocument *, CResourceLeveler *) {
            calls.append(QStringLiteral("leveling"));
            return false;
        };
        // Records the setting's value at the moment the dialog runs, which shows what the window
        // wrote before opening it. The entry is added before the throw, so a failing run is
        // counted too.
        dialogs.levelingExceptions = [this](QWidget *, IDocument *document, LevelingExceptionMap *) {
            calls.append(QStringLiteral("exceptions %1")
                             .arg(document->GetConfig()->GetProperty(QStringLiteral("@leveling_exception")).toInt()));
            if (exceptionsThrow)
                throw std::runtime_error("dialog failed");
            return exceptionsAnswer;
        };
        // Acts as an accepted dialog: it fills both output strings and returns true.
        dialogs.createBaseline = [this](QWidget *, QString *name, QString *comments) {
            calls.append(QStringLiteral("create baseline"));
            *name = QStringLiteral("First");
            *comments = QStringLiteral("plain");
            return true;
        };
        // The quotes around the title make an empty title visible in the record, as ''.
        dialogs.chooseBaseline = [this](QWidget *, IProject *, const QString &title) {
            calls.append(QStringLiteral("choose baseline '%1'").arg(title));
            return chosenBaseline;
        };
        dialogs.reports = [this](QWidget *, IDocument *document) {
            calls.append(QStringLiteral("reports"));
            return document != nullptr;
        };
        dialogs.assignResources = [this](QWidget *parent) { return new FakeAssignDialog(parent, &assign); };
        dialogs.checkForUpdates = [this] { calls.append(QStringLiteral("updates")); };
    }

    void makeWindow() {
        window = std::make_unique<CMainWindow>();
        // Child widgets report isVisible only when their window is shown, and the status bar and
        // dialog checks depend on that.
        window->show();
    }
    CMdiChild *newDocument() {
        // Takes the same slot as the File New command. The result is null when no document window
        // became active, which is why the tests assert on it before using it.
        window->on_action_File_New_triggered();
        return window->activeDocumentWindow();
    }

    CToolsDialogs saved;
    std::unique_ptr<CMainWindow> window;
    QStringList calls;
    IDocument *optionsDocument = nullptr;
    bool optionsAnswer = true;
    bool exceptionsThrow = false;
    bool exceptionsAnswer = false;
    // -1 stands for no baseline chosen; another value is the number of the baseline the command
    // works on.
    int chosenBaseline = -1;
    AssignRecord assign;
};

TEST_F(MainWindowToolsTest, CommandsWithoutTheirDialogsStayDisabledAndThePanelsAreOffered) {
    // An empty table replaces whatever was installed, so no command finds its dialog.
    CToolsDialogs::instance() = CToolsDialogs();
    makeWindow();
    // With a document open, a disabled command below can be put down to its absent dialog and not
    // to an absent document.
    ASSERT_NE(newDocument(), nullptr);
    const CMainWindowUi &ui = window->ui();
    for (QAction *action : {ui.action_Tools_Options, ui.action_Tools_ChangeWorkingTime, ui.action_Tools_Level_resources,
                            ui.action_Tools_Leveling_exceptions, ui.action_Assign_Resources,
                            ui.actionCreate_new_baseline, ui.actionChange_baseline, ui.actionRemove_baseline,
                            ui.action_Reports, ui.action_Help_Check_for_updates, ui.action_Help_Proxy_Settings})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    for (QAction *action : {ui.action_KVT_ViewMenu, ui.action_KVT_EditMenu, ui.action_KVT_FormatMenu,
                            ui.actionPlug_in_Manager})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    // Whether a dictionary is loaded depends on the machine, so the action is compared with the
    // checker's state instead of a fixed value.
    EXPECT_EQ(ui.action_Tools_Spelling->isEnabled(), CHunSpellChecker::instance().isDictionaryLoaded());
}

TEST_F(MainWindowToolsTest, InstalledDialogsEnableTheirCommandsWhileADocumentIsOpen) {
    installDialogs();
    makeWindow();
    const CMainWindowUi &ui = window->ui();
    // Options and the update check need no document, so they are enabled before one exists; the
    // document commands checked next are not.
    EXPECT_TRUE(ui.action_Tools_Options->isEnabled());
    EXPECT_TRUE(ui.action_Help_Check_for_updates->isEnabled());
    EXPECT_FALSE(ui.action_Tools_ChangeWorkingTime->isEnabled());
    EXPECT_FALSE(ui.action_Reports->isEnabled());
    ASSERT_NE(newDocument(), nullptr);
    for (QAction *action : {ui.action_Tools_ChangeWorkingTime, ui.action_Tools_Level_resources,
                            ui.action_Tools_Leveling_exceptions, ui.actionCreate_new_baseline,
                            ui.actionChange_baseline, ui.actionRemove_baseline, ui.action_Reports})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();

    // Each runs its dialog for the document.
    ui.action_Tools_ChangeWorkingTime->trigger();
    ui.action_Reports->trigger();
    ui.action_Help_Check_for_updates->trigger();
    ui.action_Tools_Level_resources->trigger();
    // Comparing the joined list checks the order as well as the number of runs: four triggers must
    // give exactly these four entries.
    EXPECT_EQ(calls.join(QLatin1Char('|')), QStringLiteral("working time|reports|updates|leveling"));

    window->on_action_File_Close_triggered();
    // No event loop runs in the test, so deletions put off with deleteLater have to be delivered
    // by hand before the states are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ui.action_Reports->isEnabled());
    EXPECT_FALSE(ui.actionCreate_new_baseline->isEnabled());
    EXPECT_TRUE(ui.action_Tools_Options->isEnabled());
}

TEST_F(MainWindowToolsTest, OptionsAcceptedWithTheStatusBarSwitchedOffHideItAtOnce) {
    installDialogs();
    CGlobalConfig &config = CGlobalConfig::instance();
    // The global configuration outlives the test, so the earlier value is kept here and written
    // back at the end; true is the fallback when nothing is set.
    const QVariant before = config.GetProperty(QStringLiteral("@show_status_bar"), true);
    // Switches the setting off whatever it answers. The cancelled run therefore shows that the
    // window applies the setting after acceptance and leaves the bar alone otherwise.
    CToolsDialogs::instance().options = [&](QWidget *, IDocument *document) {
        optionsDocument = document;
        config.SetProperty(QStringLiteral("@show_status_bar"), false);
        return optionsAnswer;
    };
    makeWindow();
    // Shown explicitly, so that the starting state does not depend on the stored setting.
    window->statusBar()->show();
    optionsAnswer = false;  // cancelled: the bar stays
    window->ui().action_Tools_Options->trigger();
    EXPECT_TRUE(window->statusBar()->isVisible());
    optionsAnswer = true;
    window->ui().action_Tools_Options->trigger();
    EXPECT_FALSE(window->statusBar()->isVisible());
    EXPECT_EQ(optionsDocument, nullptr);  // no document window: none
    CMdiChild *child = newDocument();
    window->ui().action_Tools_Options->trigger();
    EXPECT_EQ(optionsDocument, child->document());
    config.SetProperty(QStringLiteral("@show_status_bar"), before);
}

TEST_F(MainWindowToolsTest, LevelingExceptionsRunTheDialogAndPutTheSettingBackAfterCancel) {
    installDialogs();
    makeWindow();
    CMdiChild *child = newDocument();
    ASSERT_NE(child, nullptr);
    IConfig *config = child->document()->GetConfig();
    const QVariant original = config->GetProperty(QStringLiteral("@leveling_exception"), 2);
    // Cancelled: the setting comes back.
    for (int previous : {0, 2}) {
        // Both values differ from the 1 the dialog is shown with, so a setting that was not put
        // back would be noticed. For 0, the dialog records "exceptions 1" and the setting must
        // read 0 afterwards.
        config->SetProperty(QStringLiteral("@leveling_exception"), previous);
        window->ui().action_Tools_Leveling_exceptions->trigger();
        EXPECT_EQ(calls.value(calls.size() - 1), QStringLiteral("exceptions 1"));
        EXPECT_EQ(config->GetProperty(QStringLiteral("@leveling_exception")).toInt(), previous);
    }
    // Accepted: the dialog's "Next time" choice (here the 1 it was shown with) stays.
    exceptionsAnswer = true;
    // Starts from 2, so that the 1 found afterwards can come only from the accepted run.
    config->SetProperty(QStringLiteral("@leveling_exception"), 2);
    window->ui().action_Tools_Leveling_exceptions->trigger();
    EXPECT_EQ(config->GetProperty(QStringLiteral("@leveling_exception")).toInt(), 1);
    // A failing dialog puts it back too; its error is shown.
    kvt::test::MessageBoxRecorder boxes;
    exceptionsThrow = true;
    // The answer is still set to accepted, so getting 0 back here must come from handling the
    // exception and not from a cancel.
    config->SetProperty(QStringLiteral("@leveling_exception"), 0);
    window->tools()->on_action_Tools_Leveling_exceptions_triggered();
    EXPECT_EQ(config->GetProperty(QStringLiteral("@leveling_exception")).toInt(), 0);
    // Two cancelled runs, one accepted and one failed make four.
    EXPECT_EQ(calls.size(), 4);
    EXPECT_EQ(boxes.shown().size(), 1);
    config->SetProperty(QStringLiteral("@leveling_exception"), original);
}

TEST_F(MainWindowToolsTest, BaselinesAreCreatedChangedAndRemovedOnlyWhenOneIsChosen) {
    installDialogs();
    makeWindow();
    CMdiChild *child = newDocument();
    ASSERT_NE(child, nullptr);
    IProject *project = child->document()->GetProject();
    // Cleared so that the later checks see what the baseline commands themselves do to the
    // modified mark.
    child->setWindowModified(false);
    const size_t count = project->GetBaseLines().size();

    window->ui().actionRemove_baseline->trigger();  // none chosen: nothing
    EXPECT_EQ(calls.value(0), QStringLiteral("choose baseline 'Remove baseline'"));
    EXPECT_FALSE(child->isWindowModified());

    window->ui().actionCreate_new_baseline->trigger();
    ASSERT_EQ(project->GetBaseLines().size(), count + 1);
    EXPECT_TRUE(child->isWindowModified());

    child->setWindowModified(false);
    // The new baseline takes the next number, which equals the old count: with none before, the
    // new one is 0. The removal below uses the same choice.
    chosenBaseline = int(count);
    window->ui().actionChange_baseline->trigger();
    // Entry 0 is the removal without a choice, entry 1 the creation and entry 2 this change, which
    // passes an empty title.
    EXPECT_EQ(calls.value(2), QStringLiteral("choose baseline ''"));
    EXPECT_TRUE(child->isWindowModified());
    window->ui().actionRemove_baseline->trigger();
    EXPECT_EQ(project->GetBaseLines().size(), count);
}

TEST_F(MainWindowToolsTest, AssignResourcesOpensOnTaskViewsAndClosesWithItsActionOrItsOwnButton) {
    registerViews();  // the program's views: the Gantt chart shows tasks, the resource sheet resources
    installDialogs();
    makeWindow();
    ASSERT_NE(newDocument(), nullptr);
    QAction *action = window->ui().action_Assign_Resources;
    ASSERT_TRUE(action->isEnabled()) << "the new document shows tasks";

    action->trigger();  // checked
    ASSERT_NE(window->tools()->assignResourcesDialog(), nullptr);
    EXPECT_TRUE(window->tools()->assignResourcesDialog()->dialog()->isVisible());
    EXPECT_EQ(assign.created, 1);
    action->trigger();  // unchecked: detached and deleted
    EXPECT_EQ(window->tools()->assignResourcesDialog(), nullptr);
    EXPECT_EQ(assign.detached, 1);
    EXPECT_EQ(assign.deleted, 1);
    action->setChecked(false);
    // The slot is called directly because trigger would first check the action and so open a
    // dialog.
    window->tools()->on_action_Assign_Resources_triggered();  // unchecked without a dialog: nothing
    EXPECT_EQ(assign.created, 1);

    // Closed by its own button: the action unchecks and the dialog goes after its signal.
    action->trigger();
    ASSERT_NE(window->tools()->assignResourcesDialog(), nullptr);
    window->tools()->assignResourcesDialog()->dialog()->reject();
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(window->tools()->assignResourcesDialog(), nullptr);
    // Lets the queued deletion run. The count then reaches 2: one dialog closed by the action and
    // one by its own button.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(assign.deleted, 2);

    // On a resource view nothing opens.
    window->OnToolBoxAction(QUuid(QStringLiteral("{5295f637-12d9-45b3-a529-8784f1101db5}")));
    // setChecked does not emit triggered, and trigger does nothing on a disabled action, so the
    // slot is called directly to reach its own check of the view. The created count must stay at
    // 2.
    action->setChecked(true);
    window->tools()->on_action_Assign_Resources_triggered();
    EXPECT_EQ(assign.created, 2);
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(MainWindowToolsTest, TheLastWindowClosingDeletesTheAssignDialog) {
    registerViews();
    installDialogs();
    makeWindow();
    ASSERT_NE(newDocument(), nullptr);
    window->ui().action_Assign_Resources->trigger();
    ASSERT_NE(window->tools()->assignResourcesDialog(), nullptr);
    window->on_action_File_Close_triggered();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->tools()->assignResourcesDialog(), nullptr);
    EXPECT_EQ(assign.detached, 1);
    EXPECT_EQ(assign.deleted, 1);
    EXPECT_FALSE(window->ui().action_Assign_Resources->isChecked());
}

TEST_F(MainWindowToolsTest, SplitIsAnUndoStepOfTheDocument) {
    makeWindow();
    CMdiChild *child = newDocument();
    ASSERT_NE(child, nullptr);
    QUndoStack *stack = child->document()->GetUndoStack();
    const int before = stack->count();
    window->splitAction()->trigger();
    ASSERT_EQ(stack->count(), before + 1);
    // Commands are numbered from 0, so the old count is the new command's index: with none before,
    // its text is at 0.
    EXPECT_EQ(stack->text(before), QStringLiteral("Split Window"));
    EXPECT_TRUE(child->isSplit());
    EXPECT_TRUE(window->splitAction()->isChecked());
    // The undo goes straight to the document's stack, so the action's check mark has to follow the
    // document's state and not a click.
    stack->undo();
    EXPECT_FALSE(child->isSplit());
    EXPECT_FALSE(window->splitAction()->isChecked());
}

TEST_F(MainWindowToolsTest, TheSameDictionaryPathLoadsNothingAndABadOneDisablesSpelling) {
    makeWindow();
    ASSERT_NE(newDocument(), nullptr);
    // Starts from an empty message, so any text afterwards would come from the call below.
    window->statusBar()->clearMessage();
    window->tools()->onSpellCheckerFileWasChanged(CHunSpellChecker::instance().dictionaryPath());
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    const bool loaded = CHunSpellChecker::instance().isDictionaryLoaded();
    EXPECT_EQ(window->ui().action_Tools_Spelling->isEnabled(), loaded);

    window->tools()->onSpellCheckerFileWasChanged(QStringLiteral("/no/such/dictionary.dic"));
    EXPECT_FALSE(window->ui().action_Tools_Spelling->isEnabled());
    EXPECT_FALSE(window->statusBar()->currentMessage().isEmpty());
}

TEST_F(MainWindowToolsTest, PanelsOpenOverTheRightWindowWithTheirGrids) {
    makeWindow();
    // Without a document window the View panel does nothing, the Edit and Format panels open.
    window->ui().action_KVT_ViewMenu->trigger();
    EXPECT_EQ(CKVTMenu::instance(), nullptr);
    window->ui().action_KVT_EditMenu->trigger();
    ASSERT_NE(CKVTMenu::instance(), nullptr);
    EXPECT_EQ(CKVTMenu::instance()->columnCount(), 3);
    EXPECT_EQ(CKVTMenu::instance()->rowCount(), 3);
    // Without this, the old panel would satisfy the next check for an open one even if the Format
    // command did nothing.
    delete CKVTMenu::instance();
    window->ui().action_KVT_FormatMenu->trigger();
    ASSERT_NE(CKVTMenu::instance(), nullptr);
    EXPECT_EQ(CKVTMenu::instance()->columnCount(), 5);
    EXPECT_EQ(CKVTMenu::instance()->rowCount(), 1);
    delete CKVTMenu::instance();

    ASSERT_NE(newDocument(), nullptr);
    window->ui().action_KVT_ViewMenu->trigger();
    ASSERT_NE(CKVTMenu::instance(), nullptr);
    const int buttons = int(window->ui().toolBox->findChildren<QToolButtonEx *>().size());
    EXPECT_EQ(CKVTMenu::instance()->columnCount(), 3);
    // Three buttons to a row, rounded up: 6 buttons give (6 + 2) / 3 = 2 rows and 7 give 3.
    EXPECT_EQ(CKVTMenu::instance()->rowCount(), (buttons + 2) / 3);
}

TEST_F(MainWindowToolsTest, TheWindowMakesTheUpdateCheckerAndItsHelpCommandsUseIt) {
    kvt::test::StubHttpServer stub(kvt::test::offerAnswer("http://example.org/kavetra-2.0.exe", "2.0"));
    Settings *settings = Settings::instance();
    settings->remove(QStringLiteral("NotificationServerInfo"));
    // Asking and automatic checking are both switched off, so that the single request counted
    // below belongs to the Help command.
    settings->setAskForChecking(false);
    settings->setCheckForUpdates(false);
    settings->setValue(QStringLiteral("NotificationServerInfo/ServiceURL"), QString::fromLatin1(stub.url()));
    QStringList shown;
    // Stands in for running the dialogs, which would otherwise wait for a user. It notes each
    // dialog's class name, and for the update dialog its label text as well.
    UpdateChecker::setDialogRunner([&shown](QDialog *dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        if (auto *update = qobject_cast<FmtUpdateDialog *>(dialog))
            shown << update->textLabel()->text();
    });
    CToolsDialogs::instance() = CToolsDialogs();
    // The checkForUpdates entry stays empty, so the two Help commands are enabled by the window's
    // own update checker.
    CToolsDialogs::instance().makeUpdateChecker = [] { return std::make_unique<UpdateChecker>(); };
    makeWindow();
    ASSERT_NE(window->updateChecker(), nullptr);
    EXPECT_EQ(settings->version(), QStringLiteral("1.3.0"));
    const CMainWindowUi &ui = window->ui();
    ASSERT_TRUE(ui.action_Help_Check_for_updates->isEnabled());
    ASSERT_TRUE(ui.action_Help_Proxy_Settings->isEnabled());

    ui.action_Help_Check_for_updates->trigger();
    // The check runs on a worker thread. The test waits up to ten seconds for it to end, then
    // delivers the posted events so that the result reaches the main thread and its dialog is run.
    ASSERT_TRUE(window->updateChecker()->worker()->wait(QDeadlineTimer(10000)));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(stub.requests().size(), 1);
    EXPECT_TRUE(stub.requests().first().contains("<luns:version>1.3.0</luns:version>"));
    ui.action_Help_Proxy_Settings->trigger();
    // The runner holds a reference to the local list, so it is taken out before that list goes out
    // of scope.
    UpdateChecker::setDialogRunner({});
    settings->remove(QStringLiteral("NotificationServerInfo"));
    // The update dialog adds two entries, its class name and its label, and the proxy dialog adds
    // one.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown.at(0), QStringLiteral("FmtUpdateDialog"));
    EXPECT_TRUE(shown.at(1).contains(QStringLiteral("Kavetra 2.0 from")));
    EXPECT_EQ(shown.at(2), QStringLiteral("ProxySettingsDlg"));
}

}  // namespace

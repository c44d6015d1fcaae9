// The application object: the exception trap of event delivery, deferred calls, translations,
// the synchronisation library's working modes, the command line and the file association.

#include "tests/support/RecordingSinks.h"

#include "app/Application.h"
#include "app/FileAssociation.h"
#include "app/ISyncEngine.h"
#include "app/Translations.h"
#include "app/WorkingMode.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowUi.h"
#include "engine/IDocument.h"
#include "storage/GlobalConfig.h"
#include "storage/SqlException.h"
#include "views/framework/document/MdiChild.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTranslator>

#include <cerrno>
#include <functional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kvt::test::MessageBoxRecorder;

// An object whose event handler throws what it is told to.
class Thrower : public QObject {
public:
    // Need not throw: the deferred call test uses it to run ordinary code inside an event handler.
    // When empty, the event is simply accepted.
    std::function<void()> toThrow;
    // The callable runs first, so an exception leaves before a result is returned and the sender
    // sees only what the trap reports. Without an exception a User event counts as handled, even
    // though QObject::event does not know it.
    bool event(QEvent *event) override {
        if (event->type() == QEvent::User && toThrow)
            toThrow();
        return QObject::event(event) || event->type() == QEvent::User;
    }
};

// One row of the trap test: what is thrown, and the icon, text and details of the message box
// expected for it. The name only labels failures.
struct TrapCase {
    const char *name;
    std::function<void()> toThrow;
    QMessageBox::Icon icon;
    QString text;
    QString details;
};

// sendEvent passes through the application's notify(), where the exceptions are caught. The kinds
// overlap: invalid_argument is a logic_error, which is itself a std::exception, so the more
// specific handler has to win. The logic_error row expects a warning and the runtime_error row a
// critical box, which tells the two apart.
TEST(Application, NotifyTrapShowsEachExceptionTypeAndGoesOn) {
    // In the "exception" row the bytes c3 a9 are the UTF-8 form of U+00E9. The expected text holds
    // that single character, so what() must be decoded as UTF-8; read as Latin-1 it would give two
    // characters.
    const TrapCase cases[] = {
        {"QString", [] { throw QStringLiteral("disk full"); }, QMessageBox::Warning, QStringLiteral("Message: disk full"),
         QString()},
        {"logic_error", [] { throw std::invalid_argument("Invalid column name."); }, QMessageBox::Warning,
         QStringLiteral("Message: Invalid column name."), QString()},
        {"CSqlException", [] { throw CSqlException(1, QStringLiteral("no such table: Tasks"), QStringLiteral("SELECT 1 FROM Tasks")); },
         QMessageBox::Critical,
         QStringLiteral("SQL error:\nno such table: Tasks\nSee \"Show Details...\" for more information "),
         QStringLiteral("SQL query:\nSELECT 1 FROM Tasks")},
        {"exception", [] { throw std::runtime_error("r\xc3\xa9seau"); }, QMessageBox::Critical,
         QStringLiteral("Critical error:\nr\u00e9seau"), QString()},
        {"C string", [] { throw "out of handles"; }, QMessageBox::Critical, QStringLiteral("Critical error:\nout of handles"),
         QString()},
        {"other", [] { throw 42; }, QMessageBox::Critical, QStringLiteral("Unknown error"), QString()},
    };
    // One object serves all rows, so each later row also shows that a receiver still gets events
    // after its handler has thrown.
    Thrower thrower;
    for (const TrapCase &c : cases) {
        // A fresh recorder for each row keeps the count at one; boxes of earlier rows are not
        // carried over.
        MessageBoxRecorder boxes;
        thrower.toThrow = c.toThrow;
        QEvent event(QEvent::User);
        EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event)) << c.name;  // not handled
        ASSERT_EQ(boxes.shown().size(), 1) << c.name;
        EXPECT_EQ(boxes.shown()[0].icon, c.icon) << c.name;
        EXPECT_EQ(boxes.shown()[0].text, c.text) << c.name;
        EXPECT_EQ(boxes.shown()[0].detailedText, c.details) << c.name;
    }
    // The program goes on: the next event is delivered normally.
    MessageBoxRecorder boxes;
    // With no callable the handler returns true, in contrast to the false results in the loop.
    thrower.toThrow = nullptr;
    QEvent event(QEvent::User);
    EXPECT_TRUE(QCoreApplication::sendEvent(&thrower, &event));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(Application, DelayedCallRunsAfterTheCurrentEvent) {
    QStringList log;
    Thrower poster;
    poster.toThrow = [&] {
        // The inner lambda holds log by reference, so log has to live until the posted call has
        // run below.
        EXPECT_TRUE(postDelayedCall([&] { log << QStringLiteral("deferred"); }));
        log << QStringLiteral("event");
    };
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&poster, &event);
    // The handler has already returned here, yet only its own entry is in the log: the call was
    // queued, not run on the spot.
    EXPECT_EQ(log, QStringList{QStringLiteral("event")});
    // No event loop runs in the test, so the queue is delivered by hand.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log, (QStringList{QStringLiteral("event"), QStringLiteral("deferred")}));
}

TEST(Application, EmptyDelayedCallIsReportedAsCriticalError) {
    MessageBoxRecorder boxes;
    // Posting an empty function succeeds; the error appears only when the queue is delivered. It
    // then takes the same "Critical error:" form as a std::exception in the trap test. The text
    // after that prefix is not compared.
    EXPECT_TRUE(postDelayedCall(DelayedFunctionType()));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Critical error:\n")));
}

// A save beyond the limit on the size of the files the program writes (ulimit -f): the write fails
// with "File too large", which the save reports, and the program goes on with the plan open. The
// signal of the limit would end it without a word and lose the plan. Written by a child process
// the application's start-up made, as the program's saves are.
TEST(Application, AWriteBeyondTheFileSizeLimitFailsAndTheProgramGoesOn) {
    QTemporaryDir dir;
    // The name is encoded before the fork, so the child only needs system calls.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("plan.kvt")));
    // The limit is set in a child so that it cannot touch the test runner, as a lowered hard limit
    // cannot be raised again without privilege. A forked child inherits how its parent treats
    // signals, so it meets the limit's signal, SIGXFSZ, the way the program does; with the default
    // treatment it would be killed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char block[8192] = {};
        // Of the 8192 bytes asked for, only 4096 fit, so the call succeeds with a short count of
        // 4096.
        const ssize_t first = ::write(fd, block, sizeof block);    // cut short at the limit
        // The file now stands at the limit and no byte fits, so the result is -1 with errno EFBIG.
        // The child then leaves through _exit, which skips destructors and exit handlers;
        // otherwise it could remove the temporary folder its parent still uses.
        const ssize_t second = ::write(fd, block, sizeof block);   // refused
        ::_exit(fd >= 0 && first == 4096 && second < 0 && errno == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by signal and a wrong exit code are checked apart, so a failure tells whether the
    // signal ended the child or the writes went differently.
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write beyond the limit did not fail with EFBIG";
}

// Translations live in the "translations" folder beside the test program: a compiled test
// catalogue "kvt_fr" and Qt's own French catalogues.
class Translations : public ::testing::Test {
protected:
    // Installed translators are found as children of the application. Deleting one also takes it
    // out of use, so the next test starts with source texts. findChildren returns a list of its
    // own, which the deletions do not disturb.
    void TearDown() override {
        for (QTranslator *translator : qApp->findChildren<QTranslator *>())
            delete translator;
        CGlobalConfig::instance().SetProperty(QStringLiteral("@application_language_locale"), QStringLiteral("en"));
    }
    // This text comes from Qt's catalogue and the next one from the program's own, so together
    // they show whether both were loaded.
    static QString cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
    static QString criticalError() { return QCoreApplication::translate("CApplication", "Critical error"); }
};

TEST_F(Translations, LocaleFallsBackToTheLanguage) {
    // The program's test catalogue is named for "fr" alone, so "fr_CA" can find it only by
    // dropping the country.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@application_language_locale"), QStringLiteral("fr_CA"));
    installTranslations(qApp);
    EXPECT_EQ(criticalError(), QStringLiteral("Erreur critique"));
    EXPECT_EQ(cancel(), QStringLiteral("Annuler"));
}

TEST_F(Translations, MissingLanguageLeavesTheSourceTexts) {
    // No catalogue matches either part of this locale, and translate() then returns the source
    // text it was given.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@application_language_locale"), QStringLiteral("xx_YY"));
    installTranslations(qApp);
    EXPECT_EQ(criticalError(), QStringLiteral("Critical error"));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

// The stand-in library beside the test program reports the mode of KVT_TEST_SYNC_MODE.
class SyncModes : public ::testing::Test {
protected:
    void SetUp() override { workingMode = 1; }
    // The window goes before the library is unloaded, so no window is left that might still use
    // the engine. The loops below also call this by hand between modes, so after the last mode it
    // runs a second time and must cope with nothing being left to destroy.
    void TearDown() override {
        app()->destroyMainWindow();
        app()->unloadSyncLibrary();
        qunsetenv("KVT_TEST_SYNC_MODE");
        workingMode = 1;
    }
    // The test program's main() sets theApplication before the tests run.
    static CApplication *app() { return theApplication.data(); }
    static QString besideProgram(const char *name) {
        return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
    }
};

TEST_F(SyncModes, LibraryIsTakenFromTheProgramFolderOnly) {
    EXPECT_EQ(syncLibraryPath(), besideProgram("Quillet.so"));
    // A bare file name is refused even though a library of that name lies beside the program; only
    // the full path is accepted.
    EXPECT_FALSE(app()->loadSyncLibraryFrom(QStringLiteral("Quillet.so")));  // never searched
    EXPECT_FALSE(app()->loadSyncLibraryFrom(besideProgram("Missing.so")));
    EXPECT_FALSE(app()->loadSyncLibraryFrom(besideProgram("QuilletNoExport.so")));
    EXPECT_EQ(app()->syncEngine(), nullptr);
}

TEST_F(SyncModes, WithoutEngineTheProgramWorksInModeOne) {
    // The library loads, but its factory gives no engine.
    EXPECT_FALSE(app()->loadSyncLibrary());
    // A failed load is no obstacle to starting: the engine stays null, the window is still created
    // and the mode keeps the value 1 from SetUp.
    EXPECT_EQ(app()->syncEngine(), nullptr);
    EXPECT_TRUE(app()->createMainWindow());
    EXPECT_EQ(workingMode, 1);
}

TEST_F(SyncModes, EngineModesTwoAndThreeOpenTheMainWindow) {
    for (int mode : {2, 3}) {
        // The variable has to be set before the load, so that the library reports this mode when
        // it is asked.
        qputenv("KVT_TEST_SYNC_MODE", QByteArray::number(mode));
        ASSERT_TRUE(app()->loadSyncLibrary()) << mode;
        ASSERT_NE(app()->syncEngine(), nullptr);
        EXPECT_TRUE(app()->loadSyncLibrary());  // a second load keeps the engine
        EXPECT_TRUE(app()->createMainWindow()) << mode;
        EXPECT_TRUE(app()->createMainWindow()) << mode;  // once only
        ASSERT_NE(app()->mainWindow(), nullptr);
        EXPECT_TRUE(app()->uiTimer().isActive());
        EXPECT_EQ(app()->uiTimer().interval(), 1000);
        EXPECT_EQ(workingMode, mode);
        // Unloads the library before the next mode. Since a second load keeps the engine, mode 3
        // would otherwise still be tested with the engine of mode 2.
        TearDown();
    }
}

TEST_F(SyncModes, StartupActionOneReopensTheMostRecentFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recent.kvt"));
    CGlobalConfig &config = CGlobalConfig::instance();
    // Starting without a document means the one saved below is the only plan in play. It is saved
    // through a real window, so the later start finds a genuine file to open.
    config.SetProperty(QStringLiteral("@startup_action"), 2);  // nothing at start
    ASSERT_TRUE(app()->createMainWindow());
    auto *window = qobject_cast<CMainWindow *>(app()->mainWindow());
    ASSERT_NE(window, nullptr);
    window->on_action_File_New_triggered();
    ASSERT_NE(window->activeDocumentWindow(), nullptr);
    ASSERT_TRUE(window->activeDocumentWindow()->saveTo(path));
    app()->destroyMainWindow();

    // Written after the first window is gone, so whatever that window stored as recent files is
    // replaced by this one path.
    QSettings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra")).setValue(QStringLiteral("RecentFiles"), QStringList{path});
    config.SetProperty(QStringLiteral("@startup_action"), 1);
    ASSERT_TRUE(app()->createMainWindow());
    window = qobject_cast<CMainWindow *>(app()->mainWindow());
    ASSERT_NE(window->activeDocumentWindow(), nullptr);
    EXPECT_EQ(window->activeDocumentWindow()->document()->GetFilePath(), path);
    app()->destroyMainWindow();

    // With an empty list the window starts empty.
    QSettings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra")).remove(QStringLiteral("RecentFiles"));
    // The startup action is still 1 here; only the list has changed.
    ASSERT_TRUE(app()->createMainWindow());
    window = qobject_cast<CMainWindow *>(app()->mainWindow());
    EXPECT_TRUE(window->ui().mdiArea->subWindowList().isEmpty());
    // The configuration is shared by the whole test process, so a changed setting is put back for
    // the tests that follow.
    config.SetProperty(QStringLiteral("@startup_action"), 0);
}

TEST_F(SyncModes, StartupNewDocumentConfirmsNoCommand) {
    // Startup action 0 opens a new plan; the user gave no command, so the status bar has no
    // command confirmation. File > New afterwards confirms itself.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@startup_action"), 0);
    ASSERT_TRUE(app()->createMainWindow());
    auto *window = qobject_cast<CMainWindow *>(app()->mainWindow());
    ASSERT_NE(window, nullptr);
    // Lets work that the start put off finish before the status bar is read; a late message would
    // otherwise go unnoticed.
    QCoreApplication::processEvents();
    ASSERT_NE(window->activeDocumentWindow(), nullptr);
    EXPECT_EQ(window->statusBar()->currentMessage(), QString());
    // Triggers the action as a menu click would, instead of calling the slot directly as other
    // tests do.
    window->ui().action_File_New->trigger();
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Create new document"));
}

TEST_F(SyncModes, MainWindowComesBackAtItsLastSizeAndPlace) {
    CGlobalConfig &config = CGlobalConfig::instance();
    config.SetProperty(QStringLiteral("@startup_action"), 2);  // nothing at start
    ASSERT_TRUE(app()->createMainWindow());
    QMainWindow *window = app()->mainWindow();
    // Leaves a maximised or minimised state first, so that the geometry set next applies to a
    // normal window.
    window->showNormal();
    window->setGeometry(120, 90, 900, 640);
    QCoreApplication::processEvents();
    // The size is read back after the events are processed, because the window system or the
    // window's own limits may not grant exactly 900 by 640.
    const QSize size = window->size();
    // The window is closed as a user would close it, and the close must be accepted, before the
    // object is destroyed.
    ASSERT_TRUE(window->close());
    app()->destroyMainWindow();

    ASSERT_TRUE(app()->createMainWindow());
    window = app()->mainWindow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), size);
    app()->destroyMainWindow();
    // Clears the stored geometry so that later tests do not start with this window's size.
    config.SetProperty(QStringLiteral("@main_window_geometry"), QByteArray());
    config.SetProperty(QStringLiteral("@startup_action"), 0);
}

TEST_F(SyncModes, EngineModesFourAndFiveEndTheStart) {
    for (int mode : {4, 5}) {
        qputenv("KVT_TEST_SYNC_MODE", QByteArray::number(mode));
        ASSERT_TRUE(app()->loadSyncLibrary());
        // Here the library loads properly and it is the mode that refuses the window. The refusal
        // also drops the engine, but workingMode keeps 4 or 5, so a caller can still tell why the
        // start ended.
        EXPECT_FALSE(app()->createMainWindow()) << mode;
        EXPECT_EQ(app()->mainWindow(), nullptr);
        EXPECT_EQ(app()->syncEngine(), nullptr);  // unloaded
        EXPECT_EQ(workingMode, mode);
        TearDown();
    }
}

TEST_F(SyncModes, ModeFourEndsTheProgramWithZeroBeforeTheEventLoop) {
    qputenv("KVT_TEST_SYNC_MODE", "4");
    MessageBoxRecorder boxes;
    // The call must return by itself: nothing in this test would quit an event loop. Zero and no
    // message box mark this as an ordinary end, not as a failed start.
    EXPECT_EQ(runApplication(*app()), 0);
    EXPECT_EQ(app()->mainWindow(), nullptr);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(Application, OneArgumentNamesTheStartupDocument) {
    // The first argument is the program itself and is not taken for a document. Two arguments give
    // the second one; three give nothing, not even the first name.
    EXPECT_TRUE(CApplication::startupFileFromArguments({QStringLiteral("kvt")}).isEmpty());
    // The name holds a character outside Latin-1, so a lossy conversion on the way would show up
    // in the comparison.
    EXPECT_EQ(CApplication::startupFileFromArguments({QStringLiteral("kvt"), QStringLiteral("/p/Pl\u00e4ne \u65e5.kvt")}),
              QStringLiteral("/p/Pl\u00e4ne \u65e5.kvt"));
    EXPECT_TRUE(
        CApplication::startupFileFromArguments({QStringLiteral("kvt"), QStringLiteral("a"), QStringLiteral("b")}).isEmpty());
}

QByteArray fileText(const QString &path) {
    // A file that cannot be opened gives an empty array, so the content checks fail on a missing
    // file without a check of their own.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileAssociation, WrittenOnceAndRepairedWhenChanged) {
    QTemporaryDir data;
    const QString entry = data.filePath(QStringLiteral("applications/kavetra.desktop"));
    const QString mime = data.filePath(QStringLiteral("mime/packages/kavetra.xml"));
    // The result tells whether anything was written: true for the first call, false when the files
    // already hold the right content.
    EXPECT_TRUE(writeFileAssociation(data.path(), QStringLiteral("/opt/kvt/kvt")));
    EXPECT_FALSE(writeFileAssociation(data.path(), QStringLiteral("/opt/kvt/kvt")));  // nothing changes
    // The line breaks on both sides pin the whole line, so extra text before or after it would
    // fail the check.
    EXPECT_TRUE(fileText(entry).contains("\nExec=\"/opt/kvt/kvt\" %f\n"));
    EXPECT_TRUE(fileText(entry).contains("\nMimeType=application/x-kavetra;\n"));
    EXPECT_TRUE(fileText(mime).contains("<glob pattern=\"*.kvt\"/>"));

    // Another program path rewrites the entry, with the reserved characters escaped.
    EXPECT_TRUE(writeFileAssociation(data.path(), QStringLiteral("/opt/my \"kvt\" $1 100%/kvt")));
    // The quote and the dollar sign each get two backslashes in the file: one for quoting inside
    // Exec, doubled because a desktop entry escapes backslashes in its values. The percent sign is
    // doubled, so "100%" becomes "100%%", while the closing %f stays single as the place for the
    // opened file.
    EXPECT_TRUE(fileText(entry).contains("\nExec=\"/opt/my \\\\\"kvt\\\\\" \\\\$1 100%%/kvt\" %f\n"))
        << fileText(entry).constData();

    // Only the MIME file is removed and the program path stays the same, so the true result below
    // comes from that file alone: an intact entry does not hide its loss.
    QFile::remove(mime);
    EXPECT_TRUE(writeFileAssociation(data.path(), QStringLiteral("/opt/my \"kvt\" $1 100%/kvt")));
    EXPECT_FALSE(fileText(mime).isEmpty());
}

TEST(FileAssociation, NetworkProgramRegistersNothing) {
    QTemporaryDir data;
    // The leading double slash marks a network path. The folder must stay entirely empty, so not
    // even the subfolders may be created before the path is refused.
    EXPECT_FALSE(writeFileAssociation(data.path(), QStringLiteral("//server/share/kvt")));
    EXPECT_TRUE(QDir(data.path()).isEmpty());
}

}  // namespace

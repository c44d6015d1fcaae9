// The main window's services: the recent-file list, the Languages menu, the application styles,
// the tray menu and the help pages.

#include "app/mainwindow/MainWindow.h"
#include "storage/GlobalConfig.h"
#include "tests/support/RecordingSinks.h"
#include "ui/ApplicationStyle.h"
#include "ui/HelpBrowser.h"
#include "ui/TrayMessage.h"
#include "ui/WatchedFileOpener.h"
#include "views/framework/document/MdiChild.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTranslator>

namespace {

// Tests what the main window offers around its documents: recent files, languages, styles, the
// tray and help. The windows are real, while message boxes are recorded and pages go to a
// recording opener, or in one test to a fake xdg-open script. Much of the state outlives a window:
// the stored settings, the global configuration, the application's style, the URL opener and the
// help folder beside the program. The fixtures therefore reset what they touch before or after
// each test, and several tests build a second window to see what was stored.
QSettings plainSettings() {
    return QSettings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
}

// Lists a menu as a user sees it: hidden actions are left out and a separator becomes "-".
// Ampersands and tabs stay in the texts, so expected values must contain them.
QStringList menuTexts(const QMenu *menu) {
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (action->isVisible())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// --- recent files -------------------------------------------------------------------------------

class RecentFilesTest : public ::testing::Test {
protected:
    // The list is kept in the settings and read by each new window, so it is cleared before a test
    // as well as after it.
    void SetUp() override { plainSettings().remove(QStringLiteral("RecentFiles")); }
    void TearDown() override { plainSettings().remove(QStringLiteral("RecentFiles")); }

    // Makes the file and any folder in its name, as "a/b.kvt" needs. The file must really exist,
    // because the list drops missing files whenever it changes.
    QString touch(const QString &name) {
        const QString path = temp.file(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(kvt::test::writeFile(path, "x"));
        return path;
    }
    QStringList entryTexts(const CMainWindow &window) {
        // The cast serves only to reach ui(); the window is not changed.
        QStringList texts = menuTexts(const_cast<CMainWindow &>(window).ui().menuRecent_Files);
        return texts;
    }

    kvt::test::TempDir temp;
};

TEST_F(RecentFilesTest, SixFilesKeepTheLastFiveNewestFirstNumberedOneToFive) {
    CMainWindow window;
    EXPECT_FALSE(window.ui().menuRecent_Files->isEnabled());
    QStringList paths;
    for (int i = 1; i <= 6; ++i) {
        paths << touch(QStringLiteral("plan%1.kvt").arg(i));
        window.addRecentFile(paths.last());
    }
    // plan1 to plan6 were added in this order, so paths[5], which is plan6, comes first and plan1
    // has been pushed out.
    const QStringList expected{paths[5], paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(window.recentFiles(), expected);
    // The stored list is up to date while the window is still open, so it does not depend on an
    // orderly end of the program.
    EXPECT_EQ(plainSettings().value(QStringLiteral("RecentFiles")).toStringList(), expected);
    // An entry shows its number, a tab and the bare file name; the full path is kept in the
    // action's data.
    EXPECT_EQ(entryTexts(window), (QStringList{QStringLiteral("1\tplan6.kvt"), QStringLiteral("2\tplan5.kvt"),
                                               QStringLiteral("3\tplan4.kvt"), QStringLiteral("4\tplan3.kvt"),
                                               QStringLiteral("5\tplan2.kvt")}));
    EXPECT_TRUE(window.ui().menuRecent_Files->isEnabled());
    EXPECT_EQ(window.ui().menuRecent_Files->actions().first()->data().toString(), paths[5]);

    // A new window reads the stored list.
    CMainWindow next;
    EXPECT_EQ(next.recentFiles(), expected);
}

TEST_F(RecentFilesTest, PathsEqualAfterSlashesBecomeBackslashesAreOneEntryInTheFormUsedLast) {
    // Both exist: the file "b.kvt" in the folder "a", and a file whose name holds a backslash.
    const QString nested = touch(QStringLiteral("a/b.kvt"));
    const QString flat = touch(QStringLiteral("a\\b.kvt"));
    const QString other = touch(QStringLiteral("c.kvt"));
    CMainWindow window;
    window.addRecentFile(nested);
    window.addRecentFile(other);
    window.addRecentFile(flat);
    // With slashes turned into backslashes both paths end in "a\b.kvt". Adding the flat one
    // therefore replaces the nested one and moves to the front, which leaves two entries and not
    // three.
    EXPECT_EQ(window.recentFiles(), (QStringList{flat, other}));
}

TEST_F(RecentFilesTest, MissingFilesLeaveAtTheNextChangeOrStartAndAnEmptyListDisablesTheMenu) {
    const QString first = touch(QStringLiteral("first.kvt"));
    const QString second = touch(QStringLiteral("second.kvt"));
    {
        CMainWindow window;
        window.addRecentFile(first);
        window.addRecentFile(second);
        // Removed while the window is open, so the count of two that follows shows that the list
        // is not checked until something changes it.
        QFile::remove(first);
        EXPECT_EQ(window.recentFiles().size(), 2);  // nothing watches the files
    }
    // The first window is gone, so this one starts from the stored list, which still names both
    // files.
    CMainWindow window;
    EXPECT_EQ(window.recentFiles(), QStringList{second});
    // The shortened list is also written back, not just left out of the menu.
    EXPECT_EQ(plainSettings().value(QStringLiteral("RecentFiles")).toStringList(), QStringList{second});
    QFile::remove(second);
    // Adding is a change, so the list is checked: the second file is gone and the added path was
    // never there. Nothing is left.
    window.addRecentFile(temp.file(QStringLiteral("never-written.kvt")));
    EXPECT_TRUE(window.recentFiles().isEmpty());
    EXPECT_FALSE(window.ui().menuRecent_Files->isEnabled());
    EXPECT_TRUE(menuTexts(window.ui().menuRecent_Files).isEmpty());
}

TEST_F(RecentFilesTest, ChoosingAMissingFileAsksAndYesForgetsEveryMissingFile) {
    const QString kept = touch(QStringLiteral("kept.kvt"));
    const QString gone = touch(QStringLiteral("gone.kvt"));
    const QString alsoGone = touch(QStringLiteral("also-gone.kvt"));
    kvt::test::MessageBoxRecorder boxes;
    CMainWindow window;
    // The path added last stands first, so the first action of the menu is the one for gone.
    for (const QString &path : {kept, alsoGone, gone})
        window.addRecentFile(path);
    QFile::remove(gone);
    QFile::remove(alsoGone);
    QAction *entry = window.ui().menuRecent_Files->actions().first();
    ASSERT_EQ(entry->data().toString(), gone);

    boxes.sink->answer = QMessageBox::No;
    // The answer No keeps all three entries, and no document window may appear for the missing
    // file.
    entry->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("File is not found \"%1\".\nWould you like to remove reference to file from menu?").arg(gone));
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes.shown()[0].defaultButton, QMessageBox::Yes);
    EXPECT_EQ(window.recentFiles().size(), 3);
    EXPECT_TRUE(window.ui().mdiArea->subWindowList().isEmpty());

    boxes.sink->answer = QMessageBox::Yes;
    // The same action is used again, so answering No must have left the menu's entries alive.
    entry->trigger();
    // also-gone.kvt was not the one chosen, yet it leaves too; only the file that still exists
    // remains.
    EXPECT_EQ(window.recentFiles(), QStringList{kept});
    EXPECT_EQ(menuTexts(window.ui().menuRecent_Files), QStringList{QStringLiteral("1\tkept.kvt")});
}

// --- languages ----------------------------------------------------------------------------------

class LanguagesMenuTest : public ::testing::Test {
protected:
    // A test copies just the catalogues it wants into its own folder, so the languages offered do
    // not depend on what else is installed.
    void copyCatalogue(const QString &name) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVT_TEST_LANGUAGES_DIR "/") + name, temp.file(name)));
    }
    // Fills a menu without a window and writes each entry as text=code, with a star on the checked
    // one, for example "Deutsch=de*". The menu and the group end with the call, so only strings
    // are returned.
    QStringList fill(const QString &locale) {
        QMenu menu;
        QActionGroup group(nullptr);
        CMainWindow::fillLanguagesMenu(&menu, &group, temp.path(), locale);
        QStringList entries;
        for (QAction *action : menu.actions()) {
            if (action->isSeparator()) {
                entries << QStringLiteral("-");
                continue;
            }
            // Membership in the group matters because the window takes its choice of language from
            // the group.
            EXPECT_TRUE(group.actions().contains(action));
            EXPECT_TRUE(action->isCheckable());
            entries << action->text() + QLatin1Char('=') + action->data().toString() +
                           (action->isChecked() ? QStringLiteral("*") : QString());
        }
        return entries;
    }

    kvt::test::TempDir temp;
};

TEST_F(LanguagesMenuTest, EntriesComeFromTheCataloguesAndEnglishIsTheDefaultEntry) {
    copyCatalogue(QStringLiteral("kvt_en.qm"));
    copyCatalogue(QStringLiteral("kvt_de.qm"));
    // The English catalogue is in the folder but gets no line of its own: English appears once, as
    // the default entry after the separator.
    EXPECT_EQ(fill(QStringLiteral("de")), (QStringList{QStringLiteral("Deutsch=de*"), QStringLiteral("-"),
                                                       QStringLiteral("Default language (English)=en")}));
    EXPECT_EQ(fill(QStringLiteral("en")).last(), QStringLiteral("Default language (English)=en*"));
    // A catalogue that does not load is named by its code.
    ASSERT_TRUE(kvt::test::writeFile(temp.file(QStringLiteral("kvt_pt_BR.qm")), "not a catalogue"));
    const QStringList entries = fill(QStringLiteral("pt_BR"));
    // Four are German, the unreadable catalogue, the separator and the default entry.
    EXPECT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries.contains(QStringLiteral("pt_BR=pt_BR*")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Deutsch=de")));
}

TEST_F(LanguagesMenuTest, AnEmptyFolderGivesOnlyTheDefaultEntryWithoutSeparator) {
    // With nothing above the default entry there is nothing to separate, so no "-" may appear.
    EXPECT_EQ(fill(QStringLiteral("en")), QStringList{QStringLiteral("Default language (English)=en*")});
}

TEST(MainWindowLanguages, ChoosingALanguageStoresItAndAsksForARestart) {
    kvt::test::MessageBoxRecorder boxes;
    CMainWindow window;
    QActionGroup *group = window.languageGroup();
    ASSERT_NE(group, nullptr);
    // The default entry comes last in the group, after the languages found in the folder.
    QAction *english = group->actions().last();
    EXPECT_EQ(english->text(), QStringLiteral("Default language (English)"));
    // The entry is made by hand, so the test works without any catalogue beside the program. The
    // menu is its parent and deletes it.
    auto *german = new QAction(QStringLiteral("Deutsch"), window.ui().menuLanguages);
    german->setCheckable(true);
    german->setData(QStringLiteral("de"));
    // The handling hangs on the group: an action added to it later is treated like those the
    // window made itself.
    group->addAction(german);
    german->trigger();
    CGlobalConfig &config = CGlobalConfig::instance();
    EXPECT_EQ(config.GetProperty(QStringLiteral("@application_language_locale")).toString(), QStringLiteral("de"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Restart application to take effect"));
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Information);
    // Choosing the default stores "en" and does not clear the property.
    english->trigger();
    EXPECT_EQ(config.GetProperty(QStringLiteral("@application_language_locale")).toString(), QStringLiteral("en"));
}

// --- styles -------------------------------------------------------------------------------------

TEST(ApplicationStyles, CodesMapToTheirStyleOrFusion) {
    const QStringList keys = QStyleFactory::keys();
    // Gives the key in the factory's own spelling when this platform has the style, and Fusion
    // otherwise, so the expectations hold on each platform.
    const auto offered = [&](const char *key) {
        for (const QString &k : keys)
            if (k.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                return k;
        return QStringLiteral("Fusion");
    };
    EXPECT_EQ(styleKeyOfCode(1), QStringLiteral("Fusion"));  // Plastique is gone
    EXPECT_EQ(styleKeyOfCode(2), QStringLiteral("Fusion"));  // Cleanlooks is gone
    // Where the factory does not offer WindowsXP, code 3 is expected to give Fusion.
    EXPECT_EQ(styleKeyOfCode(3), offered("WindowsXP"));
    EXPECT_EQ(styleKeyOfCode(4), QStringLiteral("Windows"));
    EXPECT_EQ(styleKeyOfCode(5), offered("WindowsVista"));
    EXPECT_EQ(styleKeyOfCode(6), QStringLiteral("Fusion"));  // the .NET styles were never Qt's
    EXPECT_EQ(styleKeyOfCode(7), QStringLiteral("Fusion"));
    // Codes outside 1 to 7 give an empty key, 0 among them, which is the value the style tests
    // reset the setting to.
    for (int code : {0, 8, -1})
        EXPECT_TRUE(styleKeyOfCode(code).isEmpty());
}

class StyleCommandsTest : public ::testing::Test {
protected:
    // The configuration is shared by the whole program, so each of these tests starts and ends
    // with the code 0.
    void SetUp() override { CGlobalConfig::instance().SetProperty(QStringLiteral("@application_style"), 0); }
    void TearDown() override { CGlobalConfig::instance().SetProperty(QStringLiteral("@application_style"), 0); }
};

TEST_F(StyleCommandsTest, TheStoredCodeIsAppliedAndAHiddenStyleFallsBackToDefault) {
    // The code has to be stored before the window is made, because the window applies it while
    // starting.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@application_style"), 1);
    {
        CMainWindow window;
        EXPECT_TRUE(window.ui().action_Window_Plastique_Style->isChecked());
        // The code stays 1 although the style installed for it is Fusion, so the user's choice is
        // kept as it was made.
        EXPECT_EQ(styleCode, 1);
        EXPECT_EQ(QApplication::style()->name(), QStringLiteral("fusion"));
    }
    // The Vista entry is hidden here: Default is checked and stands for its own code.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@application_style"), 5);
    // Stored code 5 belongs to an entry that is hidden here. The window must not keep it, or no
    // visible entry would be checked.
    CMainWindow window;
    EXPECT_FALSE(window.ui().action_Windows_Vista_Style->isVisible());
    EXPECT_TRUE(window.ui().action_Window_Default_Style->isChecked());
    EXPECT_EQ(styleCode, defaultStyleCode());
    EXPECT_TRUE(window.ui().action_Window_Windows_Style->isVisible());
    EXPECT_TRUE(window.ui().action_Window_Plastique_Style->isEnabled());
}

TEST_F(StyleCommandsTest, EachChoiceInstallsAFreshStyleAndGtkChangesNothing) {
    CMainWindow window;
    window.show();
    window.ui().action_Window_Cleanlooks_Style->trigger();
    EXPECT_EQ(styleCode, 2);
    // A QPointer turns null when its object is deleted, which is how the test sees that the old
    // style is gone.
    QPointer<QStyle> first = QApplication::style();
    // The same style is chosen a second time, and it must still be built anew and not be skipped
    // as already set.
    window.ui().action_Window_Cleanlooks_Style->trigger();
    EXPECT_TRUE(first.isNull());  // replaced and deleted
    EXPECT_EQ(styleCode, 2);
    QStyle *current = QApplication::style();
    // The handler is called directly, so the test does not depend on whether the menu offers the
    // entry. Both the style object and the code must stay the same.
    window.on_action_Window_Gtk_Style_triggered();
    EXPECT_EQ(QApplication::style(), current);
    EXPECT_EQ(styleCode, 2);
    window.ui().action_Window_Windows_Style->trigger();
    EXPECT_EQ(QApplication::style()->name(), QStringLiteral("windows"));
    EXPECT_EQ(styleCode, 4);
    // The flag marks a change under way and must be down again once the trigger returns.
    EXPECT_FALSE(styleChangeInProgress);
    // Closing stores the code of the style applied last.
    window.close();
    EXPECT_EQ(CGlobalConfig::instance().GetProperty(QStringLiteral("@application_style")).toInt(), 4);
}

// --- tray ---------------------------------------------------------------------------------------

TEST(MainWindowTray, TheTrayMenuHidesRestoresAndTheIconIsUsedOnlyWhereThereIsATray) {
    CMainWindow window;
    ASSERT_NE(window.trayMenu(), nullptr);
    // The order matters for the triggers further down, which take Hide by the index 0 and Restore
    // by the index 2.
    EXPECT_EQ(menuTexts(window.trayMenu()), (QStringList{QStringLiteral("&Hide"), QStringLiteral("Ma&ximize"),
                                                         QStringLiteral("&Restore"), QStringLiteral("-"),
                                                         QStringLiteral("&Quit")}));
    // Whether there is a tray depends on the desktop that runs the test, so both outcomes are
    // covered: one shared icon with the menu, or no icon at all.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        ASSERT_NE(window.trayIcon(), nullptr);
        EXPECT_EQ(theTrayIcon.data(), window.trayIcon());
        EXPECT_EQ(window.trayIcon()->contextMenu(), window.trayMenu());
    } else {
        EXPECT_EQ(window.trayIcon(), nullptr);
        EXPECT_TRUE(theTrayIcon.isNull());
    }
    window.trayMenu()->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/TrayMenu.png"));
    window.show();
    // The menu exists without a tray too, so hiding and restoring can be tried on any desktop.
    window.trayMenu()->actions()[0]->trigger();
    EXPECT_FALSE(window.isVisible());
    window.trayMenu()->actions()[2]->trigger();
    EXPECT_TRUE(window.isVisible());
}

// --- help ---------------------------------------------------------------------------------------

namespace {

// Copies a folder with everything in it.
bool copyFolder(const QString &from, const QString &to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = to + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}

}  // namespace

// Puts a recording opener in the place of the desktop's, so no browser starts and a test can read
// which pages were asked for. Its result can be set to false to play a desktop that opens nothing.
class HelpPagesTest : public ::testing::Test {
protected:
    // setUrlOpener returns the opener it replaces, which TearDown needs to put it back.
    void SetUp() override { previous = setUrlOpener(opener); }
    void TearDown() override {
        setUrlOpener(previous);
        // The folder lies beside the test program, where the next test would find it. Tests that
        // expect no help, and installShippedPages itself, need it gone.
        QDir(helpFolder()).removeRecursively();  // pages a test installed beside the program
    }

    // Ends with a slash, so page names and copyFolder's relative paths can be appended directly.
    static QString helpFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/help/"); }
    // Installs the help folder the build makes beside this test program, as beside the program.
    static bool installShippedPages() {
        // Refuses when a help folder is already there, because leftovers could hide a page that is
        // missing from the shipped ones.
        return !QFileInfo::exists(helpFolder()) && copyFolder(QStringLiteral(KVT_PROGRAM_HELP_DIR "/"), helpFolder());
    }

    // The opener is shared with the application, so the test sees the recorded pages through its
    // own pointer.
    std::shared_ptr<kvt::test::RecordingUrlOpener> opener = std::make_shared<kvt::test::RecordingUrlOpener>();
    std::shared_ptr<IUrlOpener> previous;
};

TEST_F(HelpPagesTest, EveryViewIdHasItsPageAndOtherIdsTheStartPage) {
    const QString view = QStringLiteral("Views/View/");
    const QString form = QStringLiteral("Views/Form/");
    // Several views share a page, such as the Gantt kinds. Ids without a page, the null id among
    // them, fall back to the start page in the root of the help folder.
    const struct {
        const char *id;
        QString page;
    } rows[] = {
        {"{c65badf1-eb47-4791-b1fe-4ecc399d01cc}", view + "Calendar.htm"},
        {"{73fe556d-70f4-4633-a891-9ee6cbc83055}", view + "Gantt_Chart.htm"},
        {"{9d6422dd-a237-40b5-9f0b-1e6bde70a09a}", view + "Gantt_Chart.htm"},
        {"{24fbfe93-5b07-4706-ab5b-ef7914b4ac1d}", view + "Gantt_Chart.htm"},
        {"{94e5560d-4782-4038-a914-9363a2d7cee4}", view + "Network_Diagram.htm"},
        {"{1f22620f-761e-471b-9e65-55a49225e761}", view + "Resource_Graph.htm"},
        {"{5295f637-12d9-45b3-a529-8784f1101db5}", view + "Resource_Sheet.htm"},
        {"{d8da7551-863f-4065-bc69-5e5830c9ab65}", view + "Task_Usage.htm"},  // case does not matter
        {"{54A2DC8D-DECA-4af1-B9E1-115B393597EA}", view + "Task_Usage.htm"},
        {"{a3a3f0e4-13b4-45f3-b3f7-f6eb14b4bea0}", view + "Task_Usage.htm"},
        {"{0BEC9AD7-5535-45c6-A022-4F15F82E60C4}", view + "Resource_Usage.htm"},
        {"{63DF9455-FB38-4146-AE1A-C4F94EB3EABC}", view + "Resource_Usage.htm"},
        {"{f3d8a0d6-336d-49c2-ab02-59c6893bda39}", view + "Resource_Usage.htm"},
        {"{dc3c5b98-6985-4394-8403-c90f08251f4e}", view + "Relation_Ship_Diagram.htm"},
        {"{6d3ac758-54d5-4f84-8890-96ef2653c212}", view + "Descriptive_Network_Diagram.htm"},
        {"{DEE4C67B-8623-4e9f-9923-6D27A0422ACF}", view + "Task_Sheet.htm"},
        {"{87AD7A32-B10E-40e4-A952-8749FF026700}", view + "Gantt_Chart.htm"},
        {"{6C5CFD78-50F7-4503-88A8-1B8B301714ED}", view + "Gantt_Chart.htm"},
        {"{62ba144f-e682-416f-add2-729bbbc54c19}", view + "Gantt_Chart.htm"},
        {"{2D29BC99-2BD4-4360-A6E6-174151BF8E2B}", view + "Gantt_Chart.htm"},
        {"{723395F5-1354-4f03-941A-5BA90043DA99}", view + "Gantt_Chart.htm"},
        {"{3d650bd6-9e56-4397-b019-bdf57917f27e}", view + "Gantt_Chart.htm"},
        {"{1F72D967-CC56-407f-9934-D5976646B448}", form + "Task_Detail_Form.htm"},
        {"{cca59cfc-b5cf-4905-a3b3-2e45446c7267}", form + "Task_Form.htm"},
        {"{33064b31-370a-4b4e-a624-028450b8de59}", form + "Task_Name_Form.htm"},
        {"{c4528352-6149-4cd4-9d45-744bcf0ed109}", form + "Resource_Form.htm"},
        {"{39767d24-760f-4f7c-a81d-fa5a8bbc45de}", form + "Resource_Name_Form.htm"},
        {"{18AEEFF6-059F-4ed6-A1CB-80A14FA11C0C}", view + "Task_Usage.htm"},  // a form with a view page
        {"{863C225A-40D0-4a5e-9CF5-20E4CF21A24B}", QStringLiteral("KVT_Help.htm")},
        {"{46F44434-28E9-462b-878E-7778C18A255B}", QStringLiteral("KVT_Help.htm")},
        {"{00000000-0000-0000-0000-000000000000}", QStringLiteral("KVT_Help.htm")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        // Two steps: the id gives a page and its kind, and the kind decides the folder. The
        // calendar's id gives Calendar.htm as a view page and so "Views/View/Calendar.htm". No
        // page needs to be installed for this.
        const QUrl url = HelpBrowser::pageUrl(HelpBrowser::pageOfView(QUuid(QLatin1String(row.id))));
        EXPECT_EQ(url.scheme(), QStringLiteral("file"));
        EXPECT_EQ(url.path(), helpFolder() + row.page);
    }
}

TEST_F(HelpPagesTest, ATranslationMovesEveryKindOfPage) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral("help_fr.qm"), QStringLiteral(KVT_TEST_LANGUAGES_DIR)));
    QCoreApplication::installTranslator(&translator);
    // The addresses are worked out while the translator is installed; they are compared only after
    // it has been removed, so a failure cannot leave it behind for other tests.
    const QUrl pages[] = {HelpBrowser::pageUrl({QStringLiteral("KVT_Help.htm"), HelpBrowser::HelpRoot}),
                          HelpBrowser::pageUrl({QStringLiteral("Calendar.htm"), HelpBrowser::ViewPages}),
                          HelpBrowser::pageUrl({QStringLiteral("Task_Form.htm"), HelpBrowser::FormPages})};
    QCoreApplication::removeTranslator(&translator);
    // The translation turns "help" into "aide" and "View" into "Vue" but leaves "Form" as it is,
    // so each kind of page has its own folder to check.
    const QString root = QCoreApplication::applicationDirPath() + QStringLiteral("/aide/");
    EXPECT_EQ(pages[0].path(), root + QStringLiteral("KVT_Help.htm"));
    EXPECT_EQ(pages[1].path(), root + QStringLiteral("Views/Vue/Calendar.htm"));
    EXPECT_EQ(pages[2].path(), root + QStringLiteral("Views/Form/Task_Form.htm"));
}

// One test: the help folder beside the program is shared by every test of the program.
TEST_F(HelpPagesTest, HelpSaysWhenNoPagesAreInstalledAndOpensTheStartPageAndThePageOfTheActiveView) {
    {
        // Without installed pages Help says so and opens nothing.
        ASSERT_FALSE(QFileInfo::exists(helpFolder() + QStringLiteral("KVT_Help.htm")));
        // The recorder and the window live only in this block; the second half of the test starts
        // with a new window.
        kvt::test::MessageBoxRecorder boxes;
        CMainWindow window;
        window.show();
        window.ui().action_Help_Help->trigger();
        EXPECT_TRUE(opener->opened.isEmpty());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text,
                  QStringLiteral("No help is installed: %1 was not found.")
                      .arg(QDir::toNativeSeparators(helpFolder() + QStringLiteral("KVT_Help.htm"))));
        // An installed page the desktop cannot open is reported too.
        ASSERT_TRUE(QDir().mkpath(helpFolder()));
        ASSERT_TRUE(kvt::test::writeFile(helpFolder() + QStringLiteral("KVT_Help.htm"), "<html></html>"));
        // The page exists now, so the check for installed pages passes and the failure comes from
        // the opener.
        opener->result = false;
        window.ui().action_Help_Help->trigger();
        // Removed at once, before the assertions, so the next part starts from an empty folder.
        QDir(helpFolder()).removeRecursively();
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("No web browser could open the user's guide ")))
            << boxes.shown()[1].text.toStdString();
        opener->result = true;
        // The refused page was recorded too, so the list is cleared for the counts that follow.
        opener->opened.clear();
    }
    // The pages are installed beside the program.
    for (const QString page : {QStringLiteral("KVT_Help.htm"), QStringLiteral("Views/View/Resource_Sheet.htm")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(helpFolder() + page).path()));
        ASSERT_TRUE(kvt::test::writeFile(helpFolder() + page, "<html></html>"));
    }
    CMainWindow window;
    window.show();
    // Without a document there is no active view whose page could be opened, so the command must
    // do nothing.
    window.ui().action_Help_Interactive_Help->trigger();  // no document: nothing
    EXPECT_TRUE(opener->opened.isEmpty());
    window.ui().action_Help_Help->trigger();
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0].path(), helpFolder() + QStringLiteral("KVT_Help.htm"));

    window.on_action_File_New_triggered();
    CMdiChild *child = window.activeDocumentWindow();
    ASSERT_NE(child, nullptr);
    // This is the id of the resource sheet, so the page asked for next must follow the view and
    // not the document.
    window.OnToolBoxAction(QUuid(QStringLiteral("{5295f637-12d9-45b3-a529-8784f1101db5}")));
    window.ui().action_Help_Interactive_Help->trigger();
    ASSERT_EQ(opener->opened.size(), 2);
    EXPECT_EQ(opener->opened[1].path(), helpFolder() + QStringLiteral("Views/View/Resource_Sheet.htm"));
    // The new plan is dropped here without being saved, while the window is still alive.
    child->setWindowModified(false);
    delete child;
}

}  // namespace

namespace {

// A file that cannot be read gives an empty string, so a check for contained text fails on it in
// the ordinary way.
QString fileText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// The help folder the build puts beside the program, installed beside this test program: Help
// Contents opens the user's guide, Interactive Help the guide's section on the active view.
TEST_F(HelpPagesTest, HelpContentsOpensTheUsersGuideThatShipsWithTheProgram) {
    // Checked first, so that a build without help pages is named as the cause and not a failed
    // copy.
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(KVT_PROGRAM_HELP_DIR "/KVT_Help.htm"))) << "the build makes no help pages";
    ASSERT_TRUE(installShippedPages());

    kvt::test::MessageBoxRecorder boxes;
    CMainWindow window;
    window.show();
    window.ui().action_Help_Help->trigger();
    ASSERT_EQ(opener->opened.size(), 1);
    const QString guide = opener->opened[0].toLocalFile();
    EXPECT_EQ(guide, helpFolder() + QStringLiteral("KVT_Help.htm"));
    // The file is read at the very path handed to the opener, so the test sees the page a browser
    // would get.
    const QString text = fileText(guide);
    EXPECT_TRUE(text.contains(QStringLiteral("<h1 id=\"kavetra-users-guide\">Kavetra user's guide</h1>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<h2 id=\"a-first-plan\">A first plan</h2>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<img src=\"main-window.png\"")));
    EXPECT_TRUE(QFileInfo::exists(helpFolder() + QStringLiteral("main-window.png")));
    // The link and its target are checked as a pair: the guide points to a section of README.htm,
    // and the next check finds that id in the installed file.
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"README.htm#what-it-does-not-do\"")));
    EXPECT_TRUE(fileText(helpFolder() + QStringLiteral("README.htm")).contains(QStringLiteral("id=\"what-it-does-not-do\"")));

    window.on_action_File_New_triggered();
    CMdiChild *child = window.activeDocumentWindow();
    ASSERT_NE(child, nullptr);
    window.ui().action_Help_Interactive_Help->trigger();
    ASSERT_EQ(opener->opened.size(), 2);
    const QString viewPage = opener->opened[1].toLocalFile();
    // A new document opens in the Gantt view, so no view has to be chosen for this page.
    EXPECT_EQ(viewPage, helpFolder() + QStringLiteral("Views/View/Gantt_Chart.htm"));
    // The view page only sends the browser on. It lies in Views/View, so "../../" leads back to
    // the help folder and the guide, where the next check finds the section.
    EXPECT_TRUE(fileText(viewPage).contains(QStringLiteral("url=../../KVT_Help.htm#sheets-and-the-gantt-view")));
    EXPECT_TRUE(text.contains(QStringLiteral("id=\"sheets-and-the-gantt-view\"")));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).text.toStdString();
    child->setWindowModified(false);
    delete child;
}

// With no web browser the desktop opens no page: F1 and Help > Contents say so in a box that names
// the user's guide beside the program, and Interactive Help names its page and the guide.
TEST_F(HelpPagesTest, WithoutAWebBrowserHelpSaysSoAndNamesTheGuide) {
    ASSERT_TRUE(installShippedPages());
    // Each page is still recorded, but the opener reports that it could not open it.
    opener->result = false;
    const QString guide = QDir::toNativeSeparators(helpFolder() + QStringLiteral("KVT_Help.htm"));

    kvt::test::MessageBoxRecorder boxes;
    CMainWindow window;
    window.show();
    window.on_action_File_New_triggered();
    CMdiChild *child = window.activeDocumentWindow();
    ASSERT_NE(child, nullptr);
    QApplication::setActiveWindow(&window);
    // The key goes to the widget with the focus, as a real key press would, or to the window
    // itself when nothing has the focus.
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(focused, Qt::Key_F1);
    ASSERT_EQ(opener->opened.size(), 1);
    QAction *contents = nullptr;
    for (QAction *entry : window.ui().menuHelp->actions())
        if (entry->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Help Contents")))
            contents = entry;
    ASSERT_NE(contents, nullptr);
    contents->trigger();
    window.ui().action_Help_Interactive_Help->trigger();
    // F1, the menu entry and Interactive Help each tried to open one page, so three boxes must
    // follow.
    ASSERT_EQ(opener->opened.size(), 3);

    ASSERT_EQ(boxes.shown().size(), 3);
    // The first two boxes name the guide alone; the third differs, because it names the page of
    // the view as well as the guide.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(boxes.shown()[k].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.shown()[k].text,
                  QStringLiteral("No web browser could open the user's guide %1. Open that file in a web browser.")
                      .arg(guide));
    }
    const QString viewPage = QDir::toNativeSeparators(helpFolder() + QStringLiteral("Views/View/Gantt_Chart.htm"));
    EXPECT_EQ(boxes.shown()[2].text,
              QStringLiteral("No web browser could open the help page %1. Open that file in a web browser; the "
                             "user's guide is %2.")
                  .arg(viewPage, guide));
    child->setWindowModified(false);
    delete child;
}

namespace {

// A desktop opener of the test's own: "xdg-open" first on the path for the lifetime of the
// object, a script that appends its arguments to a file, says on its error output that it found
// no web browser when it fails, and ends with the exit status given.
class FakeDesktopOpener {
public:
    // The script's folder goes in front of the old search path, so this xdg-open is found before
    // an installed one while other programs are still found.
    FakeDesktopOpener() : m_path(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(m_folder.path()) + ':' + m_path);
    }
    // The search path belongs to the whole process, so it has to be put back for the tests that
    // follow.
    ~FakeDesktopOpener() { qputenv("PATH", m_path); }
    // A copy would restore the path a second time, when it went out of scope, so copying is ruled
    // out.
    FakeDesktopOpener(const FakeDesktopOpener &) = delete;
    FakeDesktopOpener &operator=(const FakeDesktopOpener &) = delete;

    // Writes the script anew for the given status. With 3 it notes its arguments, prints the error
    // line and ends with 3; with 0 it notes them and ends quietly. False means the script could
    // not be written or made executable.
    bool exitWith(int status) {
        // The arguments are appended with ">>", so the file grows over the runs and survives a
        // rewritten script.
        QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                            QFile::encodeName(calls()) + "'\n";
        if (status != 0)
            script += "echo \"xdg-open: no method available for opening '$1'\" >&2\n";
        script += "exit " + QByteArray::number(status) + "\n";
        const QString program = m_folder.file(QStringLiteral("xdg-open"));
        // The owner needs the right to execute, or the script could not be started as a program.
        return kvt::test::writeFile(program, script) &&
               QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The arguments of every run so far, one a line.
    QStringList arguments() const {
        // Each line ends with a line break, so the last split part is empty and has to be skipped.
        return QString::fromUtf8(kvt::test::readFile(calls())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString calls() const { return m_folder.file(QStringLiteral("calls.txt")); }
    // The folder holds the script and its record, and is deleted with this object after the
    // destructor has restored the search path.
    kvt::test::TempDir m_folder;
    QByteArray m_path;
};

}  // namespace

// The desktop's opener is there but finds no web browser (a fresh desktop without one): it says
// so on its error output and ends with a non-zero status. F1 then shows the same box as a desktop
// without an opener, once, while the window goes on; an opener that took the page shows nothing.
TEST_F(HelpPagesTest, AnOpenerThatFindsNoWebBrowserIsReportedAndOneThatOpensThePageIsNot) {
    ASSERT_TRUE(installShippedPages());
    setUrlOpener(nullptr);  // the desktop's own opener; TearDown puts the test's back
    const QString guide = helpFolder() + QStringLiteral("KVT_Help.htm");
    const QString noBrowser =
        QStringLiteral("No web browser could open the user's guide %1. Open that file in a web browser.")
            .arg(QDir::toNativeSeparators(guide));

    // Declared before the window, so the search path still leads to the script until the window is
    // gone.
    FakeDesktopOpener desktop;
    kvt::test::MessageBoxRecorder boxes;
    CMainWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    // Failures and successes alternate, so a box left over from one run or a missing one shows up
    // in the next.
    const struct {
        int status;
        bool reported;
    } rows[] = {{3, true}, {0, false}, {4, true}, {0, false}};
    QStringList runs;
    int shown = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.status);
        ASSERT_TRUE(desktop.exitWith(row.status));
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(focused, Qt::Key_F1);
        // The opener runs as a process of its own and its status arrives later. qWaitFor keeps
        // handling events for up to 20 seconds until none is running, so a box due for this run
        // has been recorded by then.
        ASSERT_TRUE(QTest::qWaitFor([] { return runningWatchedFileOpeners() == 0; }, 20000));
        // The script's record grows by one line with each run, so the expected list grows with it.
        // A second start or an extra argument would make the two differ.
        runs << guide;
        // The guide's path, as the one argument of each run.
        EXPECT_EQ(desktop.arguments().join(QLatin1Char('\n')).toStdString(),
                  runs.join(QLatin1Char('\n')).toStdString());
        if (row.reported) {
            // shown counts the boxes due so far; over the four rows it is 1, 1, 2 and 2.
            ++shown;
            ASSERT_EQ(boxes.shown().size(), shown);
            EXPECT_EQ(boxes.shown().back().icon, QMessageBox::Warning);
            EXPECT_EQ(boxes.shown().back().text, noBrowser);
        } else {
            // After a page was opened the count must not move. On failure the message prints the
            // first box too many, or nothing if there is none.
            EXPECT_EQ(boxes.shown().size(), shown) << boxes.shown().value(shown).text.toStdString();
        }
    }
}

// Import and export by the file path's ending: the project XML route, the fixture plug-ins
// "Vantor", "Tabrel" and the one of the extension "abc", their progress and their messages.

#include "app/ImportExportDispatch.h"
#include "app/ProgressDelegateImpl.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PluginExchangeFolder.h"
#include "engine/Document.h"
#include "engine/IDocumentServices.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/ExchangeRecords.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "pluginhost/XmlXlsConverter.h"
#include "storage/ComObject.h"
#include "ui/ExceptionReport.h"
#include "views/framework/document/MdiChild.h"

#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QStatusBar>

using kvt::test::TempDir;

namespace {

// Drives importDocument and exportDocument with fixture modules loaded from a folder, and checks
// the route taken, the progress shown, the refusal texts and the message boxes. The fixtures
// report to progressHook, which adds a line to g_seen and can press Cancel, so a test compares
// g_seen with the lines its route should give. SetUp loads what is missing, resets these two
// globals and opens a new document; tests also call it midway to start over. failure() turns what
// a call throws into a string that can be compared. Tests that open a main window first install
// DispatchServices and put the previous services back at the end.
const char *const kModules[] = {"Abc", "Tabrel", "Vantor"};

// A plan of one task, "Dig", which imported() looks for. Tests make variants by replacing the
// exact pieces <Name>Plan</Name> and <Name>Dig</Name>. QString::replace does nothing when it finds
// no match, so changing this text can empty a test of its point without an error.
const QString kPlanXml = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project xmlns=\"http://schemas.microsoft.com/project\">"
    "<Name>Plan</Name><Tasks><Task><UID>1</UID><ID>1</ID><Name>Dig</Name><OutlineNumber>1</OutlineNumber>"
    "<Start>2031-01-06T09:00:00</Start><Finish>2031-01-07T18:00:00</Finish></Task></Tasks></Project>");

// What the fixtures' hook saw of the progress window, and whether it should press Cancel.
QStringList g_seen;
// Stays set until the next SetUp, so every plug-in run after it in the same test is cancelled too,
// provided that a progress window exists.
bool g_pressCancel = false;

// Gives one line per call: the key, then title, value and maximum of each progress window that
// exists, as in "vantor-export Importing ... 50/400". With no such window the line is the bare
// key, which is how a test tells that a route runs without one. allWidgets() lists hidden windows
// too.
void progressHook(const char *key) {
    QString line = QString::fromLatin1(key);
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *window = qobject_cast<QProgressDialog *>(widget)) {
            line += QStringLiteral(" %1 %2/%3").arg(window->windowTitle()).arg(window->value()).arg(window->maximum());
            // Comes after the line is built, because cancel() also resets the window and its value
            // would be lost.
            if (g_pressCancel)
                window->cancel();
        }
    }
    // The line is added after the cancel, so a cancelled run is logged as well.
    g_seen << line;
}

// The program's import and export dispatch for the document windows of the test.
class DispatchServices : public IDocumentServices {
public:
    // Drops the message: it is neither shown nor passed to m_previous.
    void showCriticalMessageWithDetails(const QString &, const QString &) override {}
    void postDelayedCall(DelayedFunctionType call) override { m_previous->postDelayedCall(std::move(call)); }
    // The leading :: picks the free function. Without it the name would find this member, which
    // would call itself without end.
    void importDocument(IScheduleEngine *engine, const QString &path) override { ::importDocument(engine, path); }
    void exportDocument(IScheduleEngine *engine, const QString &path) override { ::exportDocument(engine, path); }

private:
    // Taken when the object is built, so it must be built before setDocumentServices() installs
    // it. Built later, it would hold whatever was installed by then, and delayed calls would go
    // there.
    IDocumentServices *m_previous = documentServices();
};

// Gives each test its own folder and an open document. The modules stay loaded from one test to
// the next and are unloaded after the last one, unless a test or a main window unloads them
// sooner.
class ImportExportTest : public ::testing::Test {
protected:
    // Loads the modules that are not loaded (a main window unloads every plug-in when it goes).
    static void loadModules() {
        CPluginManager &plugins = CPluginManager::instance();
        plugins.setModulesFolder(QStringLiteral(KVT_EXCHANGE_MODULES_DIR));
        for (const char *module : kModules) {
            // The manager knows a plug-in by its name, such as "Abc Exchange", while the file is
            // named after the module alone, "Abc.so". A module still loaded keeps the hook set
            // when it was loaded, so it is skipped whole.
            if (plugins.isLoaded(QLatin1String(module) + QStringLiteral(" Exchange")))
                continue;
            const QString path = QStringLiteral(KVT_EXCHANGE_MODULES_DIR "/%1.so").arg(QLatin1String(module));
            ASSERT_TRUE(plugins.loadPlugin(path)) << module;
            // RTLD_NOLOAD returns the copy the manager has already loaded and never loads another,
            // so the hook lands in the library whose code will run. A null handle means the
            // manager did not load this path.
            void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
            ASSERT_NE(handle, nullptr);
            // dlsym finds a symbol by its exact name, so the fixture has to export this one
            // unmangled, with the signature given in the cast.
            reinterpret_cast<void (*)(void (*)(const char *))>(dlsym(handle, "exchangeFixtureSetHook"))(progressHook);
            // dlopen raised the library's reference count even with RTLD_NOLOAD. Giving that
            // reference back lets a later unloadPlugin really remove the module.
            dlclose(handle);
        }
    }
    // The plug-in manager is a single instance for the process, so modules and folder left behind
    // would reach the suites that run later in the same program.
    static void TearDownTestSuite() {
        for (const char *module : kModules)
            CPluginManager::instance().unloadPlugin(QLatin1String(module) + QStringLiteral(" Exchange"));
        CPluginManager::instance().setModulesFolder(QString());
    }
    // A second call within a test replaces the document and empties g_seen but leaves dir alone,
    // so files written earlier are still there. A message box recorder made by the test is not
    // reset either and must be cleared by hand.
    void SetUp() override {
        loadModules();
        g_seen.clear();
        g_pressCancel = false;
        document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
    }

    // The names of the document's tasks.
    static QStringList taskNames(IDocument *target) {
        QStringList names;
        for (ITask *task : target->GetProject()->GetTasks())
            names << task->GetName();
        return names;
    }
    // Looks for the task name "Dig" only, so it cannot serve a plan whose task was renamed; the
    // tests with a name of 5000 characters check the boxes instead.
    bool imported() { return taskNames(document.get()).contains(QStringLiteral("Dig")); }
    // Writes the text as UTF-8 into the test's folder and returns the full path, so the call can
    // stand as the argument of an import.
    QString write(const QString &name, const QString &text) {
        const QString path = dir.file(name);
        kvt::test::writeFile(path, text.toUtf8());
        return path;
    }
    // The message of the exception the call throws, "none" when it throws nothing.
    template <class Call>
    static QString failure(Call call) {
        // The program throws its messages as plain QString, hence the first handler.
        // CancelException is turned into the fixed word "cancel", which sets a silent cancel apart
        // from one that brings its own text. An exception of another type passes through to the
        // test framework.
        try {
            call();
        } catch (const QString &text) {
            return text;
        } catch (const CancelException &) {
            return QStringLiteral("cancel");
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("none");
    }

    // Declared before the document because members are destroyed in reverse order: the fixture
    // lets go of the document first, then of the folder.
    TempDir dir;
    std::shared_ptr<CBaseDocument> document;
};

}  // namespace

// The window's value is the offset plus the given percentage of the span. With offset 0 and span
// 100, 50 gives 50; with offset 100 and span 300 it gives 100 + 150 = 250. The percentage is held
// at 0 from below, so -5 gives 100 and not 85, and the result never passes the maximum of 400.
TEST(ProgressDelegate, MapsClampsAndTouchesTheWindowOnlyOnChange) {
    QProgressDialog window;
    // With auto reset on, the window would reset itself on reaching its maximum, and the value 400
    // could not be read back.
    window.setAutoReset(false);
    window.setMaximum(400);
    plugin::ProgressDelegateImpl progress(&window, 400);
    progress.setSpan(100);
    progress.setValue(50);
    EXPECT_EQ(window.value(), 50);
    progress.setOffset(100);
    progress.setSpan(300);
    progress.setValue(50);
    EXPECT_EQ(window.value(), 250);
    progress.setValue(130);
    EXPECT_EQ(window.value(), 400);
    progress.setValue(-5);
    EXPECT_EQ(window.value(), 100);
    // An offset beyond the span is held at the maximum; the same value leaves the window alone.
    progress.setOffset(390);
    progress.setValue(100);
    EXPECT_EQ(window.value(), 400);
    // Changes the window without the delegate knowing. The delegate last wrote 400 and would write
    // 400 again, so a 7 that survives shows that it skipped the write.
    window.setValue(7);
    progress.setValue(100);
    EXPECT_EQ(window.value(), 7);
    // The two bytes are one letter in UTF-8. Read as Latin-1 they would become two characters and
    // the label would differ.
    progress.setText("Lesen \xC3\xBC");
    EXPECT_EQ(window.labelText(), QStringLiteral("Lesen \u00FC"));
    EXPECT_FALSE(progress.wasCanceled());
    window.cancel();
    EXPECT_TRUE(progress.wasCanceled());
}

TEST_F(ImportExportTest, EachEndingTakesItsRouteWithItsProgress) {
    // Project XML, any case of the ending.
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("plan.XML"), kPlanXml));
    EXPECT_TRUE(imported()) << taskNames(document.get()).join(u',').toStdString();

    // The foreign project reader gets the path in UTF-16 (a name outside Latin-1) and reports into
    // the first quarter of the window; its XML goes on through the tool.
    SetUp();
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("pl\u00E4n \u20AC.Mpp"), kPlanXml));
    EXPECT_TRUE(imported()) << taskNames(document.get()).join(u',').toStdString();
    // The first quarter of 400 is 0 to 100, so 50 is half way through it. The key says export
    // because the plug-in hands its project out, while the program is importing.
    EXPECT_EQ(g_seen, QStringList{QStringLiteral("vantor-export Importing ... 50/400")});

    // The spreadsheet plug-in reads without a progress window.
    SetUp();
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("plan.xls"), kPlanXml));
    EXPECT_TRUE(imported()) << taskNames(document.get()).join(u',').toStdString();
    EXPECT_EQ(g_seen, QStringList{QStringLiteral("tabrel-import")});

    // The plug-in of the extension, path in UTF-8.
    SetUp();
    EXPECT_EQ(failure([&] { ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("pl\u00E4n.abc"), kPlanXml)); }), QStringLiteral("none"));
    EXPECT_TRUE(imported()) << taskNames(document.get()).join(u',').toStdString();
    // This window runs to 200, and the plug-in's half-way report stands at 50, the middle of the
    // first half. The export by the same plug-in reports 150, the middle of the second.
    EXPECT_EQ(g_seen, QStringList{QStringLiteral("abc-import Importing ... 50/200")});

    // Unknown, or the extension in other letters: refused by name, nothing read.
    SetUp();
    // Only the text after the last dot counts, so "plan.abc.gz" is refused as ".gz", and a name
    // without a dot is quoted whole. ".ABC" fails although "plan.XML" and "Mpp" were accepted
    // above: a plug-in's extension is matched with its case, the built-in endings without.
    const std::pair<QString, QString> unknown[] = {
        {QStringLiteral("plan.ABC"), QStringLiteral("No plug-in imports files of the type \".ABC\".")},
        {QStringLiteral("plan.abc.gz"), QStringLiteral("No plug-in imports files of the type \".gz\".")},
        {QStringLiteral("plan"), QStringLiteral("No plug-in imports files of the type \"plan\".")}};
    for (const auto &[name, message] : unknown) {
        const QString path = write(name, kPlanXml);
        EXPECT_EQ(failure([&] { ::importDocument(document->GetScheduleEngine(), path); }), message);
    }
    // A folder given as the file is named as one.
    const QString folder = QFileInfo(write(QStringLiteral("inside.xml"), kPlanXml)).absolutePath();
    EXPECT_EQ(failure([&] { ::importDocument(document->GetScheduleEngine(), folder); }),
              QStringLiteral("\"%1\" is a folder, not a project file.").arg(QDir::toNativeSeparators(folder)));
    // The document was not renewed between the refusals, so this one check covers the three
    // unknown endings and the folder together.
    EXPECT_FALSE(imported());
    EXPECT_TRUE(g_seen.isEmpty());
}

TEST_F(ImportExportTest, WhatTheForeignPluginLeftOutIsShownAfterTheImport) {
    kvt::test::MessageBoxRecorder boxes;
    const QString path = write(QStringLiteral("report.mpp"), kPlanXml);
    // The fixture reader takes its report from a text file beside the plan, named like it with
    // ".warnings" added. The box shows the lines as they stand, without the final line break.
    write(QStringLiteral("report.mpp.warnings"),
          QStringLiteral("link to a missing task: 2 left out\nlinked resource pool \"p.mpp\": 1 left out\n"));
    ::importDocument(document->GetScheduleEngine(), path);
    EXPECT_TRUE(imported());
    // ASSERT and not EXPECT, since the next lines index the list and must not run when it is
    // empty.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Parts of the file could not be read and were left out:\nlink to a missing task: 2 left "
                             "out\nlinked resource pool \"p.mpp\": 1 left out"));
    // Without a report nothing is shown, nor for an element of the converter's the reader skips.
    boxes.sink->shown.clear();
    // Renews the document only; the recorder lives on, which is why its list was cleared just
    // before.
    SetUp();
    QString extra = kPlanXml;
    extra.replace(QStringLiteral("<Name>Dig</Name>"), QStringLiteral("<Name>Dig</Name><Expanded>1</Expanded>"));
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("quiet.mpp"), extra));
    EXPECT_TRUE(imported());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // What the reader of the converted file changed is said too.
    SetUp();
    QString longName = kPlanXml;
    longName.replace(QStringLiteral("<Name>Dig</Name>"), QStringLiteral("<Name>%1</Name>").arg(QString(5000, QLatin1Char('d'))));
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("long.mpp"), longName));
    ASSERT_EQ(boxes.shown().size(), 1);
    // Only start and end are compared here. The whole text of the same message is checked in the
    // test of the project XML route.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("Some values of the file were changed or left out:\nTask \"")))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("Name of 5000 characters was cut to its first 4096")));
}

// What the project XML reader cut or left out is said after the import, naming the task; a file
// it read whole shows nothing.
TEST_F(ImportExportTest, WhatTheXmlReaderChangedIsShownAfterTheImport) {
    kvt::test::MessageBoxRecorder boxes;
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("plain.xml"), kPlanXml));
    EXPECT_TRUE(imported());
    EXPECT_TRUE(boxes.shown().isEmpty());
    SetUp();
    QString longName = kPlanXml;
    longName.replace(QStringLiteral("<Name>Dig</Name>"), QStringLiteral("<Name>%1</Name>").arg(QString(5000, QLatin1Char('d'))));
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("long.xml"), longName));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Warning);
    // Two limits meet here: the value is cut to 4096 characters, while the message quotes only the
    // first 100 of them followed by an ellipsis.
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Some values of the file were changed or left out:\nTask \"%1\u2026\" (UID 1): Name "
                                                    "of 5000 characters was cut to its first 4096")
                                         .arg(QString(100, QLatin1Char('d'))));
    // Shows that the cut name really is in the project and not just announced in the box.
    EXPECT_EQ(document->GetProject()->GetTaskByNumber(1)->GetName(), QString(4096, QLatin1Char('d')));

    // What changed leads; the file's properties the program does not keep follow in one line, and
    // one by one under the details.
    SetUp();
    boxes.sink->shown.clear();
    QString properties = kPlanXml;
    // Puts in two project properties that are not kept and one percentage out of range. The box
    // therefore has one line for the task and one that counts "2 project properties", while the
    // details hold a line for each property.
    properties.replace(QStringLiteral("<Name>Plan</Name>"), QStringLiteral("<Author>A</Author><CurrencyCode>EUR</CurrencyCode>"))
        .replace(QStringLiteral("<Name>Dig</Name>"), QStringLiteral("<Name>Dig</Name><PercentComplete>150</PercentComplete>"));
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("properties.xml"), properties));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Some values of the file were changed or left out:\nTask \"Dig\" (UID 1): "
                                                    "PercentComplete 150 % is outside 0-100 %; it was not kept\n2 project "
                                                    "properties are not kept: Author, CurrencyCode"));
    EXPECT_EQ(boxes.shown()[0].detailedText,
              QStringLiteral("Skipped element \"Project/Author\"\nSkipped element \"Project/CurrencyCode\""));
}

// A character no XML text can hold is left out of a project XML export, and a box then names the
// text it was left out of; a plan without one is exported without a word.
TEST_F(ImportExportTest, WhatTheXmlWriterLeftOutIsShownAfterTheExport) {
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("plan.xml"), kPlanXml));
    // Made after the import, so its list can only hold boxes of the exports.
    kvt::test::MessageBoxRecorder boxes;
    // The box runs its own event loop, as a real one does, while the export's progress window is
    // still there.
    boxes.sink->modal = true;
    const QString out = dir.file(QStringLiteral("out.xml"));
    ::exportDocument(document->GetScheduleEngine(), out);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The zero character sits between "Dig" and " deep". The writer drops that single character
    // and keeps the rest, so box and file both read "Dig deep". The first export, without it,
    // showed no box.
    document->GetProject()->GetTaskByNumber(1)->SetName(QStringLiteral("Dig") + QChar(0) + QStringLiteral(" deep"));
    ::exportDocument(document->GetScheduleEngine(), out);
    ASSERT_EQ(boxes.shown().size(), 1);
    // Counts the event loops run by boxes: one box, one loop, and the export still returned
    // normally afterwards.
    EXPECT_EQ(boxes.sink->nestedLoops, 1);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Characters: 1 text(s) held characters project XML cannot hold (U+0000); "
                                                    "they were left out: task 1 \"Dig deep\" (Name)."));
    EXPECT_TRUE(kvt::test::readFile(out).contains("<Name>Dig deep</Name>"));
}

// A plan with baselines is exported to project XML without them, and a box then says so, naming
// them; the file opens without them, as said.
TEST_F(ImportExportTest, TheBaselinesAProjectXmlExportLeavesOutAreNamed) {
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("plan.xml"), kPlanXml));
    document->GetProject()->CreateBaseLine(QStringLiteral("Approved"), QString());
    kvt::test::MessageBoxRecorder boxes;
    boxes.sink->modal = true;
    const QString out = dir.file(QStringLiteral("out.xml"));
    ::exportDocument(document->GetScheduleEngine(), out);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.sink->nestedLoops, 1);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Baselines: the plan's 1 baseline(s) (\"Approved\") were not written; "
                                                    "project XML of this program carries none, and the file opens "
                                                    "without them."));
    // Forgets the export's box, so that the empty list checked at the end speaks for the import
    // alone.
    boxes.sink->shown.clear();
    // A second document is used because the first still holds the baseline; only a fresh one shows
    // what the file itself carries.
    auto reopened = CHeapComObject<CBaseDocument>::Create();
    reopened->Initialize();
    reopened->Open(QString());
    ::importDocument(reopened->GetScheduleEngine(), out);
    EXPECT_TRUE(reopened->GetProject()->GetBaseLines().empty());
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the file the program wrote opens without a word";
}

TEST_F(ImportExportTest, ExportsTakeTheirRoutes) {
    ::importDocument(document->GetScheduleEngine(), write(QStringLiteral("plan.xml"), kPlanXml));
    g_seen.clear();
    IScheduleEngine *engine = document->GetScheduleEngine();
    const QString xml = dir.file(QStringLiteral("out.xml"));
    ::exportDocument(engine, xml);
    EXPECT_TRUE(kvt::test::readFile(xml).contains("<Name>Dig</Name>"));

    // The spreadsheet plug-in writes the tree after the progress window is gone.
    const QString xls = dir.file(QStringLiteral("out.xls"));
    ::exportDocument(engine, xls);
    EXPECT_TRUE(kvt::test::readFile(xls).contains("Dig"));
    // The bare key shows that no progress window existed any more when the plug-in was called.
    EXPECT_EQ(g_seen, QStringList{QStringLiteral("tabrel-export")});

    // The plug-in of the extension reports into the second half.
    g_seen.clear();
    const QString abc = dir.file(QStringLiteral("\u00FCber.abc"));
    ::exportDocument(engine, abc);
    EXPECT_TRUE(kvt::test::readFile(abc).contains("<Name>Dig</Name>"));
    // The second half of 200 starts at 100, and half of the remaining 100 on top gives 150.
    EXPECT_EQ(g_seen, QStringList{QStringLiteral("abc-export Exporting ... 150/200")});

    // No route: refused naming the endings that are written, the plug-in's among them; no file.
    const QString unknown = dir.file(QStringLiteral("out.xyz"));
    EXPECT_EQ(failure([&] { ::exportDocument(engine, unknown); }),
              QStringLiteral("Cannot export to out.xyz: no export writes files ending in \".xyz\"; an export is written "
                             "as .xml, .xlsx, .xls or .abc."));
    // The refusal comes before the target is created, so not even an empty file is left.
    EXPECT_FALSE(QFile::exists(unknown));
}

TEST_F(ImportExportTest, RefusalsAndCancelsGiveTheirMessages) {
    IScheduleEngine *engine = document->GetScheduleEngine();
    // A file with this content makes each fixture plug-in refuse it. The three routes then answer
    // differently: the foreign reader and the plug-in of the extension give a sentence, the
    // spreadsheet route throws a bare CancelException.
    const QString refuse = QStringLiteral("refuse");
    EXPECT_EQ(failure([&] { ::importDocument(engine, write(QStringLiteral("a.mpp"), refuse)); }),
              QStringLiteral("Import of mpp file was canceled."));
    EXPECT_EQ(failure([&] { ::importDocument(engine, write(QStringLiteral("a.abc"), refuse)); }),
              QStringLiteral("Plug-in \"Abc Exchange\" import was canceled."));
    EXPECT_EQ(failure([&] { ::importDocument(engine, write(QStringLiteral("a.xls"), refuse)); }),
              QStringLiteral("cancel"));
    // The folder "missing" does not exist, so the plug-in cannot write its file. That failure
    // arrives as the same silent cancel as a refusal.
    EXPECT_EQ(failure([&] { ::exportDocument(engine, dir.file(QStringLiteral("missing/a.xls"))); }),
              QStringLiteral("cancel"));
    // Cancel pressed in the progress window while the plug-in runs.
    g_pressCancel = true;
    // The content is a good plan this time, so only the pressed Cancel can stop the import.
    EXPECT_EQ(failure([&] { ::importDocument(engine, write(QStringLiteral("b.mpp"), kPlanXml)); }),
              QStringLiteral("Import of mpp file was canceled."));
    EXPECT_EQ(failure([&] { ::exportDocument(engine, dir.file(QStringLiteral("b.abc"))); }),
              QStringLiteral("Plug-in \"Abc Exchange\" export was canceled."));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("b.abc"))));
    // One check for all the failed imports above, as they share one document: none of them left
    // the task behind.
    EXPECT_FALSE(imported());
    // A cancel reaches the user as nothing.
    kvt::test::MessageBoxRecorder boxes;
    // False means the call did not finish. For a cancel that is the only sign the caller gets,
    // since no box appears.
    EXPECT_FALSE(runReportingExceptions([] { throw CancelException(); }));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // No progress window outlives a run.
    for (QWidget *widget : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<QProgressDialog *>(widget), nullptr);
}

TEST_F(ImportExportTest, MissingModulesAreNamedBeforeAnythingRuns) {
    // Nothing is put back at the end of this test; the SetUp of the next one loads the missing
    // modules and sets their hooks again.
    CPluginManager::instance().unloadPlugin(QStringLiteral("Vantor Exchange"));
    CPluginManager::instance().unloadPlugin(QStringLiteral("Tabrel Exchange"));
    IScheduleEngine *engine = document->GetScheduleEngine();
    // The file is a good plan, so the absent module is the only ground for the message.
    EXPECT_EQ(failure([&] { ::importDocument(engine, write(QStringLiteral("a.mpp"), kPlanXml)); }),
              QStringLiteral("Plug-in module \"Vantor\" is not loaded. Check that plug-in is installed to the "
                             "default folder (\"modules\")."));
    const QString tabrel = QStringLiteral("Plug-in module \"Tabrel\" is not loaded. Check that plug-in is installed "
                                          "to the default folder (\"modules\").");
    EXPECT_EQ(failure([&] { ::importDocument(engine, write(QStringLiteral("a.xls"), kPlanXml)); }), tabrel);
    EXPECT_EQ(failure([&] { ::exportDocument(engine, dir.file(QStringLiteral("b.xls"))); }), tabrel);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("b.xls"))));
}

TEST_F(ImportExportTest, ACancelledImportLeavesNoWindowAndNoMessage) {
    // Built before it is installed, so that it keeps the services in use until now for delayed
    // calls.
    DispatchServices services;
    IDocumentServices *previous = documentServices();
    setDocumentServices(&services);
    kvt::test::MessageBoxRecorder boxes;
    {
        // The inner block destroys the window before the previous services return, so the window
        // never outlives the services it was opened with.
        CMainWindow window;
        window.show();
        g_pressCancel = true;
        // The spreadsheet route has no progress window in which the hook could press Cancel, so
        // here the content itself has to bring the refusal.
        const QString xls = write(QStringLiteral("c.xls"), QStringLiteral("refuse"));
        EXPECT_EQ(window.openDocument(xls, false), nullptr);
        EXPECT_TRUE(window.ui().mdiArea->subWindowList().isEmpty());
        // Boxes from the spreadsheet attempt are dropped unchecked, so the count below belongs to
        // the second file alone.
        boxes.sink->shown.clear();
        EXPECT_EQ(window.openDocument(write(QStringLiteral("c.mpp"), kPlanXml), false), nullptr);
        EXPECT_TRUE(window.ui().mdiArea->subWindowList().isEmpty());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("\nImport of mpp file was canceled.")));
    }
    setDocumentServices(previous);
    // The two files are c.xls and c.mpp, written by the test itself; the cancelled imports added
    // nothing beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

namespace {
// Lists what currently lies in the shared exchange folder, and gives an empty list when that
// folder does not exist yet. The test compares the lists from before and after its work to see
// that nothing stays behind.
QStringList exchangeFolders() {
    return QDir(QDir::tempPath() + QStringLiteral("/TempPlugins")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}
}  // namespace

TEST_F(ImportExportTest, PlugInsExchangeWholeProjectsThroughAFolderThatAlwaysGoes) {
    DispatchServices services;
    IDocumentServices *previous = documentServices();
    setDocumentServices(&services);
    kvt::test::MessageBoxRecorder boxes;
    const QStringList before = exchangeFolders();
    {
        CMainWindow window;
        window.show();
        plugin::IXmlEngine *xml = &window;
        // qt_metacast returns a void pointer, which the receiver casts straight to the interface.
        // It must therefore already point at the right base part of the window, whose address can
        // differ from that of the window itself.
        EXPECT_EQ(window.qt_metacast("plugin::IXmlEngine"), xml);
        EXPECT_EQ(window.qt_metacast("plugin::IAppEngine"), static_cast<plugin::IAppEngine *>(&window));
        EXPECT_EQ(window.qt_metacast("KVT.IMainFrame/1.0"), static_cast<IMainFrame *>(&window));
        // No document is open yet, and the answer is an empty text, not a failure.
        EXPECT_EQ(xml->getDocumentXml().length(), 0u);

        QString named = kPlanXml;
        EXPECT_TRUE(xml->loadDocument(plugin::toPluginUtf8(named)));
        ASSERT_NE(window.activeDocumentWindow(), nullptr);
        // The title comes from the project's name in the XML, "Plan", with the program's own
        // ending.
        EXPECT_EQ(window.activeDocumentWindow()->titleWithoutMark(), QStringLiteral("Plan.kvt"));
        EXPECT_TRUE(taskNames(window.activeDocumentWindow()->document()).contains(QStringLiteral("Dig")));

        const QByteArray back(xml->getDocumentXml().c_str());
        EXPECT_TRUE(back.contains("<Name>Dig</Name>"));
        EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Reading document .."));

        // A project name that climbs out of the folder stays a name inside it.
        named.replace(QStringLiteral("<Name>Plan</Name>"), QStringLiteral("<Name>../../x</Name>"));
        EXPECT_TRUE(xml->loadDocument(plugin::toPluginUtf8(named)));
        // An exchange folder lies two levels below the temporary folder, so an unchanged "../../x"
        // would have put the file exactly here.
        EXPECT_FALSE(QFile::exists(QDir::tempPath() + QStringLiteral("/x.xml")));
        EXPECT_EQ(window.activeDocumentWindow()->titleWithoutMark(), QStringLiteral("___x.kvt"));
        // No name at all.
        named.replace(QStringLiteral("<Name>../../x</Name>"), QString());
        EXPECT_TRUE(xml->loadDocument(plugin::toPluginUtf8(named)));
        EXPECT_EQ(window.activeDocumentWindow()->titleWithoutMark(),
                  QStringLiteral("Document.kvt"));

        // Saving on a plug-in's request: no suffix is refused in words and answers false, another
        // suffix exports (UTF-8 path).
        plugin::IAppEngine *app = &window;
        // Remembers the count instead of expecting zero, so that an earlier unexpected box does
        // not blur this check and is still reported at the end.
        const qsizetype shown = boxes.shown().size();
        EXPECT_FALSE(app->saveDocument(plugin::toPluginUtf8(dir.file(QStringLiteral("nosuffix")))));
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("nosuffix"))));
        ASSERT_EQ(boxes.shown().size(), shown + 1);
        EXPECT_TRUE(boxes.shown().last().text.contains(QStringLiteral("Cannot save to nosuffix: the name has no ending")))
            << boxes.shown().last().text.toStdString();
        // Takes out the one box that was expected; whatever is left in the list fails the test
        // below.
        boxes.sink->shown.removeLast();
        const QString abc = dir.file(QStringLiteral("\u00FCber.abc"));
        EXPECT_TRUE(app->saveDocument(plugin::toPluginUtf8(abc)));
        EXPECT_TRUE(kvt::test::readFile(abc).contains("<Project")) << kvt::test::readFile(abc).left(200).toStdString();

        // subWindowList() returns a list of its own, so deleting the windows inside the loop does
        // not disturb it.
        for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
            sub->setWindowModified(false);
            delete sub;
        }
    }
    setDocumentServices(previous);
    EXPECT_EQ(exchangeFolders(), before);
    // Any box still in the list was not expected, and its text becomes the failure message.
    for (const CMessageBoxRequest &box : boxes.shown())
        ADD_FAILURE() << box.text.toStdString();
}

// Each pair shows one rule: separators and characters such as ":" and "*" become "_", blanks and
// dots at the ends go, a dot inside stays, and a name with nothing left, like "" or "..", becomes
// the given default "Plan".
TEST(PluginExchangeFolder, NamesStayOneComponentInsideTheFolder) {
    const struct {
        const char *name;
        const char *safe;
    } cases[] = {{"Plan", "Plan"},         {"", "Plan"},          {"..", "Plan"},     {"../../x", "___x"},
                 {"a/b\\c:d*", "a_b_c_d_"}, {" .hidden. ", "hidden"}, {"Plan.XML", "Plan.XML"}};
    for (const auto &c : cases)
        EXPECT_EQ(CPluginExchangeFolder::safeFileName(QString::fromUtf8(c.name), QStringLiteral("Plan")),
                  QString::fromUtf8(c.safe))
            << c.name;
    QString path;
    {
        CPluginExchangeFolder folder;
        ASSERT_TRUE(folder.isValid());
        path = folder.path();
        EXPECT_TRUE(path.contains(QStringLiteral("/TempPlugins/{")));
        EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("../../x"))).absolutePath(), path);
        // Puts a file in the folder, so the check after the block shows that the folder goes
        // together with its contents.
        kvt::test::writeFile(folder.filePath(QStringLiteral("a.xml")), "x");
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ImportExportTest, TheSpreadsheetBridgeReadsAndWritesFilesAndEmptyTrees) {
    const QString workbook = dir.file(QStringLiteral("book.xls"));
    // One converter serves all the calls below, each of which writes to the same workbook. The
    // second argument of xmlToXls says whether the first is the path of an XML file (true) or the
    // XML text itself (false).
    IETool::XmlXlsConverter toBook(workbook);
    // File mode: the XML file is read first.
    const QString missing = dir.file(QStringLiteral("missing.xml"));
    EXPECT_EQ(failure([&] { toBook.xmlToXls(missing, true); }), QStringLiteral("Can't open file %1\n").arg(missing));
    toBook.xmlToXls(write(QStringLiteral("plan.xml"), kPlanXml), true);
    EXPECT_TRUE(kvt::test::readFile(workbook).contains("<Name>Dig</Name>"));
    // An empty text hands the plug-in an empty tree.
    toBook.xmlToXls(QString(), false);
    EXPECT_FALSE(kvt::test::readFile(workbook).contains("Dig"));

    // Reading into a file, and a file that cannot be written.
    write(QStringLiteral("book.xls"), kPlanXml);
    // Not const because run() takes it as its target. In file mode it names the file to write; in
    // the other mode it is the string that receives the XML.
    QString target = dir.file(QStringLiteral("back.xml"));
    IETool::Xls2XmlImpl(true).run(target, workbook);
    EXPECT_TRUE(kvt::test::readFile(target).contains("<Name>Dig</Name>"));
    QString blocked = dir.file(QStringLiteral("no/such/folder.xml"));
    EXPECT_EQ(failure([&] { IETool::Xls2XmlImpl(true).run(blocked, workbook); }),
              QStringLiteral("Can't open file for writing %1\n").arg(blocked));
    // A refusal leaves the text as it was.
    QString text = QStringLiteral("before");
    write(QStringLiteral("book.xls"), QStringLiteral("refuse"));
    // The text must be replaced only after the plug-in has succeeded; filling it earlier would
    // lose the caller's content on a refusal.
    EXPECT_EQ(failure([&] { IETool::Xls2XmlImpl(false).run(text, workbook); }), QStringLiteral("cancel"));
    EXPECT_EQ(text, QStringLiteral("before"));
}

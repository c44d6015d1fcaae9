// The spreadsheet plug-in shell and its wizard, driven as a person does: the wizard opens modally,
// the test presses Finish, Cancel or Esc, or closes it. The opener is replaced by a recorder, so
// no program starts.

#include "pluginhost/ExchangeRecords.h"
#include "plugins/spreadsheet/QExportWizard.h"
#include "plugins/spreadsheet/QPageExport.h"
#include "plugins/spreadsheet/XlsPluginImpl.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsxWriter.h"
#include "tests/plugins/spreadsheet/SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <dlfcn.h>

#include <functional>
#include <stdexcept>

namespace {

// The ways a run of the wizard can end: Finish carries the work out, the other three have to leave
// everything as it was.
enum class Action { Finish, Cancel, Escape, Close };

// What the user did and saw in the one wizard of a run.
struct Seen {
    // Counts up and is not reset, so a Seen used for two runs adds them together, while the other
    // fields hold the latest run.
    int wizards = 0;
    QString title;
    // Whether the start time field would show with the wizard on screen, which tells the import
    // page from the export page.
    bool timesVisible = false;
    QString question;
};

// Arranges for the next modal wizard to receive the action once it is shown.
void whenShown(Action action, Seen &seen, const std::function<void(QExportWizard *)> &look = {}) {
    // Call this before prepare(): prepare() blocks in the wizard's own event loop, and that loop
    // fires this timer. The action and look are copied, but seen is held by reference and must
    // live until the timer has fired. One call serves one wizard.
    QTimer::singleShot(0, [action, &seen, look] {
        // Gives null when no modal window is open or it is of another type. The run is then not
        // counted and nothing is pressed.
        auto *wizard = qobject_cast<QExportWizard *>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        ++seen.wizards;
        seen.title = wizard->windowTitle();
        // The children are looked up by object name and used without a check, so renaming them in
        // the page breaks every test that opens a wizard.
        seen.timesVisible = wizard->findChild<QTimeEdit *>(QStringLiteral("timeEditStart"))->isVisibleTo(wizard);
        seen.question = wizard->findChild<QLabel *>(QStringLiteral("label"))->text();
        // Runs before the action, because afterwards the wizard is closed and a change to its
        // fields would come too late.
        if (look)
            look(wizard);
        switch (action) {
        case Action::Finish:
            wizard->button(QWizard::FinishButton)->click();
            break;
        case Action::Cancel:
            wizard->button(QWizard::CancelButton)->click();
            break;
        case Action::Escape:
            QTest::keyClick(wizard, Qt::Key_Escape);
            break;
        case Action::Close:
            wizard->close();
            break;
        }
    });
}

// Turns an exception into its message for comparison. An empty result means that nothing was
// thrown; an exception not derived from std::exception passes through.
std::string thrownBy(const std::function<void()> &call) {
    try {
        call();
    } catch (const std::exception &e) {
        return e.what();
    }
    return {};
}

class SpreadsheetShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The opener is set for the class, not for one wizard, so it also reaches the wizard that
        // prepare() creates. It records paths in this fixture.
        QExportWizard::setOpener([this](const QString &path) { opened.append(path); });
    }
    // The recorder points at this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { QExportWizard::setOpener({}); }

    // Gives a UTF-8 path inside the temporary directory. It creates no file, so a test can check
    // whether one appears.
    CPluginString workbook(const char *name) const {
        return CPluginString(QDir(dir.path()).filePath(QString::fromLatin1(name)).toUtf8().constData());
    }
    // Takes the record types that the plug-in expects. A test that passes another kind of record
    // calls the plug-in directly.
    bool prepare(const char *key, XlsPathData *in, XlsImportExportData *out) {
        return plugin->prepare(key, in, out);
    }

    QTemporaryDir dir;
    // The paths handed to the opener, in order, which for these tests stand for the programs
    // started.
    QStringList opened;
    // Ended by release() in the destructor and not deleted as well.
    XlsPluginImpl *plugin = new XlsPluginImpl;
    ~SpreadsheetShellTest() override { plugin->release(); }
};

TEST_F(SpreadsheetShellTest, AnswersKeysAndProperties) {
    EXPECT_EQ(plugin->getVersion(), 0x000A0105);
    EXPECT_EQ(plugin->getName(), CPluginString("Xls Import Export"));
    EXPECT_EQ(plugin->getDescription(),
              CPluginString("Xls Plugin exports and imports data to and from Microsoft Excel application."));
    EXPECT_EQ(plugin->getCapabilities(), 6);
    EXPECT_TRUE(plugin->initialize(nullptr));
    // Modes behave as bits, not as a list of values: 9 is accepted because it contains bit 1,
    // while 8 alone is not, and 0 has no bit to match.
    for (const auto &[mode, supported] : {std::pair{1, true}, {2, true}, {4, true}, {9, true}, {8, false}, {0, false},
                                          {32, false}})
        EXPECT_EQ(plugin->supportsMode(mode), supported) << mode;
    // Keys match exactly: another case or a trailing space is refused.
    for (const auto &[key, supported] : {std::pair{"Import", true}, {"Export", true}, {"import", false},
                                         {"EXPORT", false}, {"", false}, {"Import ", false}})
        EXPECT_EQ(plugin->supportsAlgorithm(key), supported) << key;
    // Names are case sensitive too, and an unknown one gives an empty string instead of an error.
    for (const auto &[key, value] : {std::pair{"Import.Extension", "xlsx"}, {"Export.Extension", "xls"},
                                     {"Import.Filter", "Microsoft Excel Files (*.xlsx *.xls);;"},
                                     {"Export.Filter", "Microsoft Excel Files (*.xls);;Microsoft Excel Workbook Files (*.xlsx);;"},
                                     {"Plugin.DependencyFiles", ""}, {"", ""}, {"import.extension", ""}})
        EXPECT_EQ(plugin->getProperty(key), CPluginString(value)) << key;
}

TEST_F(SpreadsheetShellTest, WrongRecordsAndKeysThrowBeforeAnyWindow) {
    Seen seen;
    // Set up although no wizard is expected: if one opened, it would be counted and cancelled
    // instead of blocking the test.
    whenShown(Action::Cancel, seen);
    XlsPathData path;
    XlsImportExportData tree;
    plugin::ImportOutputData other;
    const std::string invalid = "Invalid input or output argument in the Xls Prepare algorithm function.";
    const std::string unsupported = "Unsupported xls algorithm is requested.";
    // The first three calls pair a valid key with a missing or wrong record, the last two a wrong
    // key with good records, so each message has one possible cause.
    EXPECT_EQ(thrownBy([&] { prepare("Export", &path, nullptr); }), invalid);
    EXPECT_EQ(thrownBy([&] { prepare("Import", nullptr, &tree); }), invalid);
    EXPECT_EQ(thrownBy([&] { plugin->prepare("Import", &path, &other); }), invalid);
    EXPECT_EQ(thrownBy([&] { prepare("import", &path, &tree); }), unsupported);
    EXPECT_EQ(thrownBy([&] { prepare("", &path, &tree); }), unsupported);
    // No event loop has run so far, so the timer is still pending. Letting it fire here keeps it
    // from firing in a later test, when seen is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.wizards, 0);
}

TEST_F(SpreadsheetShellTest, ExportThenImportThroughTheWizard) {
    XlsPathData path;
    // The blanks in the name have to survive both the writing and the handing over to the opener.
    path.path = workbook("plan with blanks.xlsx").c_str();
    XlsImportExportData project;
    project.root = SpreadsheetTest::treeFromXml(SpreadsheetTest::sampleProjectXml());
    // The tree as text, compared after the export to show that exporting leaves the caller's
    // record alone.
    const CPluginString before = project.root.toString(0);

    Seen exported;
    // With KVT_GRAB_DIR set, a picture of the page is saved in that directory; otherwise the hook
    // does nothing.
    whenShown(Action::Finish, exported, [](QExportWizard *wizard) {
        if (qEnvironmentVariableIsSet("KVT_GRAB_DIR"))
            wizard->grab().save(qEnvironmentVariable("KVT_GRAB_DIR") + QStringLiteral("/export-page.png"));
    });
    EXPECT_TRUE(prepare("Export", &path, &project));
    EXPECT_EQ(exported.wizards, 1);
    EXPECT_EQ(exported.title, QStringLiteral("Export Wizard"));
    EXPECT_FALSE(exported.timesVisible);
    EXPECT_EQ(exported.question, QStringLiteral("What format of the data would you like to export?"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path.path)));
    EXPECT_EQ(opened, QStringList{QString::fromStdString(path.path)});
    EXPECT_EQ(project.root.toString(0), before);

    Seen imported;
    // A fresh record, so whatever it holds afterwards came out of the workbook and the wizard.
    XlsImportExportData read;
    whenShown(Action::Finish, imported, [](QExportWizard *wizard) {
        // Only the start time is changed. The 07:30:00 expected below therefore comes from the
        // page, and the 17:00:00 is the default left as it was.
        wizard->findChild<QTimeEdit *>(QStringLiteral("timeEditStart"))->setTime(QTime(7, 30));
        if (qEnvironmentVariableIsSet("KVT_GRAB_DIR"))
            wizard->grab().save(qEnvironmentVariable("KVT_GRAB_DIR") + QStringLiteral("/import-page.png"));
    });
    EXPECT_TRUE(prepare("Import", &path, &read));
    EXPECT_EQ(imported.title, QStringLiteral("Import Wizard"));
    EXPECT_TRUE(imported.timesVisible);
    EXPECT_EQ(imported.question, QStringLiteral("What format of the data would you like to import?"));
    // Still the one entry from the export: an import opens nothing.
    EXPECT_EQ(opened.size(), 1);
    // Project is checked before Settings is looked up in it, and the assertion stops the test
    // before a null node is used.
    CXmlNode *settings = read.root.findChild("Project") ? read.root.findChild("Project")->findChild("Settings") : nullptr;
    ASSERT_NE(settings, nullptr);
    EXPECT_STREQ(settings->findChild("StartTime")->getText(), "07:30:00");
    EXPECT_STREQ(settings->findChild("EndTime")->getText(), "17:00:00");
    // The ampersand has to come back from the workbook as a plain character and be escaped once in
    // the XML text; escaping it twice would give &amp;amp;.
    const QString text = QString::fromUtf8(read.root.toString(0).c_str());
    EXPECT_TRUE(text.contains(QStringLiteral("Design &amp; plan"))) << text.toStdString();
}

TEST_F(SpreadsheetShellTest, CancelEscapeAndCloseDoNothingInBothModes) {
    XlsPathData path;
    path.path = workbook("never.xlsx").c_str();
    // Three ways out in two modes make six runs, each with a new record, so one run cannot hide a
    // change made by another.
    for (Action action : {Action::Cancel, Action::Escape, Action::Close}) {
        for (const char *key : {"Export", "Import"}) {
            XlsImportExportData project;
            project.root = SpreadsheetTest::treeFromXml(SpreadsheetTest::sampleProjectXml());
            const CPluginString before = project.root.toString(0);
            Seen seen;
            whenShown(action, seen);
            EXPECT_FALSE(prepare(key, &path, &project)) << key;
            // The wizard did open, so the false above is the answer to the user's action and not
            // an early refusal.
            EXPECT_EQ(seen.wizards, 1);
            EXPECT_EQ(project.root.toString(0), before);
        }
    }
    // No run created the file. The three imports had no file to read either and still ended
    // without an exception, so a cancelled import does not get as far as reading.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path.path)));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SpreadsheetShellTest, FailuresReachTheCallerAndOpenNothing) {
    XlsPathData path;
    path.path = workbook("empty.xlsx").c_str();
    XlsImportExportData empty;
    Seen seen;
    whenShown(Action::Finish, seen);
    // The record has no tree to export. This is noticed only after Finish, which is why one wizard
    // is counted below.
    EXPECT_EQ(thrownBy([&] { prepare("Export", &path, &empty); }), "Document is empty or does not have a correct format.");
    EXPECT_EQ(seen.wizards, 1);
    EXPECT_TRUE(opened.isEmpty());
    // The exception left prepare() while the wizard existed, so this checks that no wizard stays
    // behind among the top-level windows.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QExportWizard *>(widget), nullptr);

    // An import of a file that is no workbook: its message, the output untouched.
    QFile junk(QString::fromStdString(path.path));
    // The failed export's path is used again, now for a file with the right ending and the wrong
    // content.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a zip");
    junk.close();
    XlsImportExportData read;
    // A marker tree: if the failed import had cleared or replaced the output, the name checked
    // below would be gone.
    read.root = CXmlNode("keep", "me");
    whenShown(Action::Finish, seen);
    EXPECT_FALSE(thrownBy([&] { prepare("Import", &path, &read); }).empty());
    EXPECT_STREQ(read.root.getName(), "keep");
}

// A path ending in ".xls" gets an Excel 97-2003 workbook, opened afterwards, that imports again.
TEST_F(SpreadsheetShellTest, ExportsAnExcel97WorkbookForAnXlsPath) {
    XlsPathData path;
    path.path = workbook("plan 97.xls").c_str();
    XlsImportExportData project;
    project.root = SpreadsheetTest::treeFromXml(SpreadsheetTest::sampleProjectXml());
    Seen seen;
    whenShown(Action::Finish, seen);
    EXPECT_TRUE(prepare("Export", &path, &project));
    const QString file = QString::fromStdString(path.path);
    EXPECT_EQ(opened, QStringList{file});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Judges by the first eight bytes and not by the ending, so a workbook in the newer format
    // saved under this name would fail.
    EXPECT_TRUE(XlsReader::looksLikeXls(written.read(8)));
    XlsImportExportData read;
    whenShown(Action::Finish, seen);
    // The same path goes straight back in, which shows that the import reads the older format as
    // well.
    EXPECT_TRUE(prepare("Import", &path, &read));
    EXPECT_TRUE(QString::fromUtf8(read.root.toString(0).c_str()).contains(QStringLiteral("Design &amp; plan")));
}

// What the export wrote otherwise than the plan holds it comes back with the output, for the
// program to show; an export that wrote the plan as it stands hands back no message.
TEST_F(SpreadsheetShellTest, WhatTheExportChangedComesBackWithTheOutput) {
    // The plain plan goes first and the changed one second. Both write the same file, so the
    // second export also replaces an existing workbook.
    for (const bool bell : {false, true}) {
        SCOPED_TRACE(bell);
        XlsPathData path;
        path.path = workbook("changed.xlsx").c_str();
        QByteArray xml = SpreadsheetTest::sampleProjectXml();
        // Puts the control character U+0007 behind the name. The escape \x07 ends at the "<",
        // which is no hexadecimal digit.
        if (bell)
            xml.replace("<Name>Ann</Name>", "<Name>Ann\x07</Name>");
        XlsImportExportData project;
        project.root = SpreadsheetTest::treeFromXml(xml);
        // A leftover from an earlier run: an export with nothing to report has to clear it, or the
        // first pass would see "stale" instead of an empty text.
        project.warnings = "stale";
        Seen seen;
        whenShown(Action::Finish, seen);
        EXPECT_TRUE(prepare("Export", &path, &project));
        // The message gives the number of cells, the character and the place. Here it is one cell,
        // B2 of the resource sheet.
        EXPECT_EQ(QString::fromUtf8(project.warnings.c_str()),
                  bell ? QStringLiteral("Characters: 1 cell(s) held characters a workbook cannot hold (U+0007); they were "
                                        "left out: Resource_Table!B2.")
                       : QString());
    }
}

// Rows the import leaves out are handed back with the tree, for the program to show; an import
// that took everything hands back no message.
TEST_F(SpreadsheetShellTest, WhatTheImportLeftOutComesBackWithTheTree) {
    const QString file = QString::fromUtf8(workbook("rows.xlsx").c_str());
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete);
        Workbook book;
        Worksheet &tasks = book.addSheet(QStringLiteral("Task_Table"));
        const QStringList header{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Duration")};
        // Sheet columns count from 1 and the list from 0, hence the minus one.
        for (int column = 1; column <= 3; ++column)
            tasks.setFormulaR1C1(1, column, header[column - 1]);
        tasks.setFormulaR1C1(2, 1, 1);
        tasks.setFormulaR1C1(2, 2, QStringLiteral("Kept"));
        tasks.setFormulaR1C1(2, 3, QStringLiteral("1d"));
        // Row 3 gets a name and a duration but no ID, which makes it incomplete without being
        // empty.
        if (!complete) {
            tasks.setFormulaR1C1(3, 2, QStringLiteral("No ID"));
            tasks.setFormulaR1C1(3, 3, QStringLiteral("2d"));
        }
        XlsxWriter::save(book, file);
        XlsPathData path;
        path.path = file.toUtf8().toStdString();
        XlsImportExportData read;
        Seen seen;
        whenShown(Action::Finish, seen);
        // A row left out does not make the import fail: the result is still true, and only the
        // message tells.
        EXPECT_TRUE(prepare("Import", &path, &read));
        const QString warnings = QString::fromUtf8(read.warnings.c_str());
        EXPECT_EQ(warnings.isEmpty(), complete) << warnings.toStdString();
        if (!complete)
            EXPECT_EQ(warnings, QStringLiteral("Rows not imported because a required cell is empty: Task_Table row 3."));
    }
}

// Workbooks as other spreadsheet programs leave them, imported through the wizard: a cell the
// sheet's table does not use makes no row incomplete, and rows with nothing but spaces in them, or
// nothing but cells right of the table, down to where the used range reaches, are no rows left out. Each case: the tasks that come in and
// the message handed back.
TEST_F(SpreadsheetShellTest, UnusedColumnsAndEmptyRowsLeaveNoTaskOutAndNoMessage) {
    if (!SpreadsheetTest::hasOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/deps installs it)";
    const char script[] = R"(
import sys, datetime, openpyxl
from openpyxl.styles import Font
book = openpyxl.Workbook()
ws = book.active
ws.title = "Task_Table"
ws.append(["ID", "Name", "Duration", "Start", "Finish", "Predecessors", "Outline Level", "Notes"])
for i in range(1, 5):
    ws.append([i, "Task %d" % i, "1d", "2011.01.0%d 08:00:00" % (2 + i), "2011.01.0%d 17:00:00" % (2 + i), None, 1, None])
case = sys.argv[2]
if case == "number-in-I4":
    ws["I4"] = 7
elif case == "texts-right":
    ws["K2"] = "remark"
    ws["M5"] = "x"
elif case == "range-to-1000":
    ws.cell(row=1000, column=8).value = " "
    ws.cell(row=1000, column=1).font = Font(bold=True)
elif case == "blank-rows-between":
    ws.insert_rows(4, 3)
    ws.cell(row=1000, column=2).value = "  "
elif case == "number-far-below":
    ws.cell(row=1000, column=10).value = 5
elif case == "text-in-AA1000":
    ws["AA1000"] = "x"
book.save(sys.argv[1])
print("saved")
)";
    // A name here must match a branch of the script exactly; with an unknown name the script saves
    // the base workbook unchanged.
    const struct {
        const char *name;
        QStringList tasks;  // the names that come in, in order
        const char *message;
    } cases[] = {
        {"number-in-I4", {"Task 1", "Task 2", "Task 3", "Task 4"}, ""},
        {"texts-right", {"Task 1", "Task 2", "Task 3", "Task 4"}, ""},
        {"range-to-1000", {"Task 1", "Task 2", "Task 3", "Task 4"}, ""},
        {"blank-rows-between", {"Task 1", "Task 2", "Task 3", "Task 4"}, ""},
        // A row that holds nothing but a cell right of the table is no row of it either.
        {"number-far-below", {"Task 1", "Task 2", "Task 3", "Task 4"}, ""},
        {"text-in-AA1000", {"Task 1", "Task 2", "Task 3", "Task 4"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::fromUtf8(workbook("made.xlsx").c_str());
        QString error;
        // A null result means that the script failed, and its error text goes into the assertion.
        // Every case writes the same file anew.
        ASSERT_FALSE(SpreadsheetTest::runPython(QString::fromUtf8(script), {file, QString::fromLatin1(c.name)}, &error).isNull())
            << error.toStdString();
        XlsPathData path;
        path.path = file.toUtf8().toStdString();
        XlsImportExportData read;
        Seen seen;
        whenShown(Action::Finish, seen);
        ASSERT_TRUE(prepare("Import", &path, &read));
        EXPECT_EQ(QString::fromUtf8(read.warnings.c_str()), QString::fromUtf8(c.message));
        CXmlNode *tasks = read.root.findOrCreatePath("Project/Tasks");
        QStringList names;
        // The names are collected in tree order, so a task moved out of its place fails as well as
        // a missing one.
        for (unsigned i = 0; i < tasks->childCount(); ++i)
            names << QString::fromUtf8(tasks->childAt(i)->child("Name")->getText());
        EXPECT_EQ(names, c.tasks);
    }
}

// An .xls workbook made from an exported .xlsx by LibreOffice comes through the wizard as the same
// tree with the same message; so does a workbook whose task row lost its duration under a merged
// cell, whose later link to that row is left out and named instead of refusing the workbook.
TEST_F(SpreadsheetShellTest, XlsWorkbooksComeThroughTheWizardAsTheirXlsx) {
    // Imports one file through the wizard and returns the tree as text, with the message in
    // warnings, so that the two formats can be compared directly.
    const auto import = [this](const QString &file, QString *warnings) {
        XlsPathData path;
        path.path = file.toUtf8().toStdString();
        XlsImportExportData read;
        Seen seen;
        whenShown(Action::Finish, seen);
        // An exception becomes a failed expectation that shows its text, and the remaining files
        // are still tried.
        EXPECT_EQ(thrownBy([&] { EXPECT_TRUE(prepare("Import", &path, &read)); }), "") << file.toStdString();
        EXPECT_EQ(seen.wizards, 1);
        *warnings = QString::fromUtf8(read.warnings.c_str());
        return QString::fromUtf8(read.root.toString(0).c_str());
    };
    const QString data = QStringLiteral(KVT_SPREADSHEET_TEST_DATA "/");
    // One expected message serves both formats. In "merged", C3 disappears into B3:C3, so row 3
    // has no duration and is dropped; row 4 follows ID 2, which was on row 3, and so loses its
    // link but stays a task.
    const struct {
        const char *name;
        const char *warnings;
    } cases[] = {
        {"plan", ""},
        {"long", ""},
        {"merged", "Rows not imported because a required cell is empty: Task_Table row 3 (cell C3 is merged into B3:C3).\n"
                   "Links not imported because the task they follow was not imported: Task_Table row 4 (ID 2 is on "
                   "Task_Table row 3, which was not imported)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString fromXlsx, fromXls;
        const QString xlsx = import(data + QLatin1String(c.name) + QStringLiteral(".xlsx"), &fromXlsx);
        const QString xls = import(data + QLatin1String(c.name) + QStringLiteral(".xls"), &fromXls);
        // Two trees without a task would also be equal, so at least one task is required first.
        EXPECT_TRUE(xls.contains(QStringLiteral("<Task>")));
        EXPECT_EQ(xls.toStdString(), xlsx.toStdString());
        EXPECT_EQ(fromXls.toStdString(), c.warnings);
        EXPECT_EQ(fromXlsx.toStdString(), c.warnings);
    }
}

TEST_F(SpreadsheetShellTest, WizardResultCodesAndPage) {
    // Built directly, with an empty tree and the name of a file that does not exist, to look at
    // the wizard before a mode is chosen.
    QExportWizard wizard(workbook("x.xlsx"), CXmlNode(), nullptr);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Export/Import Wizard"));
    EXPECT_EQ(wizard.wizardStyle(), QWizard::ClassicStyle);
    EXPECT_EQ(wizard.pixmap(QWizard::WatermarkPixmap).size(), QSize(141, 341));
    auto *own = wizard.findChild<QRadioButton *>(QStringLiteral("radioButton_2"));
    auto *project = wizard.findChild<QRadioButton *>(QStringLiteral("radioButton"));
    ASSERT_TRUE(own && project);
    // The second choice is disabled and hidden, so the template button is the one that is checked
    // and the page reports that no own template is selected.
    EXPECT_FALSE(own->isEnabled());
    EXPECT_FALSE(own->isVisibleTo(&wizard));
    EXPECT_TRUE(project->isChecked());
    EXPECT_EQ(project->text(), QStringLiteral("Microsoft Project Excel Template"));
    EXPECT_FALSE(wizard.page()->ownTemplateSelected());
    // These defaults apply when the user leaves the fields alone, as with the end time in the
    // import test above.
    EXPECT_EQ(wizard.page()->startTime(), QStringLiteral("08:00:00"));
    EXPECT_EQ(wizard.page()->endTime(), QStringLiteral("17:00:00"));
    wizard.setImportMode(true);
    Seen seen;
    whenShown(Action::Cancel, seen);
    // A cancelled wizard gives 1 here, the number Qt uses for QDialog::Accepted, so a caller must
    // not compare the result with Qt's dialog codes.
    EXPECT_EQ(wizard.exec(), 1);
    // Nothing to read: an import asked not to run answers true without touching the file.
    EXPECT_TRUE(wizard.importWorkbook(false));
    // The same for the export: with false it answers true, although the tree is empty and a real
    // export of an empty record throws.
    EXPECT_TRUE(wizard.exportWorkbook(false));
}

TEST(SpreadsheetModuleTest, ExportsBothEntryPoints) {
    // RTLD_NOW resolves all symbols at once, so an undefined function makes the load fail here
    // instead of at its first call. RTLD_LOCAL keeps the module's names out of the test program.
    void *handle = dlopen(KVT_TABREL_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // The lookup uses the plain name, so the entry points must be exported with C linkage; a
    // mangled C++ name would not be found.
    EXPECT_NE(dlsym(handle, "InitKVTPlugin"), nullptr);
    EXPECT_NE(dlsym(handle, "InitKVTModule"), nullptr);
    dlclose(handle);
}

}  // namespace

// The spreadsheet plug-in as the program loads it: the real main window with the module "Tabrel"
// from its modules folder; Save As a workbook and Open it again, each through the wizard.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgramDocumentServices.h"
#include "tests/app/WorkbookPlugin.h"
#include "tests/support/FullFolder.h"

#include "engine/Document.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/PluginManager.h"
#include "plugins/spreadsheet/Workbook.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "plugins/spreadsheet/XlsxWriter.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "views/framework/document/MdiChild.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>
#include <QTimeEdit>
#include <QWizard>

#include <csignal>
#include <map>
#include <optional>

#include <sys/resource.h>
#include <vector>

using namespace kvt::test;

namespace {

// Presses a button of the next spreadsheet wizard once it is up; records its title.
class WizardDriver : public QObject {
public:
    // The day's times are typed into the import page first when given.
    explicit WizardDriver(QWizard::WizardButton button, QTime start = {}, QTime end = {}) : m_button(button) {
        connect(&m_poll, &QTimer::timeout, this, [this, start, end] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *wizard = qobject_cast<QWizard *>(modal);
            if (!wizard || qstrcmp(wizard->metaObject()->className(), "QExportWizard") != 0)
                return;
            m_poll.stop();
            title = wizard->windowTitle();
            if (auto *losses = wizard->findChild<QLabel *>(QStringLiteral("labelLosses")); losses && !losses->isHidden())
                named = losses->text();
            if (start.isValid())
                wizard->findChild<QTimeEdit *>(QStringLiteral("timeEditStart"))->setTime(start);
            if (end.isValid())
                wizard->findChild<QTimeEdit *>(QStringLiteral("timeEditEnd"))->setTime(end);
            wizard->button(m_button)->click();
        });
        m_poll.start(10);
    }
    QString title;
    QString named;  // what the export page says the workbook cannot carry

private:
    QWizard::WizardButton m_button;
    QTimer m_poll;
};

class SpreadsheetSession : public ::testing::Test {
protected:
    void SetUp() override {
        // The window scans the folder once a process; a later window gets the module loaded here.
        CPluginManager &plugins = CPluginManager::instance();
        if (plugins.pluginNameOfModule(QStringLiteral("Tabrel")).isEmpty())
            plugins.loadPlugin(QStringLiteral(KVT_PROGRAM_MODULES_DIR "/Tabrel.so"));
        ASSERT_FALSE(CPluginManager::instance().pluginNameOfModule(QStringLiteral("Tabrel")).isEmpty())
            << "the module was not loaded from " KVT_PROGRAM_MODULES_DIR;
        ASSERT_TRUE(session.newPlan());
    }
    int name() const { return session.columnOf(ColumnType::Name); }
    QString messages() const {
        QStringList texts;
        for (const CMessageBoxRequest &request : session.boxes.shown())
            texts << request.text + QLatin1Char(' ') + request.detailedText;
        return texts.join(QLatin1Char('\n'));
    }

    ProgramModules modules;
    ProgramDocumentServices dispatch;
    WorkbookOpener opener;
    PlanSession session;
};

TEST_F(SpreadsheetSession, SaveAsWorkbookAndOpenItAgainThroughTheWizard) {
    session.typeInto(1, name(), QStringLiteral("Plan"), Qt::Key_Tab);
    session.key(Qt::Key_A, Qt::ControlModifier);
    session.typeHere(QStringLiteral("2"), Qt::Key_Return);
    for (const char *task : {"Build", "Roof"})
        session.typeInto(session.project().GetLastTaskNumber() + 1, name(), QString::fromLatin1(task));
    const QStringList planned = PlanSession::planText(session.project());

    const QString workbook = session.dir.file(QStringLiteral("plan.xlsx"));
    {
        WizardDriver finish(QWizard::FinishButton);
        session.files->answers << workbook;
        session.action("action_File_SaveAs")->trigger();
        PlanSession::settle();
        EXPECT_EQ(finish.title, QStringLiteral("Export Wizard"));
        EXPECT_EQ(finish.named.toStdString(), "") << "the workbook carries all of this plan";
    }
    ASSERT_TRUE(QFileInfo::exists(workbook)) << messages().toStdString();
    EXPECT_EQ(opener.opened, QStringList{workbook});

    // Cancelled: no window, nothing shown.
    {
        WizardDriver cancel(QWizard::CancelButton);
        const int windows = int(session.window().findChildren<CMdiChild *>().size());
        EXPECT_FALSE(session.window().openDocument(workbook, true));
        EXPECT_EQ(cancel.title, QStringLiteral("Import Wizard"));
        EXPECT_EQ(int(session.window().findChildren<CMdiChild *>().size()), windows);
    }
    // The plan's day runs from 09:00 to 18:00: typed into the wizard, the durations come back.
    {
        WizardDriver finish(QWizard::FinishButton, QTime(9, 0), QTime(18, 0));
        ASSERT_TRUE(session.openPlan(workbook));
        EXPECT_EQ(finish.title, QStringLiteral("Import Wizard"));
    }
    EXPECT_EQ(PlanSession::planText(session.project()).join(QLatin1Char('\n')).toStdString(),
              planned.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(opener.opened.size(), 1);
}

// Save As offers the Excel 97-2003 workbook beside .xlsx; a plan saved as plan.xls through the
// wizard holds the cells of its .xlsx, is opened afterwards, and opens again as the same plan.
TEST_F(SpreadsheetSession, SaveAsExcel97WorkbookAndOpenItAgain) {
    session.typeInto(1, name(), QStringLiteral("Walls"), Qt::Key_Tab);
    session.key(Qt::Key_A, Qt::ControlModifier);
    session.typeHere(QStringLiteral("3"), Qt::Key_Return);
    for (const char *task : {"Foundation of the house", "Roof"})
        session.typeInto(session.project().GetLastTaskNumber() + 1, name(), QString::fromUtf8(task));
    const QStringList planned = PlanSession::planText(session.project());

    QString files[2];
    for (int i = 0; i < 2; ++i) {
        files[i] = session.dir.file(i == 0 ? QStringLiteral("plan.xls") : QStringLiteral("same.xlsx"));
        WizardDriver finish(QWizard::FinishButton);
        session.files->answers << files[i];
        session.action("action_File_SaveAs")->trigger();
        PlanSession::settle();
        EXPECT_EQ(finish.title, QStringLiteral("Export Wizard"));
        ASSERT_TRUE(QFileInfo::exists(files[i])) << messages().toStdString();
    }
    ASSERT_FALSE(session.files->saveFilters.isEmpty());
    EXPECT_TRUE(session.files->saveFilters.first().contains(QStringLiteral("Microsoft Excel Files (*.xls)")))
        << session.files->saveFilters.first().toStdString();
    EXPECT_TRUE(session.files->saveFilters.first().contains(QStringLiteral("(*.xlsx)")));
    EXPECT_EQ(opener.opened, QStringList({files[0], files[1]}));
    const Workbook xls = XlsReader::read(files[0]);
    const Workbook xlsx = XlsxReader::read(files[1]);
    ASSERT_EQ(xls.sheetCount(), 4);
    ASSERT_EQ(xlsx.sheetCount(), 4);
    for (int s = 0; s < 4; ++s) {
        const Worksheet &a = xls.sheetAt(s);
        const Worksheet &b = xlsx.sheetAt(s);
        EXPECT_EQ(a.name(), b.name());
        ASSERT_EQ(a.rowCount(), b.rowCount()) << a.name().toStdString();
        for (int r = 1; r <= a.rowCount(); ++r)
            for (const auto &[column, cell] : b.row(r))
                EXPECT_EQ(a.text(r, column), b.text(r, column)) << a.name().toStdString() << " row " << r << " column " << column;
    }
    EXPECT_EQ(xls.sheetAt(0).formulaR1C1(3, 2), QStringLiteral("Foundation of the house"));

    {
        WizardDriver finish(QWizard::FinishButton, QTime(9, 0), QTime(18, 0));  // the plan's day
        ASSERT_TRUE(session.openPlan(files[0])) << messages().toStdString();
        EXPECT_EQ(finish.title, QStringLiteral("Import Wizard"));
    }
    EXPECT_EQ(PlanSession::planText(session.project()).join(QLatin1Char('\n')).toStdString(),
              planned.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(messages().toStdString(), "");
}

// Save As a file the program cannot write whole, here beyond a limit on the size of the files it
// writes (the program ignores the limit's signal, as this test does while it saves): each kind says
// the file could not be saved and why, the file that was there stays byte for byte with nothing
// left beside it, and the plan stays open with its change unsaved.
TEST_F(SpreadsheetSession, SaveAsBeyondTheFileSizeLimitSaysSoAndKeepsThePreviousFile) {
    session.typeInto(1, name(), QStringLiteral("Walls"));
    for (const char *task : {"Foundation", "Roof"})
        session.typeInto(session.project().GetLastTaskNumber() + 1, name(), QString::fromLatin1(task));
    const QStringList planned = PlanSession::planText(session.project());
    const struct {
        const char *file;
        bool wizard;  // workbooks are written through the export wizard
    } cases[] = {{"plan.xlsx", true}, {"plan.xls", true}, {"plan.xml", false}, {"plan.kvt", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = session.dir.file(QString::fromLatin1(c.file));
        const QByteArray previous = "the file an earlier save left: " + QByteArray(c.file);
        ASSERT_TRUE(writeFile(path, previous));
        const QStringList before = QDir(session.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        const qsizetype shown = session.boxes.shown().size();
        {
            std::optional<WizardDriver> finish;
            if (c.wizard)
                finish.emplace(QWizard::FinishButton);
            session.files->answers << path;
            // The file is there: the user agrees to replace it.
            session.boxes.sink->answers = {QMessageBox::Yes};
            rlimit old{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = old;
            limited.rlim_cur = 4096;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
            session.action("action_File_SaveAs")->trigger();
            PlanSession::settle();
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previousHandler);
            if (c.wizard)
                EXPECT_EQ(finish->title, QStringLiteral("Export Wizard"));
        }
        ASSERT_EQ(session.boxes.shown().size(), shown + 2) << "no word of the failed save";
        EXPECT_TRUE(session.boxes.shown()[shown].text.endsWith(QStringLiteral("Do you want to replace it?")));
        const CMessageBoxRequest &said = session.boxes.shown().back();
        const QString text = said.text + QLatin1Char(' ') + said.detailedText;
        EXPECT_TRUE(text.contains(QStringLiteral("Cannot save the file.")) &&
                    text.contains(QStringLiteral("The file is larger than the size this process may write.")))
            << text.toStdString();
        EXPECT_TRUE(readFile(path) == previous) << c.file << " was changed";
        EXPECT_EQ(QDir(session.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        EXPECT_EQ(PlanSession::planText(session.project()), planned);
        EXPECT_TRUE(session.child()->isWindowModified());
        EXPECT_TRUE(session.child()->baseDocument()->GetFilePath().isEmpty()) << "the plan was not saved";
    }
    EXPECT_TRUE(opener.opened.isEmpty());
}

// Save As .xlsx while the temporary folder the workbook is assembled in is full: the program says
// so, naming the folder, and the workbook that was there stays byte for byte.
TEST_F(SpreadsheetSession, SaveAsWorkbookWithAFullTemporaryFolderSaysSoAndKeepsThePreviousFile) {
    session.typeInto(1, name(), QStringLiteral("Walls"));
    const QString path = session.dir.file(QStringLiteral("plan.xlsx"));
    const QByteArray previous = "the workbook an earlier save left";
    ASSERT_TRUE(writeFile(path, previous));
    const QString folder = session.dir.file(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const FullFolder full(folder);
    if (!full.failure.isEmpty())
        GTEST_SKIP() << "a full temporary folder needs a small file system mounted over " << folder.toStdString()
                     << ", which this user cannot do: " << full.failure.toStdString();
    const bool hadTemporaryFolder = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporaryFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder));
    {
        WizardDriver finish(QWizard::FinishButton);
        session.files->answers << path;
        session.boxes.sink->answers = {QMessageBox::Yes};  // replace the workbook that is there
        session.action("action_File_SaveAs")->trigger();
        PlanSession::settle();
        EXPECT_EQ(finish.title, QStringLiteral("Export Wizard"));
    }
    if (hadTemporaryFolder)
        qputenv("TMPDIR", temporaryFolder);
    else
        qunsetenv("TMPDIR");
    const QString expected =
        QStringLiteral("Cannot save the file. The workbook could not be assembled in the temporary folder %1. The disk is full.").arg(folder);
    EXPECT_TRUE(messages().contains(expected)) << messages().toStdString();
    EXPECT_TRUE(readFile(path) == previous) << "the workbook was changed";
    EXPECT_EQ(QDir(session.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.xlsx")});
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(session.child()->isWindowModified());
}

// An .xls workbook that LibreOffice made from an exported .xlsx opens through the wizard as the
// same plan as that .xlsx (tasks, durations, dates, links, assignments). One whose task row lost
// its duration under a merged cell opens without that row and without the link to it, and says
// both with their sheet, row and cell.
TEST_F(SpreadsheetSession, AnXlsWorkbookOpensAsTheXlsxItWasMadeFrom) {
    const QString data = QStringLiteral(KVT_SPREADSHEET_TEST_DATA "/");
    QStringList plans[2];
    for (int i = 0; i < 2; ++i) {
        // Copied under names of their own: File > Open matches open windows by the name without its ending.
        const QString workbook = session.dir.file(i == 0 ? QStringLiteral("exported.xlsx") : QStringLiteral("converted.xls"));
        ASSERT_TRUE(QFile::copy(data + (i == 0 ? QStringLiteral("long.xlsx") : QStringLiteral("long.xls")), workbook));
        WizardDriver finish(QWizard::FinishButton);
        ASSERT_TRUE(session.openPlan(workbook)) << messages().toStdString();
        EXPECT_EQ(finish.title, QStringLiteral("Import Wizard"));
        plans[i] = PlanSession::planText(session.project());
    }
    EXPECT_EQ(plans[0].size(), 100);
    EXPECT_TRUE(plans[0].join(u'\n').contains(QStringLiteral("{Person"))) << "assignments came in";
    EXPECT_EQ(plans[1].join(u'\n').toStdString(), plans[0].join(u'\n').toStdString());
    EXPECT_EQ(messages().toStdString(), "");

    const QString merged = session.dir.file(QStringLiteral("merged.xls"));
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("merged.xls"), merged));
    WizardDriver finish(QWizard::FinishButton);
    ASSERT_TRUE(session.openPlan(merged)) << messages().toStdString();
    QStringList names;
    for (ITask *task : session.project().GetTasksList()) {
        names << task->GetName();
        EXPECT_TRUE(task->GetPredecessors().empty()) << task->GetName().toStdString();
    }
    EXPECT_EQ(names.join(u',').toStdString(), "Summary,Task 1,Task 3");  // the project summary first
    EXPECT_TRUE(messages().contains(QStringLiteral("Task_Table row 3 (cell C3 is merged into B3:C3)"))) << messages().toStdString();
    EXPECT_TRUE(messages().contains(QStringLiteral("Task_Table row 4 (ID 2 is on Task_Table row 3, which was not imported)")))
        << messages().toStdString();
}

// A workbook whose task sheet has a row without ID: the plan opens with the other rows, and the
// row left out is named in a warning once it is in.
TEST_F(SpreadsheetSession, RowsTheImportLeavesOutAreNamedAfterIt) {
    const QString workbook = session.dir.file(QStringLiteral("rows.xlsx"));
    {
        Workbook book;
        Worksheet &tasks = book.addSheet(QStringLiteral("Task_Table"));
        const QStringList rows[] = {
            {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Duration"), QStringLiteral("Start"),
             QStringLiteral("Finish"), QStringLiteral("Predecessors"), QStringLiteral("Outline Level")},
            {QStringLiteral("1"), QStringLiteral("Kept"), QStringLiteral("1d"), QStringLiteral("2031.01.06 08:00:00"),
             QStringLiteral("2031.01.06 17:00:00"), QString(), QStringLiteral("1")},
            {QString(), QStringLiteral("No ID"), QStringLiteral("2d"), QStringLiteral("2031.01.06 08:00:00"),
             QStringLiteral("2031.01.07 17:00:00"), QString(), QStringLiteral("1")}};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < rows[row].size(); ++column)
                if (!rows[row][column].isEmpty())
                    tasks.setFormulaR1C1(row + 1, column + 1, rows[row][column]);
        XlsxWriter::save(book, workbook);
    }
    WizardDriver finish(QWizard::FinishButton);
    ASSERT_TRUE(session.openPlan(workbook)) << messages().toStdString();
    EXPECT_TRUE(messages().contains(QStringLiteral("Rows not imported because a required cell is empty: Task_Table row 3.")))
        << messages().toStdString();
    QStringList names;
    for (ITask *task : session.project().GetTasksList())
        names << task->GetName();
    EXPECT_TRUE(names.contains(QStringLiteral("Kept"))) << names.join(u',').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("No ID")));
}

// 1,500 task rows with long names and notes: every one opens as a task with its whole name, and
// nothing is said to be left out.
TEST_F(SpreadsheetSession, ManyRowsWithLongTextsAllOpen) {
    const QString workbook = session.dir.file(QStringLiteral("long.xlsx"));
    constexpr int kRows = 1500;
    quint32 seed = 777;
    const auto words = [&seed](int length) {
        QString text(length, Qt::Uninitialized);
        for (QChar &c : text) {
            seed = seed * 1103515245u + 12345u;
            c = QLatin1Char(char('a' + (seed >> 16) % 26));
        }
        return text;
    };
    QStringList written;
    {
        Workbook book;
        Worksheet &tasks = book.addSheet(QStringLiteral("Task_Table"));
        tasks.setFormulaR1C1(1, 1, QStringLiteral("ID"));
        for (int row = 2; row <= kRows + 1; ++row) {
            written << words(2000 + row);
            tasks.setFormulaR1C1(row, 1, row - 1);
            tasks.setFormulaR1C1(row, 2, written.back());
            tasks.setFormulaR1C1(row, 3, QStringLiteral("1d"));
            tasks.setFormulaR1C1(row, 4, QStringLiteral("2031.01.06 08:00:00"));
            tasks.setFormulaR1C1(row, 5, QStringLiteral("2031.01.06 17:00:00"));
            tasks.setFormulaR1C1(row, 7, QStringLiteral("1"));
            tasks.setFormulaR1C1(row, 8, words(10000));
        }
        XlsxWriter::save(book, workbook);
    }
    WizardDriver finish(QWizard::FinishButton);
    ASSERT_TRUE(session.openPlan(workbook)) << messages().toStdString();
    EXPECT_FALSE(messages().contains(QStringLiteral("not imported"))) << messages().left(500).toStdString();
    QStringList names;
    for (ITask *task : session.project().GetTasksList())
        if (task->GetNumber() > 0)
            names << task->GetName();
    ASSERT_EQ(names.size(), kRows);
    EXPECT_EQ(names, written);
}

TEST_F(SpreadsheetSession, SaveAsWorkbookNamesWhatTheWorkbookCannotCarry) {
    const QString source = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << testDataSkipReason(source);
    // The plan imported from project XML and saved as a project file, which the window opens.
    const QString plan = session.dir.file(QStringLiteral("timephased.kvt"));
    {
        auto imported = CHeapComObject<CBaseDocument>::Create();
        imported->Initialize();
        imported->Open(QString());
        IETool::ProjectXmlTool(imported->GetScheduleEngine(), nullptr).importFromFile(source);
        PlanSession::settle();
        imported->Save(plan);
    }
    ASSERT_TRUE(session.openPlan(plan)) << messages().toStdString();

    const QString workbook = session.dir.file(QStringLiteral("timephased.xlsx"));
    WizardDriver finish(QWizard::FinishButton);
    session.files->answers << workbook;
    session.action("action_File_SaveAs")->trigger();
    PlanSession::settle();
    ASSERT_EQ(finish.title, QStringLiteral("Export Wizard"));
    ASSERT_TRUE(QFileInfo::exists(workbook)) << messages().toStdString();
    // Named on the export page: the resources' calendars by name, the splits and the progress.
    for (const char *named : {"Night Shift", "24 Hours", "Working time", "Splits", "Progress"})
        EXPECT_TRUE(finish.named.contains(QLatin1String(named))) << named << " in:\n" << finish.named.toStdString();

    // Opened again: a task on the project calendar keeps its start and the duration the workbook
    // shows (two decimals of a day), split ones too, in one piece.
    struct Dates {
        QDateTime start;
        std::int64_t duration;
    };
    std::map<QString, Dates> exported;
    for (ITask *task : session.project().GetTasksList())
        if (task->GetNumber() > 0 && !task->GetName().contains(QStringLiteral(" - ")))
            exported[task->GetName()] = {task->GetStart(), task->GetDuration().value()};
    ASSERT_GT(exported.size(), 4u);
    {
        WizardDriver back(QWizard::FinishButton);
        ASSERT_TRUE(session.openPlan(workbook));
    }
    for (ITask *task : session.project().GetTasksList()) {
        const auto it = exported.find(task->GetName());
        if (it == exported.end())
            continue;
        SCOPED_TRACE(task->GetName().toStdString());
        EXPECT_EQ(task->GetStart(), it->second.start);
        EXPECT_NEAR(double(task->GetDuration().value()), double(it->second.duration), 0.006 * double(it->second.duration));
        exported.erase(it);
    }
    EXPECT_TRUE(exported.empty()) << "every task came back";
}

// File > Open of a workbook that bears the name of the plan open in the window (p200.xls beside
// p200.kvt) imports it through the wizard into a window of its own, as a workbook of any other
// name does; the plan's own file opened again only brings its window forward.
TEST_F(SpreadsheetSession, FileOpenImportsAWorkbookNamedAsTheOpenPlan) {
    session.typeInto(1, name(), QStringLiteral("Survey"));
    session.typeInto(2, name(), QStringLiteral("Build"));
    const QStringList planned = PlanSession::planText(session.project());
    const QString plan = session.dir.file(QStringLiteral("p200.kvt"));
    session.files->answers << plan;
    ASSERT_TRUE(session.trigger("action_File_SaveAs"));
    ASSERT_TRUE(QFileInfo::exists(plan)) << messages().toStdString();
    const QString workbook = session.dir.file(QStringLiteral("p200.xls"));
    {
        WizardDriver finish(QWizard::FinishButton);
        session.files->answers << workbook;
        ASSERT_TRUE(session.trigger("action_File_SaveAs"));
        ASSERT_EQ(finish.title, QStringLiteral("Export Wizard"));
    }
    ASSERT_TRUE(QFileInfo::exists(workbook)) << messages().toStdString();
    const QString copy = session.dir.file(QStringLiteral("p200b.xls"));
    ASSERT_TRUE(QFile::copy(workbook, copy));
    CMdiChild *planWindow = session.child();

    struct Case {
        const char *file;
        bool imported;  // else the plan's window comes forward
    };
    const std::vector<Case> cases = {{"p200.xls", true}, {"p200b.xls", true}, {"p200.kvt", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const int windows = int(session.window().findChildren<CMdiChild *>().size());
        WizardDriver finish(QWizard::FinishButton, QTime(9, 0), QTime(18, 0));  // the plan's day
        session.files->answers << session.dir.file(QString::fromLatin1(c.file));
        ASSERT_TRUE(session.trigger("action_File_Open"));
        EXPECT_EQ(finish.title.toStdString(), c.imported ? "Import Wizard" : "");
        EXPECT_EQ(int(session.window().findChildren<CMdiChild *>().size()), windows + (c.imported ? 1 : 0));
        auto *active = qobject_cast<CMdiChild *>(session.window().findChild<QMdiArea *>()->activeSubWindow());
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active == planWindow, !c.imported);
        if (c.imported)
            EXPECT_EQ(PlanSession::planText(*active->document()->GetProject()).join(QLatin1Char('\n')).toStdString(),
                      planned.join(QLatin1Char('\n')).toStdString());
    }
    EXPECT_EQ(messages().toStdString(), "");
}

}  // namespace

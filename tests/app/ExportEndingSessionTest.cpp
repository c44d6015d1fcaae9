// The real main window writing and reading files of another program's kind. A plug-in asking the
// program to export the active plan under a name no exporter writes (another program's file) gets
// a refusal that names the endings an export writes, and the file already there is kept byte for
// byte. Its save goes by the ending in any case: ".KVT" saves the plan to its own file, ".PDF"
// prints the active view; a name with no ending is refused in words and the call answers false.
// File > Open of a file that is no compound document under a ".mpp" name says so once. Save As a
// workbook names every cell it left characters out of, in a box that fits the screen however many
// they are. Closing a plan whose Save As wrote a printout or an export keeps its window open.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgramDocumentServices.h"
#include "tests/app/VantorModule.h"
#include "tests/app/WorkbookPlugin.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowUi.h"
#include "engine/Document.h"
#include "fields/ColumnTypes.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "tests/support/TaskPlanFile.h"
#include "tests/support/TestSupport.h"
#include "tests/views/sheet/SheetDocumentFixture.h"
#include "ui/MessageBox.h"
#include "views/framework/document/MdiChild.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QMdiArea>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWizard>

#include <csignal>
#include <memory>
#include <string>

#include <sys/resource.h>

using namespace kvt::test;

namespace {

// What another program wrote under the name: the first bytes of a compound document and more.
const QByteArray kEarlierFile = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\x5a') + "end";

// Presses Finish on the export wizard when it comes up.
class WizardFinish : public QObject {
public:
    WizardFinish() {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (auto *wizard = qobject_cast<QWizard *>(QApplication::activeModalWidget())) {
                cameUp = true;
                wizard->button(QWizard::FinishButton)->click();
            }
        });
        m_poll.start(10);
    }
    bool cameUp = false;

private:
    QTimer m_poll;
};

class ExportEndingSession : public ::testing::Test {
protected:
    void SetUp() override {
        CPluginManager &plugins = CPluginManager::instance();
        if (plugins.pluginNameOfModule(QStringLiteral("Tabrel")).isEmpty())
            plugins.loadPlugin(QStringLiteral(KVT_PROGRAM_MODULES_DIR "/Tabrel.so"));
        VantorModule::load();
        session.boxes.sink->modal = true;
        ASSERT_TRUE(session.newPlan());
        session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Survey"));
    }

    QStringList folder() const { return QDir(session.dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // A plug-in's save to target, where another program's file stands, refused: the save answers
    // false, one box says words, and the file there and its folder are as they were.
    void expectPlugInSaveRefused(const QString &target, const QString &words) {
        ASSERT_TRUE(writeFile(target, kEarlierFile));
        const QStringList before = folder();
        session.boxes.sink->shown.clear();
        plugin::IAppEngine *app = &session.window();
        EXPECT_FALSE(app->saveDocument(plugin::toPluginUtf8(target))) << "the refusal was reported as a save";
        PlanSession::settle();
        ASSERT_EQ(session.boxes.shown().size(), 1);
        const QString said = session.boxes.shown()[0].text;
        EXPECT_TRUE(said.contains(words)) << said.toStdString() << "\nexpected: " << words.toStdString();
        EXPECT_EQ(readFile(target), kEarlierFile) << "the file there was touched";
        EXPECT_EQ(folder(), before) << "a file was written beside it";
    }

    VantorModule modules;  // the program's modules folder, as the program has it
    ProgramDocumentServices dispatch;
    PlanSession session;
};

}  // namespace

TEST_F(ExportEndingSession, APlugInsExportUnderANameNoExporterWritesIsRefusedNamingTheEndings) {
    const struct {
        const char *name;
        const char *refusal;  // what the refusal says after "Cannot export to NAME: "
    } cases[] = {
        {"plan.mpp", "no export writes files ending in \".mpp\"; an export is written as .xml, .xlsx or .xls."},
        {"plan.MPP", "no export writes files ending in \".MPP\"; an export is written as .xml, .xlsx or .xls."},
        {"plan.foo", "no export writes files ending in \".foo\"; an export is written as .xml, .xlsx or .xls."},
        {"plan.xml.bak", "no export writes files ending in \".bak\"; an export is written as .xml, .xlsx or .xls."},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        expectPlugInSaveRefused(session.dir.file(name),
                                QStringLiteral("Cannot export to %1: %2").arg(name, QString::fromUtf8(c.refusal)));
    }
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(ExportEndingSession, APlugInsSaveUnderTheProgramsOwnEndingsInAnyCaseSavesThePlanOrPrintsIt) {
    // The plan is the program's document under a name ending in capitals, saved as the user saves.
    const QString own = session.dir.file(QStringLiteral("plan.KVT"));
    session.files->answers << own;
    ASSERT_TRUE(session.trigger("action_File_SaveAs"));
    ASSERT_TRUE(QFileInfo(own).isFile());
    ASSERT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown()[0].text.toStdString();

    const struct {
        const char *name;
        const char *task;  // typed into the next row first: a change the save must hold
        bool printout;     // a PDF of the active view, else the plan saved to its own file
    } cases[] = {
        {"plan.KVT", "Fieldwork", false},
        {"plan.PDF", "Report", true},
        {"plan.Pdf", "Review", true},
    };
    plugin::IAppEngine *app = &session.window();
    int row = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        session.typeInto(row++, session.columnOf(ColumnType::Name), QString::fromUtf8(c.task));
        const QString target = session.dir.file(QString::fromUtf8(c.name));
        session.boxes.sink->shown.clear();
        EXPECT_TRUE(app->saveDocument(plugin::toPluginUtf8(target)));
        PlanSession::settle();
        for (const CMessageBoxRequest &box : session.boxes.shown())
            ADD_FAILURE() << box.text.toStdString();
        if (c.printout) {
            EXPECT_TRUE(readFile(target).startsWith("%PDF-")) << readFile(target).left(80).toStdString();
            continue;
        }
        EXPECT_FALSE(session.child()->isWindowModified());
        const std::shared_ptr<CBaseDocument> fresh = sheetDocumentFromSql(own, QString());
        const QString loaded = PlanSession::planText(*fresh->GetProject()).join(u'\n');
        EXPECT_EQ(loaded.toStdString(), PlanSession::planText(session.project()).join(u'\n').toStdString());
        EXPECT_TRUE(loaded.contains(QString::fromUtf8(c.task))) << loaded.toStdString();
    }
    EXPECT_EQ(session.disagreement(), "");
}

TEST_F(ExportEndingSession, APlugInsSaveUnderANameWithNoEndingIsRefusedInWordsAndReportedAsFailed) {
    const char *const names[] = {"plan", "plan."};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        expectPlugInSaveRefused(session.dir.file(QString::fromUtf8(name)),
                                QStringLiteral("Cannot save to %1: the name has no ending, and a plan is saved by its "
                                               "ending: .kvt, .pdf, .xml, .xlsx or .xls.")
                                    .arg(QString::fromUtf8(name)));
        EXPECT_TRUE(session.child()->isWindowModified()) << "the plan was taken as saved";
    }
}

// A printout that cannot be written whole (a folder that takes no files; a disk that fills up, as
// under a limit on the size of the files this process may write) is a save that failed: closing
// the new plan and saving it as a PDF on the way says why and keeps the window and its plan; a
// plug-in's save is answered false. The file there stays byte for byte and nothing is left beside it.
TEST_F(ExportEndingSession, APrintoutThatCannotBeWrittenWholeIsAFailedSaveSaidInWords) {
    ASSERT_TRUE(writeFile(session.dir.file(QStringLiteral("notes.txt")), "notes"));
    const QByteArray earlier = "%PDF-1.4 an earlier printout";
    const struct {
        const char *route;   // "close": File > Close, Yes to saving, the name given to Save As
        const char *name;
        bool sizeLimit;      // the files this process writes may not grow past 4 KiB
        const char *cause;   // what the box says after "Cannot write the PDF file NAME: "
    } cases[] = {
        {"close", "notes.txt/plan.pdf", false, "Not a directory"},
        {"close", "full.pdf", true, "The file could not be written whole; is the disk full?"},
        {"plug-in", "notes.txt/plan.pdf", false, "Not a directory"},
        {"plug-in", "full.pdf", true, "The file could not be written whole; is the disk full?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.name);
        const QString target = session.dir.file(QString::fromUtf8(c.name));
        if (c.sizeLimit)
            ASSERT_TRUE(writeFile(target, earlier));
        const QStringList before = folder();
        const QString plan = PlanSession::planText(session.project()).join(u'\n');
        session.boxes.sink->shown.clear();
        // Yes to saving the changes on closing, and to replacing the printout there.
        session.boxes.sink->answers = {QMessageBox::Yes, QMessageBox::Yes};
        bool answered = false;
        {
            rlimit old{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            if (c.sizeLimit) {
                rlimit limited = old;
                limited.rlim_cur = 4096;
                ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
            }
            if (std::string(c.route) == "close") {
                session.files->answers << target;
                EXPECT_TRUE(session.trigger("action_File_Close"));
            } else {
                session.boxes.sink->answers.clear();
                answered = session.window().saveDocument(plugin::toPluginUtf8(target));
            }
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previousHandler);
        }
        PlanSession::settle();
        EXPECT_FALSE(answered) << "the failed printout was reported as written";
        ASSERT_NE(session.window().activeDocumentWindow(), nullptr) << "the window closed and took the plan with it";
        EXPECT_TRUE(session.child()->isWindowModified());
        EXPECT_EQ(PlanSession::planText(session.project()).join(u'\n').toStdString(), plan.toStdString());
        ASSERT_FALSE(session.boxes.shown().isEmpty());
        const CMessageBoxRequest said = session.boxes.shown().back();
        EXPECT_EQ(said.text.toStdString(),
                  QStringLiteral("Critical error:\nCannot write the PDF file %1: %2")
                      .arg(target, QString::fromUtf8(c.cause))
                      .toStdString());
        if (c.sizeLimit)
            EXPECT_EQ(readFile(target), earlier) << "the printout there was replaced";
        EXPECT_EQ(folder(), before) << "something was written beside it";
        EXPECT_EQ(session.disagreement(), "");
    }
}

// Closing a changed new plan (File > Close, or File > Exit) and answering Yes to saving it goes on
// only when the plan itself was saved. A printout or an export written from that Save As is written
// as asked, but the plan is not in it: the window stays open, marked changed, with the plan as it
// was; closing again and answering No closes it.
TEST_F(ExportEndingSession, ClosingAPlanThatWasPrintedOrExportedInsteadOfSavedKeepsItOpen) {
    const struct {
        const char *route;   // the action that closes: the window's close or the program's exit
        const char *name;    // the name given to Save As
        const char *written; // what the file written holds
    } cases[] = {
        {"action_File_Close", "plan.pdf", "%PDF-"},
        {"action_File_Close", "plan.xml", "<Project"},
        {"action_File_Close", "plan.xlsx", "PK"},
        {"action_File_Exit", "exit.pdf", "%PDF-"},
        {"action_File_Exit", "exit.xml", "<Project"},
    };
    bool first = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.name);
        if (!first) {
            session.window().show();
            QApplication::setActiveWindow(&session.window());
            ASSERT_TRUE(session.newPlan());
            session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Survey"));
        }
        first = false;
        ASSERT_TRUE(session.child()->isWindowModified());
        const QString target = session.dir.file(QString::fromUtf8(c.name));
        const QString plan = PlanSession::planText(session.project()).join(u'\n');
        session.boxes.sink->shown.clear();
        session.boxes.sink->answers = {QMessageBox::Yes};  // Yes to saving the changes
        session.files->answers << target;
        {
            WorkbookOpener opener;
            WizardFinish wizard;
            ASSERT_TRUE(session.trigger(c.route));
        }
        PlanSession::settle();
        EXPECT_TRUE(readFile(target).contains(c.written)) << readFile(target).left(80).toStdString();
        EXPECT_TRUE(session.window().isVisible()) << "the program ended with the plan unsaved";
        if (session.window().activeDocumentWindow() == nullptr) {
            ADD_FAILURE() << "the window closed and took the plan with it";
            continue;
        }
        EXPECT_TRUE(session.child()->isWindowModified()) << "the plan was taken as saved";
        EXPECT_TRUE(session.child()->document()->GetFilePath().isEmpty());
        EXPECT_EQ(PlanSession::planText(session.project()).join(u'\n').toStdString(), plan.toStdString());
        EXPECT_EQ(session.disagreement(), "");

        // Closing again, the user gives the changes up.
        session.boxes.sink->shown.clear();
        session.boxes.sink->answers = {QMessageBox::No};
        ASSERT_TRUE(session.trigger(c.route));
        ASSERT_EQ(session.boxes.shown().size(), 1);
        EXPECT_TRUE(session.boxes.shown()[0].text.contains(QStringLiteral("Do you want to save your changes?")))
            << session.boxes.shown()[0].text.toStdString();
        EXPECT_EQ(session.window().activeDocumentWindow(), nullptr);
        EXPECT_TRUE(session.window().ui().mdiArea->subWindowList().isEmpty());
    }
}

TEST_F(ExportEndingSession, AFileThatIsNoCompoundDocumentIsSaidToBeNoneOnce) {
    const QString path = session.dir.file(QStringLiteral("plan.mpp"));
    ASSERT_TRUE(writeFile(path, QByteArray(2000, '\0')));
    session.boxes.sink->shown.clear();
    session.files->answers << path;
    session.action("action_File_Open")->trigger();
    PlanSession::settle();
    ASSERT_EQ(session.boxes.shown().size(), 1);
    const CMessageBoxRequest &box = session.boxes.shown()[0];
    const QString words = box.text + u'\n' + box.detailedText;
    EXPECT_EQ(words.count(QStringLiteral("compound document")), 1) << words.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("The file is not a compound document."))) << words.toStdString();
}

TEST_F(ExportEndingSession, AWorkbookExportNamesEveryCellItLeftCharactersOutOfInABoxThatFits) {
    // The setting: a saved plan of 40 tasks whose names hold a character no workbook cell holds.
    constexpr int kTasks = 40;
    const QString plan = session.dir.file(QStringLiteral("names.kvt"));
    saveTaskPlan(plan, kTasks, QStringLiteral("T%1\x01"));
    ASSERT_TRUE(session.openPlan(plan));
    session.boxes.sink->shown.clear();

    WorkbookOpener opener;
    WizardFinish wizard;
    session.files->answers << session.dir.file(QStringLiteral("names.xlsx"));
    ASSERT_TRUE(session.trigger("action_File_SaveAs"));
    EXPECT_TRUE(wizard.cameUp);
    ASSERT_EQ(session.boxes.shown().size(), 1);
    const CMessageBoxRequest &said = session.boxes.shown()[0];
    QStringList expected{QStringLiteral("Characters: %1 cell(s) held characters a workbook cannot hold (U+0001); they "
                                        "were left out:").arg(kTasks)};
    for (int row = 2; row <= kTasks + 1; ++row)
        expected << QStringLiteral("  Task_Table!B%1").arg(row);
    EXPECT_EQ(said.text.split(u'\n').join(u'|').toStdString(), expected.join(u'|').toStdString());

    // The box shows the first line and lists the cells under it, every one, in a list that scrolls.
    const std::unique_ptr<QMessageBox> box = createMessageBox(said);
    box->show();
    QListView *list = box->findChild<QListView *>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->model(), nullptr);
    EXPECT_EQ(list->model()->rowCount(), kTasks);
    EXPECT_EQ(list->model()->index(kTasks - 1, 0).data().toString(), QStringLiteral("  Task_Table!B%1").arg(kTasks + 1));
    EXPECT_LT(box->height(), box->screen()->availableGeometry().height());
    box->hide();
}

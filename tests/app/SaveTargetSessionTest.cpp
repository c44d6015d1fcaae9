// Saving over a file, as a person does it in the real main window: the save dialog (the program's
// own, run modally) gets a name typed without its extension and Return, and the question about an
// existing file (a modal box) is answered. Every type Save As offers asks under the name it will
// really write and keeps the file on No; a plan open in another window is named in the question;
// a plan whose file is marked read-only says so in its title, and Save neither replaces the file
// nor changes its mode, also when root runs the program.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgramDocumentServices.h"
#include "tests/app/WorkbookPlugin.h"

#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/PluginManager.h"
#include "storage/ComObject.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWizard>

using namespace kvt::test;

namespace {

// The save dialog as the user works it: the program's own file dialog comes up modally; the user
// picks the file type in its type box with the arrow keys, clears the offered name, types the
// name (or keeps the offered one) and presses Return. With no answer left the user cancels.
struct TypedSaveDialogs : IFileDialogSink {
    struct Answer {
        QString typed;  // empty: the offered name is kept
        QString type;   // a part of the file type's text, "(*.xlsx)"; empty: the type offered
    };
    QList<Answer> answers;
    QStringList offered;  // the name in the dialog's name box as each dialog came up

    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &startPath, const QString &filter,
                            QString *selectedFilter, QFileDialog::Options options) override {
        if (answers.isEmpty())
            return QString();
        const Answer answer = answers.takeFirst();
        QFileDialog dialog(parent, caption, startPath, filter);
        dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (selectedFilter && !selectedFilter->isEmpty())
            dialog.selectNameFilter(*selectedFilter);
        QPointer<QFileDialog> shown(&dialog);
        QTimer::singleShot(0, &dialog, [this, shown, answer] {
            if (!QTest::qWaitFor([&] { return shown && shown->isVisible(); }, 5000) || !shown)
                return;
            auto *types = shown->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *name = shown->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!types || !name) {
                ADD_FAILURE() << "the save dialog has no type box or name box";
                shown->reject();
                return;
            }
            offered << name->text();
            if (!answer.type.isEmpty()) {
                int wanted = -1;
                for (int i = 0; i < types->count() && wanted < 0; ++i)
                    if (types->itemText(i).contains(answer.type))
                        wanted = i;
                EXPECT_GE(wanted, 0) << "no file type " << answer.type.toStdString();
                types->setFocus();
                QTest::qWait(150);
                while (shown && wanted >= 0 && types->currentIndex() != wanted)
                    QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
            }
            if (!shown)
                return;
            name->setFocus();
            QTest::qWait(150);
            if (!answer.typed.isEmpty()) {
                QTest::keyClick(name, Qt::Key_Home);
                QTest::keyClick(name, Qt::Key_End, Qt::ShiftModifier);
                QTest::keyClicks(name, answer.typed);
            }
            QTest::keyClick(name, Qt::Key_Return);
        });
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        if (selectedFilter)
            *selectedFilter = dialog.selectedNameFilter();
        return dialog.selectedFiles().value(0);
    }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &, QString *,
                            QFileDialog::Options) override {
        return QString();
    }
    QStringList getOpenFileNames(QWidget *, const QString &, const QString &, const QString &, QString *,
                                 QFileDialog::Options) override {
        return {};
    }
};

// Cancels the export wizard if it comes up, and says whether it did.
class WizardWatch : public QObject {
public:
    WizardWatch() {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *wizard = qobject_cast<QWizard *>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            cameUp = true;
            wizard->button(m_finish ? QWizard::FinishButton : QWizard::CancelButton)->click();
        });
        m_poll.start(10);
    }
    // Finish instead of Cancel.
    void finish() { m_finish = true; }
    bool cameUp = false;

private:
    bool m_finish = false;
    QTimer m_poll;
};

QByteArray checksum(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
                                          : QByteArray();
}

class SaveTargetSession : public ::testing::Test {
protected:
    void SetUp() override {
        CPluginManager &plugins = CPluginManager::instance();
        if (plugins.pluginNameOfModule(QStringLiteral("Tabrel")).isEmpty())
            plugins.loadPlugin(QStringLiteral(KVT_PROGRAM_MODULES_DIR "/Tabrel.so"));
        ASSERT_FALSE(plugins.pluginNameOfModule(QStringLiteral("Tabrel")).isEmpty());
        m_previousFiles = setFileDialogSink(files);
        // The dialogs open in the folder used last: the test's folder, where the files are.
        setLastDirectory(session.dir.path());
        session.boxes.sink->modal = true;
        ASSERT_TRUE(session.newPlan());
        session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Survey"));
    }
    void TearDown() override { setFileDialogSink(m_previousFiles); }

    // The texts of the message boxes shown, one a line.
    std::string shownTexts() const {
        QStringList texts;
        for (const CMessageBoxRequest &request : session.boxes.shown())
            texts << request.text;
        return texts.join(QLatin1Char('\n')).toStdString();
    }
    // Ctrl+S on the sheet, as the user saves.
    void pressSave() {
        session.sheet()->setFocus();
        session.key(Qt::Key_S, Qt::ControlModifier);
    }

    ProgramModules modules;
    ProgramDocumentServices dispatch;
    WorkbookOpener opener;
    PlanSession session;
    std::shared_ptr<TypedSaveDialogs> files = std::make_shared<TypedSaveDialogs>();
    std::shared_ptr<IFileDialogSink> m_previousFiles;
};

}  // namespace

// Save As with a name typed without its extension, over a file of that name and the chosen type:
// the question names the file that would be written, No keeps it byte for byte and brings the
// dialog back (cancelled here), and nothing else happens (no export wizard, no file beside it).
TEST_F(SaveTargetSession, SaveAsABareNameOverAFileOfEveryTypeAsksAndNoKeepsIt) {
    const struct {
        const char *type, *extension;
    } types[] = {{"(*.kvt)", "kvt"}, {"(*.xml)", "xml"}, {"(*.xlsx)", "xlsx"}, {"(*.xls)", "xls"}, {"(*.pdf)", "pdf"}};
    for (const auto &t : types) {
        SCOPED_TRACE(t.extension);
        const QString target = session.dir.file(QStringLiteral("other.") + QLatin1String(t.extension));
        ASSERT_TRUE(writeFile(target, "an earlier file the user keeps"));
        const QByteArray before = checksum(target);
        const QStringList folder = QDir(session.dir.path()).entryList(QDir::Files | QDir::Hidden);
        session.boxes.sink->shown.clear();
        session.boxes.sink->answers = {QMessageBox::No};
        files->answers = {{QStringLiteral("other"), QLatin1String(t.type)}};
        WizardWatch wizard;
        ASSERT_TRUE(session.trigger("action_File_SaveAs"));
        EXPECT_EQ(shownTexts(),
                  QStringLiteral("other.%1 already exists.\nDo you want to replace it?").arg(QLatin1String(t.extension)).toStdString());
        EXPECT_EQ(checksum(target), before) << "other." << t.extension << " was replaced";
        EXPECT_FALSE(wizard.cameUp);
        EXPECT_EQ(QDir(session.dir.path()).entryList(QDir::Files | QDir::Hidden), folder);
        EXPECT_EQ(session.child()->document()->GetFilePath().toStdString(), "") << "the plan took no file";
    }
}

// Yes replaces the file under its final name: a plan, and a workbook through the export wizard.
TEST_F(SaveTargetSession, SaveAsABareNameOverAFileReplacesItOnYes) {
    const QString plan = session.dir.file(QStringLiteral("other.kvt"));
    const QString workbook = session.dir.file(QStringLiteral("wb.xlsx"));
    ASSERT_TRUE(writeFile(plan, "an earlier file"));
    ASSERT_TRUE(writeFile(workbook, "an earlier file"));
    {
        WizardWatch wizard;
        wizard.finish();
        session.boxes.sink->answers = {QMessageBox::Yes};
        files->answers = {{QStringLiteral("wb"), QStringLiteral("(*.xlsx)")}};
        ASSERT_TRUE(session.trigger("action_File_SaveAs"));
        EXPECT_TRUE(wizard.cameUp);
        EXPECT_TRUE(readFile(workbook).startsWith("PK")) << "wb.xlsx is a workbook now";
    }
    session.boxes.sink->answers = {QMessageBox::Yes};
    files->answers = {{QStringLiteral("other"), QStringLiteral("(*.kvt)")}};
    ASSERT_TRUE(session.trigger("action_File_SaveAs"));
    EXPECT_EQ(shownTexts(), "wb.xlsx already exists.\nDo you want to replace it?\n"
                            "other.kvt already exists.\nDo you want to replace it?");
    EXPECT_EQ(session.child()->windowTitle().toStdString(), "other.kvt[*]");
    EXPECT_EQ(session.child()->document()->GetFilePath(), plan);
    EXPECT_EQ(session.savedCopyDisagreement(session.dir.file(QStringLiteral("copy.kvt"))), "");
}

// A plan imported from another program's file has no file of its own: Ctrl+S offers its name and
// Return takes it. The plan of that name is open in another window: the question names that window,
// and No keeps its file.
TEST_F(SaveTargetSession, SavingAnImportedPlanOverAPlanOpenInAnotherWindowNamesThatWindow) {
    const QString plan = session.dir.file(QStringLiteral("p200.kvt"));
    files->answers = {{QStringLiteral("p200"), QStringLiteral("(*.kvt)")}};
    ASSERT_TRUE(session.trigger("action_File_SaveAs"));
    ASSERT_TRUE(QFileInfo::exists(plan));
    const QString xml = session.dir.file(QStringLiteral("p200.xml"));
    files->answers = {{QStringLiteral("p200"), QStringLiteral("(*.xml)")}};
    ASSERT_TRUE(session.trigger("action_File_SaveAs"));
    ASSERT_TRUE(QFileInfo::exists(xml));
    const QByteArray before = checksum(plan);
    session.boxes.sink->shown.clear();

    ASSERT_TRUE(session.window().openDocument(xml, true));
    PlanSession::settle();
    ASSERT_TRUE(session.rebindViews());
    ASSERT_NE(session.child()->document()->GetFilePath(), plan);
    session.boxes.sink->answers = {QMessageBox::No};
    files->answers = {{QString(), QString()}};  // Return on the offered name
    pressSave();
    EXPECT_EQ(files->offered.value(2).toStdString(), "p200");
    EXPECT_EQ(shownTexts(), "p200.kvt already exists and is open in the window \"p200.kvt\".\n"
                            "Do you want to replace it? That window keeps the plan it shows, unsaved.");
    EXPECT_EQ(checksum(plan), before);
}

// A plan whose file is marked read-only (mode 444, the folder writable) opens with the mark in its
// title. Ctrl+S after an edit says the file is read-only and offers Save As: No leaves the file and
// its mode as they were; Save As over the read-only file by its bare name is refused in words and
// the dialog comes back; Yes saves under another name, which carries no mark.
TEST_F(SaveTargetSession, APlanMarkedReadOnlyIsNeverReplaced) {
    const QString path = session.dir.file(QStringLiteral("ro.kvt"));
    {
        auto plan = CHeapComObject<CBaseDocument>::Create();
        plan->Initialize();
        plan->Open(QString());
        plan->Save(path);
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly));
    const QByteArray before = checksum(path);

    ASSERT_TRUE(session.openPlan(path));
    EXPECT_EQ(session.child()->windowTitle().toStdString(), "ro.kvt[*] (Read-Only)");
    session.typeInto(2, session.columnOf(ColumnType::Name), QStringLiteral("Foundations"));
    ASSERT_TRUE(session.child()->isWindowModified());

    session.boxes.sink->shown.clear();
    session.boxes.sink->answers = {QMessageBox::No};
    pressSave();
    EXPECT_EQ(shownTexts(), "ro.kvt is read-only and cannot be replaced.\n"
                            "Do you want to save the plan under another name?");
    EXPECT_EQ(checksum(path), before);
    const int ownerGroupOther = 0x7077;  // the "user" bits depend on who runs the test
    EXPECT_EQ(int(QFileInfo(path).permissions()) & ownerGroupOther, int(readOnly) & ownerGroupOther);
    EXPECT_TRUE(session.child()->isWindowModified());

    // Yes: the save dialog; the read-only file's bare name is refused, then another name is taken.
    session.boxes.sink->shown.clear();
    session.boxes.sink->answers = {QMessageBox::Yes, QMessageBox::Ok};
    files->answers = {{QStringLiteral("ro"), QStringLiteral("(*.kvt)")}, {QStringLiteral("rw"), QStringLiteral("(*.kvt)")}};
    pressSave();
    EXPECT_EQ(shownTexts(), "ro.kvt is read-only and cannot be replaced.\n"
                            "Do you want to save the plan under another name?\n"
                            "ro.kvt is read-only and cannot be replaced.\nChoose another name.");
    EXPECT_EQ(files->offered.value(1).toStdString(), "ro.kvt");
    EXPECT_EQ(checksum(path), before);
    EXPECT_EQ(session.child()->windowTitle().toStdString(), "rw.kvt[*]");
    EXPECT_FALSE(session.child()->isWindowModified());
    EXPECT_TRUE(QFileInfo::exists(session.dir.file(QStringLiteral("rw.kvt"))));
}

// a.kvt and b.kvt open in two windows; in a's window the plan is saved over b.kvt, each way a save
// asks about a plan open in another window. The question names b's window and says it keeps its
// plan unsaved; after Yes that window shows the changed mark, and File > Close there asks to save
// (Cancel keeps it open; Yes writes its plan back to b.kvt, which a fresh load then holds).
TEST_F(SaveTargetSession, APlanFileReplacedFromAnotherWindowLeavesItsWindowChangedAndClosingItAsks) {
    const struct {
        const char *name;
        const char *command;  // a main window action; null: Ctrl+S on the sheet
        TypedSaveDialogs::Answer answer;
        bool savedBefore;  // a's plan has a file of its own before the save
    } ways[] = {
        {"Save As by a bare name", "action_File_SaveAs", {QStringLiteral("b"), QStringLiteral("(*.kvt)")}, true},
        {"Save As by the whole name", "action_File_SaveAs", {QStringLiteral("b.kvt"), QString()}, true},
        {"Ctrl+S of a plan never saved", nullptr, {QStringLiteral("b"), QStringLiteral("(*.kvt)")}, false},
    };
    QMdiArea *area = session.window().ui().mdiArea;
    int round = 0;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        const QString folder = session.dir.file(QStringLiteral("round%1").arg(++round));
        ASSERT_TRUE(QDir().mkpath(folder));
        setLastDirectory(folder);
        const QString b = folder + QStringLiteral("/b.kvt");
        {
            auto plan = CHeapComObject<CBaseDocument>::Create();
            plan->Initialize();
            plan->Open(QString());
            plan->GetScheduleEngine()->addTask(1)->SetName(QStringLiteral("Bridge"));
            plan->Save(b);
        }
        // a: a new plan with one task, saved as a.kvt where the case wants a file of its own.
        ASSERT_TRUE(session.trigger("action_File_New"));
        ASSERT_TRUE(session.rebindViews());
        CMdiChild *aWindow = session.child();
        session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Survey"));
        if (way.savedBefore) {
            files->answers = {{QStringLiteral("a"), QStringLiteral("(*.kvt)")}};
            ASSERT_TRUE(session.trigger("action_File_SaveAs"));
            ASSERT_EQ(aWindow->document()->GetFilePath(), folder + QStringLiteral("/a.kvt"));
        }
        ASSERT_TRUE(session.openPlan(b));
        CMdiChild *bWindow = session.child();
        ASSERT_NE(bWindow, aWindow);
        ASSERT_FALSE(bWindow->isWindowModified());
        const QStringList bPlan = PlanSession::planText(session.project());

        area->setActiveSubWindow(aWindow);
        ASSERT_TRUE(session.rebindViews());
        ASSERT_EQ(session.child(), aWindow);
        session.boxes.sink->shown.clear();
        session.boxes.sink->answers = {QMessageBox::Yes};
        files->answers = {way.answer};
        if (way.command)
            ASSERT_TRUE(session.trigger(way.command));
        else
            pressSave();
        EXPECT_EQ(shownTexts(), "b.kvt already exists and is open in the window \"b.kvt\".\n"
                                "Do you want to replace it? That window keeps the plan it shows, unsaved.");
        EXPECT_EQ(aWindow->document()->GetFilePath(), b) << "a's plan went to b.kvt";
        EXPECT_FALSE(aWindow->isWindowModified());
        EXPECT_TRUE(bWindow->isWindowModified()) << "b's window shows no changed mark";

        // File > Close in b's window asks; Cancel keeps the window, Yes saves its plan.
        area->setActiveSubWindow(bWindow);
        ASSERT_TRUE(session.rebindViews());
        session.boxes.sink->shown.clear();
        session.boxes.sink->answers = {QMessageBox::Cancel};
        ASSERT_TRUE(session.trigger("action_File_Close"));
        EXPECT_EQ(shownTexts(), "The document \"b.kvt\" has been modified.\nDo you want to save your changes?");
        ASSERT_TRUE(area->subWindowList().contains(bWindow)) << "closed without asking";
        session.boxes.sink->shown.clear();
        session.boxes.sink->answers = {QMessageBox::Yes};
        ASSERT_TRUE(session.trigger("action_File_Close"));
        PlanSession::settle();
        EXPECT_FALSE(area->subWindowList().contains(bWindow));
        area->setActiveSubWindow(aWindow);
        ASSERT_TRUE(session.trigger("action_File_Close"));
        EXPECT_FALSE(area->subWindowList().contains(aWindow));
        EXPECT_EQ(shownTexts(), "The document \"b.kvt\" has been modified.\nDo you want to save your changes?")
            << "a's window, saved, closes without a question";
        auto reloaded = CHeapComObject<CBaseDocument>::Create();
        reloaded->Initialize();
        reloaded->Open(b);
        EXPECT_EQ(PlanSession::planText(*reloaded->GetProject()), bPlan);
    }
}

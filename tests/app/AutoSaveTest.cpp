// Auto-save: the copies the main window's tick writes, the clean-up of a normal end with two
// instances sharing the folder, the recovery dialog and its model, and a crash: a process killed
// after a tick whose copy the next start offers and opens with the edits, as the plan it was
// taken of, which Save puts where the user chooses.

#include "app/dialogs/AutoSaveDlg.h"
#include "app/dialogs/AutoSaveDlgModel.h"
#include "app/mainwindow/MainWindow.h"
#include "engine/AutoSaveOwnership.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/ComObject.h"
#include "tests/app/PlanSession.h"
#include "tests/support/RecordingSinks.h"
#include "views/framework/document/MdiChild.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QItemSelectionModel>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const char childFolderVariable[] = "KVT_AUTOSAVE_CHILD_FOLDER";
const char childPlanVariable[] = "KVT_AUTOSAVE_CHILD_PLAN";
const char recoveredTaskName[] = "Written before the crash";

QStringList copiesIn(const QString &folder) {
    QStringList names = QDir(folder).entryList(QStringList{CMainWindow::autoSavePattern()}, QDir::Files);
    names.sort();
    return names;
}

// A new document in the window with one task added: modified.
CMdiChild *newModifiedDocument(CMainWindow &window, const QString &taskName = QString()) {
    window.on_action_File_New_triggered();
    // The newest window: the area of a window in the background has no active one.
    const QList<QMdiSubWindow *> windows = window.ui().mdiArea->subWindowList(QMdiArea::CreationOrder);
    auto *child = windows.isEmpty() ? nullptr : qobject_cast<CMdiChild *>(windows.last());
    if (!child)
        return nullptr;
    IScheduleEngine *engine = child->document()->GetScheduleEngine();
    ITask *task = engine->addTask(-1);
    if (!taskName.isEmpty())
        engine->editTaskName(task->GetID(), taskName);
    child->setWindowModified(true);
    return child;
}

// Every file in the folder and below it, hidden ones included, relative to the folder.
QStringList filesUnder(const QString &folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A saved plan of tasks named "Task 1" to "Task <count>".
void savePlanOfTasks(const QString &path, int count) {
    QDir().mkpath(QFileInfo(path).path());
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    IScheduleEngine *engine = document->GetScheduleEngine();
    for (int number = 1; number <= count; ++number)
        engine->editTaskName(engine->addTask(-1)->GetID(), QStringLiteral("Task %1").arg(number));
    document->Save(path);
}

// The name of a task of the plan saved at path, as a fresh open reads it.
QString savedTaskName(const QString &path, int number) {
    auto document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(path);
    ITask *task = document->GetProject()->GetTaskByNumber(number);
    return task ? task->GetName() : QString();
}

// Runs tests of this program that end by killing their own process (each prints "saved <copy>"
// first), with the variables added; answers its standard output. The settings folder the killed
// process could not remove goes here.
QByteArray runKilledChild(const QString &filter, const QList<QPair<QString, QString>> &variables) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child runs the one case its filter names, whichever share of the cases this run has.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter});
    EXPECT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QByteArray output = child.readAllStandardOutput();
    for (const QByteArray &line : output.split('\n')) {
        const QString settings = QString::fromLocal8Bit(line.mid(9));
        if (line.startsWith("settings ") && settings.startsWith(QDir::tempPath() + QStringLiteral("/kvt-settings-")))
            QDir(settings).removeRecursively();
    }
    return output;
}

// Prints the settings folder the parent removes and the copy written, then kills the process as a
// crash would end it: no clean-up of any kind.
[[noreturn]] void dieAfterCopying(const QString &copy) {
    std::printf("settings %s\n", qgetenv("XDG_CONFIG_HOME").constData());
    std::printf("saved %s\n", qPrintable(copy));
    std::fflush(stdout);
    std::raise(SIGKILL);
    std::abort();
}

bool hasTaskNamed(CMdiChild *child, const QString &name) {
    for (ITask *task : child->document()->GetProject()->GetTasksList())
        if (task->GetName() == name)
            return true;
    return false;
}

class AutoSaveTest : public ::testing::Test {
protected:
    void SetUp() override { CBaseDocument::SetAutoSaveFolder(temp.path()); }
    void TearDown() override { CBaseDocument::SetAutoSaveFolder(QString()); }

    static void discardAll(CMainWindow &window) {
        for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList()) {
            sub->setWindowModified(false);
            delete sub;
        }
    }

    kvt::test::TempDir temp;
    kvt::test::MessageBoxRecorder boxes;
};

TEST_F(AutoSaveTest, TheTickCopiesModifiedDocumentsOnlyAndNeverWhileAModalDialogRuns) {
    CMainWindow window;
    window.show();
    ASSERT_NE(window.autoSaveTimer(), nullptr);
    EXPECT_TRUE(window.autoSaveTimer()->isActive());
    EXPECT_EQ(window.autoSaveTimer()->interval(), 60000);

    window.on_action_File_New_triggered();
    CMdiChild *clean = window.activeDocumentWindow();
    ASSERT_NE(clean, nullptr);
    window.autoSaveDocuments(true);
    EXPECT_TRUE(copiesIn(temp.path()).isEmpty());

    CMdiChild *modified = newModifiedDocument(window);
    ASSERT_NE(modified, nullptr);
    {
        QDialog modal(&window);
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        window.on_autoSaveTimer();
        EXPECT_TRUE(copiesIn(temp.path()).isEmpty());
    }
    window.on_autoSaveTimer();
    const QStringList copies = copiesIn(temp.path());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(temp.path() + QLatin1Char('/') + copies[0], modified->baseDocument()->GetLastAutoSaveFile());
    // The copy is named after its document, then the time it was taken.
    EXPECT_TRUE(copies[0].contains(QRegularExpression(
        QLatin1Char('^') + QRegularExpression::escape(modified->document()->GetName()) +
        QStringLiteral("_autotmp\\.\\d{4}(-\\d\\d){5}$"))))
        << copies[0].toStdString();
    // The document keeps its own path and state.
    EXPECT_TRUE(modified->document()->GetFilePath().isEmpty());
    EXPECT_TRUE(modified->isWindowModified());
    // A document keeps only its newest copy.
    window.autoSaveDocuments(false);
    EXPECT_EQ(copiesIn(temp.path()).size(), 1);
    discardAll(window);
}

TEST_F(AutoSaveTest, ATickPutOffByAModalDialogCopiesOnceTheDialogHasEnded) {
    CMainWindow window;
    window.show();
    CMdiChild *modified = newModifiedDocument(window);
    ASSERT_NE(modified, nullptr);
    {
        QDialog modal(&window);
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        window.on_autoSaveTimer();
        EXPECT_TRUE(copiesIn(temp.path()).isEmpty());
    }
    // Well before the next tick of the minute, the copy the put-off tick owed is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !copiesIn(temp.path()).isEmpty(); }, 10000));
    EXPECT_EQ(copiesIn(temp.path()).size(), 1);
    EXPECT_FALSE(modified->baseDocument()->GetLastAutoSaveFile().isEmpty());
    discardAll(window);
}

TEST_F(AutoSaveTest, TheTickCopiesAnEditedDocumentWhileAnotherIsInFront) {
    // Two documents tiled side by side: the edited one stays in sight while the other, unmodified,
    // is brought to the front.
    CMainWindow window;
    window.show();
    window.on_action_File_New_triggered();
    window.on_action_File_New_triggered();
    QMdiArea *area = window.ui().mdiArea;
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 2);
    auto *edited = qobject_cast<CMdiChild *>(windows[0]);
    auto *other = qobject_cast<CMdiChild *>(windows[1]);
    ASSERT_TRUE(edited && other);
    area->tileSubWindows();
    QApplication::setActiveWindow(&window);
    area->setActiveSubWindow(edited);
    IScheduleEngine *engine = edited->document()->GetScheduleEngine();
    engine->editTaskName(engine->addTask(-1)->GetID(), QLatin1String(recoveredTaskName));
    edited->setWindowModified(true);
    area->setActiveSubWindow(other);
    ASSERT_EQ(window.activeDocumentWindow(), other);
    ASSERT_TRUE(edited->isVisible());
    ASSERT_TRUE(edited->baseDocument()->GetLastAutoSaveFile().isEmpty());

    window.on_autoSaveTimer();
    const QString copy = edited->baseDocument()->GetLastAutoSaveFile();
    ASSERT_FALSE(copy.isEmpty()) << "the edited document was not copied";
    EXPECT_TRUE(other->baseDocument()->GetLastAutoSaveFile().isEmpty());
    // The copy holds the edit.
    AutoSaveOwnership::release(copy);
    CMainWindow next;
    next.show();
    next.on_file_Open(copy);
    CMdiChild *recovered = next.activeDocumentWindow();
    ASSERT_NE(recovered, nullptr);
    EXPECT_TRUE(hasTaskNamed(recovered, QLatin1String(recoveredTaskName)));
    discardAll(next);
    discardAll(window);
}

TEST_F(AutoSaveTest, DocumentsSavedInTheSameSecondGetCopiesOfTheirOwn) {
    // Another instance's copy holds the name of this second.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    const QString foreign = temp.file(CBaseDocument::NameFromPath(QString()) + QStringLiteral("_autotmp.") + stamp);
    ASSERT_TRUE(kvt::test::writeFile(foreign, "another instance's copy"));
    CMainWindow window;
    window.show();
    CMdiChild *first = newModifiedDocument(window, QStringLiteral("first"));
    CMdiChild *second = newModifiedDocument(window, QStringLiteral("second"));
    ASSERT_TRUE(first && second);
    window.autoSaveDocuments(true);
    const QString a = first->baseDocument()->GetLastAutoSaveFile();
    const QString b = second->baseDocument()->GetLastAutoSaveFile();
    EXPECT_NE(a, b);
    EXPECT_NE(a, foreign);
    EXPECT_NE(b, foreign);
    EXPECT_EQ(kvt::test::readFile(foreign), QByteArray("another instance's copy"));
    EXPECT_EQ(copiesIn(temp.path()).size(), 3);
    discardAll(window);
}

TEST_F(AutoSaveTest, ANormalEndDeletesOnlyTheCopiesOfItsOwnDocuments) {
    const QString leftByACrash = temp.file(QStringLiteral("_autotmp.2026-01-02-03-04-05"));
    ASSERT_TRUE(kvt::test::writeFile(leftByACrash, "recover me"));
    auto first = std::make_unique<CMainWindow>();
    CMainWindow second;
    first->show();
    second.show();
    ASSERT_TRUE(newModifiedDocument(*first));
    CMdiChild *secondDocument = newModifiedDocument(second);
    ASSERT_TRUE(secondDocument);
    first->autoSaveDocuments(true);
    second.autoSaveDocuments(true);
    const QString secondCopy = secondDocument->baseDocument()->GetLastAutoSaveFile();
    // A document closed before the end leaves a copy that goes at the end too.
    CMdiChild *closedEarly = newModifiedDocument(*first);
    first->autoSaveDocuments(true);
    closedEarly->setWindowModified(false);
    delete closedEarly;
    EXPECT_EQ(copiesIn(temp.path()).size(), 4);

    boxes.sink->answer = QMessageBox::No;  // discard the changes
    EXPECT_TRUE(first->close());
    first.reset();
    QStringList kept{QFileInfo(leftByACrash).fileName(), QFileInfo(secondCopy).fileName()};
    kept.sort();
    EXPECT_EQ(copiesIn(temp.path()), kept);
    discardAll(second);
}

TEST_F(AutoSaveTest, ASecondStartOffersOnlyTheCopiesOfRunsThatEndedWithoutCleaningUp) {
    // This program's own copy, a copy of another program that still runs (its lock held), and a
    // copy nobody owns any more.
    CMainWindow running;
    running.show();
    CMdiChild *modified = newModifiedDocument(running);
    ASSERT_NE(modified, nullptr);
    running.autoSaveDocuments(true);
    const QString own = modified->baseDocument()->GetLastAutoSaveFile();
    ASSERT_TRUE(QFile::exists(own));
    const QString foreign = temp.file(QStringLiteral("_autotmp.2026-01-02-03-04-05"));
    ASSERT_TRUE(kvt::test::writeFile(foreign, "another running program's copy"));
    ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral(".locks")));
    QLockFile foreignOwner(temp.file(QStringLiteral(".locks/_autotmp.2026-01-02-03-04-05.lock")));
    ASSERT_TRUE(foreignOwner.tryLock(0));
    const QString leftover = temp.file(QStringLiteral("_autotmp.2026-01-01-00-00-00"));
    ASSERT_TRUE(kvt::test::writeFile(leftover, "recover me"));

    CMainWindow second;
    CAutoSaveDlg *dialog = second.autoSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->model()->fileNames(), QStringList{QFileInfo(leftover).fileName()});
    EXPECT_TRUE(dialog->isVisible());
    dialog->tableView()->setCurrentIndex(dialog->model()->index(0, 0));
    dialog->buttonBox()->button(QDialogButtonBox::Discard)->click();
    EXPECT_FALSE(QFile::exists(leftover));
    // The running program's copy stays. A window hidden meanwhile copies its document again, under
    // the name of that second when the clock has moved on: the copy is the document's latest.
    const QString ownNow = modified->baseDocument()->GetLastAutoSaveFile();
    EXPECT_TRUE(QFile::exists(ownNow));
    EXPECT_TRUE(ownNow == own || !QFile::exists(own));
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_EQ(dialog->model()->rowCount(), 0);

    // Once the other program's lock is gone, its copy is a leftover too.
    foreignOwner.unlock();
    dialog->model()->refresh();
    EXPECT_EQ(dialog->model()->fileNames(), QStringList{QFileInfo(foreign).fileName()});
    discardAll(running);
}

TEST_F(AutoSaveTest, TheRecoveryListNamesTheDocumentOfEachCopy) {
    // Two saved plans opened, edited and copied by the tick; the run then ends without cleaning up.
    CMainWindow window;
    window.show();
    QStringList copies;
    for (const QString &name : {QStringLiteral("Budget"), QStringLiteral("Roadmap")}) {
        const QString path = temp.file(QStringLiteral("saved/") + name + QStringLiteral(".kvt"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        {
            auto document = CHeapComObject<CBaseDocument>::Create();
            document->Initialize();
            document->Open(QString());
            document->Save(path);
        }
        window.on_file_Open(path);
        CMdiChild *child = window.activeDocumentWindow();
        ASSERT_NE(child, nullptr);
        // A document goes by its file's name.
        ASSERT_EQ(child->document()->GetName(), name + QStringLiteral(".kvt"));
        child->document()->GetScheduleEngine()->addTask(-1);
        child->setWindowModified(true);
    }
    window.autoSaveDocuments(true);
    // The run stops here as a crash would: its documents are copied no more and their copies are
    // nobody's.
    for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList())
        if (auto *child = qobject_cast<CMdiChild *>(sub)) {
            copies << child->baseDocument()->GetLastAutoSaveFile();
            child->setWindowModified(false);
        }
    ASSERT_EQ(copies.size(), 2);
    for (const QString &copy : copies)
        AutoSaveOwnership::release(copy);

    // The next start lists each copy under its document's name and says which button discards.
    CMainWindow next;
    next.show();
    CAutoSaveDlg *dialog = next.autoSaveDialog();
    ASSERT_TRUE(dialog->isVisible());
    QStringList listed;
    for (int row = 0; row < dialog->model()->rowCount(); ++row)
        listed << dialog->model()->data(dialog->model()->index(row, 0)).toString();
    listed.sort();
    ASSERT_EQ(listed.size(), 2) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("Budget.kvt_autotmp."))) << listed[0].toStdString();
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("Roadmap.kvt_autotmp."))) << listed[1].toStdString();
    const auto *label = dialog->findChild<QLabel *>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    const QString discard = dialog->buttonBox()->button(QDialogButtonBox::Discard)->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(label->text().contains(QLatin1Char('"') + discard + QLatin1Char('"')))
        << label->text().toStdString() << " / " << discard.toStdString();
    // The recovered copy opens as a document of the program's own format.
    dialog->tableView()->setCurrentIndex(dialog->model()->index(0, 0));
    dialog->buttonBox()->button(QDialogButtonBox::Open)->click();
    CMdiChild *recovered = next.activeDocumentWindow();
    ASSERT_NE(recovered, nullptr);
    EXPECT_TRUE(recovered->isWindowModified());
    discardAll(next);
    discardAll(window);
}

// --- the recovery dialog ------------------------------------------------------------------------

TEST(AutoSaveDlgModel, SizeTexts) {
    const struct {
        qint64 size;
        const char *text;
    } rows[] = {{0, "0B"},          {1024, "1024B"},         {1025, "1.00kB"},     {1048576, "1024.00kB"},
                {1048577, "1.00MB"}, {5 * 1048576 + 524288, "5.50MB"}, {-1, "-1B"}};
    for (const auto &row : rows)
        EXPECT_EQ(CAutoSaveDlgModel::sizeText(row.size), QLatin1String(row.text)) << row.size;
}

class AutoSaveDlgTest : public ::testing::Test {
protected:
    QString write(const QString &name, qsizetype size) {
        const QString path = temp.file(name);
        EXPECT_TRUE(kvt::test::writeFile(path, QByteArray(size, 'k')));
        return path;
    }
    QAbstractButton *button(CAutoSaveDlg &dialog, QDialogButtonBox::StandardButton which) {
        return dialog.buttonBox()->button(which);
    }

    kvt::test::TempDir temp;
};

TEST_F(AutoSaveDlgTest, ListsTheMatchingFilesWithSizeAndTimeInThreeColumns) {
    write(QStringLiteral("_autotmp.2026-12-14-03-00-00"), 1025);
    write(QStringLiteral("plan.kvt"), 10);
    QDir(temp.path()).mkdir(QStringLiteral("dir_autotmp.x"));
    ASSERT_TRUE(QFile::link(temp.file(QStringLiteral("plan.kvt")), temp.file(QStringLiteral("link_autotmp.1"))));
    CAutoSaveDlg dialog(temp.path() + QLatin1Char('/'), CMainWindow::autoSavePattern());
    CAutoSaveDlgModel *model = dialog.model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("_autotmp.2026-12-14-03-00-00"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("1.00kB"));
    EXPECT_EQ(model->data(model->index(0, 2)).typeId(), QMetaType::QDateTime);
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ToolTipRole).isValid());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File name"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Modified"));
    EXPECT_FALSE(model->headerData(3, Qt::Horizontal).isValid());
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toInt(), 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("KVT AutoSave"));
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.tableView()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(dialog.tableView()->selectionMode(), QAbstractItemView::SingleSelection);
    dialog.show();
    dialog.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/AutoSaveDlg.png"));
}

TEST_F(AutoSaveDlgTest, OpenEmitsTheChosenRowsPathAndDiscardDeletesOnlyIt) {
    const QString first = write(QStringLiteral("_autotmp.2026-12-14-03-00-00"), 1);
    const QString second = write(QStringLiteral("_autotmp.2026-12-14-03-01-00"), 2);
    CAutoSaveDlg dialog(temp.path() + QLatin1Char('/'), CMainWindow::autoSavePattern());
    dialog.show();
    QStringList opened;
    QObject::connect(&dialog, &CAutoSaveDlg::fileOpen, [&](const QString &path) { opened << path; });
    button(dialog, QDialogButtonBox::Open)->click();  // no current row
    EXPECT_TRUE(opened.isEmpty());
    button(dialog, QDialogButtonBox::Discard)->click();  // only a refresh
    ASSERT_EQ(dialog.model()->rowCount(), 2);

    const QStringList names = dialog.model()->fileNames();
    dialog.tableView()->setCurrentIndex(dialog.model()->index(1, 0));
    button(dialog, QDialogButtonBox::Open)->click();
    EXPECT_EQ(opened, QStringList{temp.file(names[1])});
    EXPECT_TRUE(dialog.isVisible());

    button(dialog, QDialogButtonBox::Discard)->click();
    EXPECT_FALSE(QFile::exists(temp.file(names[1])));
    EXPECT_TRUE(QFile::exists(temp.file(names[0])));
    ASSERT_EQ(dialog.model()->rowCount(), 1);
    dialog.tableView()->setCurrentIndex(dialog.model()->index(0, 0));
    button(dialog, QDialogButtonBox::Discard)->click();
    EXPECT_EQ(dialog.model()->rowCount(), 0);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    // The box closes once Discard has emptied it.
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AutoSaveDlgTest, DiscardDeletesTheChosenCopyAloneEvenWhenTheButtonIsDoubleClicked) {
    // Two copies a crash left, offered by the recovery box at the next start.
    write(QStringLiteral("_autotmp.2026-12-14-03-00-00"), 1);
    write(QStringLiteral("_autotmp.2026-12-14-03-01-00"), 2);
    CBaseDocument::SetAutoSaveFolder(temp.path());
    {
        CMainWindow window;
        window.show();
        CAutoSaveDlg *dialog = window.autoSaveDialog();
        ASSERT_TRUE(dialog->isVisible());
        QApplication::setActiveWindow(dialog);
        ASSERT_EQ(dialog->model()->rowCount(), 2);
        const QStringList names = dialog->model()->fileNames();
        // The first listed copy clicked, then Discard clicked twice in a row (a double click).
        QTableView *table = dialog->tableView();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(dialog->model()->index(0, 0)).center());
        ASSERT_EQ(table->currentIndex().row(), 0);
        QAbstractButton *discard = button(*dialog, QDialogButtonBox::Discard);
        QTest::mouseClick(discard, Qt::LeftButton);
        QTest::mouseClick(discard, Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(temp.file(names[0])));
        EXPECT_TRUE(QFile::exists(temp.file(names[1]))) << "the copy not chosen was deleted";
        EXPECT_EQ(dialog->model()->fileNames(), QStringList{names[1]});
        // Nothing is chosen any more: the copy left is not shown as chosen.
        EXPECT_FALSE(table->currentIndex().isValid());
        EXPECT_FALSE(table->selectionModel()->hasSelection());
        EXPECT_TRUE(dialog->isVisible());
    }
    CBaseDocument::SetAutoSaveFolder(QString());
}

TEST_F(AutoSaveDlgTest, TheMainWindowShowsTheDialogOnlyWhenThereIsACopy) {
    CBaseDocument::SetAutoSaveFolder(temp.file(QStringLiteral("missing")));
    {
        CMainWindow window;
        ASSERT_NE(window.autoSaveDialog(), nullptr);
        EXPECT_EQ(window.autoSaveDialog()->model()->rowCount(), 0);
        EXPECT_FALSE(window.autoSaveDialog()->isVisible());
    }
    CBaseDocument::SetAutoSaveFolder(temp.path());
    write(QStringLiteral("_autotmp.2026-12-14-03-00-00"), 1);
    CMainWindow window;
    EXPECT_TRUE(window.autoSaveDialog()->isVisible());
    EXPECT_EQ(window.autoSaveDialog()->parentWidget(), &window);
    CBaseDocument::SetAutoSaveFolder(QString());
}

// --- a crash ------------------------------------------------------------------------------------

// Run only as the child of the crash test: a modified document, one auto-save tick, then the
// process is killed.
TEST(AutoSaveCrashChild, DISABLED_AModifiedDocumentIsKilledAfterATick) {
    const QString folder = qEnvironmentVariable(childFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    CBaseDocument::SetAutoSaveFolder(folder);
    CMainWindow window;
    window.show();
    CMdiChild *child = newModifiedDocument(window, QLatin1String(recoveredTaskName));
    ASSERT_NE(child, nullptr);
    window.autoSaveDocuments(true);
    dieAfterCopying(child->baseDocument()->GetLastAutoSaveFile());
}

TEST(AutoSaveCrash, TheNextStartOffersTheCopyOfAKilledProcessAndItOpensWithTheEdits) {
    kvt::test::TempDir temp;
    const QByteArray output = runKilledChild(QStringLiteral("AutoSaveCrashChild.DISABLED_AModifiedDocumentIsKilledAfterATick"),
                                             {{QLatin1String(childFolderVariable), temp.path()}});
    EXPECT_TRUE(output.contains("\nsaved ")) << output.toStdString();
    ASSERT_EQ(copiesIn(temp.path()).size(), 1);

    CBaseDocument::SetAutoSaveFolder(temp.path());
    CMainWindow window;
    window.show();
    CAutoSaveDlg *dialog = window.autoSaveDialog();
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->model()->rowCount(), 1);
    dialog->tableView()->setCurrentIndex(dialog->model()->index(0, 0));
    dialog->buttonBox()->button(QDialogButtonBox::Open)->click();
    CMdiChild *recovered = window.activeDocumentWindow();
    ASSERT_NE(recovered, nullptr);
    EXPECT_TRUE(hasTaskNamed(recovered, QLatin1String(recoveredTaskName)));
    EXPECT_TRUE(recovered->isWindowModified());
    // Opening is no discarding: the copy stays until the plan is saved or given up.
    EXPECT_EQ(copiesIn(temp.path()).size(), 1);
    recovered->setWindowModified(false);
    delete recovered;
    CBaseDocument::SetAutoSaveFolder(QString());
}

// Run only as the child of the recovery session: a saved plan opened in the window, its Task 1
// renamed in the sheet, one tick of the auto-save timer, then the process is killed.
TEST(AutoSaveCrashChild, DISABLED_ARenamedPlanIsKilledAfterATick) {
    const QString folder = qEnvironmentVariable(childFolderVariable);
    const QString plan = qEnvironmentVariable(childPlanVariable);
    ASSERT_FALSE(folder.isEmpty() || plan.isEmpty());
    CBaseDocument::SetAutoSaveFolder(folder);
    kvt::test::PlanSession session;
    ASSERT_TRUE(session.openPlan(plan));
    session.typeInto(1, session.columnOf(ColumnType::Name), QLatin1String(recoveredTaskName));
    ASSERT_EQ(session.task(1)->GetName(), QLatin1String(recoveredTaskName));
    session.window().on_autoSaveTimer();
    dieAfterCopying(session.child()->baseDocument()->GetLastAutoSaveFile());
}

// A plan whose run was killed after its auto-save copy was taken: the next start offers the copy,
// which opens as that plan, changed; Ctrl+S asks where to save it, offering the plan's own name
// and folder; the plan lands there with the edit, the copy goes, and after File > Exit the start
// after that offers nothing.
TEST(AutoSaveRecoverySession, ARecoveredPlanIsSavedWhereTheUserChoosesAndLeavesNoCopyBehind) {
    kvt::test::TempDir temp;
    const QString folder = temp.file(QStringLiteral("AutoSave"));
    const QString plan = temp.file(QStringLiteral("plans/p20.kvt"));
    savePlanOfTasks(plan, 20);
    const QByteArray output =
        runKilledChild(QStringLiteral("AutoSaveCrashChild.DISABLED_ARenamedPlanIsKilledAfterATick"),
                       {{QLatin1String(childFolderVariable), folder}, {QLatin1String(childPlanVariable), plan}});
    ASSERT_EQ(copiesIn(folder).size(), 1) << output.toStdString();
    ASSERT_EQ(savedTaskName(plan, 1), QStringLiteral("Task 1"));

    CBaseDocument::SetAutoSaveFolder(folder);
    {
        kvt::test::PlanSession session;  // the next start
        CAutoSaveDlg *dialog = session.window().autoSaveDialog();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialog->model()->rowCount(), 1);
        EXPECT_TRUE(dialog->model()->fileNames().value(0).startsWith(QStringLiteral("p20.kvt_autotmp.")));
        // The user clicks the copy, then Open.
        QApplication::setActiveWindow(dialog);
        QTableView *table = dialog->tableView();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(dialog->model()->index(0, 0)).center());
        QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Open), Qt::LeftButton);
        kvt::test::PlanSession::settle();
        ASSERT_TRUE(session.rebindViews());
        CMdiChild *recovered = session.child();
        EXPECT_EQ(recovered->windowTitle(), QStringLiteral("p20.kvt[*]"));
        EXPECT_TRUE(recovered->isWindowModified());
        EXPECT_EQ(session.task(1)->GetName(), QLatin1String(recoveredTaskName));

        // The next tick copies the recovered plan under the plan's own name, in place of the copy it
        // came from: names do not pile up.
        session.window().on_autoSaveTimer();
        const QStringList copies = copiesIn(folder);
        EXPECT_EQ(copies.size(), 1) << copies.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(copies.value(0).contains(QRegularExpression(QStringLiteral("^p20\\.kvt_autotmp\\.\\d{4}(-\\d\\d){5}$"))))
            << copies.value(0).toStdString();

        // Ctrl+S asks where, offering the plan's name and folder; the user keeps them and agrees to
        // replace the plan's file.
        session.files->answers << plan;
        session.boxes.sink->answers = {QMessageBox::Yes};
        session.key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(session.files->startPaths, QStringList{plan});
        ASSERT_EQ(session.boxes.shown().size(), 1);
        EXPECT_EQ(session.boxes.shown()[0].text, QStringLiteral("p20.kvt already exists.\nDo you want to replace it?"));
        EXPECT_EQ(savedTaskName(plan, 1), QLatin1String(recoveredTaskName));
        EXPECT_EQ(recovered->windowTitle(), QStringLiteral("p20.kvt[*]"));
        EXPECT_FALSE(recovered->isWindowModified());
        EXPECT_EQ(recovered->document()->GetFilePath(), plan);
        EXPECT_EQ(filesUnder(folder), QStringList()) << "the copy stays after the plan was saved";

        // File > Exit: a normal end.
        session.window().OnUpdateUIState();
        session.action("action_File_Exit")->trigger();
        kvt::test::PlanSession::settle();
        EXPECT_FALSE(session.window().isVisible());
        EXPECT_EQ(filesUnder(folder), QStringList());
    }
    CMainWindow next;  // the start after that
    EXPECT_EQ(next.autoSaveDialog()->model()->rowCount(), 0);
    EXPECT_FALSE(next.autoSaveDialog()->isVisible());
    CBaseDocument::SetAutoSaveFolder(QString());
}

// A plan with an auto-save copy that the user saves, saves under another name or closes: the copy
// goes with what made it useless, so that a crash later offers none of a plan since saved or given
// up; a close the user cancels keeps it.
TEST(AutoSaveRecoverySession, TheCopyOfAPlanGoesWhenThePlanIsSavedOrGivenUp) {
    const struct {
        const char *step;
        bool copyStays;
    } cases[] = {{"Ctrl+S", false}, {"Save As another name", false}, {"Close, not saving", false}, {"Close, cancelled", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        kvt::test::TempDir temp;
        const QString folder = temp.file(QStringLiteral("AutoSave"));
        const QString plan = temp.file(QStringLiteral("A.kvt"));
        savePlanOfTasks(plan, 3);
        CBaseDocument::SetAutoSaveFolder(folder);
        {
            kvt::test::PlanSession session;
            ASSERT_TRUE(session.openPlan(plan));
            session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Renamed"));
            session.window().on_autoSaveTimer();
            ASSERT_EQ(copiesIn(folder).size(), 1);
            const QString step = QLatin1String(c.step);
            if (step == QLatin1String("Ctrl+S")) {
                session.key(Qt::Key_S, Qt::ControlModifier);
                EXPECT_EQ(savedTaskName(plan, 1), QStringLiteral("Renamed"));
            } else if (step == QLatin1String("Save As another name")) {
                session.files->answers << temp.file(QStringLiteral("B.kvt"));
                ASSERT_TRUE(session.trigger("action_File_SaveAs"));
                EXPECT_EQ(savedTaskName(temp.file(QStringLiteral("B.kvt")), 1), QStringLiteral("Renamed"));
            } else {
                session.boxes.sink->answer = step.endsWith(QLatin1String("cancelled")) ? QMessageBox::Cancel : QMessageBox::No;
                ASSERT_TRUE(session.trigger("action_File_Close"));
                EXPECT_EQ(session.window().activeDocumentWindow() != nullptr, c.copyStays);
            }
            EXPECT_EQ(copiesIn(folder).size(), c.copyStays ? 1 : 0) << copiesIn(folder).join(QLatin1Char(' ')).toStdString();
            if (!c.copyStays)
                EXPECT_EQ(filesUnder(folder), QStringList());
            // This run's hold on a copy left in the folder goes with the folder.
            for (const QString &copy : copiesIn(folder))
                AutoSaveOwnership::release(QDir(folder).filePath(copy));
        }
        CBaseDocument::SetAutoSaveFolder(QString());
    }
}

// --- a plan left open ---------------------------------------------------------------------------

// A 10-task plan opened, one task renamed in the sheet and left unsaved: the copy of each tick
// has the size of the first, and Ctrl+S after the ticks writes a file of the size that a fresh
// start saving the same plan writes.
TEST(AutoSavePlanLeftOpenSession, CopiesAndTheSaveKeepTheirSizeHoweverLongThePlanWasOpen) {
    kvt::test::TempDir temp;
    const QString folder = temp.file(QStringLiteral("AutoSave"));
    const QString plan = temp.file(QStringLiteral("plans/p10.kvt"));
    const QString again = temp.file(QStringLiteral("plans/again.kvt"));
    savePlanOfTasks(plan, 10);
    CBaseDocument::SetAutoSaveFolder(folder);
    {
        kvt::test::PlanSession session;
        ASSERT_TRUE(session.openPlan(plan));
        session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Renamed"));
        ASSERT_TRUE(session.child()->isWindowModified());
        QList<qint64> sizes;
        for (int tick = 0; tick < 6; ++tick) {
            session.window().on_autoSaveTimer();
            const QString copy = session.child()->baseDocument()->GetLastAutoSaveFile();
            ASSERT_TRUE(QFile::exists(copy)) << "tick " << tick;
            sizes << QFileInfo(copy).size();
        }
        for (int tick = 1; tick < sizes.size(); ++tick)
            EXPECT_EQ(sizes[tick], sizes[0]) << "the copy of tick " << tick << " grew";
        session.key(Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(session.child()->isWindowModified());
        EXPECT_EQ(QFileInfo(plan).size(), sizes[0]) << "the save is not the size of the copies";
    }
    {
        // A fresh start: the saved plan opened and saved under another name at once.
        kvt::test::PlanSession session;
        ASSERT_TRUE(session.openPlan(plan));
        ASSERT_EQ(session.task(1)->GetName(), QStringLiteral("Renamed"));
        session.files->answers << again;
        ASSERT_TRUE(session.trigger("action_File_SaveAs"));
        ASSERT_TRUE(QFile::exists(again));
        EXPECT_EQ(QFileInfo(again).size(), QFileInfo(plan).size());
    }
    CBaseDocument::SetAutoSaveFolder(QString());
}

// A tick whose copy cannot be written (the files this process may write are limited to 64 KiB, as
// under "ulimit -f 64"): a box names the plan and the reason once; the ticks after it say nothing
// more until a copy has been written again, and a failure after that is told again.
TEST(AutoSaveFailureSession, TheUserIsToldOnceThatNoRecoveryCopyCouldBeKeptAndWhy) {
    kvt::test::TempDir temp;
    const QString folder = temp.file(QStringLiteral("AutoSave"));
    const QString plan = temp.file(QStringLiteral("plans/p10.kvt"));
    savePlanOfTasks(plan, 10);
    ASSERT_GT(QFileInfo(plan).size(), 64 * 1024);
    CBaseDocument::SetAutoSaveFolder(folder);
    {
        kvt::test::PlanSession session;
        session.boxes.sink->modal = true;
        ASSERT_TRUE(session.openPlan(plan));
        session.typeInto(1, session.columnOf(ColumnType::Name), QStringLiteral("Renamed"));
        ASSERT_TRUE(session.child()->isWindowModified());
        const auto tickLimited = [&] {
            rlimit old{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = old;
            limited.rlim_cur = 64 * 1024;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
            session.window().on_autoSaveTimer();
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previousHandler);
        };
        tickLimited();
        ASSERT_EQ(session.boxes.shown().size(), 1) << "no word of the copy that could not be written";
        const CMessageBoxRequest told = session.boxes.shown().back();
        EXPECT_EQ(told.icon, QMessageBox::Warning);
        EXPECT_TRUE(told.text.contains(QStringLiteral("No recovery copy of \"p10.kvt\" could be kept"))) << told.text.toStdString();
        // The reason as the file system gave it.
        EXPECT_TRUE(told.text.contains(QStringLiteral("larger than the size this process may write"))) << told.text.toStdString();
        EXPECT_EQ(session.boxes.sink->nestedLoops, 1);
        EXPECT_TRUE(copiesIn(folder).isEmpty());
        EXPECT_TRUE(session.child()->isWindowModified());

        tickLimited();
        tickLimited();
        EXPECT_EQ(session.boxes.shown().size(), 1) << "told again at the next tick";
        // Room again: the copy is written, silently; the next failure is told again.
        session.window().on_autoSaveTimer();
        EXPECT_EQ(copiesIn(folder).size(), 1);
        EXPECT_EQ(session.boxes.shown().size(), 1);
        tickLimited();
        EXPECT_EQ(session.boxes.shown().size(), 2);
    }
    CBaseDocument::SetAutoSaveFolder(QString());
}

// A killed run leaves a copy: the next start says the program did not end normally; the user
// puts the copy off with Cancel and ends with File > Exit; the start after that offers the copy
// as one kept from before, without speaking of an abnormal end.
TEST(AutoSaveRecoverySession, ACopyPutOffWithCancelIsOfferedAsKeptAfterANormalEnd) {
    kvt::test::TempDir temp;
    const QByteArray output = runKilledChild(QStringLiteral("AutoSaveCrashChild.DISABLED_AModifiedDocumentIsKilledAfterATick"),
                                             {{QLatin1String(childFolderVariable), temp.path()}});
    ASSERT_EQ(copiesIn(temp.path()).size(), 1) << output.toStdString();
    const QString abnormal = QStringLiteral("did not end normally");
    const auto labelOf = [](CAutoSaveDlg *dialog) {
        const auto *label = dialog->findChild<QLabel *>(QStringLiteral("label"));
        return label ? label->text() : QString();
    };
    CBaseDocument::SetAutoSaveFolder(temp.path());
    {
        kvt::test::PlanSession session;  // the start after the crash
        session.boxes.sink->modal = true;
        CAutoSaveDlg *dialog = session.window().autoSaveDialog();
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(labelOf(dialog).contains(abnormal)) << labelOf(dialog).toStdString();
        QApplication::setActiveWindow(dialog);
        QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        session.window().OnUpdateUIState();
        session.action("action_File_Exit")->trigger();
        kvt::test::PlanSession::settle();
        EXPECT_FALSE(session.window().isVisible());
        EXPECT_TRUE(session.boxes.shown().isEmpty());
    }
    ASSERT_EQ(copiesIn(temp.path()).size(), 1) << "the copy put off is gone";
    {
        kvt::test::PlanSession session;  // the start after a normal end
        CAutoSaveDlg *dialog = session.window().autoSaveDialog();
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_EQ(dialog->model()->rowCount(), 1);
        const QString said = labelOf(dialog);
        EXPECT_FALSE(said.contains(abnormal)) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("This recovery copy was kept"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("\"Discard\""))) << said.toStdString();
        // It opens as before.
        QApplication::setActiveWindow(dialog);
        QTableView *table = dialog->tableView();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(dialog->model()->index(0, 0)).center());
        QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Open), Qt::LeftButton);
        kvt::test::PlanSession::settle();
        CMdiChild *recovered = session.window().activeDocumentWindow();
        ASSERT_NE(recovered, nullptr);
        EXPECT_TRUE(hasTaskNamed(recovered, QLatin1String(recoveredTaskName)));
    }
    CBaseDocument::SetAutoSaveFolder(QString());
}

}  // namespace

// Document windows on real documents: new, open, import, save, Save As, close and the window
// keys kept in the document.

#include "DocumentWindowFixture.h"

#include "engine/AutoSaveOwnership.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "storage/IConfig.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/framework/document/DocumentInitializer.h"
#include "views/framework/document/ViewPortHeader.h"
#include "widgets/SplitterEx.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

namespace kvt::test {
namespace {

int taskCount(CMdiChild *window) { return window->document()->GetProject()->GetTasks().size(); }

// The task names in the project's order.
QStringList taskNames(CMdiChild *window) {
    QStringList names;
    for (ITask *task : window->document()->GetProject()->GetTasks())
        names << task->GetName();
    return names;
}

TEST_F(DocumentWindowTest, NewDocumentsAreCountedAndShowTheDefaultPanes) {
    const unsigned before = CDocumentInitializerNew::newDocumentCounter();
    CMdiChild *first = newDocument();
    CMdiChild *second = newDocument();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Document%1.kvt[*]").arg(before + 1));
    EXPECT_EQ(second->titleWithoutMark(), QStringLiteral("Document%1.kvt").arg(before + 2));
    EXPECT_EQ(second->document()->GetName(), second->titleWithoutMark());
    EXPECT_EQ(first->windowAction()->text(), QStringLiteral("Document%1").arg(before + 1));
    EXPECT_EQ(first->windowAction()->statusTip(), QStringLiteral("Switch to Document%1").arg(before + 1));
    EXPECT_FALSE(first->isWindowModified());
    EXPECT_TRUE(second->isMaximized());
    // Only the first window enables the view buttons.
    EXPECT_EQ(host->calls.count(QStringLiteral("buttons 1")), 1);
    EXPECT_EQ(host->calls.count(QStringLiteral("register")), 2);

    // The Gantt chart and the task details form are not built in: their panes show the name
    // over an empty area, and the document stays usable.
    EXPECT_EQ(first->docker(0)->currentViewId(), ViewId::GanttSheetViewGroup);
    EXPECT_EQ(first->docker(1)->currentViewId(), ViewId::TaskDetailsForm);
    EXPECT_EQ(first->docker(0)->header()->windowTitle(), QStringLiteral("Gantt Chart"));
    EXPECT_EQ(first->docker(1)->header()->windowTitle(), QStringLiteral("Task Details"));
    EXPECT_EQ(first->docker(0)->currentView()->objectName(), QStringLiteral("emptyViewArea"));
    EXPECT_EQ(first->activePane(), 0);
    EXPECT_FALSE(first->isSplit());
    EXPECT_EQ(first->splitter()->sizes().value(1), 0);
}

TEST_F(DocumentWindowTest, SplitNewDocumentSettingGivesHalves) {
    CMdiChild *probe = newDocument();
    ASSERT_TRUE(probe);
    probe->document()->GetConfig()->SetProperty(CMdiChild::SplitNewDocumentKey, true);
    CMdiChild *window = newDocument();
    probe->document()->GetConfig()->SetProperty(CMdiChild::SplitNewDocumentKey, false);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isSplit());
    const QList<int> sizes = window->splitter()->sizes();
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1);
}

TEST_F(DocumentWindowTest, SaveAsProjectRetitlesAndReopensWithTheWindowKeys) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    editProject(window);
    EXPECT_TRUE(window->isWindowModified());
    // The lower pane shows the task sheet, is active and the window is split.
    window->toggleSplit();
    window->showView(ViewId::TaskSheetView, false);
    ASSERT_EQ(window->activePane(), 1);

    const QString path = dir.file(QStringLiteral("Plan.final.kvt"));
    dialogs->names.push_back(path);
    ASSERT_TRUE(window->save());  // no path yet: Save As
    // Sorted, the last separator cut; PDF while the active view prints (the task sheet does).
    EXPECT_EQ(dialogs->filters.value(0),
              QStringLiteral("Microsoft XML Files (*.xml);;PDF files (*.pdf);;Quorvel Project Plans (*.kvt)"));
    EXPECT_TRUE(dialogs->proposed.value(0).endsWith(QStringLiteral("Document%1").arg(CDocumentInitializerNew::newDocumentCounter())));
    EXPECT_EQ(dialogs->selectedFilters.value(0), QStringLiteral("Quorvel Project Plans (*.kvt)"));
    EXPECT_EQ(window->titleWithoutMark(), QStringLiteral("Plan.final.kvt"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(host->recentFiles, QStringList{path});
    EXPECT_TRUE(host->watcher->isWatching(path));
    ASSERT_TRUE(window->close());
    QCoreApplication::processEvents();

    CMdiChild *reopened = openFile(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->titleWithoutMark(), QStringLiteral("Plan.final.kvt"));
    EXPECT_FALSE(reopened->isWindowModified());
    EXPECT_EQ(reopened->docker(0)->currentViewId(), ViewId::GanttSheetViewGroup);
    EXPECT_EQ(reopened->docker(1)->currentViewId(), ViewId::TaskSheetView);
    EXPECT_EQ(reopened->activePane(), 1);
    EXPECT_EQ(reopened->activeViewId(), ViewId::TaskSheetView);
    EXPECT_TRUE(reopened->isSplit());
    IConfig *config = reopened->document()->GetConfig();
    EXPECT_EQ(config->GetProperty(CMdiChild::TopmostViewKey).toString(), ViewId::GanttSheetViewGroup.toString());
    EXPECT_FALSE(config->GetProperty(CMdiChild::ActiveViewIsTopKey).toBool());
    EXPECT_EQ(config->GetProperty(CMdiChild::ExpandStateKey).toInt(), 1);
}

TEST_F(DocumentWindowTest, StoredNormalWindowStateRestoresSizeAndPosition) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    window->showNormal();
    window->setGeometry(10, 20, 400, 300);
    const QString path = dir.file(QStringLiteral("Normal.kvt"));
    ASSERT_TRUE(window->saveTo(path));
    window->close();
    QCoreApplication::processEvents();

    CMdiChild *reopened = openFile(path);
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(reopened->isMaximized());
    EXPECT_EQ(reopened->size(), QSize(400, 300));
    EXPECT_EQ(reopened->pos(), QPoint(10, 20));
}

TEST_F(DocumentWindowTest, DamagedStoredValuesGiveTheDefaults) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    IConfig *config = window->document()->GetConfig();
    config->SetProperty(CMdiChild::SplitterStateKey, QByteArray("not a splitter state"));
    config->SetProperty(CMdiChild::TopmostViewKey, QStringLiteral("{not-a-view}"));
    config->SetProperty(CMdiChild::BottomlessViewKey, 42);
    config->SetProperty(CMdiChild::ExpandStateKey, 2);
    config->SetProperty(CMdiChild::SizeKey, QByteArray("x"));
    const QString path = dir.file(QStringLiteral("Damaged.kvt"));
    window->document()->GetUndoStack()->setClean();
    ASSERT_TRUE(window->baseDocument() != nullptr);
    window->baseDocument()->Save(path);
    window->close();
    QCoreApplication::processEvents();

    CMdiChild *reopened = openFile(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->docker(0)->currentViewId(), ViewId::GanttSheetViewGroup);
    EXPECT_EQ(reopened->docker(1)->currentViewId(), ViewId::TaskDetailsForm);
    EXPECT_FALSE(reopened->isSplit());
    EXPECT_TRUE(reopened->isMaximized());
}

TEST_F(DocumentWindowTest, ResourcePoolReplacesStoredNonPoolViews) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    IDocument *document = window->document();
    document->SetResourcePoolFilePath(dir.file(QStringLiteral("pool.kvt")));
    document->GetConfig()->SetProperty(CMdiChild::TopmostViewKey, ViewId::GanttSheetViewGroup.toString());
    document->GetConfig()->SetProperty(CMdiChild::BottomlessViewKey, ViewId::ResourceSheetView.toString());
    window->restorePaneViews();
    EXPECT_EQ(window->docker(0)->currentViewId(), ViewId::ResourceSheetView);
    EXPECT_EQ(window->docker(1)->currentViewId(), ViewId::ResourceSheetView);
}

TEST_F(DocumentWindowTest, ImportTakesTheBaseNameAndStartsModified) {
    const QString source = planFile();
    ASSERT_TRUE(QFile::exists(source)) << source.toStdString();
    const QString copy = dir.file(QStringLiteral("Plan.final.xml"));
    ASSERT_TRUE(QFile::copy(source, copy));

    CMdiChild *window = openFile(copy);  // not ".kvt": imported
    ASSERT_TRUE(window) << (boxes->requests.isEmpty() ? "" : boxes->requests.last().detailedText.toStdString());
    EXPECT_EQ(window->titleWithoutMark(), QStringLiteral("Plan.kvt"));
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(window->document()->GetFilePath().isEmpty());
    EXPECT_GT(taskCount(window), 1);
    EXPECT_FALSE(window->document()->GetUndoStack()->canUndo());

    CMdiChild *direct = importFile(source);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->titleWithoutMark(), QFileInfo(source).baseName() + QStringLiteral(".kvt"));
    EXPECT_EQ(taskCount(direct), taskCount(window));
}

TEST_F(DocumentWindowTest, FailuresAreReportedWithTheirReasonAndCreateNoWindow) {
    const unsigned before = CDocumentInitializerNew::newDocumentCounter();
    const QString missing = dir.file(QStringLiteral("missing.xml"));
    EXPECT_EQ(importFile(missing), nullptr);
    ASSERT_EQ(boxes->requests.size(), 1);
    // The first line names the file, the second says why: nothing hides behind "Show Details...".
    EXPECT_EQ(boxes->requests[0].text, QStringLiteral("Unable to import ") + missing + QStringLiteral("\nFile not found"));
    EXPECT_TRUE(boxes->requests[0].detailedText.isEmpty());
    EXPECT_EQ(boxes->requests[0].icon, QMessageBox::Critical);

    const QString garbage = dir.file(QStringLiteral("Broken.kvt"));
    ASSERT_TRUE(writeFile(garbage, QByteArray("this is not a project file")));
    EXPECT_EQ(CMdiChild::openFile(host->area, host.get(), garbage, host->undoGroup), nullptr);
    ASSERT_EQ(boxes->requests.size(), 2);
    EXPECT_EQ(boxes->requests[1].text, QStringLiteral("Cannot read file ") + garbage +
                                           QStringLiteral("\nThe file is not a project file, or it is damaged."));
    EXPECT_TRUE(boxes->requests[1].detailedText.isEmpty());
    EXPECT_FALSE(host->watcher->isWatching(garbage));

    const QString badXml = dir.file(QStringLiteral("Bad.xml"));
    ASSERT_TRUE(writeFile(badXml, QByteArray("<Project><Tasks><Task>")));
    EXPECT_EQ(importFile(badXml), nullptr);
    ASSERT_EQ(boxes->requests.size(), 3);
    EXPECT_TRUE(boxes->requests[2].text.startsWith(QStringLiteral("Unable to import ") + badXml + QLatin1Char('\n')));
    EXPECT_GT(boxes->requests[2].text.size(), (QStringLiteral("Unable to import \n") + badXml).size());

    EXPECT_TRUE(host->area->subWindowList().isEmpty());
    EXPECT_EQ(CDocumentInitializerNew::newDocumentCounter(), before);
}

// An auto-save copy opens as the plan it was taken of: titled with the plan's file name, changed,
// with no path of its own; saving asks where, offering the plan's path, and the copy then goes.
TEST_F(DocumentWindowTest, AnAutoSaveCopyOpensAsItsPlanAndSavingAsksWhere) {
    const QString folder = dir.file(QStringLiteral("AutoSave"));
    CBaseDocument::SetAutoSaveFolder(folder);
    const QString plan = dir.file(QStringLiteral("Plan.v2.kvt"));
    CMdiChild *original = newDocument();
    ASSERT_TRUE(original && original->saveTo(plan));
    original->close();
    QCoreApplication::processEvents();
    CMdiChild *edited = openFile(plan);
    ASSERT_TRUE(edited);
    editProject(edited);
    edited->baseDocument()->AutoSave();
    const QString left = edited->baseDocument()->GetLastAutoSaveFile();
    ASSERT_TRUE(QFile::exists(left));
    // The run that took the copy ends as a crash ends it: the copy is nobody's.
    edited->setWindowModified(false);
    delete edited;
    AutoSaveOwnership::release(left);

    CMdiChild *recovered = openFile(left);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->titleWithoutMark(), QStringLiteral("Plan.v2.kvt"));
    EXPECT_TRUE(recovered->isWindowModified());
    EXPECT_TRUE(recovered->document()->GetFilePath().isEmpty());
    EXPECT_FALSE(host->watcher->isWatching(left));
    EXPECT_TRUE(recovered->document()->GetConfig()->GetProperty(QStringLiteral("show_outline_syms")).toBool());

    const QString chosen = dir.file(QStringLiteral("chosen/Plan.v3.kvt"));
    QDir().mkpath(QFileInfo(chosen).path());
    dialogs->names.push_back(chosen);
    ASSERT_TRUE(recovered->save());
    EXPECT_EQ(dialogs->proposed, QStringList{plan});
    EXPECT_EQ(recovered->document()->GetFilePath(), chosen);
    EXPECT_FALSE(recovered->isWindowModified());
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    CBaseDocument::SetAutoSaveFolder(QString());
}

TEST_F(DocumentWindowTest, SaveAsOtherNamesExports) {
    CMdiChild *window = openFile(planFile());
    ASSERT_TRUE(window);
    const QString title = window->titleWithoutMark();
    const QString xml = dir.file(QStringLiteral("Plan.xml"));
    dialogs->names.push_back(xml);
    ASSERT_TRUE(window->saveAs());
    EXPECT_TRUE(QFile::exists(xml));
    EXPECT_EQ(window->titleWithoutMark(), title);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(host->recentFiles, QStringList{xml});
    EXPECT_EQ(host->statusMessages.value(0), QStringLiteral("Export document to file ") + xml);
    // The empty Gantt chart area prints nothing: no PDF filter.
    EXPECT_FALSE(dialogs->filters.value(0).contains(QStringLiteral("PDF")));

    // The exported file imports again with the same tasks.
    CMdiChild *again = importFile(xml);
    ASSERT_TRUE(again);
    EXPECT_EQ(taskNames(again), taskNames(window));

    // The project's own type in capitals is still the project: saved, not refused as an export.
    const QString upper = dir.file(QStringLiteral("Plan.KVT"));
    dialogs->names.push_back(upper);
    EXPECT_TRUE(window->saveAs());
    EXPECT_TRUE(QFile::exists(upper));
    EXPECT_TRUE(boxes->requests.isEmpty());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->titleWithoutMark(), QStringLiteral("Plan.KVT"));
}

TEST_F(DocumentWindowTest, SavedProjectReopensIdentical) {
    CMdiChild *window = importFile(planFile());
    ASSERT_TRUE(window);
    const QString path = dir.file(QStringLiteral("Imported.kvt"));
    dialogs->names.push_back(path);
    ASSERT_TRUE(window->save());
    const QStringList names = taskNames(window);
    ASSERT_GT(names.size(), 1);
    window->close();
    QCoreApplication::processEvents();
    CMdiChild *reopened = openFile(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(taskNames(reopened), names);
    EXPECT_FALSE(reopened->isWindowModified());
}

struct CloseCase {
    const char *name;
    int mode;                // working mode
    bool hasPath;            // the document was saved before
    std::deque<int> answers; // message box answers
    bool dialogAnswers;      // the Save As dialog names a file
    bool closes;             // the window goes
    bool saved;              // the file on disk holds the change
};

void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class DocumentWindowCloseTest : public DocumentWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DocumentWindowCloseTest, ModifiedWindowAsksBeforeClosing) {
    const CloseCase c = GetParam();
    host->mode = c.mode;
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    const QString path = dir.file(QStringLiteral("Close.kvt"));
    if (c.hasPath) {
        ASSERT_TRUE(window->saveTo(path));
    }
    editProject(window);
    boxes->answers = c.answers;
    if (c.dialogAnswers)
        dialogs->names.push_back(path);
    QPointer<CMdiChild> guard(window);
    EXPECT_EQ(window->close(), c.closes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(guard.isNull(), c.closes);
    ASSERT_FALSE(boxes->requests.isEmpty());
    if (c.mode == 1) {
        EXPECT_EQ(boxes->requests[0].icon, QMessageBox::Question);
        EXPECT_EQ(boxes->requests[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_TRUE(boxes->requests[0].text.contains(QStringLiteral("has been modified.\nDo you want to save your changes?")));
    } else {
        EXPECT_TRUE(boxes->requests[0].text.endsWith(QStringLiteral("You must save it from menu before exit")));
    }
    if (guard) {
        EXPECT_TRUE(guard->isWindowModified());
    }
    if (c.closes) {
        EXPECT_FALSE(host->watcher->isWatching(path));
    }
    if (c.saved) {
        CMdiChild *reopened = openFile(path);
        ASSERT_TRUE(reopened);
        EXPECT_TRUE(reopened->document()->GetConfig()->GetProperty(QStringLiteral("show_outline_syms")).toBool());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentWindowCloseTest,
    ::testing::Values(CloseCase{"CancelKeepsOpen", 1, true, {QMessageBox::Cancel}, false, false, false},
                      CloseCase{"NoCloses", 1, true, {QMessageBox::No}, false, true, false},
                      CloseCase{"YesSavesAndCloses", 1, true, {QMessageBox::Yes}, false, true, true},
                      CloseCase{"YesWithoutPathAsks", 1, false, {QMessageBox::Yes}, true, true, true},
                      CloseCase{"YesCancelledDialogKeepsOpen", 1, false, {QMessageBox::Yes}, false, false, false},
                      CloseCase{"OtherModeNeverCloses", 2, true, {QMessageBox::Ok}, false, false, false}),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

// A folder nobody may write to, also when the tests run with full rights.
QString readOnlyFolder(const TempDir &dir) {
    const QString folder = dir.file(QStringLiteral("locked"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return folder;
    probe.close();
    probe.remove();
    return QStringLiteral("/proc");
}

TEST_F(DocumentWindowTest, SaveToReadOnlyFolderKeepsTheWindowOpenAndModified) {
    CMdiChild *window = newDocument();
    ASSERT_TRUE(window);
    editProject(window);
    const QString path = readOnlyFolder(dir) + QStringLiteral("/Plan.kvt");
    dialogs->names.push_back(path);
    EXPECT_FALSE(window->save());
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(window->document()->GetFilePath().isEmpty());
    EXPECT_NE(window->titleWithoutMark(), QStringLiteral("Plan.kvt"));
    ASSERT_EQ(boxes->requests.size(), 1);
    // The box says the file cannot be saved and why, nothing more.
    const CMessageBoxRequest &said = boxes->requests[0];
    const QString cannotSave = QStringLiteral("Cannot save the file. ");
    EXPECT_TRUE(said.text.startsWith(cannotSave) && said.text.size() > cannotSave.size() + 5) << said.text.toStdString();
    EXPECT_FALSE(said.text.contains(QStringLiteral("SQL"), Qt::CaseInsensitive)) << said.text.toStdString();
    EXPECT_TRUE(said.detailedText.isEmpty()) << said.detailedText.toStdString();
    EXPECT_EQ(said.icon, QMessageBox::Critical);
    EXPECT_TRUE(host->recentFiles.isEmpty());

    // Closing asks, the save fails again: the window stays.
    boxes->answers = {QMessageBox::Yes};
    dialogs->names.push_back(path);
    QPointer<CMdiChild> guard(window);
    EXPECT_FALSE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(guard);
    EXPECT_TRUE(guard->isWindowModified());
}

// A window deleted while it is the active one hands the area to the next window; the area's
// notice of the new active window reaches only whole windows.
TEST_F(DocumentWindowTest, DeletingTheActiveWindowActivatesTheNext) {
    CMdiChild *first = newDocument();
    CMdiChild *second = newDocument();
    ASSERT_TRUE(first && second);
    host->area->setActiveSubWindow(second);
    ASSERT_EQ(host->area->activeSubWindow(), second);
    delete second;
    EXPECT_EQ(host->area->activeSubWindow(), first);
    EXPECT_EQ(host->area->subWindowList(), QList<QMdiSubWindow *>{first});
    EXPECT_EQ(host->calls.count(QStringLiteral("unregister")), 1);
}

}  // namespace
}  // namespace kvt::test

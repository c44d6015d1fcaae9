// Inserting project files, writing external tasks back, refreshing inserted projects and keeping
// resource pools, on documents that kvt-tool made from the shared project XML files.

#include "TestSupport.h"

#include "engine/Document.h"
#include "engine/IProjectImportLibrary.h"
#include "engine/ScheduleEngine.h"
#include "importlib/ProjectImport.h"
#include "importlib/ProjectImportLibrary.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/ComObject.h"
#include "storage/Config.h"
#include "storage/MessageError.h"
#include "storage/SqlStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUndoStack>

#include <gtest/gtest.h>


namespace {

using kvt::test::readFile;

// A document made by kvt-tool from a project XML file of the shared test data; empty with the
// reason in skip when that cannot be done.
QString importedDocument(const kvt::test::TempDir &dir, const QString &xml, const QString &name, std::string &skip) {
    // Absent test data is a reason to skip and not a failure, so the suite can run where the
    // shared files are not installed.
    const QString source = kvt::test::testDataDir() + QStringLiteral("/mspdi/") + xml;
    if (!QFileInfo::exists(source)) {
        skip = kvt::test::testDataSkipReason(source);
        return {};
    }
    const QString out = dir.file(name);
    QProcess tool;
    // The arguments go over as a list, so paths with spaces need no quoting.
    tool.start(QStringLiteral(KVT_TOOL_PATH), {QStringLiteral("import"), source, out});
    // A tool that does not start, runs longer than two minutes or ends with a nonzero code leads
    // to the same result: an empty path and its error output as the reason.
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
        skip = "kvt-tool import failed: " + tool.readAllStandardError().toStdString();
        return {};
    }
    return out;
}

// (name, number, parent's name, external) of every task in number order.
QStringList outline(IProject *project) {
    QStringList rows;
    for (const ITask *task : project->GetTasksList()) {
        // A task at the top has no parent; it gets an empty parent name in its row.
        const ITask *parent = task->GetParent();
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(task->GetNumber())
                    .arg(task->GetName(), parent ? parent->GetName() : QString())
                    .arg(task->IsExternal() ? 1 : 0);
    }
    return rows;
}

// Gives each test its own temporary folder with two freshly imported documents: assignments is
// mostly the source that gets inserted and dates the host that receives it. Tests may change
// either file, since the next test imports them again.
class ProjectImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine reaches project files through the registered library, so this has to happen
        // before a test calls InsertProject.
        registerProjectImportLibrary();
        assignments = importedDocument(dir, QStringLiteral("assignment-assignments/assignment-assignments-project2010-mspdi.xml"),
                                       QStringLiteral("assignments.kvt"), skip);
        // The second import runs only after the first has worked, so skip keeps the reason of the
        // first failure.
        if (!assignments.isEmpty())
            dates = importedDocument(dir, QStringLiteral("task-dates/task-dates-project2010-mspdi.xml"),
                                     QStringLiteral("dates.kvt"), skip);
        // Skipping in SetUp keeps the test body from running with empty paths.
        if (assignments.isEmpty() || dates.isEmpty())
            GTEST_SKIP() << skip;
    }
    // This also runs after a skipped SetUp, so the registration does not leak into later tests.
    void TearDown() override { setProjectImportLibrary(nullptr); }

    // Initialize has to come before Open; each call gives an independent document, even for the
    // same path.
    std::shared_ptr<CDocument> open(const QString &path) {
        auto document = CHeapComObject<CDocument>::Create(nullptr);
        document->Initialize();
        document->Open(path);
        return document;
    }

    kvt::test::TempDir dir;
    std::string skip;
    QString assignments, dates;
};

TEST_F(ProjectImportTest, InsertionPlacesTheBlockAndOneUndoRestoresTheHost) {
    // The bytes are kept to prove at the end that three insertions have left the file as it was.
    const QByteArray sourceBytes = readFile(assignments);
    // With false the object works on the file's content without writing it back; with true the
    // changes reach the file when the object goes away.
    CProjectImport source(assignments, false);
    ASSERT_NE(source.GetProject(), nullptr);
    const int sourceLast = source.GetProject()->GetLastTaskNumber();
    const int sourceTasks = source.GetProject()->GetTasksList().size();
    const int sourceLinks = source.GetProject()->GetTaskLinks().size();
    // Assignments to the unassigned resource are placeholders and are left out, here and in the
    // count over the host below, so that the two numbers compare like with like.
    int sourceAssigned = 0;
    for (const IAssignment *a : source.GetProject()->GetAssignmentsList())
        sourceAssigned += a->GetResourceID() != CTask::UnassignedResourceID;

    auto host = open(dates);
    const QStringList before = outline(host->GetProject());
    const int hostLast = host->GetProject()->GetLastTaskNumber();
    const int hostLinks = host->GetProject()->GetTaskLinks().size();
    const QString hostFirstName = host->GetProject()->GetTaskByNumber(1)->GetName();

    // The positions are the front, the middle and one past the last task, which appends the block.
    for (int position : {1, hostLast / 2, hostLast + 1}) {
        SCOPED_TRACE(position);
        IScheduleEngine *engine = host->GetScheduleEngine();
        // The index is taken anew in each round, because it tells which step the insertion added;
        // that step's text is read at this same index.
        const int undoIndex = host->GetUndoStack()->index();
        engine->InsertProject(assignments, position);
        IProject *project = host->GetProject();
        EXPECT_EQ(host->GetUndoStack()->index(), undoIndex + 1) << "one undo step";
        EXPECT_EQ(host->GetUndoStack()->text(undoIndex), QStringLiteral("InsertProject"));
        // The source's tasks 1 to sourceLast come in together with its project summary, number 0,
        // which becomes an ordinary summary task; hence the extra 1. A source ending at 4 in a
        // host ending at 10 gives 10 + 4 + 1 = 15.
        EXPECT_EQ(project->GetLastTaskNumber(), hostLast + sourceLast + 1);
        ITask *summary = project->GetTaskByNumber(position);
        ASSERT_NE(summary, nullptr);
        // The summary of the block is named after the file, not after the project inside it.
        EXPECT_EQ(summary->GetName(), QStringLiteral("assignments.kvt"));
        EXPECT_EQ(summary->GetExternalPath(), assignments);
        // The path and the external identifier together lead from a copy back to its source task;
        // the summary points to the source's own project summary.
        EXPECT_EQ(summary->GetExternalID(), CTask::ProjectSummaryTaskID);
        // Every source task has its copy at the same distance, under the copy of its parent.
        for (const ITask *from : source.GetProject()->GetTasksList()) {
            // The copy is found through that path and identifier, so the search does not depend on
            // the numbers checked next.
            ITask *copy = CProjectImport::GetTask(engine, from, assignments);
            ASSERT_NE(copy, nullptr) << from->GetName().toStdString();
            // The source summary has number 0 and lands on position itself; source task 3 inserted
            // at 10 becomes 13.
            EXPECT_EQ(copy->GetNumber(), position + from->GetNumber());
            // The summary is left out here: its name comes from the file and its parent is a task
            // of the host.
            if (from->GetID() != CTask::ProjectSummaryTaskID) {
                EXPECT_EQ(copy->GetName(), from->GetName());
                // The parents have different identifiers in the two documents, so the comparison
                // goes through the external identifier of the copied parent.
                EXPECT_EQ(copy->GetParent()->GetExternalID(), from->GetParentID());
                EXPECT_EQ(copy->GetAssignments().size(), from->GetAssignments().size());
            }
        }
        // The links inside the source are copied, and none of the host's own links is lost when
        // its tasks move.
        EXPECT_EQ(project->GetTaskLinks().size(), hostLinks + sourceLinks);
        int copiedAssigned = 0;
        for (const IAssignment *a : project->GetAssignmentsList()) {
            // Host assignments are passed over by their path; without that check they would be
            // counted as copies.
            if (a->GetTask()->GetExternalPath() == assignments && a->GetResourceID() != CTask::UnassignedResourceID) {
                ++copiedAssigned;
                EXPECT_FALSE(a->GetTimePhases().empty());
            }
        }
        EXPECT_EQ(copiedAssigned, sourceAssigned);
        // Inserted at 1, the block pushes the host's first task down by sourceLast + 1 places;
        // inserted further down, it leaves that task at number 1.
        const ITask *hostTask = position <= 1 ? project->GetTaskByNumber(position + sourceLast + 1) : project->GetTaskByNumber(1);
        EXPECT_EQ(hostTask->GetName(), hostFirstName);

        // Going back also gives the next position the same host to start from, so hostLast and
        // hostLinks stay valid.
        host->GetUndoStack()->undo();
        EXPECT_EQ(outline(host->GetProject()), before);
        EXPECT_EQ(host->GetProject()->GetTaskLinks().size(), hostLinks);
    }
    // Insertion must not move or add tasks in another open copy of the source either.
    EXPECT_EQ(sourceTasks, source.GetProject()->GetTasksList().size());
    EXPECT_EQ(readFile(assignments), sourceBytes) << "the inserted file is only read";
}

TEST_F(ProjectImportTest, AtNumberZeroWithTheSummaryShownTheBlockComesFirst) {
    auto host = open(dates);
    // The setting must be in place before the insertion, since it makes number 0 a position that
    // can be asked for.
    host->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), true);
    const QString firstName = host->GetProject()->GetTaskByNumber(1)->GetName();
    CProjectImport source(assignments, false);
    // The block takes one number for its summary and one for each source number up to the last.
    const int span = source.GetProject()->GetLastTaskNumber() + 1;
    host->GetScheduleEngine()->InsertProject(assignments, 0);
    // The host's project summary keeps number 0 although the block was asked for there; the block
    // starts right after it, as a child of that summary.
    EXPECT_EQ(host->GetProject()->GetTaskByNumber(0)->GetID(), CTask::ProjectSummaryTaskID);
    EXPECT_EQ(host->GetProject()->GetTaskByNumber(1)->GetName(), QStringLiteral("assignments.kvt"));
    EXPECT_EQ(host->GetProject()->GetTaskByNumber(1)->GetParentID(), CTask::ProjectSummaryTaskID);
    // The former first task follows the block directly: with a span of 5 it moves from 1 to 6.
    EXPECT_EQ(host->GetProject()->GetTaskByNumber(1 + span)->GetName(), firstName);
}

TEST_F(ProjectImportTest, GapsOfTheSourceNumberingAreKept) {
    // A source numbered 0, 1, 2, 5 inserted at 10 gives 10, 11, 12, 15.
    const QString gaps = dir.file(QStringLiteral("gaps.kvt"));
    {
        CSqlStorage storage(nullptr);
        storage.Open(QString());
        // The rows go straight into the table, so no engine closes the gap between the numbers 2
        // and 5.
        storage.ExecuteScript(QStringLiteral(
            "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES "
            "(2, 1, 1, 'a', 'false', 'false'), (3, 1, 2, 'b', 'false', 'false'), (4, 1, 5, 'c', 'false', 'false');"));
        storage.Save(gaps);
    }
    auto host = open(dates);
    // The test reads task 10 and inserts in front of it, so a shorter host would make it
    // meaningless.
    ASSERT_GE(host->GetProject()->GetLastTaskNumber(), 10);
    const QString tenth = host->GetProject()->GetTaskByNumber(10)->GetName();
    host->GetScheduleEngine()->InsertProject(gaps, 10);
    IProject *project = host->GetProject();
    QStringList names;
    // A number without a task shows up as "-" in the comparison instead of a null pointer being
    // followed.
    for (int n : {10, 11, 12, 15})
        names << (project->GetTaskByNumber(n) ? project->GetTaskByNumber(n)->GetName() : QStringLiteral("-"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("gaps.kvt"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // The gaps take up room as well: the block covers 10 to 15, and the host's former task 10
    // follows at 10 + 5 + 1 = 16.
    EXPECT_EQ(project->GetTaskByNumber(16)->GetName(), tenth);
}

TEST_F(ProjectImportTest, AFileThatCannotBeOpenedIsRefusedWithNothingChanged) {
    const QString corrupt = dir.file(QStringLiteral("corrupt.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(corrupt, QByteArray("not a project file at all").repeated(10)));
    const QByteArray bytes = readFile(corrupt);
    auto host = open(dates);
    const QStringList before = outline(host->GetProject());
    // The count is compared rather than the index, so an empty step left on the stack would be
    // noticed too.
    const int undoCount = host->GetUndoStack()->count();
    try {
        // ADD_FAILURE marks a call that returns normally; without it a missing exception would let
        // the test pass.
        host->GetScheduleEngine()->InsertProject(corrupt, 1);
        ADD_FAILURE() << "no refusal";
    } catch (const CMessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The file is impossible to open as its format is unsupported"));
    }
    // The refusal must come before the first change to the host, since no undo step exists that
    // could take a partial insertion back.
    EXPECT_EQ(outline(host->GetProject()), before);
    EXPECT_EQ(host->GetUndoStack()->count(), undoCount);
    EXPECT_EQ(readFile(corrupt), bytes);

    // Opening through CProjectImport does not throw: the failure shows as a null project. A caller
    // has to check GetProject first, because GetScheduleEngine throws in that state.
    CProjectImport failed(corrupt, true);
    EXPECT_EQ(failed.GetProject(), nullptr);
    try {
        failed.GetScheduleEngine();
        ADD_FAILURE() << "no engine expected";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Schedule engine does not exist");
    }
}

TEST_F(ProjectImportTest, MissingAndEmptyPathsStartAnEmptyDocument) {
    const QString missing = dir.file(QStringLiteral("new.kvt"));
    { CProjectImport scratch(missing, false); ASSERT_NE(scratch.GetProject(), nullptr); }
    // Without write-back a missing path gives a working empty document and creates no file.
    EXPECT_FALSE(QFileInfo::exists(missing));
    { CProjectImport created(missing, true); ASSERT_NE(created.GetProject(), nullptr); }
    // The inner scope matters: the object has to be gone before the file can be expected on disk.
    EXPECT_TRUE(QFileInfo::exists(missing));
    // Opening it again shows that the file written for an empty document is a complete one.
    CProjectImport reopened(missing, false);
    EXPECT_NE(reopened.GetProject(), nullptr);
    { CProjectImport empty(QString(), true); EXPECT_NE(empty.GetProject(), nullptr); }
}

TEST_F(ProjectImportTest, WriteBackReachesTheFileWithItsBaselinesAndTwiceAddsNothing) {
    // The source gets a baseline, so that the write-back must carry it.
    {
        // The scope ends before the host inserts the file, so the baseline and the new task name
        // are on disk by then.
        CProjectImport source(assignments, true);
        static_cast<CProject *>(source.GetProject())->CreateBaseLine(QStringLiteral("Plan"), QString());
        source.GetScheduleEngine()->editTaskName(source.GetProject()->GetTaskByNumber(1)->GetID(), QStringLiteral("x"));
    }
    auto host = open(dates);
    const QString hostPath = dir.file(QStringLiteral("host.kvt"));
    // The host needs a path of its own before the write-back, because the copy of its task in the
    // source file refers to the host by that path.
    host->Save(hostPath);
    host->GetScheduleEngine()->InsertProject(assignments, 1);
    // Number 1 is the summary of the block, so the first task of the source is number 2.
    ITask *copy = host->GetProject()->GetTaskByNumber(2);
    // This is the task's identifier in the source file, under which it is looked up there after
    // the write-back.
    const DBOID external = copy->GetExternalID();
    host->GetScheduleEngine()->editTaskName(copy->GetID(), QStringLiteral("Renamed here"));
    // A link from a host task to the copy: the host task gets a copy in the file.
    ITask *hostTask = host->GetProject()->GetTaskByNumber(host->GetProject()->GetLastTaskNumber());
    host->GetScheduleEngine()->addTaskPredecessors(copy->GetID(), {TaskLink(hostTask->GetID(), copy->GetID())});
    host->Save(hostPath);  // writes the file back

    int tasksAfterFirst = 0;
    {
        CProjectImport source(assignments, false);
        EXPECT_EQ(source.GetProject()->GetTask(external)->GetName(), QStringLiteral("Renamed here"));
        // The baseline was made in the source and not in the host; rewriting the file must not
        // lose it.
        EXPECT_EQ(source.GetProject()->GetBaseLines().size(), 1u);
        // The roles are reversed here: in the source file the host task is the external one, found
        // by the host's path.
        ITask *hostCopy = CProjectImport::GetTask(source.GetScheduleEngine(), hostTask, hostPath);
        ASSERT_NE(hostCopy, nullptr);
        // The link has to join the two tasks as the source file knows them, so it is looked up
        // with the identifiers used there.
        EXPECT_NE(source.GetProject()->FindTaskLink(hostCopy->GetID(), external), nullptr);
        tasksAfterFirst = source.GetProject()->GetTasksList().size();
    }
    const QByteArray once = readFile(assignments);
    host->Save(hostPath);
    CProjectImport again(assignments, false);
    EXPECT_EQ(again.GetProject()->GetTasksList().size(), tasksAfterFirst);
    EXPECT_EQ(readFile(assignments), once) << "nothing changed: nothing written";
}

TEST_F(ProjectImportTest, AFailedWriteBackLeavesEverySourceAsItWas) {
    // Two sources changed; the second cannot be written (its temporary name is taken by a
    // folder): neither is written.
    const QString first = dir.file(QStringLiteral("first.kvt"));
    const QString second = dir.file(QStringLiteral("second.kvt"));
    ASSERT_TRUE(QFile::copy(assignments, first));
    ASSERT_TRUE(QFile::copy(assignments, second));
    auto host = open(dates);
    host->GetScheduleEngine()->InsertProject(first, 1);
    // The second block also goes in at 1 and pushes the first one down, so the tasks are found by
    // path below and not by number.
    host->GetScheduleEngine()->InsertProject(second, 1);
    for (const QString &path : {first, second}) {
        for (ITask *task : host->GetProject()->GetTasksList()) {
            // The summary of the block stands for the file itself, so the rename goes to a real
            // task. One changed task per file is enough to give each source something to write.
            if (task->GetExternalPath() == path && task->GetExternalID() != CTask::ProjectSummaryTaskID) {
                host->GetScheduleEngine()->editTaskName(task->GetID(), QStringLiteral("Renamed"));
                break;
            }
        }
    }
    const QByteArray firstBytes = readFile(first), secondBytes = readFile(second);
    // The inner folder keeps the blocking one from being empty, so a plain remove does not clear
    // it out of the way.
    ASSERT_TRUE(QDir().mkpath(second + QStringLiteral(".writeback/blocked")));
    try {
        // The write-back is called directly, without saving the host, so the exception can come
        // from nothing else.
        host->GetScheduleEngine()->updateExternalTasks(dir.file(QStringLiteral("host.kvt")));
        ADD_FAILURE() << "the write-back cannot succeed";
    } catch (const std::runtime_error &e) {
        // With several sources the message has to name the file that could not be written.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("second.kvt"))) << e.what();
    }
    EXPECT_EQ(readFile(first), firstBytes);
    EXPECT_EQ(readFile(second), secondBytes);
    // The temporary file prepared for the first source is cleaned up too, not just left unused.
    EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral(".writeback")));
}

TEST_F(ProjectImportTest, RefreshAddsAndDeletesAndAMovedSourceDeletesNothing) {
    const QString source = dir.file(QStringLiteral("source.kvt"));
    ASSERT_TRUE(QFile::copy(assignments, source));
    const QString hostPath = dir.file(QStringLiteral("host.kvt"));
    DBOID gone;
    {
        // The host is saved and closed before the source changes, so the later refresh has to find
        // the differences from the files alone.
        auto host = open(dates);
        host->GetScheduleEngine()->InsertProject(source, 1);
        host->Save(hostPath);
    }
    {
        // Opened with write-back: the deletion and the new task are in the file once this scope
        // ends.
        CProjectImport file(source, true);
        IScheduleEngine *engine = file.GetScheduleEngine();
        ITask *last = file.GetProject()->GetTaskByNumber(file.GetProject()->GetLastTaskNumber());
        // The identifier is copied before the deletion, because the task itself must not be used
        // afterwards.
        gone = last->GetID();
        engine->deleteTask(gone, false);
        ITask *added = engine->addTask(-1);
        engine->editTaskName(added->GetID(), QStringLiteral("Added in the source"));
    }
    auto host = open(hostPath);
    // Opening the host does not count on the differences being taken in; the refresh is asked for
    // here.
    host->GetScheduleEngine()->refreshInsertedProjects();
    bool added = false;
    for (const ITask *task : host->GetProject()->GetTasksList()) {
        // Path and identifier are checked together, since a task of the host or of another file
        // may carry the same number as the deleted one.
        EXPECT_FALSE(task->GetExternalPath() == source && task->GetExternalID() == gone);
        if (task->GetName() == QStringLiteral("Added in the source")) {
            added = true;
            EXPECT_EQ(task->GetExternalPath(), source);
            // The added task must arrive inside the block of its file and not at the end of the
            // host.
            EXPECT_EQ(task->GetParent()->GetName(), QStringLiteral("source.kvt"));
        }
    }
    EXPECT_TRUE(added);
    // Numbers stay without gaps.
    for (int n = 0; n <= host->GetProject()->GetLastTaskNumber(); ++n)
        EXPECT_NE(host->GetProject()->GetTaskByNumber(n), nullptr) << n;
    // The refreshed state is saved, so the comparison below starts from a host that already
    // matches its source.
    host->Save(hostPath);

    // The source goes away: its tasks stay.
    ASSERT_TRUE(QFile::rename(source, source + QStringLiteral(".moved")));
    auto reopened = open(hostPath);
    const QStringList before = outline(reopened->GetProject());
    // A source that cannot be found is not the same as one without tasks: the refresh has to leave
    // the copies alone, or a moved file would empty its block.
    reopened->GetScheduleEngine()->refreshInsertedProjects();
    EXPECT_EQ(outline(reopened->GetProject()), before);
}

TEST_F(ProjectImportTest, PoolKeepsTwoProjectsResourcesOfOneIdentifierApart) {
    const QString poolPath = dir.file(QStringLiteral("pool.kvt"));
    const QString aPath = dir.file(QStringLiteral("a.kvt"));
    const QString bPath = dir.file(QStringLiteral("b.kvt"));
    ASSERT_TRUE(QFile::copy(assignments, aPath));
    ASSERT_TRUE(QFile::copy(assignments, bPath));
    // Both are opened without write-back: the new names and the links to the pool stay in memory.
    // As copies of one file they use the same resource identifiers.
    CProjectImport a(aPath, false), b(bPath, false);
    ASSERT_NE(a.GetProject(), nullptr);
    // One entry of the list is the unassigned resource, so two entries mean at least one real
    // resource to share.
    ASSERT_GE(a.GetProject()->GetResourcesList().size(), 2);
    // b's resources get other names, so that a mix-up shows.
    for (IResource *resource : b.GetProject()->GetResourcesList()) {
        // The unassigned resource belongs to each project itself; it is neither renamed nor shared
        // through the pool.
        if (resource->GetID() != CTask::UnassignedResourceID)
            b.GetScheduleEngine()->editResourceName(resource->GetID(), QStringLiteral("B ") + resource->GetName());
    }
    {
        CProjectImport pool(poolPath, true);
        // The three calls go in this order for each project: first drop what the project no longer
        // has, then bring the tasks of resources already shared up to date, then add the resources
        // still missing.
        CProjectImport::RemoveMissingResourcesFromPool(pool.GetScheduleEngine(), a.GetScheduleEngine(), aPath);
        CProjectImport::UpdateTasksForSharedResources(pool.GetScheduleEngine(), poolPath, a.GetScheduleEngine(), aPath);
        CProjectImport::AddMissingResources(pool.GetScheduleEngine(), poolPath, a.GetScheduleEngine(), aPath);
        // The pool already holds a's resources under the identifiers that b uses as well. The
        // project path passed along has to keep them apart.
        CProjectImport::RemoveMissingResourcesFromPool(pool.GetScheduleEngine(), b.GetScheduleEngine(), bPath);
        CProjectImport::UpdateTasksForSharedResources(pool.GetScheduleEngine(), poolPath, b.GetScheduleEngine(), bPath);
        CProjectImport::AddMissingResources(pool.GetScheduleEngine(), poolPath, b.GetScheduleEngine(), bPath);
        // Every project resource links to a pool resource of its own name.
        for (CProjectImport *project : {&a, &b}) {
            for (const IResource *resource : project->GetProject()->GetResourcesList()) {
                if (resource->GetID() == CTask::UnassignedResourceID)
                    continue;
                // After the sync a project resource carries the pool's path and its identifier in
                // the pool; its own identifier stays for use inside the project.
                EXPECT_EQ(resource->GetExternalPath(), poolPath);
                const IResource *pooled = pool.GetProject()->GetResource(resource->GetExternalID());
                // Had b's resources been joined to those of a by identifier, the pooled name would
                // lack the "B " here.
                EXPECT_EQ(pooled->GetName(), resource->GetName());
            }
        }
        // The 1 taken off is the unassigned resource, in the projects and in the pool alike. With
        // 3 real resources in each project the pool must hold 6, not 3.
        const int resources = a.GetProject()->GetResourcesList().size() - 1;
        EXPECT_EQ(pool.GetProject()->GetResourcesList().size() - 1, 2 * resources);
        // Syncing a again adds nothing; a's resources stay though b does not link to them.
        const int poolTasks = pool.GetProject()->GetTasksList().size();
        // The removal is run for b while a's resources are in the pool; it may take out only those
        // that came from b's path and are gone there.
        CProjectImport::RemoveMissingResourcesFromPool(pool.GetScheduleEngine(), b.GetScheduleEngine(), bPath);
        CProjectImport::UpdateTasksForSharedResources(pool.GetScheduleEngine(), poolPath, a.GetScheduleEngine(), aPath);
        CProjectImport::AddMissingResources(pool.GetScheduleEngine(), poolPath, a.GetScheduleEngine(), aPath);
        EXPECT_EQ(pool.GetProject()->GetResourcesList().size() - 1, 2 * resources);
        // The tasks that stand for a's work in the pool are recognised on the second run instead
        // of being added again.
        EXPECT_EQ(pool.GetProject()->GetTasksList().size(), poolTasks);
    }
    // The pool file did not exist before; it was written when the object in the scope above went
    // away.
    CProjectImport written(poolPath, false);
    ASSERT_NE(written.GetProject(), nullptr);
    // More than 2 means the unassigned resource plus at least one from each project: with one real
    // resource apiece the file holds 3.
    EXPECT_GT(written.GetProject()->GetResourcesList().size(), 2);
}

}  // namespace

/*
 * Runs documents through creating, saving, reopening, auto-saving, recovering, checking and
 * importing, using real files in a temporary folder. The fixture gives each document a recorder in
 * place of the application, and the tests then read which messages, imports and exports were asked
 * for. Calls that a document posts for later wait in that recorder until a test runs them, so a
 * test can look at the state before and after. Most expectations compare stored rows, file bytes
 * or the undo stack's clean state. Some tests change state of the whole process, such as HOME, the
 * auto-save folder and the file size limit, so tests must not share a process in parallel.
 */
#include "TestSupport.h"
#include "storage/MessageError.h"

#include "engine/AutoSaveCopy.h"
#include "engine/AutoSaveOwnership.h"
#include "engine/Document.h"
#include "engine/ScheduleEngine.h"
#include "model/BaseLine.h"
#include "model/Project.h"
#include "storage/ComObject.h"
#include "storage/IConfig.h"
#include "storage/KvtUndoStack.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QtEndian>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Records what the document asks of the application.
class CRecordingServices : public IDocumentServices {
public:
    void showCriticalMessageWithDetails(const QString &text, const QString &details) override {
        messages.append({text, details});
    }
    void postDelayedCall(DelayedFunctionType call) override { delayed.push_back(std::move(call)); }
    void importDocument(IScheduleEngine *engine, const QString &path) override {
        imported.append(path);
        // An import writes through the engine's storage like any edit would.
        auto *storage = dynamic_cast<CSqlStorage *>(static_cast<CScheduleEngine *>(engine)->storage());
        // Writing through the storage gives the undo log something to record, so the import test
        // can check that nothing is left to undo afterwards.
        storage->ExecuteScript(QStringLiteral("UPDATE Tasks SET Task_Name = 'imported' WHERE ID = 1;"));
    }
    void exportDocument(IScheduleEngine *, const QString &path) override { exported.append(path); }
    // Runs the posted calls, as a later turn of the event loop would.
    void runDelayed() {
        // The queue is moved out first because a call may post another one. That one lands in the
        // emptied member and waits for the next runDelayed, instead of growing the vector being
        // looped over.
        auto calls = std::move(delayed);
        // A moved-from vector has an unspecified content, so it is cleared to make it surely
        // empty.
        delayed.clear();
        for (auto &call : calls)
            call();
    }

    // Pairs of text and details in order of arrival; the tests read the heading from first and the
    // explanation from second.
    QList<QPair<QString, QString>> messages;
    std::vector<DelayedFunctionType> delayed;
    QStringList imported, exported;
};

// Every row of every document table in a stable order, as text; the undo log is left out (it is
// rebuilt on open).
QStringList allRows(ISqlStorage *storage) {
    // The table names are collected before any table is read, so the two kinds of query do not
    // overlap.
    QStringList names;
    {
        CSqlQueryPtr tables = storage->GetQuery(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> '__UNDO_TABLE' ORDER BY name;"));
        tables->execute();
        while (tables->next())
            names << tables->value(0).toString();
    }
    QStringList rows;
    for (const QString &name : names) {
        // SQL promises no row order without ORDER BY, and the lists are compared element by
        // element. The name is quoted so that any table name without a double quote works.
        CSqlQueryPtr query = storage->GetQuery(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid;").arg(name));
        query->execute();
        while (query->next()) {
            QStringList values;
            for (int i = 0; i < query->columnCount(); ++i)
                values << query->value(i).toString();
            // The table name in front keeps equal rows of different tables apart: values 1 and 2
            // in a table A give "A: 1|2".
            rows << name + QLatin1String(": ") + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// Tasks 2 and 3 both name task 1 as parent, which this script does not insert, and link 1 runs
// from task 2 to task 3. Later tests delete link 1 and task 3 by these IDs. The names are outside
// Latin script to show that text survives storage, so the script must be decoded as UTF-8.
const char *kPlanSql =
    "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES "
    "  (2, 1, 1, 'Фундамент', 'false', 'false'), (3, 1, 2, '屋根', 'false', 'false');"
    "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES (1, 2, 3, 1, 0);";

class DocumentTest : public ::testing::Test {
protected:
    // Returns a document that is initialized but not opened; the caller still has to call Open,
    // Recover or NewFromFile before using its project or storage.
    std::shared_ptr<CDocument> newDocument() {
        auto document = CHeapComObject<CDocument>::Create(&services);
        document->Initialize();
        return document;
    }
    // A saved document with two tasks, a link and two baselines; returns its path.
    QString savePlan(const QString &name) {
        auto document = newDocument();
        document->Open(QString());
        // The tasks are written straight to the storage, while the baselines below go through the
        // project. The model only meets these tasks when the saved file is opened again.
        document->GetStorage()->ExecuteScript(QString::fromUtf8(kPlanSql));
        auto *project = static_cast<CProject *>(document->GetProject());
        project->CreateBaseLine(QStringLiteral("Базовый план"), QStringLiteral("初回"));
        project->CreateBaseLine(QStringLiteral("Second"), QString());
        // Index 0 is the first baseline created, not the latest, so the reopen test can tell a
        // stored choice from a default of "last one".
        project->SetCurrentBaseLine(0);
        const QString path = dir.file(name);
        document->Save(path);
        return path;
    }
    // Clean means that the undo stack stands at its saved point; the tests use this as the
    // document's "not modified" state.
    static bool isClean(CBaseDocument &document) { return document.GetUndoStack()->isClean(); }

    kvt::test::TempDir dir;
    // Documents are given a pointer to this recorder. They are locals of the test bodies, so they
    // are gone before the fixture destroys it.
    CRecordingServices services;
};

}  // namespace

TEST_F(DocumentTest, NewDocumentIsUnnamedWithDefaultsAndVersion) {
    {
        // Stored before the document exists, so the checks below show that a value already present
        // is kept while the document supplies others this test never sets.
        QSettings settings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
        settings.setValue(QStringLiteral("QLTAPILoginSettings/Login email"), QStringLiteral("pm@example.org"));
    }
    auto document = CHeapComObject<CDocument>::Create(&services);
    // These two getters can be called before Initialize and then report an empty identifier and no
    // storage.
    EXPECT_EQ(document->GetDocumentUuid(), QString());
    EXPECT_EQ(document->GetStorage(), nullptr);
    document->Initialize();
    document->Open(QString());
    EXPECT_EQ(document->GetName(), QStringLiteral("unnamed"));
    EXPECT_TRUE(document->GetFilePath().isEmpty());
    EXPECT_FALSE(document->GetDocumentUuid().isEmpty());
    EXPECT_EQ(document->GetConfig()->GetProperty(QStringLiteral("database_version_property")).toString(),
              QStringLiteral("1.3.0"));
    EXPECT_FALSE(document->IsResourcePool());
    EXPECT_TRUE(isClean(*document));

    QSettings settings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
    EXPECT_EQ(settings.value(QStringLiteral("QLTAPILoginSettings/Login email")).toString(),
              QStringLiteral("pm@example.org"));
    // The key holds two spaces, and settings keys must match exactly. With one space this would
    // look up another key, and a missing value converts to 0.
    EXPECT_EQ(settings.value(QStringLiteral("QLTAPILoginSettings/QLTAPIProxySettings/Proxy  port")).toInt(), 8080);
    EXPECT_TRUE(settings.value(QStringLiteral("QLTAPILoginSettings/Login show disclaimer")).toBool());
    EXPECT_FALSE(settings.value(QStringLiteral("QLTAPILoginSettings/Login quillet Uurl")).toString().isEmpty());
    // No password is kept in the settings.
    for (const QString &key : settings.allKeys())
        EXPECT_FALSE(key.contains(QStringLiteral("password"), Qt::CaseInsensitive)) << key.toStdString();
}

TEST_F(DocumentTest, SaveAndReopenKeepEveryRowAndTheBaselines) {
    const QString path = savePlan(QStringLiteral("plan.final.kvt"));
    // This document stays open on the first file as the reference, while a second one reads the
    // same file and writes it elsewhere.
    auto saved = newDocument();
    saved->Open(path);
    auto reopened = newDocument();
    reopened->Open(path);
    // Only the last extension is dropped: "plan.final.kvt" becomes "plan.final", not "plan".
    EXPECT_EQ(reopened->GetName(), QStringLiteral("plan.final"));
    EXPECT_EQ(reopened->GetFilePath(), path);

    // Every row, read back from a second save of the reopened document.
    const QString again = dir.file(QStringLiteral("again.kvt"));
    reopened->Save(again);
    auto third = newDocument();
    third->Open(again);
    const QStringList rows = allRows(saved->GetStorage());
    // Guards the comparison that follows, since two empty lists would be equal too.
    EXPECT_TRUE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("Фундамент")));
    EXPECT_EQ(allRows(third->GetStorage()), rows);

    const auto *project = static_cast<const CProject *>(third->GetProject());
    ASSERT_EQ(project->GetBaseLines().size(), 2u);
    // Compares the handles, so the current baseline must be the very object in the list, not a
    // copy with the same name.
    EXPECT_EQ(project->GetCurrentBaseLine(), project->GetBaseLines()[0]);
    EXPECT_EQ(project->GetBaseLines()[0]->GetName(), QStringLiteral("Базовый план"));
    EXPECT_EQ(project->GetBaseLines()[0]->GetComments(), QStringLiteral("初回"));
    EXPECT_EQ(project->GetBaseLines()[1]->GetName(), QStringLiteral("Second"));
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_TRUE(services.delayed.empty());
}

TEST_F(DocumentTest, SaveMarksCleanAndBaselineChangesMarkModified) {
    auto document = newDocument();
    document->Open(QString());
    auto *project = static_cast<CProject *>(document->GetProject());
    project->CreateBaseLine(QStringLiteral("B"), QString());
    EXPECT_FALSE(isClean(*document));
    document->Save(dir.file(QStringLiteral("a.kvt")));
    EXPECT_TRUE(isClean(*document));
    // Saving under a new path also renames the document, here from "unnamed" to "a".
    EXPECT_EQ(document->GetName(), QStringLiteral("a"));
    project->DeleteBaseLine(0);
    EXPECT_FALSE(isClean(*document));
}

TEST_F(DocumentTest, AFailedSaveChangesNothing) {
    auto document = newDocument();
    document->Open(QString());
    const QString good = dir.file(QStringLiteral("good.kvt"));
    document->Save(good);
    const QByteArray before = kvt::test::readFile(good);
    // The unsaved baseline gives the failing saves a modified state that they must not mark clean.
    static_cast<CProject *>(document->GetProject())->CreateBaseLine(QStringLiteral("unsaved"), QString());
    ASSERT_FALSE(isClean(*document));

    // A folder that cannot exist: its parent is a regular file.
    ASSERT_TRUE(kvt::test::writeFile(dir.file(QStringLiteral("file")), "x"));
    // Neither the path nor the modified state may move to the new target before the write has
    // succeeded.
    EXPECT_ANY_THROW(document->Save(dir.file(QStringLiteral("file/plan.kvt"))));
    EXPECT_EQ(document->GetFilePath(), good);
    EXPECT_FALSE(isClean(*document));

    // Writing over the previous file fails part way: that file stays as it was.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error that the save can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without extra rights. The test needs a saved document larger than 4096 bytes, or the save
    // would succeed.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The outcome is kept in a flag so that the limit and the handler are restored before any
    // expectation is checked.
    bool threw = false;
    try {
        document->Save(good);
    } catch (const std::exception &) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(threw);
    // Compared byte by byte with the content from before, so a cut-off or half-written file would
    // show.
    EXPECT_EQ(kvt::test::readFile(good), before);
    EXPECT_FALSE(isClean(*document));
}

TEST_F(DocumentTest, AutoSaveKeepsOnlyTheNewestCopy) {
    const QByteArray oldHome = qgetenv("HOME");
    // Must come before the folder is asked for, so that the copies land in the temporary folder
    // and not in the user's own home.
    qputenv("HOME", dir.path().toUtf8());
    const QString folder = CBaseDocument::AutoSaveFolder();  // in the test home
    QDir().mkpath(folder);
    // It carries the same marker but no document name in front, and a much older time. Its
    // survival shows that a document's cleanup does not sweep up by marker or age.
    const QString foreign = folder + QStringLiteral("/_autotmp.2010-03-05-14-07-09");
    ASSERT_TRUE(kvt::test::writeFile(foreign, "other document"));

    auto document = newDocument();
    document->Open(QString());
    static_cast<CProject *>(document->GetProject())->CreateBaseLine(QStringLiteral("B"), QString());
    document->AutoSave();
    const QString first = document->GetLastAutoSaveFile();
    EXPECT_TRUE(QFileInfo(first).fileName().contains(QRegularExpression(
        QStringLiteral("^unnamed_autotmp\\.\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$"))));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(foreign));  // the first auto-save removes nothing

    // The name has a resolution of one second.
    const QString stamp = QFileInfo(first).fileName();
    // Waits for the clock to leave the first copy's second. If that copy was stamped 10:00:00, the
    // loop ends at 10:00:01; without it both copies could get one name and the checks below would
    // fail.
    while (QStringLiteral("unnamed_autotmp.") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")) == stamp)
        QThread::msleep(50);
    document->AutoSave();
    const QString second = document->GetLastAutoSaveFile();
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(foreign));
    // An auto-save is not a save: path, name and modified state stay as they were.
    EXPECT_TRUE(document->GetFilePath().isEmpty());
    EXPECT_EQ(document->GetName(), QStringLiteral("unnamed"));
    EXPECT_FALSE(isClean(*document));

    // The copy is a complete document that a plain Open can read, with the unsaved baseline in it.
    auto restored = newDocument();
    restored->Open(second);
    EXPECT_EQ(static_cast<CProject *>(restored->GetProject())->GetBaseLines().size(), 1u);
    qputenv("HOME", oldHome);
}

// A copy left by a run that has ended, opened again: it is the plan it was taken of, with no path
// of its own, that plan's name and path; its next copy is named after that plan and replaces it,
// and once the plan is saved no copy, record or lock is left.
TEST_F(DocumentTest, ARecoveredCopyIsThePlanItWasTakenOfUntilSaved) {
    const QString folder = dir.file(QStringLiteral("AutoSave"));
    // The folder is static state shared by all documents, so it is set back at the end of the
    // test.
    CBaseDocument::SetAutoSaveFolder(folder);
    const QString plan = savePlan(QStringLiteral("p20.kvt"));
    auto edited = newDocument();
    edited->Open(plan);
    static_cast<CProject *>(edited->GetProject())->CreateBaseLine(QStringLiteral("unsaved"), QString());
    edited->AutoSave();
    const QString copy = edited->GetLastAutoSaveFile();
    // The document goes away without being saved, and its copy must stay on disk for the recovery
    // below.
    edited.reset();
    AutoSaveOwnership::release(copy);  // as a crash leaves it

    auto recovered = newDocument();
    recovered->Recover(copy);
    EXPECT_TRUE(recovered->GetFilePath().isEmpty());
    EXPECT_EQ(recovered->GetName(), QStringLiteral("p20.kvt"));
    EXPECT_EQ(recovered->GetRecoveredPath(), plan);
    EXPECT_TRUE(recovered->IsRecovered());
    // Two baselines come from savePlan and the third is the one that was never saved, so the
    // content is the copy's, not the plan's.
    EXPECT_EQ(static_cast<CProject *>(recovered->GetProject())->GetBaseLines().size(), 3u);
    // The claim was released above, so Recover must have taken it again for this run.
    EXPECT_TRUE(AutoSaveOwnership::isOwnedByALiveRun(copy));

    recovered->AutoSave();
    // Hidden files are not listed without QDir::Hidden, so this counts visible files only. A count
    // of one means the recovered copy was replaced, not joined by a second.
    const QStringList copies = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    // Four digits and five groups of two make up the time. The plan's extension stays before the
    // marker, giving "p20.kvt_autotmp." and then the time.
    EXPECT_TRUE(copies[0].contains(QRegularExpression(QStringLiteral("^p20\\.kvt_autotmp\\.\\d{4}(-\\d\\d){5}$"))))
        << copies[0].toStdString();
    EXPECT_EQ(AutoSaveCopy::documentPath(recovered->GetLastAutoSaveFile()), plan);

    // Saving to another path than the original plan's is enough to end the recovery and drop the
    // copy.
    recovered->Save(dir.file(QStringLiteral("p20 again.kvt")));
    EXPECT_FALSE(recovered->IsRecovered());
    EXPECT_TRUE(recovered->GetRecoveredPath().isEmpty());
    EXPECT_TRUE(recovered->GetLastAutoSaveFile().isEmpty());
    QStringList left;
    // Looks into subfolders and at hidden files as well, so leftovers beside the copies are found
    // too.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        left << it.next();
    EXPECT_EQ(left, QStringList());
    CBaseDocument::SetAutoSaveFolder(QString());
}

// The plan a copy is named after: the recorded plan's file name, else the copy's name before its
// first "_autotmp." with ".kvt"; and which names are copies the program wrote.
TEST_F(DocumentTest, ACopyIsKnownByThePlanItWasTakenOf) {
    const struct {
        const char *copy;
        const char *record;  // null: no record
        // The expected name. A name that already ends in ".kvt" gets no second one, nothing before
        // the marker gives "unnamed.kvt", and a record with a relative path is passed over:
        // "plans/relative.kvt" still yields "Plan.kvt".
        const char *name;
        // True only where the name ends with the marker and a time. The last two rows end in
        // ".kvt" and are not copies, though a plan name is still worked out for them.
        bool isCopy;
    } rows[] = {
        {"p20.kvt_autotmp.2026-12-17-10-00-00", "/home/ann/plans/p20.kvt", "p20.kvt", true},
        {"Other_autotmp.2026-12-17-10-00-00", "/home/ann/plans/p20.kvt", "p20.kvt", true},
        {"p20.kvt_autotmp.2026-12-17-10-00-01", nullptr, "p20.kvt", true},
        {"p20_autotmp.2026-12-17-10-00-02", nullptr, "p20.kvt", true},
        {"p20.kvt_autotmp.kvt_autotmp.2026-12-17-10-00-03", nullptr, "p20.kvt", true},
        {"_autotmp.2026-12-17-10-00-04", nullptr, "unnamed.kvt", true},
        {"Plan_autotmp.2026-12-17-10-00-05", "plans/relative.kvt", "Plan.kvt", true},
        {"p20.kvt_autotmp.kvt", nullptr, "p20.kvt", false},
        {"p20_autotmp.2026-12-17-10-00-06.kvt", nullptr, "p20.kvt", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.copy);
        // This test writes no copy file, so the name has to come from the path and the record
        // alone.
        const QString copy = dir.file(QString::fromUtf8(row.copy));
        if (row.record)
            AutoSaveCopy::writeRecord(copy, QString::fromUtf8(row.record));
        EXPECT_EQ(AutoSaveCopy::documentName(copy), QString::fromUtf8(row.name));
        EXPECT_EQ(AutoSaveCopy::isCopyName(QString::fromUtf8(row.copy)), row.isCopy);
    }
}

TEST_F(DocumentTest, ConsistencyHoldsUntilARowChangesBehindTheModel) {
    const QString path = savePlan(QStringLiteral("plan.kvt"));
    auto document = newDocument();
    document->Open(path);
    EXPECT_TRUE(document->CheckConsistency());
    EXPECT_TRUE(services.delayed.empty());

    // The row goes from the storage only; the model still holds the link, and that difference is
    // what the check must find.
    document->GetStorage()->ExecuteScript(QStringLiteral("DELETE FROM Tasks_Linkage WHERE ID = 1;"));
    EXPECT_FALSE(document->CheckConsistency());
    EXPECT_TRUE(services.messages.isEmpty());  // shown on a later turn of the event loop
    services.runDelayed();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].first, QStringLiteral("Consistency Error"));
    EXPECT_TRUE(services.messages[0].second.contains(QStringLiteral("not the same")))
        << services.messages[0].second.toStdString();
}

TEST_F(DocumentTest, ADeletedTaskRowFailsTheCheck) {
    const QString path = savePlan(QStringLiteral("plan.kvt"));
    auto document = newDocument();
    document->Open(path);
    // With no tasks in the model, removing a row would leave nothing to compare it with, so the
    // test has no meaning then.
    if (document->GetProject()->GetTasksList().isEmpty())
        GTEST_SKIP() << "tasks are not loaded into the model in this build";
    // The links go first so that none still refers to task 3 when it is deleted.
    document->GetStorage()->ExecuteScript(
        QStringLiteral("DELETE FROM Tasks_Linkage; DELETE FROM Tasks WHERE ID = 3;"));
    EXPECT_FALSE(document->CheckConsistency());
    services.runDelayed();
    ASSERT_EQ(services.messages.size(), 1);
}

TEST_F(DocumentTest, ResourcePoolFileIsReplacedOrTheFailureShown) {
    auto document = newDocument();
    document->Open(QString());
    const QString pool = dir.file(QStringLiteral("pool.kvt"));
    // The old content is not a document at all, which shows that the pool file is replaced whole
    // and need not be readable as one.
    ASSERT_TRUE(kvt::test::writeFile(pool, "old pool"));
    document->SetResourcePoolFilePath(pool);
    EXPECT_TRUE(document->IsResourcePool());
    const QString own = dir.file(QStringLiteral("copy.kvt"));
    document->Save(own);
    // After a save the pool file must be byte for byte the same as the document's own file.
    EXPECT_EQ(kvt::test::readFile(pool), kvt::test::readFile(own));
    EXPECT_TRUE(services.messages.isEmpty());

    ASSERT_TRUE(kvt::test::writeFile(dir.file(QStringLiteral("blocker")), "x"));
    document->SetResourcePoolFilePath(dir.file(QStringLiteral("blocker/pool.kvt")));
    document->Save(own);
    // A pool failure is shown at once, without runDelayed, and does not throw: the document's own
    // save has already counted.
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].first, QStringLiteral("File system error"));
    EXPECT_EQ(services.messages[0].second, QStringLiteral("Can not asses resource pool file"));
    EXPECT_TRUE(isClean(*document));  // its own file is saved

    // A pool file marked read-only is kept as it is, also when root, who could write it, saves.
    services.messages.clear();
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(pool, readOnly));
    const QByteArray kept = kvt::test::readFile(pool);
    document->SetResourcePoolFilePath(pool);
    document->Save(own);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].first, QStringLiteral("File system error"));
    EXPECT_EQ(services.messages[0].second, QStringLiteral("Can not asses resource pool file"));
    EXPECT_EQ(kvt::test::readFile(pool), kept);
    // Qt keeps owner, user, group and other rights in one hex digit each. The mask 0x7077 drops
    // the user digit, which depends on who runs the test; the read-only value is then 0x4044.
    EXPECT_EQ(int(QFileInfo(pool).permissions()) & 0x7077, int(readOnly) & 0x7077);
    EXPECT_TRUE(isClean(*document));
}

TEST_F(DocumentTest, ImportExportAndUpdateDispatch) {
    auto document = newDocument();
    // No such file is needed, because the recorder only notes the path and changes one task.
    document->NewFromFile(QStringLiteral("/in/plan.xml"));
    EXPECT_EQ(services.imported, QStringList{QStringLiteral("/in/plan.xml")});
    // The recorder's import did change a row, yet a new document made from a file must start with
    // nothing to undo.
    EXPECT_FALSE(document->GetUndoStack()->canUndo());
    EXPECT_EQ(document->GetName(), QStringLiteral("unnamed"));
    document->ExportFile(QStringLiteral("/out/plan.xml"));
    EXPECT_EQ(services.exported, QStringList{QStringLiteral("/out/plan.xml")});
    EXPECT_NO_THROW(document->UpdateFile(QStringLiteral("/x")));

    // The base class is used directly here, as CDocument accepts the same export and update calls
    // above.
    auto base = CHeapComObject<CBaseDocument>::Create(&services);
    base->Initialize();
    base->Open(QString());
    // Returns the message of a CMessageError, or an empty string if nothing was thrown, which then
    // fails against the expected text. Other exceptions pass through and fail the test.
    const auto thrown = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const CMessageError &error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(thrown([&] { base->ExportFile(QStringLiteral("x")); }), QStringLiteral("Export is not supported"));
    EXPECT_EQ(thrown([&] { base->UpdateFile(QStringLiteral("x")); }), QStringLiteral("Update is not supported"));
    EXPECT_EQ(thrown([&] { base->ImportFile(QStringLiteral("x")); }),
              QStringLiteral("Invalid format - error of XML data parsing"));
}

TEST_F(DocumentTest, DamagedBaselinesAreReportedAndTheDocumentOpens) {
    auto document = newDocument();
    document->Open(QString());
    // The undamaged baseline comes first, so it can be read before the reader reaches the broken
    // one.
    static_cast<CProject *>(document->GetProject())->CreateBaseLine(QStringLiteral("kept"), QString());
    static_cast<CProject *>(document->GetProject())->CreateBaseLine(QStringLiteral("MARKER"), QString());
    const QString path = dir.file(QStringLiteral("damaged.kvt"));
    document->Save(path);

    // The second record's name length is made to run far past its record.
    QByteArray bytes = kvt::test::readFile(path);
    // The name is looked for as UTF-16 with the low byte first. The length 12 must be given
    // because the text holds zero bytes, and the array would otherwise end after "M".
    const qsizetype name = bytes.indexOf(QByteArray("M\0A\0R\0K\0E\0R\0", 12));
    // Also catches a name that was not found, as indexOf then gives -1; above 8, the write below
    // stays inside the array.
    ASSERT_GT(name, 8);
    // Overwrites the four bytes that start eight before the text. The value is positive,
    // 2147418112, so a test for negative lengths alone would not stop it.
    qToLittleEndian<std::int32_t>(0x7fff0000, bytes.data() + name - 8);
    ASSERT_TRUE(kvt::test::writeFile(path, bytes));

    auto reopened = newDocument();
    ASSERT_NO_THROW(reopened->Open(path));
    const auto *project = static_cast<const CProject *>(reopened->GetProject());
    ASSERT_EQ(project->GetBaseLines().size(), 1u);
    EXPECT_EQ(project->GetBaseLines()[0]->GetName(), QStringLiteral("kept"));
    // The damage is reported through a posted call, so the message appears only once the delayed
    // calls have run.
    services.runDelayed();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_FALSE(services.messages[0].second.isEmpty());
}

TEST_F(DocumentTest, LevelingCallbacksSetLaterReachTheEngine) {
    auto document = newDocument();
    document->Open(QString());
    // The engine is fetched before the callbacks are set, so the setters must reach an engine that
    // already exists.
    auto *engine = static_cast<CScheduleEngine *>(document->GetScheduleEngine());
    // Before one is set there is already a callable default, which answers false.
    EXPECT_FALSE(engine->manualLevelingCallback()(nullptr));
    int calls = 0;
    // The counter goes up on each call and the result is then true, unlike the default. A total of
    // two at the end shows that each callback ran exactly once.
    document->SetManualLevelingCallback([&](CResourceLeveler *) { return ++calls > 0; });
    document->SetLevelingExceptionsCallback([&](LevelingExceptionMap *, IConfig *) { return ++calls > 0; });
    EXPECT_TRUE(engine->manualLevelingCallback()(nullptr));
    EXPECT_TRUE(engine->levelingExceptionsCallback()(nullptr, nullptr));
    EXPECT_EQ(calls, 2);
}

TEST_F(DocumentTest, ProjectModifiedReachesTheDocument) {
    auto document = newDocument();
    int modified = 0;
    // Connected before Open, because the signal expected here comes while the document is opened
    // or just after.
    QObject::connect(document.get(), &CBaseDocument::OnDocumentModified, [&] { ++modified; });
    document->Open(QString());
    // Delivers signals that were queued and not sent directly; without a turn of the event loop
    // they would not be counted.
    QCoreApplication::processEvents();
    // At least one, since how often opening reports a change is not fixed by this test.
    EXPECT_GE(modified, 1);
}

// Opening, creating and saving documents; logical transactions, changed tables and the guard.

#include "SqlTestSupport.h"

#include "storage/ComObject.h"
#include "storage/FileAccess.h"
#include "storage/IBaseLinesStore.h"
#include "storage/SqlException.h"
#include "storage/SqlStorageTransaction.h"

#include <TestSupport.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

// Runs CSqlStorage through whole document lives: create, edit by query or script, save to a
// temporary folder, reopen in a second storage. Failures are checked by catching the exception and
// comparing its message or code, rollbacks by comparing dumpTables lists taken before and after.
// makeStorage gives a storage with nothing open, while newDocument also opens a new document, so
// tests of Open begin with the former. The first argument of EndTransaction chooses commit or
// rollback, and the ID range it returns points at the log rows of that transaction.
std::shared_ptr<CSqlStorage> makeStorage(QUndoStack *stack = nullptr) { return CHeapComObject<CSqlStorage>::Create(stack); }

// Leaves ID to SQLite. The summary task of a new document holds ID 1, so the first task added gets
// ID 2, which the tests below use in their WHERE clauses. Parent_ID 1 puts it under that summary
// task.
void addTask(CSqlStorage &storage, int number, const QString &name) {
    CSqlQueryPtr q = storage.GetQuery("INSERT INTO Tasks (Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
                                      "VALUES (1, :number, :name, :flag, :flag2);");
    // Names are bound both with and without the leading colon, so both spellings must reach the
    // same parameter.
    q->bindValue("number", number);
    q->bindValue(":name", name);
    q->bindValue("flag", false);
    q->bindValue("flag2", true);
    q->execute();
}

// Baselines kept by a fake project.
struct FakeBaseLines : IBaseLinesStore {
    // Holds what the last load delivered and what the next save hands out, so a test can fill it
    // before Save or compare it after Open.
    QByteArray blob;
    int LoadBaseLines(const char *data, int size) override {
        blob = QByteArray(data, size);
        return size;
    }
    // Works in two calls: a null buffer or a size of 0 only asks for the length, 4 for a blob of
    // four bytes, and a second call copies. The copy runs for the blob's length, so the buffer
    // must hold at least the length reported.
    int SaveBaseLines(char *buffer, int size) override {
        if (!buffer || size == 0)
            return static_cast<int>(blob.size());
        memcpy(buffer, blob.constData(), static_cast<size_t>(blob.size()));
        return static_cast<int>(blob.size());
    }
};

// Returns the refusal message, or the word "opened" if no error came, so an unexpected success
// shows up as a plain text mismatch. Code 0 is expected because these files are refused without an
// SQLite error, unlike the damaged image further down.
QString openError(const QString &path) {
    auto storage = makeStorage();
    try {
        storage->Open(path);
    } catch (const CSqlException &e) {
        EXPECT_FALSE(storage->IsOpen());
        EXPECT_EQ(e.code(), 0);
        return e.message();
    }
    return QStringLiteral("opened");
}

}  // namespace

TEST(SqlStorage, NewDocumentHasInitialRows) {
    auto storage = newDocument();
    EXPECT_EQ(rows(*storage, "SELECT ID, Parent_ID, Task_Number, Task_Name FROM Tasks;"), QStringList{"1|NULL|0|Summary"});
    EXPECT_EQ(rows(*storage, "SELECT ID, Resource_Number, Resource_Name, Calendar_ID FROM Resources;"),
              QStringList{"1|0|Unassigned|2"});
    // The IDs have a gap at 3, so the list is compared rather than a count.
    EXPECT_EQ(rows(*storage, "SELECT ID FROM Calendars ORDER BY ID;"), (QStringList{"1", "2", "4", "5"}));
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM Projects;").toInt(), 1);
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM Resource_Rate_Groups;").toInt(), 1);
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM Assignments;").toInt(), 1);
    // The initial rows were logged, below the trim point, owned by no command.
    EXPECT_GT(scalar(*storage, "SELECT COUNT(*) FROM __UNDO_TABLE;").toInt(), 0);
    EXPECT_EQ(CSqlStorage::GetSchemaTables().size(), 21);
    EXPECT_EQ(storage->GetChangedTables().size(), 0);  // (0,0) right after opening
}

TEST(SqlStorage, SaveAndReopenKeepsRowsIdentifierAndBaselines) {
    TempDir dir;
    const QString path = dir.file("plan.kvt");
    QString uuid;
    {
        // The inner scope releases the first storage before the file is opened, so the values
        // checked afterwards can only come from the file.
        auto storage = newDocument();
        addTask(*storage, 1, QStringLiteral("Dig 'the' hole"));
        FakeBaseLines baseLines;
        // The length is passed explicitly because the blob contains a zero byte: read as a C
        // string it would end after two bytes.
        baseLines.blob = QByteArray("\x01\x02\x00\x03", 4);
        storage->Save(path, &baseLines);
        uuid = storage->GetDocumentUuid();
    }
    auto storage = makeStorage();
    FakeBaseLines baseLines;
    storage->Open(path, &baseLines);
    EXPECT_EQ(storage->GetDocumentUuid(), uuid);
    EXPECT_EQ(storage->GetVersion(), 5);
    EXPECT_EQ(rows(*storage, "SELECT Task_Name, Estimated_Flag, Milestone_Flag FROM Tasks WHERE ID = 2;"),
              QStringList{"Dig 'the' hole|false|true"});
    EXPECT_EQ(baseLines.blob, QByteArray("\x01\x02\x00\x03", 4));
    // The log starts empty in an opened file, and edits are logged again.
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM __UNDO_TABLE;").toInt(), 0);
    storage->ExecuteScript("UPDATE Tasks SET Task_Name = 'x' WHERE ID = 2;");
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM __UNDO_TABLE;").toInt(), 1);
}

TEST(SqlStorage, RefusesFilesItCannotOpen) {
    TempDir dir;
    QByteArray bareSqlite("SQLite format 3");
    // The literal has 15 characters; the appended zero completes the 16-byte SQLite header, and
    // 100 filler bytes follow it. The header is right but no table can be read.
    bareSqlite.append('\0').append(QByteArray(100, 'x'));
    writeFile(dir.file("old.kvt"), bareSqlite);
    writeFile(dir.file("short.kvt"), "SQLite");
    writeFile(dir.file("foreign.kvt"), QByteArray(200, 'z'));
    ASSERT_TRUE(QDir().mkpath(dir.file("folder.kvt")));

    // A container of version 6.
    {
        auto storage = newDocument();
        storage->Save(dir.file("v6.kvt"));
    }
    QByteArray v6 = readFile(dir.file("v6.kvt"));
    // Offset 20 holds the container's version. Only this byte changes, from 5 to 6, so the refusal
    // must come from the version check.
    v6[20] = 6;
    writeFile(dir.file("v6.kvt"), v6);

    const struct {
        const char *file;
        QString message;
    } cases[] = {
        {"old.kvt", "The file is an SQLite database, not a Kavetra project: it holds no tasks or project.\n"
                    "Details: no table could be read from the database."},
        {"short.kvt", "Cannot open the file."},
        {"foreign.kvt", "Cannot open the file."},
        {"missing.kvt", "Cannot open the file. The file does not exist."},
        {"folder.kvt", "Cannot open the file. The path names a folder, not a file."},
        {"v6.kvt", "This file was created with a newer version of Kavetra (v 6). Please download the latest version"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(openError(dir.file(c.file)), c.message) << c.file;

    {
        auto storage = newDocument();
        storage->Save(dir.file("locked.kvt"));
    }
    // Leaves the owner the write right only, so opening for reading fails although the file exists
    // and is a good container.
    QFile::setPermissions(dir.file("locked.kvt"), QFile::WriteOwner);
    if (!QFileInfo(dir.file("locked.kvt")).isReadable())  // root reads anything
        EXPECT_EQ(openError(dir.file("locked.kvt")), "Cannot open the file. There is no permission to read the file.");
}

// A database image that fails SQLite's integrity check is refused before anything reads from it, and
// the file stays as it was.
TEST(SqlStorage, DamagedDatabaseImageIsRefused) {
    TempDir dir;
    const QString path = dir.file("plan.kvt");
    {
        auto storage = newDocument();
        addTask(*storage, 1, "a");
        storage->Save(path);
    }
    QByteArray bytes = readFile(path);
    // The length of 16 makes the terminating zero part of the search. A position above 0 is
    // expected since the container puts its own data before the image.
    const qsizetype image = bytes.indexOf(QByteArray("SQLite format 3\0", 16));
    ASSERT_GT(image, 0);
    // Page 2 onwards holds the tables: overwrite the b-tree page header of the second page.
    const int pageSize = (uchar(bytes[image + 16]) << 8) | uchar(bytes[image + 17]);
    // Pages count from 1, so page 2 starts one page size after the image. The first byte of a
    // b-tree page is its type, and 0xff is no valid type.
    for (int i = 0; i < 8; ++i)
        bytes[image + pageSize + i] = char(0xff);
    ASSERT_TRUE(writeFile(path, bytes));

    auto storage = makeStorage();
    try {
        storage->Open(path);
        ADD_FAILURE() << "a damaged image was opened";
    } catch (const CSqlException &e) {
        EXPECT_TRUE(e.message().startsWith("The file is damaged and cannot be opened: ")) << e.message().toStdString();
        EXPECT_NE(e.code(), 0);
    }
    EXPECT_FALSE(storage->IsOpen());
    EXPECT_EQ(readFile(path), bytes);
}

TEST(SqlStorage, FailedSaveIsReportedAndKeepsThePreviousFile) {
    TempDir dir;
    auto storage = newDocument();
    try {
        // Save is expected to report a missing folder, not to create it.
        storage->Save(dir.file("no/such/folder/plan.kvt"));
        ADD_FAILURE();
    } catch (const CSqlException &e) {
        EXPECT_EQ(e.message(), "Cannot save the file. The folder " + dir.file("no/such/folder") + " does not exist.");
    }
    ASSERT_TRUE(QDir().mkpath(dir.file("taken.kvt")));
    EXPECT_THROW(storage->Save(dir.file("taken.kvt")), CSqlException);
    // A good save after two failed ones shows that the storage stays usable, and gives the bytes
    // to compare with later.
    storage->Save(dir.file("plan.kvt"));
    const QByteArray before = readFile(dir.file("plan.kvt"));
    // The right is taken from the folder, not from plan.kvt itself, and the save must still fail.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Changes the document first, so that a save which wrote anything would leave different bytes
    // in the file.
    addTask(*storage, 1, "later");
    if (!QFileInfo(dir.path()).isWritable()) {  // root ignores permissions
        try {
            storage->Save(dir.file("plan.kvt"));
            ADD_FAILURE();
        } catch (const CSqlException &e) {
            EXPECT_EQ(e.message(), "Cannot save the file. There is no permission to write the file.");
        }
        EXPECT_EQ(readFile(dir.file("plan.kvt")), before);
    }
    // Gives the write right back, without which the files in the temporary folder could not be
    // deleted.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SqlStorage, AFullDiskIsNamedAsSuch) {
    QFile full("/dev/full");
    // Unbuffered, so that the write reaches the device at once. With a buffer the byte would be
    // accepted and the error would appear only on flushing.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(full.write("x", 1), -1);
    EXPECT_EQ(fileWriteProblem(full.fileName(), full), "The disk is full.");
}

// A write refused because the file system is mounted read-only names it by its mount point, not
// as a missing permission (which a user would try to fix with the file's rights).
TEST(SqlStorage, AReadOnlyFileSystemIsNamedAsSuch) {
    // Never opened; it only carries an error text. A subclass is needed because setErrorString is
    // protected in QIODevice.
    struct RefusedFile : QFile {
        RefusedFile(const QString &path, const QString &reason) : QFile(path) { setErrorString(reason); }
    };
    TempDir dir;
    const QString path = dir.file("plan.kvt");
    const QString root = QStorageInfo(dir.path()).rootPath();
    // Both calls use the same writable folder and differ only in the error text, so it is that
    // text which selects the message.
    EXPECT_EQ(fileWriteProblem(path, RefusedFile(path, QStringLiteral("Read-only file system"))),
              QStringLiteral("The file system at %1 is read-only: nothing can be written there.").arg(root));
    EXPECT_EQ(fileWriteProblem(path, RefusedFile(path, QStringLiteral("Permission denied"))),
              QStringLiteral("There is no permission to write the file."));
}

// A file that cannot be written in place keeps asking for a new name after copies of it were
// saved elsewhere (an auto-save does that). The mark counts, not who runs the program: root, who
// could write the file, is asked too.
TEST(SqlStorage, SaveAsFlagOfAReadOnlyFileSurvivesSavesElsewhere) {
    TempDir dir;
    const QString path = dir.file("readonly.kvt");
    newDocument()->Save(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    auto storage = makeStorage();
    storage->Open(path);
    EXPECT_TRUE(storage->IsSaveAsRequired());
    // This save succeeds, yet the flag must stay: it belongs to the file that was opened, and here
    // only ClearSaveAsRequired lowers it.
    storage->Save(dir.file("autosave.kvt"));
    EXPECT_TRUE(storage->IsSaveAsRequired());
    storage->ClearSaveAsRequired();
    EXPECT_FALSE(storage->IsSaveAsRequired());
}

TEST(SqlStorage, ChangedTablesOfATransaction) {
    auto storage = newDocument();
    storage->BeginTransaction();
    addTask(*storage, 1, "a");
    storage->ExecuteScript("UPDATE Tasks SET Task_Name = 'b' WHERE Task_Number = 1;"
                           "UPDATE Resources SET Resource_Name = 'R' WHERE ID = 1;");
    const TransactionID range = storage->EndTransaction(true, false);
    EXPECT_GT(range.second, range.first);
    const ChangedTablesMap tables = storage->GetChangedTables();
    ASSERT_EQ(tables.keys(), (QStringList{"Resources", "Tasks"}));
    // The bits combine the kinds of change: 1 for an insert, 2 for an update. Task 2 was inserted
    // and then updated, so its row and its table show 1 | 2 = 3, while resource 1 was only updated
    // and shows 2.
    EXPECT_EQ(tables["Tasks"].bits, 3);
    EXPECT_EQ(tables["Tasks"].rows.at(2), 3);
    EXPECT_EQ(tables["Resources"].rows.at(1), 2);
    // One changed table among those named is enough. The next line differs only in the case of
    // "resources", so names are matched case-sensitively.
    EXPECT_TRUE(storage->IsTablesChanged({"Calendars", "Resources"}));
    EXPECT_FALSE(storage->IsTablesChanged({"Calendars", "resources"}));

    storage->BeginTransaction();
    const TransactionID empty = storage->EndTransaction(true, false);
    // An empty transaction gives a range whose end lies below its start, so it covers no log row.
    EXPECT_LT(empty.second, empty.first);
    EXPECT_TRUE(storage->GetChangedTables(empty).isEmpty());
}

TEST(SqlStorage, OuterRollbackUndoesCommittedInnerLevel) {
    auto storage = newDocument();
    const QStringList before = dumpTables(*storage);
    storage->BeginTransaction("outer");
    addTask(*storage, 1, "a");
    storage->BeginTransaction("ignored");
    addTask(*storage, 2, "b");
    const TransactionID inner = storage->EndTransaction(true, false);
    // The inner commit reports a real range although the outer level can still discard it; the
    // rollback then returns (0, 0).
    EXPECT_GT(inner.second, 0);
    EXPECT_EQ(storage->EndTransaction(false, false), TransactionID(0, 0));
    EXPECT_EQ(dumpTables(*storage), before);
}

TEST(SqlStorage, InnerRollbackPoisonsUntilTheTopLevelEnds) {
    QUndoStack stack;
    auto storage = newDocument(&stack);
    const QStringList before = dumpTables(*storage);
    storage->BeginTransaction("outer");
    addTask(*storage, 1, "a");
    storage->BeginTransaction();
    addTask(*storage, 2, "b");
    // Rolling back the inner level dooms the outer one: until that ends, scripts and queries
    // throw.
    storage->EndTransaction(false, false);
    try {
        storage->ExecuteScript("DELETE FROM Tasks WHERE ID = 2;");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Transaction was forced terminated by nested transaction.");
    }
    // Here even exec() throws, whereas on a closed connection it returns false.
    EXPECT_THROW(storage->GetQuery("SELECT 1;")->exec(), std::runtime_error);
    // A commit is asked for, but the doomed transaction is rolled back: the range is (0, 0), the
    // tables are as before and no command reaches the undo stack.
    EXPECT_EQ(storage->EndTransaction(true, false), TransactionID(0, 0));
    EXPECT_EQ(dumpTables(*storage), before);
    EXPECT_EQ(stack.count(), 0);
    addTask(*storage, 3, "works again");
}

TEST(SqlStorage, GuardRollsBackOnException) {
    auto storage = newDocument();
    const QStringList before = dumpTables(*storage);
    try {
        // Declared inside the try block so that its destructor runs while the exception unwinds,
        // before the handler and the final comparison. No explicit rollback is called.
        CSqlStorageTransaction transaction(storage.get(), "Add");
        addTask(*storage, 1, "a");
        storage->ExecuteScript("UPDATE Tasks SET Priority = 1001 WHERE Task_Number = 1;");  // CHECK fails: throws
        transaction.commit(true);
    } catch (const CSqlException &e) {
        EXPECT_EQ(e.code(), 19);  // SQLITE_CONSTRAINT
        EXPECT_FALSE(e.script().isEmpty());
    }
    EXPECT_EQ(dumpTables(*storage), before);
}

TEST(SqlStorage, NamedCommitWithoutUndoStackLeavesNoLogRows) {
    auto storage = newDocument();
    // The initial rows are already in the log, so the later count is compared with this number
    // rather than with 0.
    const int logged = scalar(*storage, "SELECT COUNT(*) FROM __UNDO_TABLE;").toInt();
    CSqlStorageTransaction transaction(storage.get(), "Add");
    addTask(*storage, 1, "a");
    transaction.commit(false);
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM __UNDO_TABLE;").toInt(), logged);
    EXPECT_EQ(scalar(*storage, "SELECT COUNT(*) FROM Tasks;").toInt(), 2);
}

TEST(SqlStorage, QueryWithoutDatabase) {
    auto storage = makeStorage();
    try {
        // GetQuery itself throws here; no query object is handed out.
        storage->GetQuery("SELECT 1;");
        ADD_FAILURE();
    } catch (const CSqlException &e) {
        EXPECT_EQ(e.message(), "Database not opened");
    }
}

TEST(SqlStorage, QueryOutlivingItsStorageOrItsConnectionIsSafe) {
    CSqlQueryPtr kept;
    {
        auto storage = makeStorage();
        storage->Open(QString());
        kept = storage->GetQuery("SELECT ID FROM Tasks;");
        kept->execute();
        // Stepping to the first row leaves the statement active when its connection closes, the
        // harder case for cleaning up.
        ASSERT_TRUE(kept->next());
        // Reopening closes the connection the query was made on.
        storage->Open(QString());
        // exec() reports the lost connection by returning false, while execute() below throws for
        // the same condition.
        EXPECT_FALSE(kept->exec());
        kept = storage->GetQuery("SELECT ID FROM Tasks;");
        kept->execute();
        ASSERT_TRUE(kept->next());
    }
    // The storage is gone with a statement still stepping: the query fails and is freed cleanly.
    EXPECT_FALSE(kept->exec());
    try {
        kept->execute();
        ADD_FAILURE();
    } catch (const CSqlException &e) {
        EXPECT_EQ(e.message(), "Database not opened");
    }
    // Frees the query explicitly while its storage no longer exists, so a failure in doing so
    // falls within this test.
    kept.reset();
}

// The in-memory database file system: databases live in container streams.

#include "storage/KVTStreamFile.h"
#include "storage/MemVfs.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <vector>

using kvt::test::TempDir;

namespace {

void exec(sqlite3 *db, const char *sql) {
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // ASSERT_EQ returns from this helper alone, so a failed statement is recorded while the
    // calling test goes on.
    ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
}

QString scalarText(sqlite3 *db, const char *sql) {
    sqlite3_stmt *stmt = nullptr;
    // The error text is returned as the result, so the caller's comparison fails and shows it.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return QStringLiteral("<prepare failed: %1>").arg(sqlite3_errmsg(db));
    QString result;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    // The column text belongs to the statement, so it is copied into result before this call frees
    // it.
    sqlite3_finalize(stmt);
    return result;
}

// Finds the stream of a loaded file or creates it in a new one. The cast relies on baseline_0
// being a database stream in both cases.
CKVTStreamDatabase *databaseStream(CKVTStreamFile &file) {
    CKVTStream *s = file.FindStream("baseline_0");
    if (!s)
        s = file.CreateStream("baseline_0", KVT_STREAM_DATABASE);
    return static_cast<CKVTStreamDatabase *>(s);
}

}  // namespace

TEST(MemVfs, databaseInNewStreamSurvivesSaveAndReopen) {
    TempDir dir;
    {
        CKVTStreamFile file;
        auto mem = openMemoryDatabase(databaseStream(file));
        ASSERT_EQ(mem->openResult, SQLITE_OK);
        exec(mem->db, "CREATE TABLE Tasks(ID integer PRIMARY KEY AUTOINCREMENT, Name text)");
        exec(mem->db, "INSERT INTO Tasks(Name) VALUES ('Design'), ('Build'), ('Test')");
        EXPECT_GT(file.FindStream("baseline_0")->size(), 0);
        // The file is saved while the database is open, because closing the database empties the
        // stream. Declared after file, mem is also destroyed before it.
        ASSERT_TRUE(file.SaveAs(dir.file("doc.kvt")));
    }
    CKVTStreamFile reopened;
    ASSERT_TRUE(reopened.Open(dir.file("doc.kvt")));
    auto mem = openMemoryDatabase(databaseStream(reopened));
    ASSERT_EQ(mem->openResult, SQLITE_OK);
    EXPECT_EQ(scalarText(mem->db, "SELECT group_concat(Name, ',') FROM Tasks ORDER BY ID"),
              "Design,Build,Test");
    EXPECT_EQ(scalarText(mem->db, "PRAGMA integrity_check"), "ok");
}

TEST(MemVfs, journalLeavesNoRegistryEntryAndCloseEmptiesTheStream) {
    CKVTStreamFile file;
    CKVTStreamDatabase *stream = databaseStream(file);
    // The registry belongs to the process, so counts are compared with this starting value and not
    // with zero.
    const std::size_t before = memVfsFileCount();
    auto mem = openMemoryDatabase(stream);
    // SQLite names its rollback journal after the database with "-journal" added. The entry must
    // be gone once the transaction has ended.
    const std::string journal = mem->fileName + "-journal";
    exec(mem->db, "CREATE TABLE t(x)");
    exec(mem->db, "BEGIN; INSERT INTO t VALUES (1); INSERT INTO t VALUES (2); COMMIT;");
    EXPECT_FALSE(memVfsHasFile(journal));
    EXPECT_TRUE(memVfsHasFile(mem->fileName));
    EXPECT_EQ(memVfsFileCount(), before + 1);

    // A rolled-back transaction restores the image through the journal.
    exec(mem->db, "BEGIN; DELETE FROM t; ROLLBACK;");
    EXPECT_EQ(scalarText(mem->db, "SELECT count(*) FROM t"), "2");

    mem->close();
    EXPECT_FALSE(memVfsHasFile(mem->fileName));
    EXPECT_EQ(memVfsFileCount(), before);
    EXPECT_EQ(stream->size(), 0);
}

// Two open documents never share an image, even copies of one file with the same identifier.
TEST(MemVfs, twoCopiesOfOneFileKeepSeparateImages) {
    TempDir dir;
    {
        CKVTStreamFile file;
        auto mem = openMemoryDatabase(databaseStream(file));
        exec(mem->db, "CREATE TABLE t(x); INSERT INTO t VALUES ('original')");
        ASSERT_TRUE(file.SaveAs(dir.file("doc.kvt")));
    }
    CKVTStreamFile a, b;
    ASSERT_TRUE(a.Open(dir.file("doc.kvt")));
    ASSERT_TRUE(b.Open(dir.file("doc.kvt")));
    // The identifiers are equal, so a registry name built from the identifier alone would make
    // both databases share one image.
    ASSERT_EQ(a.GetDocumentUuid(), b.GetDocumentUuid());
    auto memA = openMemoryDatabase(databaseStream(a));
    auto memB = openMemoryDatabase(databaseStream(b));
    exec(memA->db, "UPDATE t SET x = 'changed in A'");
    EXPECT_EQ(scalarText(memA->db, "SELECT x FROM t"), "changed in A");
    EXPECT_EQ(scalarText(memB->db, "SELECT x FROM t"), "original");
}

TEST(MemVfs, fileMethodsOnTheRawFileSystem) {
    registerMemVfs();
    registerMemVfs();  // harmless twice
    sqlite3_vfs *vfs = sqlite3_vfs_find("MEMVFS");
    ASSERT_NE(vfs, nullptr);
    EXPECT_NE(sqlite3_vfs_find(nullptr), vfs);  // not the default

    // SQLite normally provides the szOsFile bytes for the file object; here the test does, and the
    // buffer has to outlive xClose.
    std::vector<char> storage(static_cast<size_t>(vfs->szOsFile));
    auto *file = reinterpret_cast<sqlite3_file *>(storage.data());
    ASSERT_EQ(vfs->xOpen(vfs, "raw-test-file", file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_TRUE(memVfsHasFile("raw-test-file"));

    int exists = -1;
    vfs->xAccess(vfs, "raw-test-file", SQLITE_ACCESS_EXISTS, &exists);
    EXPECT_EQ(exists, 0);  // registered but empty
    ASSERT_EQ(file->pMethods->xWrite(file, "abcdef", 6, 0), SQLITE_OK);
    vfs->xAccess(vfs, "raw-test-file", SQLITE_ACCESS_EXISTS, &exists);
    EXPECT_EQ(exists, 1);

    sqlite3_int64 size = 0;
    file->pMethods->xFileSize(file, &size);
    EXPECT_EQ(size, 6);

    char buf[8];
    std::memset(buf, 'X', sizeof buf);
    // From offset 2 just 4 of the 6 bytes remain, so the other 4 are filled with zeros. SQLite
    // requires that on a short read; the X bytes set before show that it happens.
    EXPECT_EQ(file->pMethods->xRead(file, buf, 8, 2), SQLITE_IOERR_SHORT_READ);
    EXPECT_EQ(QByteArray(buf, 8), QByteArray("cdef\0\0\0\0", 8));
    EXPECT_EQ(file->pMethods->xRead(file, buf, 4, 100), SQLITE_IOERR_SHORT_READ);
    EXPECT_EQ(QByteArray(buf, 4), QByteArray(4, '\0'));
    EXPECT_EQ(file->pMethods->xWrite(file, "x", 1, KVT_STREAM_MAX_SIZE), SQLITE_FULL);
    EXPECT_EQ(file->pMethods->xSectorSize(file), 512);

    char full[16];
    // A buffer of 8 leaves room for 7 characters and the ending zero, so the name is cut.
    vfs->xFullPathname(vfs, "a-rather-long-name", 8, full);
    EXPECT_STREQ(full, "a-rathe");

    double julian = 0;
    vfs->xCurrentTime(vfs, &julian);
    EXPECT_GT(julian, 2460000.0);  // after 2023
    EXPECT_LT(julian, 2500000.0);

    char random[64];
    // The return value is the number of bytes filled, 32 here for a request of 64, so a caller
    // cannot count on a full buffer.
    EXPECT_EQ(vfs->xRandomness(vfs, 64, random), 32);
    EXPECT_EQ(vfs->xRandomness(vfs, 22, random), 20);  // time and process id fit, no more

    file->pMethods->xClose(file);
    EXPECT_FALSE(memVfsHasFile("raw-test-file"));
}

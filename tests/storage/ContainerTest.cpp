// The document container: round trips, identifier-bound stream names, damaged files, safe saves.

#include "storage/ComObject.h"
#include "storage/KVTStreamFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

using kvt::test::TempDir;

namespace {

// The order of creation matters to the tests that patch bytes: the summary becomes the first
// record, at offset 70, and the database stream the second. SetBaseLinesData adds the third, found
// later as baseline_0_BaseLinesData.
CKVTStreamFile *fillThreeKinds(CKVTStreamFile &file) {
    file.CreateStream("summary", KVT_STREAM_SUMMARY)->write("project summary", 15, 0);
    CKVTStream *db = file.CreateStream("baseline_0", KVT_STREAM_DATABASE);
    QByteArray image(5000, '\0');
    // Because 7 and 256 share no factor, the pattern runs through all 256 byte values before it
    // repeats, zero bytes included. That exposes copies that stop at a zero byte.
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    db->write(image.constData(), image.size(), 0);
    file.SetBaseLinesData(QByteArray("baselines blob"));
    return &file;
}

QByteArray streamBytes(const CKVTStream *s) {
    // The read asks for exactly size() bytes. A database stream copies nothing for a range that
    // reaches past its end, which would leave this buffer uninitialized.
    QByteArray b(s->size(), Qt::Uninitialized);
    s->read(b.data(), b.size(), 0);
    return b;
}

void putInt32(QByteArray &bytes, int offset, qint32 value) {
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

}  // namespace

TEST(Container, threeKindsSurviveSaveReopenAndSaveAgainByteIdentical) {
    TempDir dir;
    CKVTStreamFile first;
    fillThreeKinds(first);
    ASSERT_TRUE(first.SaveAs(dir.file("a.kvt")));

    CKVTStreamFile reopened;
    ASSERT_TRUE(reopened.Open(dir.file("a.kvt")));
    EXPECT_EQ(reopened.GetDocumentUuid(), first.GetDocumentUuid());
    EXPECT_EQ(reopened.GetVersion(), 5);
    ASSERT_EQ(reopened.Streams().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reopened.Streams()[i]->kind(), first.Streams()[i]->kind());
        EXPECT_STREQ(reopened.Streams()[i]->storedName(), first.Streams()[i]->storedName());
        EXPECT_EQ(streamBytes(reopened.Streams()[i].get()), streamBytes(first.Streams()[i].get()));
    }
    EXPECT_EQ(streamBytes(reopened.FindStream("baseline_0_BaseLinesData")), "baselines blob");

    ASSERT_TRUE(reopened.SaveAs(dir.file("b.kvt")));
    // Equal bytes mean that saving keeps the identifier, the stored names and the stream order,
    // and writes nothing that varies between saves, such as a time.
    EXPECT_EQ(kvt::test::readFile(dir.file("a.kvt")), kvt::test::readFile(dir.file("b.kvt")));
}

TEST(Container, headerLayout) {
    TempDir dir;
    CKVTStreamFile file;
    file.CreateStream("baseline_0", KVT_STREAM_DATABASE)->write("abc", 3, 0);
    ASSERT_TRUE(file.SaveAs(dir.file("h.kvt")));
    const QByteArray bytes = kvt::test::readFile(dir.file("h.kvt"));
    // The header takes 20 bytes of magic, 4 of version, 38 of identifier, 4 of stream count and 4
    // of data offset, 70 in all. A record adds 4 for the kind, 256 for the name and 4 for the
    // size, which makes 264, and then come the 3 bytes of data.
    ASSERT_EQ(bytes.size(), 70 + 264 + 3);
    EXPECT_EQ(bytes.left(20), QByteArray("KAVETRACONTAINERHDR?"));
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 20), 5);
    EXPECT_EQ(bytes.mid(24, 38), file.GetDocumentUuid().toLatin1());
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 62), 1);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 66), 70);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 70), 1);
    // The stored name is the Base64 text of the identifier and the logical name together: 38 + 10
    // = 48 bytes become 64 characters, with a zero byte ending them inside the 256-byte field.
    EXPECT_EQ(bytes.mid(74, 256).left(bytes.mid(74, 256).indexOf('\0')),
              QByteArray((file.GetDocumentUuid() + "baseline_0").toLatin1().toBase64()));
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 330), 3);
    EXPECT_EQ(bytes.right(3), QByteArray("abc"));
}

TEST(Container, versionIsWrittenAsFiveWhateverWasRead) {
    TempDir dir;
    CKVTStreamFile file;
    fillThreeKinds(file);
    ASSERT_TRUE(file.SaveAs(dir.file("v.kvt")));
    QByteArray bytes = kvt::test::readFile(dir.file("v.kvt"));
    putInt32(bytes, 20, 3);
    ASSERT_TRUE(kvt::test::writeFile(dir.file("v3.kvt"), bytes));

    CKVTStreamFile old;
    ASSERT_TRUE(old.Open(dir.file("v3.kvt")));
    EXPECT_EQ(old.GetVersion(), 3);
    ASSERT_TRUE(old.SaveAs(dir.file("v5.kvt")));
    EXPECT_EQ(qFromLittleEndian<qint32>(kvt::test::readFile(dir.file("v5.kvt")).constData() + 20), 5);
}

TEST(Container, streamIsFoundOnlyThroughItsOwnDocumentIdentifier) {
    CKVTStreamFile one, other;
    ASSERT_NE(one.GetDocumentUuid(), other.GetDocumentUuid());
    one.CreateStream("baseline_0", KVT_STREAM_DATABASE);
    EXPECT_NE(one.FindStream("baseline_0"), nullptr);
    EXPECT_EQ(one.FindStream("baseline_1"), nullptr);

    // The same stored record in a container of another identifier is not found by logical name.
    TempDir dir;
    ASSERT_TRUE(one.SaveAs(dir.file("one.kvt")));
    QByteArray bytes = kvt::test::readFile(dir.file("one.kvt"));
    // Just the header identifier changes, and 38 bytes replace 38, so the layout holds. The stored
    // name still encodes the old identifier, and a lookup built from the new one no longer matches
    // it.
    bytes.replace(24, 38, other.GetDocumentUuid().toLatin1());
    ASSERT_TRUE(kvt::test::writeFile(dir.file("moved.kvt"), bytes));
    CKVTStreamFile moved;
    ASSERT_TRUE(moved.Open(dir.file("moved.kvt")));
    EXPECT_EQ(moved.Streams().size(), 1u);
    EXPECT_EQ(moved.FindStream("baseline_0"), nullptr);
}

TEST(Container, createStreamRefusesUnknownKindsAndOverlongNames) {
    CKVTStreamFile file;
    EXPECT_EQ(file.CreateStream("x", 3), nullptr);
    // With the 38-byte identifier in front the name has 238 bytes, and Base64 turns them into 320
    // characters, more than the 256-byte field holds.
    EXPECT_EQ(file.CreateStream(QString(200, 'n'), KVT_STREAM_BASELINE), nullptr);
    EXPECT_TRUE(file.Streams().empty());
}

TEST(DatabaseStream, growsAndReadsAsRanges) {
    CKVTStreamDatabase s("db");
    EXPECT_EQ(s.write("hello", 5, 0), 5);
    EXPECT_EQ(s.size(), 5);
    EXPECT_EQ(s.capacity(), 512);  // the first step: one 512-byte block past the end
    EXPECT_EQ(s.write("HE", 2, 0), 2);
    EXPECT_EQ(s.size(), 5);  // inside the size: no growth
    // Offset 9 lies beyond the size of 5, so the stream grows to 9 + 1 = 10. The gap at offsets 5
    // to 8 must read as zeros.
    EXPECT_EQ(s.write("!", 1, 9), 1);
    EXPECT_EQ(s.size(), 10);  // past the size: extended to the end of the write

    char buf[10];
    EXPECT_EQ(s.read(buf, 10, 0), 10);
    EXPECT_EQ(QByteArray(buf, 10), QByteArray("HEllo\0\0\0\0!", 10));
    EXPECT_EQ(s.read(buf, 2, 9), 0);  // reaches past the end: nothing copied
    EXPECT_EQ(s.read(buf, 0, 10), 0);

    // A write that would reach 2 GiB is refused and changes nothing.
    EXPECT_EQ(s.write("x", 1, KVT_STREAM_MAX_SIZE), 0);
    EXPECT_EQ(s.size(), 10);
}

// Damaged files: each is refused cleanly, with no stream kept.
TEST(Container, damagedFilesAreRefused) {
    TempDir dir;
    CKVTStreamFile good;
    fillThreeKinds(good);
    ASSERT_TRUE(good.SaveAs(dir.file("good.kvt")));
    const QByteArray bytes = kvt::test::readFile(dir.file("good.kvt"));
    const int firstRecord = 70;
    const int firstSize = firstRecord + 4 + 256;

    struct Case {
        const char *name;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", QByteArray()});
    cases.push_back({"truncated header", bytes.left(50)});
    {
        QByteArray b = bytes;
        b[3] = 'x';
        cases.push_back({"wrong magic", b});
    }
    {
        QByteArray b = bytes;
        putInt32(b, 62, 1000000);
        cases.push_back({"stream count beyond the file", b});
    }
    {
        QByteArray b = bytes;
        putInt32(b, 62, -1);
        cases.push_back({"negative stream count", b});
    }
    {
        QByteArray b = bytes;
        putInt32(b, 66, b.size() + 10);
        cases.push_back({"data offset beyond the file", b});
    }
    {
        QByteArray b = bytes;
        // Adding this size to the 334 bytes that precede the data gives 2147483966, past the
        // signed 32-bit limit of 2147483647. A bounds check that sums in 32 bits could wrap and
        // let it through.
        putInt32(b, firstSize, 0x7FFFFFF0);
        cases.push_back({"stream size beyond the file", b});
    }
    {
        QByteArray b = bytes;
        putInt32(b, firstSize, -5);
        cases.push_back({"negative stream size", b});
    }
    {
        QByteArray b = bytes;
        // All 256 bytes are filled, so no zero byte ends the name; reading it as a C string would
        // run on into the size field.
        std::memset(b.data() + firstRecord + 4, 'A', 256);
        cases.push_back({"unterminated name", b});
    }
    cases.push_back({"truncated data", bytes.left(bytes.size() - 3)});
    cases.push_back({"bare SQLite file", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0')});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(kvt::test::writeFile(dir.file("bad.kvt"), c.bytes));
        CKVTStreamFile file;
        EXPECT_FALSE(file.Open(dir.file("bad.kvt")));
        EXPECT_TRUE(file.Streams().empty());
    }

    CKVTStreamFile missing;
    EXPECT_FALSE(missing.Open(dir.file("no-such-file.kvt")));
}

TEST(Container, unknownStreamKindIsSkipped) {
    TempDir dir;
    CKVTStreamFile good;
    fillThreeKinds(good);
    ASSERT_TRUE(good.SaveAs(dir.file("k.kvt")));
    QByteArray b = kvt::test::readFile(dir.file("k.kvt"));
    putInt32(b, 70, 9);  // the summary record becomes an unknown kind
    ASSERT_TRUE(kvt::test::writeFile(dir.file("k9.kvt"), b));
    CKVTStreamFile file;
    ASSERT_TRUE(file.Open(dir.file("k9.kvt")));
    // One unknown record does not make the file unreadable: it is dropped, and the database stream
    // moves up to index 0.
    ASSERT_EQ(file.Streams().size(), 2u);
    EXPECT_EQ(file.Streams()[0]->kind(), KVT_STREAM_DATABASE);
}

TEST(Container, saveIntoMissingFolderFails) {
    TempDir dir;
    CKVTStreamFile file;
    fillThreeKinds(file);
    EXPECT_FALSE(file.SaveAs(dir.file("no-such-folder/doc.kvt")));
    ASSERT_TRUE(kvt::test::writeFile(dir.file("plain"), "x"));
    EXPECT_FALSE(file.SaveAs(dir.file("plain/doc.kvt")));  // a file where a folder should be
}

// A save that fails half-way (here: the file-size limit is hit) leaves the previous file whole.
TEST(Container, failedSaveLeavesPreviousFileIntact) {
    TempDir dir;
    CKVTStreamFile small;
    small.CreateStream("baseline_0", KVT_STREAM_DATABASE)->write("old", 3, 0);
    ASSERT_TRUE(small.SaveAs(dir.file("doc.kvt")));
    const QByteArray before = kvt::test::readFile(dir.file("doc.kvt"));

    CKVTStreamFile big;
    QByteArray payload(256 * 1024, 'z');
    big.CreateStream("baseline_0", KVT_STREAM_DATABASE)->write(payload.constData(), payload.size(), 0);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. While it is
    // ignored, the write returns an error instead and SaveAs can report it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // The hard limit stays as it was: an unprivileged process may raise its soft limit again up to
    // the hard one, and the restore depends on that.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked after the limit and the signal handler are back, because both
    // apply to the whole process and would disturb later tests.
    const bool saved = big.SaveAs(dir.file("doc.kvt"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(kvt::test::readFile(dir.file("doc.kvt")), before);
}

TEST(ComObject, heapObjectHandsOutSharedOwnership) {
    struct Obj : IBase {
        explicit Obj(int v) : value(v) {}
        int value;
    };
    auto o = CHeapComObject<Obj>::Create(3);
    std::shared_ptr<IBase> b = o->GetSharedBase();
    // The count of 2 shows that the base pointer shares ownership with o and does not start a
    // second owner, which would delete the object twice.
    EXPECT_EQ(o.use_count(), 2);
    EXPECT_EQ(b.get(), static_cast<IBase *>(o.get()));
    // An object on the stack ends with its scope, so it hands out an empty pointer; callers of
    // GetSharedBase have to allow for that.
    CStackComObject<Obj> onStack(4);
    EXPECT_FALSE(onStack.GetSharedBase());
}

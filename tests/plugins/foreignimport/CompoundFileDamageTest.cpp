// Damaged compound documents: loops in every chain, sibling cycles, odd shifts and sectors past the
// end. Each either opens with every reachable stream readable or refused with a reason, or is
// refused as a whole with a reason; nothing loops or reads outside the file.

#include "CompoundListing.h"
#include "CompoundTestSupport.h"
#include "CompoundWriter.h"

#include <gtest/gtest.h>

#include <functional>

using kvt::test::CompoundWriter;
using kvt::test::OpenedCompound;
using kvt::test::patterned;
using kvt::test::readPath;

namespace {

const QString kBig = QStringLiteral("   19/TBkndTask/Big");     // 10 sectors
const QString kSmall = QStringLiteral("   19/TBkndTask/Small");  // 4 mini sectors
const QString kLate = QStringLiteral("   19/Late");              // mini sectors past the first sector

CompoundWriter damageWriter() {
    CompoundWriter writer(9);
    writer.addStream(kBig, patterned(5000, 1));
    writer.addStream(kSmall, patterned(200, 2));
    writer.addStream(QStringLiteral("   19/Filler"), patterned(1000, 3));
    writer.addStream(kLate, patterned(100, 4));
    writer.addStorage(QStringLiteral("   29"));
    return writer;
}

struct Fixture {
    Fixture() : writer(damageWriter()), bytes(writer.write()), layout(writer.layout()) {}
    const CompoundWriter::Entry &entry(const QString &path) const {
        return layout.entries[std::size_t(layout.entryIndex(path))];
    }
    qint64 entryField(const QString &path, int field) const {
        return layout.entryOffset(layout.entryIndex(path)) + field;
    }
    CompoundWriter writer;
    QByteArray bytes;
    CompoundWriter::Layout layout;
};

// Every entry reachable from the root is listed once, and a stream either reads to its size or
// carries a reason.
void expectConsistent(CompoundFile &file) {
    kvt::test::Listing listing = kvt::test::listCompound(file);
    for (const auto &[path, stream] : listing) {
        if (!stream.refused.isEmpty()) {
            EXPECT_TRUE(stream.refused.contains(path)) << stream.refused.toStdString();
        } else if (stream.size >= 0) {
            EXPECT_FALSE(stream.sha256.isEmpty()) << path.toStdString();
        }
    }
}

}  // namespace

TEST(CompoundFileDamage, LoopsInStreamChainsRefuseTheStreamNamingItsPath) {
    Fixture f;
    const auto &big = f.entry(kBig);
    const auto &small = f.entry(kSmall);
    const struct {
        const char *what;
        qint64 at;
        qint32 value;
        QString refused;
        QString reason;
    } cases[] = {
        {"sector loop", f.layout.linkOffset(big.sectors[3]), big.sectors[1], kBig,
         QStringLiteral("The stream \"%1\" uses sector %2 twice.").arg(kBig).arg(big.sectors[1])},
        {"sector self loop", f.layout.linkOffset(big.sectors[0]), big.sectors[0], kBig,
         QStringLiteral("The stream \"%1\" uses sector %2 twice.").arg(kBig).arg(big.sectors[0])},
        {"mini loop", f.layout.miniLinkOffset(small.sectors[2]), small.sectors[0], kSmall,
         QStringLiteral("The stream \"%1\" uses sector %2 twice.").arg(kSmall).arg(small.sectors[0])},
        {"chain cut", f.layout.linkOffset(big.sectors[4]), CompoundWriter::EndOfChain, kBig,
         QStringLiteral("The stream \"%1\" ends before its declared size.").arg(kBig)},
        {"mini chain cut", f.layout.miniLinkOffset(small.sectors[0]), -1, kSmall,
         QStringLiteral("The stream \"%1\" ends before its declared size.").arg(kSmall)},
        {"start past the table", f.entryField(kBig, CompoundWriter::StartField), 1 << 20, kBig,
         QStringLiteral("The stream \"%1\" ends before its declared size.").arg(kBig)},
        {"size past the file", f.entryField(kSmall, CompoundWriter::SizeField), 1 << 24, kSmall,
         QStringLiteral("The stream \"%1\" declares 16777216 bytes, more than the file holds.").arg(kSmall)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = f.bytes;
        CompoundWriter::putInt32(bytes, c.at, c.value);
        OpenedCompound doc(bytes);
        ASSERT_TRUE(doc.opened) << doc.file.Error().toStdString();
        CompoundEntry *entry = doc.file.GetRoot()->Find(c.refused);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->GetStream()->IsOpen());
        EXPECT_EQ(entry->Error(), c.reason);
        EXPECT_EQ(doc.file.Error(), c.reason);
        // Asking again keeps the refusal; the other streams read as written.
        EXPECT_EQ(entry->GetStream(), &theNullStream);
        EXPECT_EQ(readPath(doc.file, QStringLiteral("   19/Filler")), patterned(1000, 3));
        expectConsistent(doc.file);
    }
}

TEST(CompoundFileDamage, LoopsInTableChainsStopAtTheRevisit) {
    Fixture f;
    const kvt::test::Listing clean = [&] {
        OpenedCompound doc(f.bytes);
        return kvt::test::listCompound(doc.file);
    }();
    const auto &dir = f.layout.directorySectors;
    const auto &miniTable = f.layout.miniTableSectors;
    ASSERT_GE(dir.size(), 2u);
    const struct {
        const char *what;
        qint64 at;
        qint32 value;
    } cases[] = {
        {"directory loop", f.layout.linkOffset(dir.back()), dir.front()},
        {"directory self loop", f.layout.linkOffset(dir.front()), dir.front()},
        {"mini table loop", f.layout.linkOffset(miniTable.back()), miniTable.front()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = f.bytes;
        CompoundWriter::putInt32(bytes, c.at, c.value);
        OpenedCompound doc(bytes);
        ASSERT_TRUE(doc.opened) << doc.file.Error().toStdString();
        if (QByteArray(c.what) == "directory self loop")
            EXPECT_EQ(doc.file.GetEntryCount(), 4);  // only the first directory sector
        else
            EXPECT_EQ(kvt::test::listCompound(doc.file), clean);
    }

    // The mini stream's own chain looping back to its start keeps the first sector's mini
    // sectors only: streams there read, the one beyond is refused.
    const auto &miniStream = f.layout.miniStreamSectors;
    ASSERT_GE(miniStream.size(), 2u);
    ASSERT_GE(f.entry(kLate).sectors.front(), 8);
    QByteArray bytes = f.bytes;
    CompoundWriter::putInt32(bytes, f.layout.linkOffset(miniStream.front()), miniStream.front());
    OpenedCompound doc(bytes);
    ASSERT_TRUE(doc.opened);
    EXPECT_EQ(readPath(doc.file, kSmall), patterned(200, 2));
    EXPECT_FALSE(doc.file.GetRoot()->Find(kLate)->GetStream()->IsOpen());
    expectConsistent(doc.file);
}

TEST(CompoundFileDamage, SiblingCyclesGiveAFiniteTree) {
    Fixture f;
    const auto index = [&](const QString &path) { return f.layout.entryIndex(path); };
    const int storage19 = index(QStringLiteral("   19"));
    const int task = index(QStringLiteral("   19/TBkndTask"));
    const struct {
        const char *what;
        int entry;
        int field;
        qint32 value;
    } cases[] = {
        {"left to itself", index(kBig), CompoundWriter::LeftField, index(kBig)},
        {"right to its parent", index(kSmall), CompoundWriter::RightField, task},
        {"right to the root", index(kLate), CompoundWriter::RightField, 0},
        {"child to the root", task, CompoundWriter::ChildField, 0},
        {"child to its ancestor", task, CompoundWriter::ChildField, storage19},
        {"child to itself", storage19, CompoundWriter::ChildField, storage19},
        {"left far away", index(kBig), CompoundWriter::LeftField, 1 << 30},
        {"right negative", index(kBig), CompoundWriter::RightField, -7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = f.bytes;
        CompoundWriter::putInt32(bytes, f.layout.entryOffset(c.entry) + c.field, c.value);
        OpenedCompound doc(bytes);
        ASSERT_TRUE(doc.opened);
        // Each entry hangs below the root at most once.
        std::vector<int> seen(std::size_t(doc.file.GetEntryCount()), 0);
        std::vector<CompoundEntry *> pending{doc.file.GetRoot()};
        int visits = 0;
        while (!pending.empty() && visits < 1000) {
            CompoundEntry *entry = pending.back();
            pending.pop_back();
            ++visits;
            for (int i = 0; i < entry->GetChildCount(); ++i)
                pending.push_back(entry->GetChild(i));
        }
        EXPECT_LT(visits, 1000);
        EXPECT_LE(visits, doc.file.GetEntryCount());
        expectConsistent(doc.file);
    }
}

TEST(CompoundFileDamage, HeaderFaultsRefuseTheDocumentWithAReason) {
    Fixture f;
    const struct {
        const char *what;
        std::function<void(QByteArray &)> damage;
        QString reason;
    } cases[] = {
        {"sector shift 0", [](QByteArray &b) { CompoundWriter::putInt16(b, 30, 0); },
         QStringLiteral("The compound document has an unsupported sector size (shift 0).")},
        {"sector shift 31", [](QByteArray &b) { CompoundWriter::putInt16(b, 30, 31); },
         QStringLiteral("The compound document has an unsupported sector size (shift 31).")},
        {"sector shift 10", [](QByteArray &b) { CompoundWriter::putInt16(b, 30, 10); },
         QStringLiteral("The compound document has an unsupported sector size (shift 10).")},
        {"mini shift 0", [](QByteArray &b) { CompoundWriter::putInt16(b, 32, 0); },
         QStringLiteral("The compound document has an unsupported mini sector size (shift 0).")},
        {"mini shift 31", [](QByteArray &b) { CompoundWriter::putInt16(b, 32, 31); },
         QStringLiteral("The compound document has an unsupported mini sector size (shift 31).")},
        {"signature", [](QByteArray &b) { b[7] = 0; }, QStringLiteral("The file is not a compound document.")},
        {"shorter than a header", [](QByteArray &b) { b.truncate(511); },
         QStringLiteral("The file is too short to be a compound document.")},
        {"negative table count", [](QByteArray &b) { CompoundWriter::putInt32(b, 44, -1); },
         QStringLiteral("The compound document gives a negative number of sector table sectors.")},
        {"table sector past the end", [](QByteArray &b) { CompoundWriter::putInt32(b, 76, 100000); },
         QStringLiteral("Sector table sector 100000 lies past the end of the file.")},
        {"directory past the end", [](QByteArray &b) { CompoundWriter::putInt32(b, 48, 100000); },
         QStringLiteral("The directory of the compound document lies outside the file.")},
        {"directory at a negative sector", [](QByteArray &b) { CompoundWriter::putInt32(b, 48, -2); },
         QStringLiteral("The directory of the compound document lies outside the file.")},
        {"no mini sector table", [](QByteArray &b) { CompoundWriter::putInt32(b, 60, -2); },
         QStringLiteral("The compound document has no mini sector table.")},
        {"mini sector table past the table", [](QByteArray &b) { CompoundWriter::putInt32(b, 60, 5000); },
         QStringLiteral("The compound document has no mini sector table.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = f.bytes;
        c.damage(bytes);
        OpenedCompound doc(bytes);
        EXPECT_FALSE(doc.opened);
        EXPECT_EQ(doc.file.Error(), c.reason);
        EXPECT_EQ(doc.file.GetRoot(), nullptr);
        EXPECT_FALSE(doc.file.Open());  // a second call gives the same answer
    }

    // The root's stream (the mini stream) starting past the sector table.
    QByteArray bytes = f.bytes;
    CompoundWriter::putInt32(bytes, f.layout.entryOffset(0) + CompoundWriter::StartField, 100000);
    OpenedCompound doc(bytes);
    EXPECT_FALSE(doc.opened);
    EXPECT_EQ(doc.file.Error(), QStringLiteral("The mini stream starts past the sector table (sector 100000)."));

    // A huge table count whose list is free markers grows no table past the file.
    QByteArray freeList = f.bytes;
    CompoundWriter::putInt32(freeList, 44, 0x7fffffff);
    OpenedCompound counted(freeList);
    EXPECT_TRUE(counted.opened) << counted.file.Error().toStdString();
    expectConsistent(counted.file);

    // The null stream as source.
    CompoundFile none(&theNullStream);
    EXPECT_FALSE(none.Open());
}

TEST(CompoundFileDamage, SectorsPastTheEndOfATruncatedFile) {
    Fixture f;
    // Cut inside the last sector of the big stream, which the writer puts last.
    ASSERT_EQ(f.entry(kBig).sectors.back() + 2, f.bytes.size() / 512);
    QByteArray cut = f.bytes.left(f.bytes.size() - 200);
    OpenedCompound doc(cut);
    ASSERT_TRUE(doc.opened);
    EXPECT_EQ(doc.file.GetRoot()->Find(kBig)->GetStream(), &theNullStream);
    EXPECT_EQ(doc.file.Error(), QStringLiteral("The stream \"%1\" has a sector past the end of the file.").arg(kBig));
    EXPECT_EQ(readPath(doc.file, kSmall), patterned(200, 2));

    // Every cut gives a document or a reason.
    for (qsizetype size = 0; size < f.bytes.size(); size += 97) {
        OpenedCompound part(f.bytes.left(size));
        if (!part.opened) {
            EXPECT_FALSE(part.file.Error().isEmpty()) << size;
        } else {
            expectConsistent(part.file);
        }
    }
}

TEST(CompoundFileDamage, ExtensionChainLoopStopsTheTableList) {
    CompoundWriter writer(9);
    const QByteArray big = patterned(7400000, 5);
    writer.addStream(QStringLiteral("Big"), big);
    writer.addStream(QStringLiteral("Small"), patterned(100, 6));
    QByteArray bytes = writer.write();
    const auto &layout = writer.layout();
    ASSERT_EQ(layout.extensionSectors.size(), 1u);
    // Claim three more extension sectors and let the only one name itself as the next.
    const qint32 extension = layout.extensionSectors.front();
    CompoundWriter::putInt32(bytes, 44, qint32(layout.tableSectors.size()) + 127 * 3);
    CompoundWriter::putInt32(bytes, layout.sectorOffset(extension) + 127 * 4, extension);
    OpenedCompound doc(bytes);
    ASSERT_TRUE(doc.opened) << doc.file.Error().toStdString();
    EXPECT_EQ(readPath(doc.file, QStringLiteral("Big")), big);
    EXPECT_EQ(readPath(doc.file, QStringLiteral("Small")), patterned(100, 6));

    // An extension sector past the end of the file refuses the document.
    CompoundWriter::putInt32(bytes, 68, 1 << 24);
    OpenedCompound lost(bytes);
    EXPECT_FALSE(lost.opened);
    EXPECT_EQ(lost.file.Error(), QStringLiteral("An extension sector of the sector table lies past the end of the file."));
}

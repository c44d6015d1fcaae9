// The compound-document reader over documents written by the test writer: contents, sizes at the
// mini stream's edge, names, types, tree order, path lookup, the CompObj record, and the same
// listing as libgsf.

#include "CompoundListing.h"
#include "CompoundTestSupport.h"
#include "CompoundWriter.h"

#include "plugins/foreignimport/CompObj.h"

#include <gtest/gtest.h>

using kvt::test::CompoundWriter;
using kvt::test::OpenedCompound;
using kvt::test::patterned;
using kvt::test::readPath;

namespace {

// A document with storages, streams on both sides of the mini-stream limit and an empty one.
CompoundWriter sampleWriter(int shift) {
    CompoundWriter writer(shift);
    const int sizes[] = {1, 63, 64, 65, 1000, 4095, 4096, 4097, 10000};
    for (int size : sizes)
        writer.addStream(QStringLiteral("   19/TBkndTask/S%1").arg(size), patterned(size, size));
    writer.addStream(QStringLiteral("Props9"), patterned(700, 1));
    writer.addStream(QStringLiteral("   19/Props"), patterned(300, 2));
    writer.addStream(QStringLiteral("Empty"), QByteArray());
    writer.addStorage(QStringLiteral("   29"));
    return writer;
}

QByteArray compObj(const QByteArray &user, const QByteArray &format, const QByteArray &program) {
    QByteArray bytes(28, '\x01');
    for (const QByteArray *text : {&user, &format, &program}) {
        QByteArray length(4, '\0');
        CompoundWriter::putInt32(length, 0, qint32(text->size() + 1));
        bytes += length + *text + '\0';
    }
    return bytes + QByteArray(20, '\0');
}

}  // namespace

class CompoundSectorSizes : public ::testing::TestWithParam<int> {};

TEST_P(CompoundSectorSizes, StreamsReadBackAndListLikeLibgsf) {
    CompoundWriter writer = sampleWriter(GetParam());
    const QByteArray bytes = writer.write();
    OpenedCompound doc(bytes);
    ASSERT_TRUE(doc.opened) << doc.file.Error().toStdString();
    EXPECT_EQ(doc.file.SectorSize(), 1 << GetParam());
    EXPECT_EQ(doc.file.GetVersion(), GetParam() == 12 ? QStringLiteral("4.62") : QStringLiteral("3.62"));
    EXPECT_EQ(doc.file.GetRoot()->GetName(), QStringLiteral("Root Entry"));

    for (int size : {1, 63, 64, 65, 1000, 4095, 4096, 4097, 10000})
        EXPECT_EQ(readPath(doc.file, QStringLiteral("   19/TBkndTask/S%1").arg(size)), patterned(size, size)) << size;
    EXPECT_EQ(readPath(doc.file, QStringLiteral("Props9")), patterned(700, 1));
    EXPECT_EQ(readPath(doc.file, QStringLiteral("Empty")), QByteArray(""));

    kvt::test::Listing gsf;
    QString error;
    ASSERT_TRUE(kvt::test::listWithGsf(bytes, gsf, &error)) << error.toStdString();
    EXPECT_EQ(kvt::test::listCompound(doc.file), gsf);
    EXPECT_EQ(gsf.size(), 15u);
}

INSTANTIATE_TEST_SUITE_P(Shifts, CompoundSectorSizes, ::testing::Values(9, 12));

TEST(CompoundFile, MoreThan109TableSectorsContinueThroughExtensionSectors) {
    CompoundWriter writer(9);
    const QByteArray big = patterned(7400000, 5);
    writer.addStream(QStringLiteral("Big"), big);
    writer.addStream(QStringLiteral("Small"), patterned(100, 6));
    const QByteArray bytes = writer.write();
    ASSERT_GT(writer.layout().tableSectors.size(), 109u);
    ASSERT_EQ(writer.layout().extensionSectors.size(), 1u);
    OpenedCompound doc(bytes);
    ASSERT_TRUE(doc.opened) << doc.file.Error().toStdString();
    EXPECT_EQ(readPath(doc.file, QStringLiteral("Big")), big);
    kvt::test::Listing gsf;
    ASSERT_TRUE(kvt::test::listWithGsf(bytes, gsf));
    EXPECT_EQ(kvt::test::listCompound(doc.file), gsf);
}

TEST(CompoundFile, MiniStreamLimitIsFixedWhateverTheHeaderSays) {
    CompoundWriter writer(9);
    writer.addStream(QStringLiteral("A"), patterned(4095, 1));
    writer.addStream(QStringLiteral("B"), patterned(4096, 2));
    QByteArray bytes = writer.write();
    ASSERT_TRUE(writer.layout().entries[std::size_t(writer.layout().entryIndex(QStringLiteral("A")))].mini);
    ASSERT_FALSE(writer.layout().entries[std::size_t(writer.layout().entryIndex(QStringLiteral("B")))].mini);
    for (qint32 cutoff : {0, 4095, 8192, -1}) {
        SCOPED_TRACE(cutoff);
        CompoundWriter::putInt32(bytes, 56, cutoff);
        // Neither byte order nor versions are checked either.
        CompoundWriter::putInt16(bytes, 28, 0x1234);
        CompoundWriter::putInt16(bytes, 26, 7);
        OpenedCompound doc(bytes);
        ASSERT_TRUE(doc.opened);
        EXPECT_EQ(readPath(doc.file, QStringLiteral("A")), patterned(4095, 1));
        EXPECT_EQ(readPath(doc.file, QStringLiteral("B")), patterned(4096, 2));
        EXPECT_EQ(doc.file.GetVersion(), QStringLiteral("7.62"));
    }
}

TEST(CompoundFile, NameEndsAtHalfTheLengthFieldWithinTheNameField) {
    CompoundWriter writer(9);
    writer.addStream(QStringLiteral("ABCDEFGHIJ"), patterned(10));
    QByteArray bytes = writer.write();
    const qint64 at = writer.layout().entryOffset(writer.layout().entryIndex(QStringLiteral("ABCDEFGHIJ")));
    // Fill the rest of the name field, so only the length field can end the name.
    QByteArray unterminated = bytes;
    for (int unit = 10; unit < 32; ++unit)
        CompoundWriter::putInt16(unterminated, at + 2 * unit, qint16('a' + unit % 26));
    const QString full31 = QStringLiteral("ABCDEFGHIJklmnopqrstuvwxyzabcde");
    const struct {
        const QByteArray *base;
        qint16 length;
        QString name;
    } cases[] = {
        {&bytes, 22, QStringLiteral("ABCDEFGHIJ")}, {&bytes, 21, QStringLiteral("ABCDEFGHIJ")},
        {&bytes, 0, QString()},                       {&bytes, 10, QStringLiteral("ABCDE")},
        {&bytes, -4, QString()},                      {&unterminated, 21, QStringLiteral("ABCDEFGHIJ")},
        {&unterminated, 64, full31},                  {&unterminated, 200, full31},
        {&unterminated, -200, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        QByteArray patched = *c.base;
        CompoundWriter::putInt16(patched, at + CompoundWriter::NameLengthField, c.length);
        OpenedCompound doc(patched);
        ASSERT_TRUE(doc.opened);
        ASSERT_EQ(doc.file.GetRoot()->GetChildCount(), 1);
        EXPECT_EQ(doc.file.GetRoot()->GetChild(0)->GetName(), c.name);
    }
}

TEST(CompoundFile, TypeFiveIsARootTypeFourAStreamAndTheLastRootWins) {
    CompoundWriter writer(9);
    writer.addStream(QStringLiteral("S/inner"), patterned(10));
    writer.addStream(QStringLiteral("T"), patterned(20));
    QByteArray bytes = writer.write();
    const auto &layout = writer.layout();
    const int storage = layout.entryIndex(QStringLiteral("S"));
    const int stream = layout.entryIndex(QStringLiteral("T"));

    QByteArray five = bytes;
    five[layout.entryOffset(storage) + CompoundWriter::TypeField] = 5;
    OpenedCompound second(five);
    ASSERT_TRUE(second.opened);
    EXPECT_EQ(second.file.GetRoot()->GetName(), QStringLiteral("S"));
    EXPECT_EQ(second.file.GetRoot()->GetChild(0)->GetName(), QStringLiteral("inner"));

    QByteArray four = bytes;
    four[layout.entryOffset(stream) + CompoundWriter::TypeField] = 4;
    four[layout.entryOffset(storage) + CompoundWriter::TypeField] = 4;
    OpenedCompound streams(four);
    ASSERT_TRUE(streams.opened);
    EXPECT_EQ(streams.file.GetRoot()->GetName(), QStringLiteral("Root Entry"));
    EXPECT_EQ(readPath(streams.file, QStringLiteral("T")), patterned(20));
    CompoundEntry *s = streams.file.GetRoot()->Find(QStringLiteral("S"));
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsStorage());
    EXPECT_EQ(s->GetChildCount(), 0);  // a stream lists no children
    EXPECT_EQ(streams.file.GetRoot()->Find(QStringLiteral("S/inner")), nullptr);
}

TEST(CompoundFile, ChildrenComeInPreOrderOfTheSiblingTreeAndFreeSlotsStayOutside) {
    CompoundWriter writer(9);
    for (QChar name : QStringLiteral("GFEDCBA"))
        writer.addStream(QString(name), patterned(8));
    QByteArray bytes = writer.write();
    OpenedCompound doc(bytes);
    ASSERT_TRUE(doc.opened);
    QString order;
    for (int i = 0; i < doc.file.GetRoot()->GetChildCount(); ++i)
        order += doc.file.GetRoot()->GetChild(i)->GetName();
    EXPECT_EQ(order, QStringLiteral("DBACFEG"));

    // Three entries leave a free slot in the directory sector: an entry, but never a child, even
    // when a sibling link points at it.
    CompoundWriter small(9);
    small.addStream(QStringLiteral("A"), patterned(8));
    small.addStream(QStringLiteral("B"), patterned(8));
    QByteArray smallBytes = small.write();
    const auto &layout = small.layout();
    const int freeSlot = int(layout.entries.size());
    const int leafA = layout.entryIndex(QStringLiteral("A"));
    CompoundWriter::putInt32(smallBytes, layout.entryOffset(leafA) + CompoundWriter::RightField, freeSlot);
    OpenedCompound linked(smallBytes);
    ASSERT_TRUE(linked.opened);
    ASSERT_EQ(linked.file.GetEntryCount(), 4);
    EXPECT_EQ(linked.file.GetEntry(freeSlot)->Type(), CompoundEntry::Free);
    EXPECT_EQ(linked.file.GetRoot()->GetChildCount(), 2);
}

TEST(CompoundFile, PathLookupIsExactAndTriesTheNextSameNamedChild) {
    CompoundWriter writer(9);
    writer.addStream(QStringLiteral("Props"), patterned(10, 1));
    writer.addStream(QStringLiteral("   19/Props"), patterned(10, 2));
    writer.addStream(QStringLiteral("S1/Other"), patterned(10, 3));
    writer.addStream(QStringLiteral("S2/X"), patterned(10, 4));
    QByteArray bytes = writer.write();
    OpenedCompound doc(bytes);
    ASSERT_TRUE(doc.opened);
    CompoundEntry *root = doc.file.GetRoot();
    EXPECT_EQ(readPath(doc.file, QStringLiteral("Props")), patterned(10, 1));
    EXPECT_EQ(readPath(doc.file, QStringLiteral("   19/Props")), patterned(10, 2));
    EXPECT_EQ(root->Find(QStringLiteral("props")), nullptr);
    EXPECT_EQ(root->Find(QStringLiteral("19/Props")), nullptr);
    EXPECT_EQ(root->Find(QStringLiteral("X")), nullptr);
    EXPECT_EQ(root->Find(QStringLiteral("   19/Props/deeper")), nullptr);
    EXPECT_EQ(root->Find(QStringLiteral("   19"))->Find(QStringLiteral("Props"))->Path(), QStringLiteral("   19/Props"));

    // Rename S2 to S1: "S1/X" is found under the second S1 after the first has no X.
    const auto &layout = writer.layout();
    const qint64 at = layout.entryOffset(layout.entryIndex(QStringLiteral("S2")));
    CompoundWriter::putInt16(bytes, at + 2, '1');
    OpenedCompound twins(bytes);
    ASSERT_TRUE(twins.opened);
    EXPECT_EQ(readPath(twins.file, QStringLiteral("S1/X")), patterned(10, 4));
    EXPECT_EQ(readPath(twins.file, QStringLiteral("S1/Other")), patterned(10, 3));
}

TEST(CompoundFile, DocumentWithoutMiniSectorTableIsRefused) {
    CompoundWriter writer(9);
    writer.addStream(QStringLiteral("Large"), patterned(5000));
    const QByteArray bytes = writer.write();  // no small stream: no mini sector table
    OpenedCompound doc(bytes);
    EXPECT_FALSE(doc.opened);
    EXPECT_EQ(doc.file.Error(), QStringLiteral("The compound document has no mini sector table."));
    EXPECT_EQ(doc.file.GetRoot(), nullptr);
}

TEST(CompoundFile, CompObjRecordGivesItsThreeStrings) {
    CompoundWriter writer(9);
    writer.addStream(QStringLiteral("\x01") + QStringLiteral("CompObj"),
                     compObj("Microsoft Project 9.0", "MSProject.MPP9", "MSProject.Project.9"));
    const QByteArray bytes = writer.write();
    OpenedCompound doc(bytes);
    ASSERT_TRUE(doc.opened);
    CompoundEntry *entry = doc.file.GetRoot()->Find(QStringLiteral("\x01") + QStringLiteral("CompObj"));
    ASSERT_NE(entry, nullptr);
    CVCompObj record;
    ASSERT_TRUE(record.Read(*entry->GetStream()));
    EXPECT_EQ(record.GetUserType(), QByteArray("Microsoft Project 9.0"));
    EXPECT_EQ(record.GetClipboardFormat(), QByteArray("MSProject.MPP9"));
    EXPECT_EQ(record.GetProgramId(), QByteArray("MSProject.Project.9"));

    // Damaged records: lengths that are negative, huge or pass the end, and a record cut short.
    const QByteArray good = compObj("U", "F", "P");
    const struct {
        int at;
        qint32 length;
    } damage[] = {{28, -1}, {28, 1 << 30}, {34, 1000}, {40, 5000}};
    for (const auto &d : damage) {
        SCOPED_TRACE(d.length);
        QByteArray bad = good;
        CompoundWriter::putInt32(bad, d.at, d.length);
        CVFileIOStream stream;
        stream.OpenBytes(bad);
        CVCompObj damaged;
        EXPECT_FALSE(damaged.Read(stream));
        EXPECT_FALSE(damaged.Error().isEmpty());
    }
    for (int cut : {0, 20, 30, 33, 37}) {
        CVFileIOStream stream;
        stream.OpenBytes(good.left(cut));
        CVCompObj damaged;
        EXPECT_FALSE(damaged.Read(stream)) << cut;
    }
    CVCompObj none;
    EXPECT_FALSE(none.Read(theNullStream));
}

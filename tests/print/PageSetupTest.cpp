/*
 * Checks the page setup record and the store that keeps such records per document and view. A
 * record becomes a byte blob through toByteArray() and comes back through fromByteArray(), which
 * must refuse damaged input. The store gathers the blobs by view id, writes them into the document
 * property "psp" in saveDocument() and reads them back in loadDocument(). It is a single shared
 * instance, so the test that fills it removes its documents again.
 */
#include "TestSupport.h"

#include "engine/Document.h"
#include "print/PageSetupOptionsUndoCmd.h"
#include "print/PageSetupStore.h"
#include "storage/ComObject.h"
#include "storage/IConfig.h"

#include <QDataStream>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

const QUuid kGantt = QUuid::fromString(QStringLiteral("{6a1f0c52-3d2e-4b0e-9a51-0d7c2b4e8f01}"));
const QUuid kSheet = QUuid::fromString(QStringLiteral("{0b9e2d14-7c3a-45f1-8e62-5a4d3c2b1a09}"));

// Moves fields away from their defaults so that one lost on the way through the blob shows up.
// RightHeader is empty but not null while CenterHeader stays null, two states the blob has to keep
// apart.
CPageSetupOptions landscapeWithFooter() {
    CPageSetupOptions options;
    options.ShowBorders = true;
    options.PrintNotes = true;
    options.CenterFooter = QStringLiteral("Page &[Page] of &[Pages]");
    options.LeftHeader = QStringLiteral("Строительство");
    options.RightHeader = QStringLiteral("");
    options.Orientation = 1;
    options.PaperSize = 2;
    options.LeftMargin = 2.5;
    options.BottomMargin = 0.0;
    options.Scaling.mode = 1;
    options.Scaling.pagesWide = 2;
    options.Scaling.pagesTall = 3;
    options.FirstPageNumber = 5;
    return options;
}

// A record blob with the scaling fields replaced.
QByteArray withScaling(qint32 mode, qint32 percent, qint32 wide, qint32 tall) {
    QByteArray blob = CPageSetupOptions().toByteArray();
    QDataStream out(&blob, QIODevice::ReadWrite);
    // The last 20 bytes are five 32-bit numbers. Writing four from here replaces mode, percent and
    // the two page counts in place and leaves the fifth, FirstPageNumber, as it was.
    out.device()->seek(blob.size() - 20);
    out << mode << percent << wide << tall;
    return blob;
}

std::shared_ptr<CDocument> newDocument() {
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(QString());
    return document;
}

}  // namespace

TEST(PageSetupOptionsTest, DefaultRecordBlobLayout) {
    const QByteArray blob = CPageSetupOptions().toByteArray();
    // The sum is 3 flag bytes, 24 bytes for six null strings, 8 bytes up to offset 35, four
    // margins of 8 bytes and the closing 20.
    ASSERT_EQ(blob.size(), 87);
    EXPECT_EQ(blob.left(3), QByteArray(3, '\0'));
    // QDataStream writes a null QString as the length 0xffffffff with no characters, so six null
    // strings take 6 * 4 bytes. An empty string would have the length 0.
    EXPECT_EQ(blob.mid(3, 24), QByteArray(24, '\xff'));
    // Margins are big-endian doubles: 1.27 is 0x3FF451EB851EB852.
    EXPECT_EQ(blob.mid(35, 8).toHex(), QByteArray("3ff451eb851eb852"));
    // In order: mode 0, percent 100 (0x64), one page wide, one page tall, and first page number
    // -1, which the dialog shows as "Auto".
    EXPECT_EQ(blob.right(20).toHex(), QByteArray("00000000000000640000000100000001ffffffff"));
}

TEST(PageSetupOptionsTest, RoundTripAndMarginTolerance) {
    const CPageSetupOptions options = landscapeWithFooter();
    CPageSetupOptions read;
    ASSERT_TRUE(read.fromByteArray(options.toByteArray()));
    EXPECT_EQ(read, options);
    EXPECT_TRUE(read.RightHeader.isEmpty() && !read.RightHeader.isNull());
    EXPECT_TRUE(read.CenterHeader.isNull());
    EXPECT_NE(read, CPageSetupOptions());

    CPageSetupOptions close = options;
    close.LeftMargin += 1e-14;
    EXPECT_EQ(close, options);
    // The margin tolerance is relative. A difference of 1e-14 vanishes beside 2.5, but zero offers
    // nothing to measure it against, so 0 and 1e-14 count as different.
    CPageSetupOptions zero;
    zero.TopMargin = 0.0;
    CPageSetupOptions tiny = zero;
    tiny.TopMargin = 1e-14;
    EXPECT_NE(zero, tiny);

    // Natural counts travel with copies but not in the blob and not in comparisons.
    CPageSetupOptions natural = options;
    natural.Scaling.naturalPagesWide = 7;
    EXPECT_EQ(natural, options);
    EXPECT_EQ(natural.toByteArray(), options.toByteArray());
}

TEST(PageSetupOptionsTest, ReadingBoundsTheScaling) {
    struct Case {
        qint32 percent, wide, tall;
        quint32 readPercent, readWide, readTall;
    } cases[] = {
        {5, 2, 3, 10, 2, 3},
        {900, 1, 1, 500, 1, 1},
        {-1, 1, 1, 500, 1, 1},  // taken as unsigned
        {100, 0, 0, 100, 1, 1},
    };
    // The percentage is kept within 10 to 500 and a page count of 0 becomes 1. Read as unsigned,
    // -1 is 4294967295 and so ends at the upper bound, not the lower one.
    for (const Case &c : cases) {
        CPageSetupOptions read;
        // This count isn't part of the blob, so reading must leave the 4 in place rather than
        // reset it.
        read.Scaling.naturalPagesTall = 4;
        ASSERT_TRUE(read.fromByteArray(withScaling(0, c.percent, c.wide, c.tall)));
        EXPECT_EQ(read.Scaling.percent, c.readPercent) << c.percent;
        EXPECT_EQ(read.Scaling.pagesWide, c.readWide);
        EXPECT_EQ(read.Scaling.pagesTall, c.readTall);
        EXPECT_EQ(read.Scaling.naturalPagesTall, 4u);
    }
}

TEST(PageSetupOptionsTest, DamagedRecordsLeaveTheRecordAlone) {
    const CPageSetupOptions options = landscapeWithFooter();
    QByteArray huge = CPageSetupOptions().toByteArray();
    // Offset 3 is where the length of the first string stands, right after the three flags.
    // 0x7ffffffe announces about 2 GB that the blob doesn't have.
    huge.replace(3, 4, QByteArray("\x7f\xff\xff\xfe", 4));  // a string length far past the end
    for (const QByteArray &blob : {QByteArray(), QByteArray(""), options.toByteArray().left(86), huge}) {
        // Reading starts from a filled record, not a default one, so that fields overwritten
        // before the failure is noticed would show up in the comparison.
        CPageSetupOptions read = options;
        EXPECT_FALSE(read.fromByteArray(blob)) << blob.size();
        EXPECT_EQ(read, options);
    }
}

TEST(PageSetupStoreTest, PspBlobRoundTripAndDamage) {
    const PageSetupHash hash = {{kGantt, landscapeWithFooter().toByteArray()}, {kSheet, QByteArray()}};
    const QByteArray blob = CPageSetupOptions::_settings::writeHash(hash);
    // The blob starts with the number of entries, here 2. Only this prefix is compared as bytes,
    // because a hash has no fixed order for the entries that follow.
    EXPECT_EQ(blob.left(4).toHex(), QByteArray("00000002"));
    EXPECT_EQ(CPageSetupOptions::_settings::readHash(blob), hash);

    QByteArray lying = blob;
    lying.replace(0, 4, QByteArray("\xff\xff\xff\xff", 4));
    // A missing last byte, a count of 0xffffffff and two bytes that can't even hold a count: in
    // all three cases the result is an empty hash, not the entries read so far.
    for (const QByteArray &damaged : {blob.left(blob.size() - 1), lying, QByteArray("\0\0", 2)})
        EXPECT_TRUE(CPageSetupOptions::_settings::readHash(damaged).isEmpty()) << damaged.size();
}

TEST(PageSetupStoreTest, StoreUndoSaveAndReopen) {
    auto &store = CPageSetupOptions::_settings::instance();
    CPageSetupOptionsUndoCmd::setViewNameResolver(
        [](const QUuid &id) { return id == kGantt ? QStringLiteral("Gantt Chart") : QString(); });
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("plan.kvt"));
    const CPageSetupOptions edited = landscapeWithFooter();
    {
        auto document = newDocument();
        CPageSetupOptions found;
        EXPECT_FALSE(store.find(document.get(), kGantt, found));
        // A null view id is refused, since it names no view to keep the record under.
        EXPECT_FALSE(store.store(edited, document.get(), QUuid(), nullptr));

        const QByteArray before = CPageSetupOptions().toByteArray();
        ASSERT_TRUE(store.store(edited, document.get(), kGantt, &before));
        QUndoStack *undo = document->GetUndoStack();
        ASSERT_EQ(undo->count(), 1);
        EXPECT_EQ(undo->text(0), QStringLiteral("Page setup of Gantt Chart"));
        ASSERT_TRUE(store.find(document.get(), kGantt, found));
        EXPECT_EQ(found, edited);
        // Undo puts the blob given as before back as a record. It doesn't remove the entry, so
        // find() still succeeds and yields the defaults.
        undo->undo();
        ASSERT_TRUE(store.find(document.get(), kGantt, found));
        EXPECT_EQ(found, CPageSetupOptions());
        undo->redo();

        // Without a previous blob nothing goes on the undo stack.
        ASSERT_TRUE(store.store(CPageSetupOptions(), document.get(), kSheet, nullptr));
        EXPECT_EQ(undo->count(), 1);

        // The order matters: saveDocument() first puts the records into the document, then Save()
        // writes the file. Removing the entry afterwards makes sure that what is found later was
        // read from the file.
        ASSERT_TRUE(store.saveDocument(document.get()));
        document->Save(path);
        store.removeDocument(document.get());
        EXPECT_FALSE(store.find(document.get(), kGantt, found));
        undo->clear();
    }
    auto reopened = CHeapComObject<CDocument>::Create();
    reopened->Initialize();
    reopened->Open(path);
    ASSERT_TRUE(store.loadDocument(reopened.get()));
    CPageSetupOptions found;
    ASSERT_TRUE(store.find(reopened.get(), kGantt, found));
    EXPECT_EQ(found, edited);
    EXPECT_TRUE(store.find(reopened.get(), kSheet, found));

    // A damaged property: the document loads with an empty entry, every view at the defaults.
    reopened->GetConfig()->SetProperty(QStringLiteral("psp"), QVariant(QByteArray("\0\0\0\x09junk", 8)));
    EXPECT_TRUE(store.loadDocument(reopened.get()));
    EXPECT_FALSE(store.find(reopened.get(), kGantt, found));
    store.removeDocument(reopened.get());
    CPageSetupOptionsUndoCmd::setViewNameResolver(nullptr);
}

TEST(PageSetupStoreTest, DocumentWithoutPspIsLeftWithoutEntry) {
    auto &store = CPageSetupOptions::_settings::instance();
    auto document = newDocument();
    EXPECT_FALSE(store.loadDocument(document.get()));
    EXPECT_FALSE(store.loadDocument(nullptr));
    EXPECT_FALSE(store.saveDocument(nullptr));
    // Saving a document without an entry writes nothing.
    EXPECT_TRUE(store.saveDocument(document.get()));
    EXPECT_FALSE(document->GetConfig()->GetProperty(QStringLiteral("psp"), QVariant()).isValid());
}

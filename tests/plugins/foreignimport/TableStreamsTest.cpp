// Table storage streams: FixedMeta items, FixedData rows, format-12 VarMeta, Var2Data values and
// property maps, with their edge cases and damaged forms.

#include "TableWriter.h"

#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/FixedDataStreams.h"
#include "plugins/foreignimport/FixedMetaStreams.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/VarDataMap.h"
#include "plugins/foreignimport/VarMetaMapVista.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

struct Bytes : CVFileIOStream {
    explicit Bytes(const QByteArray &bytes) { OpenBytes(bytes); }
};

QByteArray all(CVIStream *stream) {
    QByteArray bytes(stream->Size(), '\0');
    stream->Seek(CVIStream::FromBegin, 0);
    bytes.truncate(std::max(stream->Read(bytes.data(), int(bytes.size())), 0));
    return bytes;
}

// Adds 1 to every byte; active or not as asked.
class PlusOne : public CVMPDecrypter {
public:
    explicit PlusOne(bool active) : m_active(active) {}
    bool IsActive() const override { return m_active; }
    void Decrypt(char *buffer, int length) override {
        for (int i = 0; i < length; ++i)
            buffer[i] = char(buffer[i] + 1);
    }

private:
    bool m_active;
};

}  // namespace

TEST(TableStreams, FixedMetaItemSizeFromCountAndHint) {
    const struct {
        qint32 count;
        int areaBytes;
        int hint;
        bool loads;
        int itemSize;
    } cases[] = {
        {3, 108, 34, true, 36},  // grows from the hint until it divides the area
        {3, 108, 0, true, 36},   // computed at once
        {3, 108, 36, true, 36},
        {3, 110, 34, false, 0},  // 110: no size from 34 to 36 divides it
        {0, 50, 34, true, 0},    // no items whatever the stream holds
        {-1, 108, 34, false, 0}, // negative count
        {200, 108, 0, false, 0}, // more items than bytes: a computed size of 0
        {3, 108, 54, false, 0},  // 54 divides 108, but three items pass the end
        {3, 108, 37, false, 0},  // a hint above the computed size that does not divide
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.areaBytes << " " << c.hint);
        QByteArray area(c.areaBytes, '\0');
        for (int i = 0; i < c.areaBytes; ++i)
            area[i] = char(i);
        Bytes stream(fixedMeta(c.count, area));
        CVFMetaStreams meta;
        EXPECT_EQ(meta.Load(&stream, c.hint), c.loads);
        if (!c.loads) {
            EXPECT_TRUE(meta.Error().contains(QStringLiteral("\"FixedMeta\""))) << meta.Error().toStdString();
            EXPECT_EQ(meta.GetCount(), 0);
            continue;
        }
        EXPECT_EQ(meta.ItemSize(), c.itemSize);
        EXPECT_EQ(meta.GetCount(), c.count);
        for (int j = 0; j < meta.GetCount(); ++j)
            EXPECT_EQ(all(meta.GetItem(j)), area.mid(j * c.itemSize, c.itemSize));
        EXPECT_EQ(meta.Reserved(), 7);
    }
    CVFMetaStreams meta;
    Bytes wrongMagic(QByteArray(40, '\x01'));
    EXPECT_FALSE(meta.Load(&wrongMagic, 0));
    EXPECT_FALSE(meta.Load(&theNullStream, 0));
    Bytes cutHeader(fixedMeta(1, {}).left(10));
    EXPECT_THROW(meta.Load(&cutHeader, 0), CVIOException);
    EXPECT_EQ(meta.GetItem(5), &theNullStream);
}

TEST(TableStreams, FixedDataRowsAreCutAtTheSortedOffsets) {
    QByteArray data(300, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i);
    const struct {
        std::vector<qint32> offsets;
        std::vector<std::pair<int, int>> rows; // start, length per row
        std::vector<std::pair<int, int>> found; // offset -> row
    } cases[] = {
        {{0, 100, 40}, {{0, 40}, {100, 200}, {40, 60}}, {{0, 0}, {100, 1}, {40, 2}, {50, -1}}},
        {{0, 500, 40}, {{0, 40}, {40, 260}}, {{500, -1}, {40, 1}}},   // past the data: no row
        {{-8, 20}, {{20, 280}}, {{-8, -1}, {20, 0}}},                  // negative: no row
        {{0, 40, 40, 300}, {{0, 40}, {40, 260}, {40, 0}, {300, 0}}, {{40, 1}, {300, 3}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offsets.size());
        Bytes metaStream(fixedMetaForOffsets(c.offsets, 12));
        CVFMetaStreams meta;
        ASSERT_TRUE(meta.Load(&metaStream, 12));
        Bytes dataStream(data);
        CVFDataStreams rows;
        ASSERT_TRUE(rows.Load(&meta, &dataStream, &theNullDecrypter));
        ASSERT_EQ(rows.GetCount(), int(c.rows.size()));
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(all(rows.GetItem(int(r))), data.mid(c.rows[r].first, c.rows[r].second)) << r;
        for (const auto &[offset, row] : c.found)
            EXPECT_EQ(rows.FindOffset(offset), row) << offset;
    }

    // Meta items shorter than 8 bytes, a missing data stream; rows decrypted with their window.
    Bytes shortItems(fixedMeta(2, QByteArray(8, '\0')));
    CVFMetaStreams meta;
    ASSERT_TRUE(meta.Load(&shortItems, 0));
    Bytes dataStream(data);
    CVFDataStreams rows;
    EXPECT_FALSE(rows.Load(&meta, &dataStream, &theNullDecrypter));
    EXPECT_FALSE(rows.Load(&meta, &theNullStream, &theNullDecrypter));
    Bytes metaStream(fixedMetaForOffsets({10}));
    ASSERT_TRUE(meta.Load(&metaStream, 0));
    PlusOne active(true);
    ASSERT_TRUE(rows.Load(&meta, &dataStream, &active));
    EXPECT_EQ(all(rows.GetItem(0)).left(2), QByteArray("\x0b\x0c"));
}

TEST(TableStreams, VarMetaOfFormat12) {
    Bytes stream(varMeta12({{5, 100, 3}, {2, 40, -2}, {5, 200, 3}, {5, 0, 7}, {-9, 8, 0x7fff}}));
    CVVMetaMapVista map;
    ASSERT_TRUE(map.Load(&stream));
    EXPECT_EQ(map.GetOffset(5, 3), 100);  // the first item of a pair wins
    EXPECT_EQ(map.GetOffset(5, 7), 0);
    EXPECT_EQ(map.GetOffset(2, -2), 40);  // the field type is sign-extended
    EXPECT_EQ(map.GetOffset(2, 0xfffe), -1);
    EXPECT_EQ(map.GetOffset(-9, 0x7fff), 8);
    EXPECT_EQ(map.GetOffset(6, 3), -1);
    EXPECT_EQ(map.GetOffsets(), (std::vector<int>{100, 40, 200, 0, 8}));
    EXPECT_EQ(map.GetUniqueIdCount(), 3);
    EXPECT_EQ(map.GetUniqueId(0), -9);
    EXPECT_EQ(map.GetUniqueId(2), 5);
    EXPECT_EQ(map.GetUniqueId(3), -1);
    EXPECT_EQ(map.GetUniqueId(-1), -1);

    // Counts the stream cannot hold are refused before anything is read.
    for (qint32 count : {-1, 6, 0x7fffffff}) {
        Bytes damaged(varMeta12({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}, {2, 2, 2}}, count));
        EXPECT_FALSE(map.Load(&damaged)) << count;
        EXPECT_FALSE(map.Error().isEmpty());
        EXPECT_EQ(map.GetUniqueIdCount(), 0);
    }
    Bytes noMagic(QByteArray(24, '\0'));
    EXPECT_FALSE(map.Load(&noMagic));
    EXPECT_FALSE(map.Load(&theNullStream));
}

TEST(TableStreams, Var2DataValuesFollowTheirLengths) {
    QByteArray data;
    appendInt32(data, 3);
    data += "abc";
    appendInt32(data, -5);          // at 7: a negative length reads as 0
    appendInt32(data, 100);         // at 11: a length past the end is cut to the stream
    data += "xyz";
    Bytes metaStream(varMeta12({{1, 0, 1}, {1, 7, 2}, {2, 11, 1}, {3, 0, 1}, {4, 40, 1}}));
    CVVMetaMapVista meta;
    ASSERT_TRUE(meta.Load(&metaStream));
    CVVDataMap values(&meta);
    Bytes dataStream(data);
    EXPECT_THROW(values.Load(&dataStream, &theNullDecrypter), CVIOException);  // offset 40 has no length

    Bytes fitting(varMeta12({{1, 0, 1}, {1, 7, 2}, {2, 11, 1}, {3, 0, 1}}));
    ASSERT_TRUE(meta.Load(&fitting));
    ASSERT_TRUE(values.Load(&dataStream, &theNullDecrypter));
    EXPECT_EQ(all(values.GetItem(1, 1)), QByteArray("abc"));
    EXPECT_EQ(values.GetItem(3, 1), values.GetItem(0));  // one window per offset
    EXPECT_EQ(values.GetItem(1, 2)->Size(), 0);
    EXPECT_EQ(all(values.GetItem(2, 1)), QByteArray("xyz"));
    EXPECT_EQ(values.GetItem(9, 1), &theNullStream);
    EXPECT_EQ(values.GetItem(-1), &theNullStream);
    EXPECT_FALSE(values.Load(&theNullStream, &theNullDecrypter));

    // The decrypter sees the length bytes and the value.
    QByteArray shifted;
    appendInt32(shifted, 2 - 1);
    shifted += "ab";
    Bytes shiftedStream(shifted);
    Bytes one(varMeta12({{1, 0, 1}}));
    ASSERT_TRUE(meta.Load(&one));
    PlusOne active(true);
    ASSERT_TRUE(values.Load(&shiftedStream, &active));
    EXPECT_EQ(all(values.GetItem(1, 1)), QByteArray("bc"));
}

// Lengths that contradict the offsets (random bytes in a value stream) never read another value's
// bytes: each such value is cut where the next begins or the stream ends, and counted.
TEST(TableStreams, Var2DataLengthsThatOverlapTheNextValueAreCutAndCounted) {
    QByteArray data;
    appendInt32(data, 9);  // at 0: reaches into the value at 7
    data += "abc";
    appendInt32(data, 2);  // at 7: fits
    data += "de";
    appendInt32(data, 0x7fffffff);  // at 13: past the end of the stream
    data += "f";
    Bytes metaStream(varMeta12({{1, 0, 1}, {2, 7, 1}, {3, 13, 1}}));
    CVVMetaMapVista meta;
    ASSERT_TRUE(meta.Load(&metaStream));
    CVVDataMap values(&meta);
    Bytes dataStream(data);
    ASSERT_TRUE(values.Load(&dataStream, &theNullDecrypter));
    EXPECT_EQ(all(values.GetItem(1, 1)), QByteArray("abc"));
    EXPECT_EQ(all(values.GetItem(2, 1)), QByteArray("de"));
    EXPECT_EQ(all(values.GetItem(3, 1)), QByteArray("f"));
    EXPECT_EQ(values.ContradictingLengths(), 2);

    Bytes fitting(varMeta12({{2, 7, 1}}));
    ASSERT_TRUE(meta.Load(&fitting));
    ASSERT_TRUE(values.Load(&dataStream, &theNullDecrypter));
    EXPECT_EQ(values.ContradictingLengths(), 0);
}

TEST(TableStreams, PropertyMapEntriesByKeyAndId) {
    const QByteArray five("ABCDE\0", 6);
    const std::vector<PropEntry> entries = {
        {5, 1, 0x10, 0, 0, 0, five},           // 4.1: key only, padded window of 6
        {5, 2, 0x40, 0, 0, 0, five},           // 4.2: kind 0x40 with sub-kind 0
        {9, 3, 0x05, 0, 5, 0, five},           // 4.2: the short size is the length
        {0, 4, 0x40, 2, 0, 1, QByteArray("\x01\x02\x03\x04")},  // 4.3: a deferred block
        {5, 7, 0x00, 1, 0, 0, five},           // 4.4: window of 5, padded in the stream
        {0, 8, 0x00, 0, 0, 0, {}},             // 4.4 with no bytes: nothing kept
        {2, 9, 0x40, 5, 0, 2, QByteArray("xy")},
    };
    QByteArray tail;
    appendInt32(tail, 3);
    tail += "DEF";
    const QByteArray plain = propsStream(entries, false, tail);
    const QByteArray tagged = propsStream(entries, true, tail);

    const auto check = [&](CVPropsMap &map) {
        EXPECT_EQ(all(map.GetItem(0x00100001, 0)), five);
        EXPECT_EQ(all(map.GetItem(0x00400002, 0)), five);
        EXPECT_EQ(all(map.GetItem(0x00050003, 5)), five);
        EXPECT_EQ(all(map.GetItem(7)), QByteArray("ABCDE"));
        EXPECT_EQ(all(map.GetItem(0x01000007, 0)), QByteArray("ABCDE"));
        EXPECT_EQ(all(map.GetItem(4)), QByteArray("DEF"));
        EXPECT_EQ(all(map.GetItem(9)), QByteArray("xy"));
        for (int keyOnly : {1, 2, 3, 8, 10})
            EXPECT_EQ(map.GetItem(keyOnly), &theNullStream) << keyOnly;
        EXPECT_EQ(map.Ids(), (std::vector<int>{4, 7, 9}));
        EXPECT_EQ(map.Keys().size(), 6u);
    };
    Bytes plainStream(plain), taggedStream(tagged);
    CVPropsMap plainMap(&plainStream, &theNullDecrypter);
    ASSERT_TRUE(plainMap.Load(false));
    check(plainMap);
    CVPropsMap expecting(&plainStream, &theNullDecrypter);
    ASSERT_TRUE(expecting.Load(true));  // no tag where one may be
    check(expecting);
    CVPropsMap taggedMap(&taggedStream, nullptr);
    ASSERT_TRUE(taggedMap.Load(true));
    check(taggedMap);

    // A tag read as the first unused header value shifts every entry by 8 bytes.
    CVPropsMap unexpected(&taggedStream, &theNullDecrypter);
    ASSERT_TRUE(unexpected.Load(false));
    EXPECT_EQ(unexpected.GetItem(7), &theNullStream);

    // Cut anywhere, the map loads what it can or says no, and never reads outside the stream.
    for (int cut = 0; cut < plain.size(); ++cut) {
        Bytes part(plain.left(cut));
        CVPropsMap map(&part, &theNullDecrypter);
        if (map.Load(false)) {
            for (const auto &key : map.Keys())
                EXPECT_LE(map.GetItem(key)->Size(), cut);
        }
    }
    CVPropsMap none(&theNullStream, nullptr);
    EXPECT_FALSE(none.Load(false));

    // An active decrypter decodes the whole stream once.
    QByteArray minus = plain;
    for (char &byte : minus)
        byte = char(byte - 1);
    Bytes encoded(minus);
    PlusOne active(true);
    CVPropsMap decoded(&encoded, &active);
    ASSERT_TRUE(decoded.Load(false));
    check(decoded);
}

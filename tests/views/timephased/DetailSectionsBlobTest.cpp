// The stored detail choice of a time-phased grid: the exact bytes of a blob, and damaged blobs
// refused whole.

#include "views/timephased/DetailSectionsBlob.h"

#include <gtest/gtest.h>

namespace {

TEST(DetailSectionsBlob, GoldenBytesReadBack) {
    const DetailSections sections{{0, true}, {1, false}, {2, false}, {10, true}};
    const QByteArray blob = writeDetailSections(sections);
    EXPECT_EQ(blob.toHex(), QByteArrayLiteral("00000004" "0000000001" "0000000100" "0000000200" "0000000a01"));
    DetailSections read;
    ASSERT_TRUE(readDetailSections(blob, read));
    EXPECT_EQ(read, sections);
    ASSERT_TRUE(readDetailSections(writeDetailSections({}), read));
    EXPECT_TRUE(read.empty());
}

TEST(DetailSectionsBlob, DamagedBlobsLeaveTheSectionsAsTheyWere) {
    const QByteArray good = writeDetailSections({{0, true}, {1, true}});
    const QByteArray cases[] = {
        QByteArray(),                                   // empty
        good.left(3),                                   // short count
        good.left(good.size() - 1),                     // short entry
        good + QByteArray(1, '\0'),                     // bytes left over
        QByteArray::fromHex("7fffffff0000000001"),      // a count the bytes cannot hold
        QByteArray::fromHex("ffffffff"),                // negative count
        QByteArray::fromHex("80000000") + good.mid(4),  // most negative count
    };
    for (const QByteArray &blob : cases) {
        DetailSections sections{{4, true}};
        EXPECT_FALSE(readDetailSections(blob, sections)) << blob.toHex().constData();
        EXPECT_EQ(sections, (DetailSections{{4, true}})) << blob.toHex().constData();
    }
}

}  // namespace

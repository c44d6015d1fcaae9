/*
 * Checks the scaling arithmetic of CPageScaling, its equality, and the mapping between stored
 * paper codes and QPageSize ids. The scaling cases build their object from six plain numbers
 * through one helper, then compare the computed factor or page count with a fixed result.
 */
#include "print/PageScaling.h"
#include "print/PaperSizes.h"

#include <gtest/gtest.h>

namespace {
CPageScaling scaling(quint32 mode, quint32 percent, quint32 wide, quint32 tall, quint32 naturalWide,
                     quint32 naturalTall) {
    CPageScaling s;
    s.mode = mode;
    s.percent = percent;
    s.pagesWide = wide;
    s.pagesTall = tall;
    s.naturalPagesWide = naturalWide;
    s.naturalPagesTall = naturalTall;
    return s;
}
}  // namespace

// In mode 1 the factor is the smaller of pagesWide / naturalPagesWide and pagesTall /
// naturalPagesTall, capped at 1. For 3 by 1 wanted pages and 4 by 4 natural ones, min(0.75, 0.25)
// gives 0.25.
TEST(PageScalingTest, ScaleFactorFitsOnlyByShrinking) {
    struct Case {
        CPageScaling scaling;
        double factor;
    } cases[] = {
        {scaling(1, 100, 2, 1, 3, 1), 2.0 / 3.0},
        {scaling(1, 100, 5, 1, 3, 1), 1.0},    // never enlarges
        {scaling(0, 250, 1, 1, 1, 1), 2.5},
        {scaling(1, 100, 1, 1, 0, 0), 1.0},    // natural 0 does not divide by zero
        {scaling(1, 100, 3, 1, 4, 4), 0.25},   // the smaller of the two factors
        {scaling(0, 50, 1, 1, 9, 9), 0.5},     // mode 0 ignores the fit counts
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(c.scaling.scaleFactor(), c.factor) << c.scaling.mode << " " << c.scaling.percent;
}

TEST(PageScalingTest, PageCountsRoundUp) {
    const CPageScaling half = scaling(0, 50, 1, 1, 1, 1);
    // At 50% three natural pages need 1.5, rounded up to 2. naturalPageCount() goes the other way:
    // 3 / 0.5 = 6.
    EXPECT_EQ(half.scaledPageCount(3), 2);
    EXPECT_EQ(half.naturalPageCount(3), 6);
    // 1.1 * 10 is not exactly 11 in binary floating point; it still needs 11 pages.
    const CPageScaling larger = scaling(0, 110, 1, 1, 1, 1);
    EXPECT_EQ(larger.scaledPageCount(10), 11);
    // One page wanted for three natural ones gives 1/3, which binary floating point can't hold
    // exactly; three pages must still come out as 1.
    const CPageScaling third = scaling(1, 100, 1, 1, 3, 1);
    EXPECT_EQ(third.scaledPageCount(3), 1);
    EXPECT_EQ(third.naturalPageCount(1), 3);
}

TEST(PageScalingTest, EqualityIgnoresNaturalCounts) {
    EXPECT_EQ(scaling(1, 100, 2, 3, 7, 8), scaling(1, 100, 2, 3, 1, 1));
    EXPECT_NE(scaling(1, 100, 2, 3, 1, 1), scaling(1, 100, 2, 4, 1, 1));
    EXPECT_NE(scaling(0, 100, 1, 1, 1, 1), scaling(0, 90, 1, 1, 1, 1));
}

TEST(PaperSizesTest, StoredCodesKeepTheOldNumbering) {
    const QPair<qint32, QPageSize::PageSizeId> codes[] = {
        {0, QPageSize::A4}, {2, QPageSize::Letter}, {4, QPageSize::Executive}, {9, QPageSize::A5},
        {16, QPageSize::B10}, {29, QPageSize::Tabloid},
    };
    for (const auto &[code, id] : codes) {
        EXPECT_EQ(pageSizeIdOfPaperCode(code), id) << code;
        EXPECT_EQ(paperCodeOfPageSizeId(id), code) << code;
    }
    // Codes just outside 0 to 29 fall back to A4, while a size without a code gives -1. A10
    // therefore doesn't survive a round trip: it becomes -1, which reads as A4.
    EXPECT_EQ(pageSizeIdOfPaperCode(-1), QPageSize::A4);
    EXPECT_EQ(pageSizeIdOfPaperCode(30), QPageSize::A4);
    EXPECT_EQ(paperCodeOfPageSizeId(QPageSize::A10), -1);
}

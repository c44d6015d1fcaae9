#include "StubViews.h"

#include "views/framework/PaneLinking.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {
// Counts the end and range notices it receives.
class CNoticeView : public CStubView {
public:
    void onLinkedScrollEnd(IScrollable *source, int orientation) override {
        ends << QStringLiteral("%1:%2").arg(source == nullptr).arg(orientation);
    }
    void onLinkedRangeChanged(IScrollable *, int orientation, int minimum, int maximum) override {
        ranges << QStringLiteral("%1:%2-%3").arg(orientation).arg(minimum).arg(maximum);
    }
    QStringList ends;
    QStringList ranges;
};
}  // namespace

TEST(ScrollLinking, NullSelfAndDuplicateLinksAreRefused) {
    CStubView a, b;
    EXPECT_FALSE(a.addLinkedScrollable(Qt::Vertical, nullptr));
    EXPECT_FALSE(a.addLinkedScrollable(Qt::Vertical, &a));
    EXPECT_TRUE(a.addLinkedScrollable(Qt::Vertical, &b));
    EXPECT_FALSE(a.addLinkedScrollable(Qt::Vertical, &b));
    EXPECT_TRUE(a.addLinkedScrollable(Qt::Horizontal, &b));
    // Any orientation other than 2 counts as horizontal.
    EXPECT_TRUE(a.hasLinkedScrollable(7, &b));
    EXPECT_EQ(a.linkedScrollableAt(0), &b);
    EXPECT_EQ(a.linkedScrollableAt(1), nullptr);
    EXPECT_EQ(a.linkedScrollableAt(-1), nullptr);
    EXPECT_TRUE(a.unlinkScrollable(&b, Qt::Vertical));
    EXPECT_FALSE(a.unlinkScrollable(&b, Qt::Vertical));
    EXPECT_TRUE(a.hasLinkedScrollable(Qt::Horizontal, &b));
}

TEST(ScrollLinking, TwoWayLinksFollowWithoutPingPong) {
    CStubView sheet, chart;
    ASSERT_TRUE(sheet.linkScrollable(&chart, Qt::Vertical));
    ASSERT_TRUE(chart.linkScrollable(&sheet, Qt::Vertical));
    sheet.scrollTo(Qt::Vertical, 40);
    EXPECT_EQ(chart.scrollValue(Qt::Vertical), 40);
    EXPECT_EQ(chart.linkedScrolls, 1);
    EXPECT_EQ(sheet.linkedScrolls, 0);  // the chart's echo had the sheet's value already
    // A notice with the value the linked view already has does not reach it.
    sheet.notifyLinkedScrollables(Qt::Vertical, 40);
    EXPECT_EQ(chart.linkedScrolls, 1);
    // Horizontal scrolling is not linked.
    sheet.scrollTo(Qt::Horizontal, 9);
    EXPECT_EQ(chart.scrollValue(Qt::Horizontal), 0);
}

TEST(ScrollLinking, EndAndRangeNoticesGoToVerticalLinksOnly) {
    CStubView chart;
    CNoticeView vertical, horizontal;
    chart.addLinkedScrollable(Qt::Vertical, &vertical);
    chart.addLinkedScrollable(Qt::Horizontal, &horizontal);
    chart.notifyLinkedScrollEnd();
    chart.notifyLinkedRangeChanged(0, 120);
    EXPECT_EQ(vertical.ends, QStringList{QStringLiteral("0:2")});
    EXPECT_EQ(vertical.ranges, QStringList{QStringLiteral("2:0-120")});
    EXPECT_TRUE(horizontal.ends.isEmpty());
    EXPECT_TRUE(horizontal.ranges.isEmpty());
}

TEST(ScrollLinking, PlainPaneViewsLinkWhereTheyAcceptAndUnlinkCompletely) {
    CStubView upper, lower, refusing;
    linkPaneViews(&upper, &lower);
    EXPECT_TRUE(upper.hasLinkedScrollable(Qt::Vertical, &lower));
    EXPECT_TRUE(lower.hasLinkedScrollable(Qt::Horizontal, &upper));
    upper.scrollTo(Qt::Horizontal, 15);
    EXPECT_EQ(lower.scrollValue(Qt::Horizontal), 15);

    unlinkPaneViews(&lower, &upper);
    for (int orientation : {1, 2}) {
        EXPECT_FALSE(upper.hasLinkedScrollable(orientation, &lower));
        EXPECT_FALSE(lower.hasLinkedScrollable(orientation, &upper));
    }

    // When the other view refuses, this one does not follow it either.
    refusing.acceptLinks = false;
    linkPaneViews(&upper, &refusing);
    EXPECT_FALSE(upper.hasLinkedScrollable(Qt::Vertical, &refusing));

    // Null, the same view and widgets that are no views are left alone.
    QWidget plain;
    linkPaneViews(&upper, nullptr);
    linkPaneViews(&upper, &upper);
    linkPaneViews(&upper, &plain);
    EXPECT_EQ(upper.linkedScrollableAt(0), nullptr);
}

#include "views/framework/BaseRenderInfo.h"
#include "views/framework/ViewStream.h"

#include <QDataStream>
#include <QIODevice>
#include <QLinearGradient>

#include <gtest/gtest.h>

namespace {

class CBrushInfo : public CBaseBrushRenderInfo {
public:
    CBrushInfo() = default;
    CBrushInfo(const CBrushInfo &) = default;
    CBaseBrushRenderInfo *clone() const override { return new CBrushInfo(*this); }
};

class CRenderInfo : public CBaseRenderInfo {
public:
    CRenderInfo() = default;
    CRenderInfo(const CRenderInfo &) = default;
    CBaseBrushRenderInfo *clone() const override { return new CRenderInfo(*this); }
};

QByteArray saved(const CBaseBrushRenderInfo &info) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setViewStreamVersion(out);
    info.save(out);
    return bytes;
}

QDataStream::Status load(CBaseBrushRenderInfo &info, const QByteArray &bytes) {
    QDataStream in(bytes);
    setViewStreamVersion(in);
    info.load(in);
    return in.status();
}

CRenderInfo styled() {
    CRenderInfo info;
    info.setGradientColors(QColor(10, 20, 30), QColor(200, 210, 220));
    info.setPenColor(QColor(1, 2, 3));
    info.setPenWidth(2.5);
    info.setPenStyle(Qt::DashLine);
    info.setJoinStyle(Qt::RoundJoin);
    return info;
}

}  // namespace

TEST(RenderInfo, DefaultsAndBrushes) {
    CBrushInfo info;
    EXPECT_EQ(info.style(), 1);
    EXPECT_EQ(info.spread(), 1);
    for (int style : {1, 9, 15, 16}) {
        CBrushInfo noFill;
        noFill.setColorAndStyle(QColor(), style);
        EXPECT_EQ(noFill.getBrush(10.0, false).style(), Qt::NoBrush) << style;
    }
    // Every gradient style draws as a linear gradient over the length.
    info.setGradientColors(QColor(255, 0, 0), QColor(0, 0, 255));
    info.setColorAndStyle(QColor(255, 0, 0), 16);  // stored as solid
    EXPECT_EQ(info.style(), 1);
    info.setGradientColors(QColor(255, 0, 0), QColor(0, 0, 255));
    EXPECT_EQ(info.style(), 15);
    const QBrush &brush = info.getBrush(40.0, true);
    ASSERT_EQ(brush.style(), Qt::LinearGradientPattern);
    const auto *gradient = static_cast<const QLinearGradient *>(brush.gradient());
    EXPECT_EQ(gradient->finalStop(), QPointF(0.0, 40.0));
    EXPECT_EQ(gradient->stops().first().second, QColor(0, 255, 255));  // inverted red
    EXPECT_EQ(gradient->spread(), QGradient::ReflectSpread);
    // A solid brush turns the info solid for good.
    EXPECT_EQ(info.getSolidBrush(false).style(), Qt::SolidPattern);
    EXPECT_EQ(info.getBrush(40.0, false).style(), Qt::SolidPattern);
    EXPECT_EQ(info.style(), 1);
    EXPECT_FALSE(info.setColorAndStyle(QColor(255, 0, 0), 1));
}

TEST(RenderInfo, RadialStyleWithTwoColoursIsALinearGradient) {
    CBrushInfo info;
    info.setGradientColors(QColor(1, 1, 1), QColor(2, 2, 2));
    QByteArray bytes = saved(info);
    // Rewrite the style field (after two colours of 11 bytes each) to the radial style.
    QDataStream patch(&bytes, QIODevice::ReadWrite);
    setViewStreamVersion(patch);
    patch.device()->seek(22);
    patch << qint32(16);
    CBrushInfo radial;
    ASSERT_EQ(load(radial, bytes), QDataStream::Ok);
    EXPECT_EQ(radial.style(), 16);
    EXPECT_EQ(radial.getBrush(5.0, false).style(), Qt::LinearGradientPattern);
}

TEST(RenderInfo, PenWidthsCompareAsWholeNumbers) {
    struct Row {
        double a;
        double b;
        bool equal;
    };
    for (const Row &row : {Row{1.0, 1.9, true}, Row{1.0, 1.7, true}, Row{1.0, 2.0, false}}) {
        CRenderInfo first = styled(), second = styled();
        first.setPenWidth(row.a);
        second.setPenWidth(row.b);
        EXPECT_EQ(first.isEqual(&second), row.equal) << row.a << " " << row.b;
    }
    CRenderInfo info = styled();
    EXPECT_FALSE(info.isEqual(nullptr));
    EXPECT_TRUE(info.isEqual(&info));
    CBrushInfo brushOnly;
    brushOnly.copyFrom(&info);
    EXPECT_TRUE(brushOnly.isEqual(&info));  // a brush compares the brush only
    EXPECT_FALSE(info.isEqual(&brushOnly));
}

TEST(RenderInfo, SavedAndLoadedCompareEqualWithTheStreamLayout) {
    const CRenderInfo info = styled();
    const QByteArray bytes = saved(info);
    EXPECT_EQ(bytes.size(), 11 * 3 + 4 * 5 + 8);  // three colours, five integers, one double
    CRenderInfo copy;
    ASSERT_EQ(load(copy, bytes), QDataStream::Ok);
    EXPECT_TRUE(copy.isEqual(&info));
    EXPECT_EQ(saved(copy), bytes);
    EXPECT_EQ(copy.makePen(false).style(), Qt::DashLine);
    EXPECT_EQ(copy.makePen(true).color(), QColor(254, 253, 252));
    std::unique_ptr<CBaseBrushRenderInfo> clone(copy.clone());
    EXPECT_TRUE(clone->isEqual(&info));
}

TEST(RenderInfo, DamagedRecordsKeepTheDefaults) {
    const QByteArray good = saved(styled());
    QByteArray badStyle = good;
    badStyle[22 + 3] = char(99);  // style 99 is no brush style
    QByteArray badCap = good;
    badCap[11 * 3 + 8 + 4 + 3] = char(3);  // cap 3 is no cap style
    QByteArray extendedColor = good;
    extendedColor[0] = char(QColor::ExtendedRgb);  // a spec the program never stores
    QByteArray unknownSpec = good;
    unknownSpec[0] = char(-1);  // no spec at all: refused before a colour takes it
    QByteArray unknownPenSpec = good;
    unknownPenSpec[22 + 8] = char(-108);
    for (const QByteArray &bytes :
         {good.left(good.size() - 1), QByteArray(), badStyle, badCap, extendedColor, unknownSpec, unknownPenSpec}) {
        CRenderInfo info;
        EXPECT_NE(load(info, bytes), QDataStream::Ok);
        const CRenderInfo defaults;
        EXPECT_TRUE(info.isEqual(&defaults));
        EXPECT_EQ(info.penWidth(), 1.0);
        EXPECT_EQ(info.capStyle(), 16);
    }
}

// Box and chart styles: defaults, copies, comparison and the stored record, read back by a decoder
// written from the documented QDataStream encodings (not by the styles themselves).

#include "views/framework/ViewStream.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramRenderInfo.h"

#include <QApplication>
#include <QDataStream>
#include <QIODevice>
#include <QPalette>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Reads big-endian primitives off a byte array as the view stream version writes them.
class Decoder {
public:
    // The bytes are held by value, so a decoder can be built straight from the temporary that
    // saved() returns.
    explicit Decoder(const QByteArray &bytes) : m_bytes(bytes) {}

    // True only when exactly every byte has been read. The tests call it last, so a field added to
    // the end of the record fails them even if all earlier values match.
    bool atEnd() const { return m_pos == m_bytes.size(); }
    quint8 u8() { return quint8(take(1)[0]); }
    quint16 u16() { return qFromBigEndian<quint16>(take(2).constData()); }
    qint32 i32() { return qFromBigEndian<qint32>(take(4).constData()); }
    quint32 u32() { return qFromBigEndian<quint32>(take(4).constData()); }
    // The eight bytes are put into host order as an integer first, and the bit pattern is then
    // copied into the double. Swapping bytes in a double directly could pass through a value the
    // processor alters.
    double f64() {
        const quint64 bits = qFromBigEndian<quint64>(take(8).constData());
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    bool boolean() { return u8() != 0; }
    // Spec byte, alpha, red, green, blue (16 bits each, the 8-bit value doubled), padding.
    QColor color() {
        // All eleven bytes are consumed before the spec is looked at, so an invalid colour still
        // leaves the position at the start of the next field.
        const qint8 spec = qint8(u8());
        // Alpha comes first in the stream. Each initializer in a declaration is finished before
        // the next begins, so the four reads happen in this order; as arguments of one call their
        // order would not be fixed.
        const quint16 a = u16(), r = u16(), g = u16(), b = u16();
        u16();
        if (spec == QColor::Invalid)
            return QColor();
        // The high byte is the 8-bit value: 249 is stored as 0xF9F9, and shifting by 8 gives 249
        // again.
        return QColor(r >> 8, g >> 8, b >> 8, a >> 8);
    }
    // Byte length (0xffffffff: null) and UTF-16 big-endian code units.
    QString string() {
        // The length counts bytes, not characters: "Standard" has 8 characters and a length of 16.
        const quint32 length = u32();
        if (length == 0xffffffffu)
            return QString();
        const QByteArray raw = take(int(length));
        QString text;
        for (int i = 0; i + 1 < raw.size(); i += 2)
            text.append(QChar(ushort((quint8(raw[i]) << 8) | quint8(raw[i + 1]))));
        return text;
    }

private:
    // Each read passes through here. A record that is too short throws, which fails the test,
    // instead of handing the callers fewer bytes than they index or convert.
    QByteArray take(int n) {
        if (m_pos + n > m_bytes.size())
            throw std::runtime_error("record too short");
        const QByteArray part = m_bytes.mid(m_pos, n);
        m_pos += n;
        return part;
    }
    QByteArray m_bytes;
    int m_pos = 0;
};

// Returns the record exactly as the style writes it. The stream version is set before saving
// because it decides how Qt encodes colours and other types; loadInto() sets the same one.
template <class Style>
QByteArray saved(const Style &style) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setViewStreamVersion(out);
    style.save(out);
    return bytes;
}

// Loads into an existing style and returns the stream status, so a test can check both whether the
// load was refused and what the style holds afterwards.
template <class Style>
QDataStream::Status loadInto(Style &style, const QByteArray &bytes) {
    QDataStream in(bytes);
    setViewStreamVersion(in);
    style.load(in);
    return in.status();
}

// The brush and pen part shared by the box record and both link styles in the chart record.
// Enumerations stay plain integers, so the tests compare the stored numbers themselves.
struct PenFields {
    QColor brush1, brush2;
    qint32 brushStyle, spread;
    QColor pen;
    qint32 penStyle, cap, join;
    double width;
};

// The order of these statements is the order of the fields in the stream; moving one misreads
// everything after it.
PenFields readRenderInfo(Decoder &d) {
    PenFields f;
    f.brush1 = d.color();
    f.brush2 = d.color();
    f.brushStyle = d.i32();
    f.spread = d.i32();
    f.pen = d.color();
    f.penStyle = d.i32();
    f.cap = d.i32();
    f.join = d.i32();
    f.width = d.f64();
    return f;
}

}  // namespace

// Nine fields come from readRenderInfo(); the name, two line flags, shape and text colour make
// fourteen. Reading them by position also fixes their order, which stored records depend on.
TEST(NetworkStyleTest, BoxDefaultsAreTheCriticalOrPlainColoursAndTheStreamHoldsFourteenFields) {
    struct Case {
        bool critical;
        QColor first, second, pen;
    };
    const Case cases[] = {
        {false, QColor(249, 252, 254), QColor(201, 226, 248), QColor(64, 143, 194)},
        {true, QColor(255, 69, 0, 29), QColor(255, 99, 71, 132), QColor(255, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.critical);
        CNetworkDiagramRenderInfo style(c.critical);
        style.setTemplateName(QStringLiteral("Standard"));
        Decoder d(saved(style));
        const PenFields f = readRenderInfo(d);
        EXPECT_EQ(f.brush1, c.first);
        EXPECT_EQ(f.brush2, c.second);
        EXPECT_EQ(f.brushStyle, 15);
        EXPECT_EQ(f.spread, 1);
        EXPECT_EQ(f.pen, c.pen);
        EXPECT_EQ(f.penStyle, 1);
        EXPECT_EQ(f.cap, 32);
        EXPECT_EQ(f.join, 64);
        EXPECT_EQ(f.width, 1.0);
        EXPECT_EQ(d.string(), QStringLiteral("Standard"));
        EXPECT_TRUE(d.boolean());   // horizontal lines
        EXPECT_FALSE(d.boolean());  // vertical lines
        EXPECT_EQ(d.i32(), 2);      // rectangle
        // The default text colour follows the application palette, so the expected value is looked
        // up at run time.
        EXPECT_EQ(d.color(), QApplication::palette().color(QPalette::Active, QPalette::WindowText));
        EXPECT_TRUE(d.atEnd());
    }
}

TEST(NetworkStyleTest, ChartStreamHoldsTheBackgroundAndTwoLinkStyles) {
    CNetworkDiagramChartRenderInfo chart;
    Decoder d(saved(chart));
    EXPECT_EQ(d.color(), QColor(Qt::transparent));
    // The second brush colour is read only to move past it; its value is not checked.
    d.color();
    EXPECT_EQ(d.i32(), 0);  // no brush
    EXPECT_EQ(d.i32(), 1);
    // The red style is the child link and comes first in the record; the successor link follows.
    for (const QColor &base : {QColor(Qt::red), QColor(64, 143, 194)}) {
        const PenFields f = readRenderInfo(d);
        EXPECT_EQ(f.brush1, base);
        EXPECT_EQ(f.brushStyle, 1);
        EXPECT_EQ(f.pen, base);
        EXPECT_EQ(f.width, 2.0);
        EXPECT_EQ(f.cap, 0);
        EXPECT_EQ(f.join, 0);
    }
    EXPECT_TRUE(d.atEnd());
}

// Nearly every setting is moved off its default, so a field lost on the way through the stream
// shows up in the comparison.
TEST(NetworkStyleTest, SavedStylesReadBackEqualWithoutCaptionOrCriticalFlag) {
    CNetworkDiagramRenderInfo box(true);
    box.setTemplateName(QStringLiteral("Milestone"));
    box.setCaption(QStringLiteral("Critical Milestone"));
    box.setShowVerticalLines(true);
    box.setBorderShape(5);
    box.setTextColor(QColor(10, 20, 30));
    box.setPenWidth(3.0);
    // Starts with the opposite flag, so a critical flag carried by the record would turn it true.
    CNetworkDiagramRenderInfo read(false);
    EXPECT_EQ(loadInto(read, saved(box)), QDataStream::Ok);
    EXPECT_TRUE(read.isEqual(&box));
    EXPECT_FALSE(read.critical());
    EXPECT_TRUE(read.caption().isEmpty());
    EXPECT_EQ(read.borderShape(), 5);

    CNetworkDiagramChartRenderInfo chart;
    chart.setColorAndStyle(QColor(1, 2, 3), Qt::SolidPattern);
    chart.successorLinkStyle()->setPenWidth(4.0);
    chart.childLinkStyle()->setColorAndStyle(QColor(9, 9, 9), Qt::Dense3Pattern);
    CNetworkDiagramChartRenderInfo chartRead;
    // Shows that the two differ beforehand, so the equality below is the work of the load.
    EXPECT_FALSE(chartRead.isEqual(&chart));
    EXPECT_EQ(loadInto(chartRead, saved(chart)), QDataStream::Ok);
    EXPECT_TRUE(chartRead.isEqual(&chart));
}

TEST(NetworkStyleTest, DamagedRecordsKeepTheStyle) {
    CNetworkDiagramRenderInfo box(false);
    box.setTemplateName(QStringLiteral("Standard"));
    const QByteArray good = saved(box);
    // A shape outside 1 to 8 is damage: the last fields are shape (4 bytes) and colour (11 bytes).
    for (qint32 shape : {0, 9, -1}) {
        // A separate copy for each shape; writing through data() detaches it and leaves the good
        // record unchanged. The offset 15 is the 4 shape bytes plus the 11 colour bytes at the
        // end.
        QByteArray bytes = good;
        qToBigEndian(shape, bytes.data() + bytes.size() - 15);
        CNetworkDiagramRenderInfo read(false);
        read.setTemplateName(QStringLiteral("Kept"));
        EXPECT_NE(loadInto(read, bytes), QDataStream::Ok) << shape;
        // The name stands before the shape in the record, so a load that assigned fields as it
        // read them would already have replaced "Kept". Nothing may be taken over until the whole
        // record has proved valid.
        EXPECT_EQ(read.templateName(), QStringLiteral("Kept"));
        EXPECT_EQ(read.borderShape(), 2);
    }
    // Every cut of the record leaves the defaults.
    for (int cut = 0; cut < good.size(); ++cut) {
        CNetworkDiagramRenderInfo read(false);
        // 7 is neither the default nor the 2 in the record, so any assignment during a failed load
        // is visible.
        read.setBorderShape(7);
        EXPECT_NE(loadInto(read, good.left(cut)), QDataStream::Ok) << cut;
        EXPECT_EQ(read.borderShape(), 7) << cut;
        EXPECT_TRUE(read.templateName().isEmpty()) << cut;
    }
    CNetworkDiagramChartRenderInfo chart;
    chart.successorLinkStyle()->setPenWidth(5.0);
    const QByteArray chartBytes = saved(chart);
    for (int cut = 0; cut < chartBytes.size(); ++cut) {
        CNetworkDiagramChartRenderInfo read;
        const CNetworkDiagramChartRenderInfo defaults;
        EXPECT_NE(loadInto(read, chartBytes.left(cut)), QDataStream::Ok) << cut;
        EXPECT_TRUE(read.isEqual(&defaults)) << cut;
    }
}

// Fixes what counts as equal and what a copy carries over, including between the two different
// kinds of style.
TEST(NetworkStyleTest, ComparisonAndCopyRules) {
    CNetworkDiagramRenderInfo a(false), b(true);
    b.copyFrom(&a);
    EXPECT_FALSE(b.critical());  // the flag is copied
    CNetworkDiagramRenderInfo c(true);
    c.copyFrom(&a);
    c.setCaption(QStringLiteral("Other"));
    EXPECT_TRUE(c.isEqual(&a));  // caption is not compared
    CNetworkDiagramRenderInfo critical(true), plain(false);
    critical.copyFrom(&plain);
    EXPECT_TRUE(critical.isEqual(&plain));
    // Widths compare as whole numbers.
    CNetworkDiagramRenderInfo thin(false), thick(false);
    // 1.2 and 1.8 both become 1, so the fraction is cut off; rounding would give 1 and 2. A width
    // of 2.0 then differs from 1.2.
    thin.setPenWidth(1.2);
    thick.setPenWidth(1.8);
    EXPECT_TRUE(thin.isEqual(&thick));
    thick.setPenWidth(2.0);
    EXPECT_FALSE(thin.isEqual(&thick));
    // Chart against box: not equal; copying a box into a chart copies only the brush.
    CNetworkDiagramChartRenderInfo chart;
    const CNetworkDiagramChartRenderInfo defaults;
    CNetworkDiagramRenderInfo box(false);
    // Asked from both sides, because each class has to reject the other kind itself.
    EXPECT_FALSE(chart.isEqual(&box));
    EXPECT_FALSE(box.isEqual(&chart));
    chart.copyFrom(&box);
    EXPECT_EQ(chart.color(), box.color());
    EXPECT_EQ(chart.style(), 15);
    EXPECT_TRUE(chart.childLinkStyle()->isEqual(defaults.childLinkStyle()));
    chart.copyFrom(&chart);  // itself: nothing
    EXPECT_EQ(chart.style(), 15);
}

TEST(NetworkStyleTest, ClonesAndDefaultsKeepTheirKind) {
    CNetworkDiagramRenderInfo critical(true);
    critical.setColorAndStyle(QColor(1, 1, 1), Qt::SolidPattern);
    // The caller owns what clone() returns. The cast back to the box type gives access to the
    // critical flag.
    std::unique_ptr<CNetworkDiagramRenderInfo> copy(static_cast<CNetworkDiagramRenderInfo *>(critical.clone()));
    EXPECT_TRUE(copy->critical());
    // The defaults depend on the copy's own flag: as a critical box it goes from (1, 1, 1) back to
    // the critical colours, not the plain ones.
    copy->setDefaults();
    EXPECT_EQ(copy->color(), QColor(255, 69, 0, 29));
    EXPECT_EQ(copy->penColor(), QColor(Qt::red));
    // A link style's defaults restore its base colour, width 2, flat cap and miter join.
    CNetworkDiagramChartRenderInfo chart;
    // The pointer is fetched once and used again after setDefaults(), so the chart must reset its
    // link style in place rather than replace the object.
    CBaseRenderInfo *link = chart.childLinkStyle();
    link->setPenWidth(7.0);
    link->setCapStyle(Qt::RoundCap);
    link->setJoinStyle(Qt::BevelJoin);
    link->setPenColor(QColor(0, 0, 0));
    link->setColorAndStyle(QColor(0, 255, 0), Qt::Dense4Pattern);
    // Cloned while the link style is still altered. If the clone shared that object, resetting the
    // chart would change both and they would stay equal; the last check expects them to differ.
    std::unique_ptr<CBaseBrushRenderInfo> chartCopy(chart.clone());
    EXPECT_TRUE(chartCopy->isEqual(&chart));
    chart.setDefaults();
    EXPECT_EQ(link->penWidth(), 2.0);
    EXPECT_EQ(link->capStyle(), int(Qt::FlatCap));
    EXPECT_EQ(link->joinStyle(), int(Qt::MiterJoin));
    EXPECT_EQ(link->penColor(), QColor(Qt::red));
    EXPECT_EQ(link->color(), QColor(Qt::red));
    EXPECT_EQ(link->style(), int(Qt::SolidPattern));
    EXPECT_FALSE(chartCopy->isEqual(&chart));
}

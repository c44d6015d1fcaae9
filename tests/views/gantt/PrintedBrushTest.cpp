// Fills of the printed chart: gradients that repeat become one plain gradient over the shape on a
// printer and stay as they are on screen; a fill taken off the printer is not written again.
#include "views/gantt/PrintedBrush.h"

#include "TestSupport.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

using kvt::test::TempDir;

namespace {
QBrush mirroredBarBrush() {
    QLinearGradient gradient(0.0, 0.0, 0.0, 14.0);
    gradient.setColorAt(0.0, QColor(21, 21, 250, 176));
    gradient.setColorAt(1.0, QColor(212, 212, 212));
    gradient.setSpread(QGradient::ReflectSpread);
    return QBrush(gradient);
}

struct PdfPrinter {
    explicit PdfPrinter(const QString &file) : printer(QPrinter::ScreenResolution) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    QPrinter printer;
};

// Number of gradient fill objects in a written PDF.
qsizetype gradientObjects(const QString &file) { return kvt::test::readFile(file).count("/PatternType 2"); }
}  // namespace

TEST(PrintedBrush, StaysAsItIsOnScreen) {
    QImage image(40, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QBrush brush = mirroredBarBrush();
    EXPECT_EQ(printedBrush(&painter, brush, QRectF(0, 300, 50, 14)), brush);
    const QBrush translucent(QColor(0, 0, 255, 100));
    EXPECT_EQ(printedBrush(&painter, translucent, QRectF(0, 0, 5, 5)), translucent);
}

TEST(PrintedBrush, OnPaperAMirroredGradientIsOnePlainGradientOverTheShapeWithTheSameColours) {
    TempDir dir;
    PdfPrinter pdf(dir.file(QStringLiteral("brush.pdf")));
    QPainter painter(&pdf.printer);
    const QBrush brush = mirroredBarBrush();
    const QRectF shape(10, 301, 50, 14);
    const QBrush printed = printedBrush(&painter, brush, shape);
    ASSERT_NE(printed.gradient(), nullptr);
    ASSERT_EQ(printed.gradient()->type(), QGradient::LinearGradient);
    const auto *linear = static_cast<const QLinearGradient *>(printed.gradient());
    EXPECT_EQ(linear->spread(), QGradient::PadSpread);
    EXPECT_DOUBLE_EQ(linear->start().y(), shape.top());
    EXPECT_DOUBLE_EQ(linear->finalStop().y(), shape.bottom());
    // Row 301 lies 21.5 lengths down: half way through a mirrored repeat, then the turn at 308.
    const QGradientStops stops = linear->stops();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_DOUBLE_EQ(stops[1].first, 0.5);
    for (const QGradientStop &stop : stops)
        EXPECT_EQ(stop.second.alpha(), 255) << stop.first;
    // The turn shows the gradient's first colour laid over white paper.
    const QColor turn = stops[1].second;
    EXPECT_NEAR(turn.red(), 21 * 176 / 255.0 + 255 * (1 - 176 / 255.0), 1.0);
    EXPECT_NEAR(turn.blue(), 250 * 176 / 255.0 + 255 * (1 - 176 / 255.0), 1.0);
    EXPECT_EQ(stops[0].second, stops[2].second);
    painter.end();
}

// Each spread prints as it draws on screen: the printed brush, painted over the same shape, gives the
// colours the screen brush gives, across several repeats (only the pixel where a repeat jumps is left out).
TEST(PrintedBrush, EverySpreadPrintsTheColoursTheScreenShows) {
    TempDir dir;
    PdfPrinter pdf(dir.file(QStringLiteral("spreads.pdf")));
    QPainter printing(&pdf.printer);
    const QRectF shape(5, 0, 70, 10);  // 0.25 to 3.75 lengths of a gradient 20 wide
    for (const QGradient::Spread spread : {QGradient::PadSpread, QGradient::RepeatSpread, QGradient::ReflectSpread}) {
        QLinearGradient gradient(0.0, 0.0, 20.0, 0.0);
        gradient.setColorAt(0.0, QColor(200, 20, 20));
        gradient.setColorAt(0.4, QColor(20, 200, 20));
        gradient.setColorAt(1.0, QColor(20, 20, 200));
        gradient.setSpread(spread);
        const QBrush screen(gradient);
        const QBrush printed = printedBrush(&printing, screen, shape);
        ASSERT_NE(printed.gradient(), nullptr) << spread;
        const auto paint = [&](const QBrush &brush) {
            QImage image(80, 10, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.fillRect(shape, brush);
            return image;
        };
        const QImage onScreen = paint(screen), onPaper = paint(printed);
        for (int x = 6; x < 74; ++x) {
            if (spread == QGradient::RepeatSpread && x % 20 <= 1)
                continue;
            const QColor a = onScreen.pixelColor(x, 5), b = onPaper.pixelColor(x, 5);
            EXPECT_NEAR(a.red(), b.red(), 12) << "spread " << spread << " x " << x;
            EXPECT_NEAR(a.green(), b.green(), 12) << "spread " << spread << " x " << x;
            EXPECT_NEAR(a.blue(), b.blue(), 12) << "spread " << spread << " x " << x;
        }
    }
    printing.end();
}

// A page of bars as the chart prints them: each bar's end cap filled inside a clip of its own, then
// the next bar's transformation. Each fill is written once, however many saves, restores, clips and
// moves follow it.
TEST(PrintedBrush, EachFillIsWrittenOnceOnAPage) {
    TempDir dir;
    const QString file = dir.file(QStringLiteral("bars.pdf"));
    constexpr int bars = 40;
    {
        PdfPrinter pdf(file);
        QPainter painter(&pdf.printer);
        painter.setClipRect(QRectF(10, 10, 300, 800));
        for (int bar = 0; bar < bars; ++bar) {
            painter.save();
            painter.setWorldTransform(QTransform::fromTranslate(20, 20 + bar * 16));
            painter.setPen(QPen(Qt::blue));
            const QRectF cap(0, 0, 7, 8);
            painter.save();
            painter.setClipRect(cap, Qt::IntersectClip);
            painter.setBrush(printedBrush(&painter, mirroredBarBrush(), cap));
            painter.drawRoundedRect(cap.adjusted(-7, 0, 0, 0), 2, 2);
            clearPrintedFill(&painter);
            painter.restore();
            painter.restore();
            for (int step = 0; step < 5; ++step) {
                painter.save();
                painter.setWorldTransform(QTransform::fromTranslate(step, bar));
                painter.restore();
            }
        }
    }
    EXPECT_EQ(gradientObjects(file), bars);
}

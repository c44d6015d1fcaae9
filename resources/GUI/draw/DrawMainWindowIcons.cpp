// Draws the main window's tool-bar icons that the free icon theme does not offer (progress
// marks, the customisable forms, split and unlink, outline symbols and a few menu icons), all at
// 24 x 24 in one flat style. Run by draw_main_window_icons.sh.
//
// Usage: DrawMainWindowIcons OUTPUT_FOLDER

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Each icon is a function that paints with a ready QPainter: draw() supplies a transparent image,
// runs the function at once and writes the result under the given file name. main makes the folder
// and then issues the draw() calls one after another; the icons share only the colours below and
// the small helpers. The Form icons begin with formSheet(), and those with a round mark call
// badge() next, which leaves the painter set for the white strokes that follow. A file that cannot
// be written ends the run, so later icons are not drawn.
const QColor ink(60, 60, 70);
const QColor blue(52, 101, 164);
const QColor lightBlue(114, 159, 207);
const QColor green(78, 154, 6);
const QColor red(204, 0, 0);
const QColor paper(250, 250, 250);

// Calls paint before returning, so a lambda may capture the caller's locals by reference. Qt takes
// the file format from the suffix of name without regard to case, so .PNG and .png both give PNG
// files.
void draw(const QString &folder, const QString &name, const std::function<void(QPainter &)> &paint) {
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    // Painting is finished before the image is read for saving.
    p.end();
    if (!image.save(folder + QLatin1Char('/') + name))
        qFatal("cannot write %s", qPrintable(name));
}

// A task bar filled to the fraction.
void progressBar(QPainter &p, double fraction) {
    // A pen one pixel wide on half coordinates covers whole pixels: the left edge at 2.5 fills the
    // column from 2 to 3, so straight edges stay sharp under antialiasing.
    p.setPen(QPen(ink, 1));
    p.setBrush(lightBlue.lighter(150));
    p.drawRoundedRect(QRectF(2.5, 7.5, 19, 9), 2, 2);
    if (fraction > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        // The fill lies inside the outline, from x = 3 to 21. A fraction of 0.25 is 4.5 wide and
        // ends at 7.5, and 1 ends at 21. Above 1 it would run out of the bar.
        p.drawRoundedRect(QRectF(3, 8, 18 * fraction, 8), 1.5, 1.5);
    }
}

// A form: a sheet with two field lines, leaving the lower right corner for a glyph.
void formSheet(QPainter &p) {
    p.setPen(QPen(ink, 1));
    p.setBrush(paper);
    p.drawRoundedRect(QRectF(2.5, 2.5, 16, 19), 1.5, 1.5);
    p.setPen(QPen(QColor(150, 150, 160), 2));
    p.drawLine(QPointF(5, 7), QPointF(16, 7));
    // Kept short so that it stops before the round badge, which is centred on (17, 17) with a
    // radius of 5.5.
    p.drawLine(QPointF(5, 11), QPointF(12, 11));
}

// Call it after formSheet(), since it paints over the sheet's corner. It changes the painter for
// the caller: glyph strokes drawn next are white with round ends and need no pen of their own.
void badge(QPainter &p, const QColor &color) {
    p.setPen(QPen(color.darker(130), 1));
    p.setBrush(color);
    p.drawEllipse(QRectF(11.5, 11.5, 11, 11));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the badge colour would also fill the shapes of the glyph; in FormLink the
    // second link would then cover part of the first.
    p.setBrush(Qt::NoBrush);
}

// A corner radius of half the height turns the short sides into half circles, for example 3 for a
// link 9 x 6. Pen and brush are the caller's.
void chainLink(QPainter &p, const QRectF &rect) {
    p.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2)
        qFatal("usage: DrawMainWindowIcons OUTPUT_FOLDER");
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    const struct {
        const char *name;
        double fraction;
    } progress[] = {{"0_Percent.png", 0}, {"25_Percent.png", 0.25}, {"50_Percent.png", 0.5},
                    {"75_Percent.png", 0.75}, {"100_Percent.png", 1}};
    // The table supplies both the file name and the fill, so a further step needs only a new
    // entry.
    for (const auto &mark : progress)
        draw(out, QLatin1String(mark.name), [&](QPainter &p) { progressBar(p, mark.fraction); });
    draw(out, QStringLiteral("Now_Percent.png"), [](QPainter &p) {
        // The fill is 18 * 0.6 = 10.8 wide and ends at 13.8, under the red line, which is 2 wide
        // and covers 13 to 15. The line runs past the bar above and below.
        progressBar(p, 0.6);
        p.setPen(QPen(red, 2));
        p.drawLine(QPointF(14, 3), QPointF(14, 21));
    });

    draw(out, QStringLiteral("FormCost.png"), [](QPainter &p) {
        formSheet(p);
        badge(p, green);
        p.drawLine(QPointF(17, 13.5), QPointF(17, 20.5));
        QPainterPath s;
        // Three joined curves run from the upper right end of the S to its lower left end; with
        // the upright line they form a dollar sign.
        s.moveTo(19.5, 14.8);
        s.cubicTo(18, 13.5, 14.5, 14, 15, 16);
        s.cubicTo(15.5, 17.5, 19.5, 16.8, 19.3, 18.6);
        s.cubicTo(19, 20.3, 15.5, 20, 14.5, 19);
        p.drawPath(s);
    });
    draw(out, QStringLiteral("FormEnter.png"), [](QPainter &p) {
        formSheet(p);
        badge(p, blue);
        p.drawLine(QPointF(14, 17), QPointF(20, 17));
        p.drawLine(QPointF(17.5, 14.5), QPointF(20, 17));
        p.drawLine(QPointF(17.5, 19.5), QPointF(20, 17));
    });
    draw(out, QStringLiteral("FormWork.png"), [](QPainter &p) {
        formSheet(p);
        badge(p, QColor(245, 121, 0));
        // Two clock hands from the badge's centre.
        p.drawLine(QPointF(17, 17), QPointF(17, 13.8));
        p.drawLine(QPointF(17, 17), QPointF(19.5, 18.5));
    });
    draw(out, QStringLiteral("FormTracking.png"), [](QPainter &p) {
        formSheet(p);
        badge(p, green);
        p.drawPolyline(QPolygonF({QPointF(14, 17), QPointF(16.3, 19.3), QPointF(20, 14.5)}));
    });
    draw(out, QStringLiteral("FormLink.png"), [](QPainter &p) {
        formSheet(p);
        badge(p, QColor(117, 80, 123));
        p.setPen(QPen(Qt::white, 1.3));
        chainLink(p, QRectF(13.5, 15, 5, 3.5));
        chainLink(p, QRectF(16, 16.5, 5, 3.5));
    });
    draw(out, QStringLiteral("FormStatistic.png"), [](QPainter &p) {
        formSheet(p);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        // The bars take the place of a badge. Top plus height is 22 for each of the three (15 + 7,
        // 12 + 10, 17 + 5), which keeps them on one base line; change both numbers together.
        p.drawRect(QRectF(12, 15, 3, 7));
        p.setBrush(green);
        p.drawRect(QRectF(16, 12, 3, 10));
        p.setBrush(red);
        p.drawRect(QRectF(20, 17, 3, 5));
    });

    draw(out, QStringLiteral("Split.PNG"), [](QPainter &p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(1.5, 8.5, 8, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(14.5, 8.5, 8, 7), 1.5, 1.5);
        p.setPen(QPen(ink, 1.2, Qt::DotLine));
        p.drawLine(QPointF(10, 12), QPointF(14, 12));
    });
    draw(out, QStringLiteral("UnLink.PNG"), [](QPainter &p) {
        p.setPen(QPen(ink, 2.2));
        p.setBrush(Qt::NoBrush);
        chainLink(p, QRectF(2, 9, 9, 6));
        chainLink(p, QRectF(13, 9, 9, 6));
        p.setPen(QPen(red, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 3), QPointF(14, 7));
        p.drawLine(QPointF(14, 3), QPointF(10, 7));
    });
    draw(out, QStringLiteral("Header_Tasks.png"), [](QPainter &p) {
        p.setPen(QPen(ink, 1));
        for (int row = 0; row < 3; ++row) {
            // The rows start at y = 3.5, 10.5 and 17.5. The first box is at the left with a plus
            // in it; the other two are indented by 6 and show a minus.
            const double y = 3.5 + row * 7;
            const double x = row == 0 ? 2.5 : 8.5;
            p.setBrush(paper);
            p.drawRect(QRectF(x, y, 5, 5));
            p.drawLine(QPointF(x + 1.5, y + 2.5), QPointF(x + 3.5, y + 2.5));
            if (row == 0)
                p.drawLine(QPointF(x + 2.5, y + 1.5), QPointF(x + 2.5, y + 3.5));
            p.setPen(QPen(blue, 2));
            p.drawLine(QPointF(x + 7, y + 2.5), QPointF(22, y + 2.5));
            // Back to the thin pen, because the next row's box and sign are drawn before a pen is
            // set again.
            p.setPen(QPen(ink, 1));
        }
        p.setPen(QPen(QColor(150, 150, 160), 1, Qt::DotLine));
        // The connecting line runs down from the middle of the first box, x = 2.5 + 2.5 = 5. Its
        // branches lie at y = 13 and 20, the middles of the lower boxes (10.5 + 2.5 and 17.5 +
        // 2.5), so they must follow any change to the row spacing.
        p.drawLine(QPointF(5, 9), QPointF(5, 20));
        p.drawLine(QPointF(5, 13), QPointF(8, 13));
        p.drawLine(QPointF(5, 20), QPointF(8, 20));
    });
    draw(out, QStringLiteral("OverAllocatedResources.png"), [](QPainter &p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(lightBlue);
        p.drawEllipse(QRectF(5.5, 2.5, 8, 8));
        p.drawRoundedRect(QRectF(2.5, 11.5, 14, 10), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        // The bar and the dot below it make an exclamation mark beside the figure.
        p.drawRoundedRect(QRectF(18, 3, 4, 12), 1.5, 1.5);
        p.drawEllipse(QRectF(18, 17, 4, 4));
    });
    draw(out, QStringLiteral("menu_icon_executive_summary.png"), [](QPainter &p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(3.5, 1.5, 17, 21));
        p.setPen(QPen(QColor(150, 150, 160), 2));
        p.drawLine(QPointF(6, 5), QPointF(18, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRect(QRectF(6, 14, 3, 6));
        p.setBrush(green);
        p.drawRect(QRectF(10.5, 10, 3, 10));
        p.setBrush(QColor(245, 121, 0));
        p.drawRect(QRectF(15, 8, 3, 12));
    });
    draw(out, QStringLiteral("menu_icon_taskusage.png"), [](QPainter &p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 3.5, 21, 17));
        p.setPen(Qt::NoPen);
        p.setBrush(lightBlue);
        p.drawRect(QRectF(2, 4, 7, 16));
        p.setPen(QPen(QColor(150, 150, 160), 1));
        // Gives grid lines at 8.5, 12.5 and 16.5; the added half keeps each on one row of pixels.
        for (int y = 8; y < 20; y += 4)
            p.drawLine(QPointF(2, y + 0.5), QPointF(22, y + 0.5));
        p.drawLine(QPointF(9.5, 4), QPointF(9.5, 20));
        p.drawLine(QPointF(15.5, 4), QPointF(15.5, 20));
    });
    draw(out, QStringLiteral("quillet_icon.png"), [](QPainter &p) {
        p.setPen(QPen(blue, 1.5));
        p.setBrush(lightBlue.lighter(160));
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setBrush(Qt::NoBrush);
        // The narrow ellipse has the circle's centre and height (7.5 + 9 / 2 = 12), so with the
        // level line it reads as a globe.
        p.drawEllipse(QRectF(7.5, 2.5, 9, 19));
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    });
    return 0;
}

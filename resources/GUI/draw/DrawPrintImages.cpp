// Draws the pictures of the printing windows: the print progress animation, the PDF logo, the
// preview's loading animation and the small icons of the print and page setup dialogs. Run by
// draw_print_images.sh; the animations' frames are joined into GIF files with ImageMagick.
//
// Usage: DrawPrintImages OUTPUT_FOLDER

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
// Paints every picture in code and writes it as a PNG file. Each drawing function takes a
// transparent image from canvas(), paints on it, ends the painter and hands the image to save(),
// which stops the program when writing fails. The two animations repeat this for each frame and
// work out the frame's look from its number alone, so no state passes between frames. main must
// create the subfolders before it calls the drawing functions, because saving an image does not
// create folders.
QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void save(const QImage &image, const QString &path) {
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
}

// A printer seen from the front at 16 x 16.
void smallPrinter(QPainter &p) {
    // The order of painting builds the depth: the body covers the lower edge of the feeder paper,
    // and the printed sheet then covers the lower edge of the body.
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 5);                      // paper in the feeder
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1, 1);  // body
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 8, 5);                     // printed sheet
    p.setPen(QColor(40, 90, 200));
    p.drawLine(5, 12, 10, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 180, 60));
    // With no pen, a 1 x 1 rectangle fills exactly one pixel; an outline would make it larger.
    p.drawRect(12, 7, 1, 1);                     // light
}

// A sheet of paper with a folded corner inside rect.
void sheet(QPainter &p, const QRectF &rect, double fold) {
    // The outline cuts the top right corner diagonally. With fold = 0 both points of the cut fall
    // on the corner, leaving a plain rectangle, which the stacked sheets of PagesCount.png rely
    // on.
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.right() - fold, rect.top());
    path.lineTo(rect.right(), rect.top() + fold);
    path.lineTo(rect.bottomRight());
    path.lineTo(rect.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    QPainterPath corner;
    // The flap is left open: filling closes it by itself, and its slanting edge has already been
    // stroked as part of the outline.
    corner.moveTo(rect.right() - fold, rect.top());
    corner.lineTo(rect.right() - fold, rect.top() + fold);
    corner.lineTo(rect.right(), rect.top() + fold);
    p.setBrush(QColor(215, 215, 215));
    p.drawPath(corner);
}

// Each frame is painted from back to front: feeder paper, body, slot, light, and last the sheet
// coming out, which has to lie over the slot.
void printerAnimation(const QString &folder) {
    const int frames = 8;
    for (int f = 0; f < frames; ++f) {
        QImage image = canvas(72, 56);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Paper waiting in the feeder.
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(20.5, 2.5, 31, 14));
        // Body.
        QLinearGradient body(0, 14, 0, 36);
        body.setColorAt(0, QColor(190, 192, 200));
        body.setColorAt(1, QColor(120, 122, 132));
        p.setBrush(body);
        p.setPen(QColor(60, 60, 70));
        p.drawRoundedRect(QRectF(6.5, 14.5, 59, 22), 4, 4);
        p.setBrush(QColor(40, 40, 45));
        p.drawRect(QRectF(16.5, 31.5, 39, 3));   // output slot
        // The light blinks every other frame.
        p.setPen(Qt::NoPen);
        p.setBrush(f % 2 == 0 ? QColor(60, 220, 80) : QColor(30, 90, 40));
        p.drawEllipse(QPointF(58, 21), 2.2, 2.2);
        // The sheet comes out a little further each frame, with lines printed on it.
        const double out = 3 + f * 2.4;
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        // The sheet's length goes from 3 in frame 0 to 3 + 7 * 2.4 = 19.8 in frame 7, where its
        // lower edge is at 53.3. The canvas is 56 high, so more frames or a larger step need a
        // higher one.
        p.drawRect(QRectF(19.5, 33.5, 33, out));
        p.setPen(QPen(QColor(40, 90, 200), 1.5));
        // Lines have fixed places and appear once the sheet reaches past them. Frame 0 has none
        // (the limit is 35), frame 1 has one at 37 (limit 37.4), and frame 7 has five, from 37 to
        // 51. Those from 44 down are shorter, like the end of a paragraph.
        for (double y = 37; y < 33 + out - 1; y += 3.5)
            p.drawLine(QPointF(23, y), QPointF(y < 44 ? 48 : 40, y));
        p.end();
        // Frames are numbered from 0 to 7; with one digit each, sorting the names also gives the
        // playing order.
        save(image, QStringLiteral("%1/printer-%2.png").arg(folder).arg(f));
    }
}

void pdfLogo(const QString &path) {
    QImage image = canvas(48, 56);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sheet(p, QRectF(6.5, 1.5, 36, 52), 10);
    p.setPen(QPen(QColor(170, 170, 170), 1.5));
    for (int y = 16; y <= 24; y += 4)
        p.drawLine(QPointF(11, y), QPointF(34, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    // The band is wider than the sheet, 1 to 47 against 6.5 to 42.5, so it sticks out on both
    // sides and must be painted after it.
    p.drawRoundedRect(QRectF(1, 30, 46, 16), 3, 3);
    // The letters as strokes, so the picture does not depend on the fonts installed.
    QPen letters(Qt::white, 2.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(letters);
    // Filling would close the open strokes and turn the bowl of the P into a solid shape.
    p.setBrush(Qt::NoBrush);
    QPainterPath text;
    // All three letters are one path; each moveTo lifts the pen, so they are not joined. They
    // stand between y = 33 and 43, which leaves 3 above and below within the band.
    text.moveTo(8, 43); text.lineTo(8, 33); text.lineTo(13, 33); text.lineTo(15, 35); text.lineTo(15, 37);
    text.lineTo(13, 39); text.lineTo(8, 39);                                   // P
    text.moveTo(20, 43); text.lineTo(20, 33); text.lineTo(24, 33); text.lineTo(27, 36); text.lineTo(27, 40);
    text.lineTo(24, 43); text.closeSubpath();                                   // D
    text.moveTo(33, 43); text.lineTo(33, 33); text.lineTo(40, 33);             // F
    text.moveTo(33, 38); text.lineTo(38, 38);
    p.drawPath(text);
    p.end();
    save(image, path);
}

void loadingAnimation(const QString &folder) {
    const int frames = 8;
    for (int f = 0; f < frames; ++f) {
        QImage image = canvas(24, 24);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int dot = 0; dot < 8; ++dot) {
            // Steps of 45 degrees, clockwise from the top, since x uses the sine and y, which
            // grows downwards, subtracts the cosine: dot 2 lies at (20, 12), on the right.
            const double angle = dot * M_PI / 4;
            // Tells how many frames ago the dot was leading. Adding frames keeps the left side of
            // % from going negative: in frame 2, dot 5 gives (2 - 5 + 8) % 8 = 5. There are as
            // many frames as dots, so frame 7 runs on into frame 0 without a jump.
            const int age = (f - dot + frames) % frames;  // 0: the leading dot
            // The leading dot is darkest at 60 and the oldest lightest at 60 + 7 * 22 = 214. Blue
            // is 40 higher and reaches 254, just under the limit of 255.
            const int shade = 60 + age * 22;
            p.setBrush(QColor(shade, shade, std::min(255, shade + 40)));
            p.drawEllipse(QPointF(12 + 8 * std::sin(angle), 12 - 8 * std::cos(angle)), 2.3, 2.3);
        }
        p.end();
        save(image, QStringLiteral("%1/loading-%2.png").arg(folder).arg(f));
    }
}

// Every icon has a block of its own, so that each starts with a fresh image and painter and no
// pen, brush or antialiasing setting carries over to the next.
void icons(const QString &folder) {
    {
        QImage image = canvas(16, 16);
        QPainter p(&image);
        smallPrinter(p);
        p.end();
        save(image, folder + QStringLiteral("/Print.PNG"));
    }
    {
        QImage image = canvas(16, 16);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        sheet(p, QRectF(1.5, 0.5, 10, 13), 3);
        p.setPen(QPen(QColor(50, 50, 50), 1.6));
        // The glass is partly transparent (alpha 200), so the sheet's edge shows through it.
        p.setBrush(QColor(200, 230, 255, 200));
        p.drawEllipse(QPointF(9.5, 9), 3.5, 3.5);
        p.setPen(QPen(QColor(120, 80, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
        // The handle starts on the rim: 3.5 * 0.707 is about 2.5, added to the centre (9.5, 9)
        // gives (12, 11.5).
        p.drawLine(QPointF(12, 11.5), QPointF(15, 14.5));
        p.end();
        save(image, folder + QStringLiteral("/Print Preveiw.png"));
    }
    {
        QImage image = canvas(16, 16);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        sheet(p, QRectF(2.5, 0.5, 11, 15), 3);
        p.setPen(QPen(QColor(30, 60, 170), 1.2));
        p.drawLine(QPointF(6.5, 4), QPointF(5.5, 12));   // "#"
        p.drawLine(QPointF(9.5, 4), QPointF(8.5, 12));
        p.drawLine(QPointF(4.5, 6.5), QPointF(11, 6.5));
        p.drawLine(QPointF(4, 9.5), QPointF(10.5, 9.5));
        p.end();
        save(image, folder + QStringLiteral("/PageNumber.png"));
    }
    {
        QImage image = canvas(16, 16);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        sheet(p, QRectF(5.5, 0.5, 10, 12), 0);
        sheet(p, QRectF(3.5, 1.5, 10, 12), 0);
        // Painted last, this is the front sheet; the text lines below are placed on it.
        sheet(p, QRectF(1.5, 3.5, 10, 12), 0);
        p.setPen(QPen(QColor(30, 60, 170), 1.2));
        p.drawLine(QPointF(4, 7), QPointF(9, 7));
        p.drawLine(QPointF(4, 9.5), QPointF(9, 9.5));
        p.drawLine(QPointF(4, 12), QPointF(9, 12));
        p.end();
        save(image, folder + QStringLiteral("/PagesCount.png"));
    }
    {
        QImage image = canvas(16, 16);
        QPainter p(&image);
        p.setPen(QColor(70, 70, 70));
        p.setBrush(Qt::white);
        // Without antialiasing the outline adds a pixel to the size, so this covers 14 x 13
        // pixels.
        p.drawRect(1, 2, 13, 12);
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(1, 2, 13, 3);
        p.setPen(QColor(90, 90, 90));
        // Twelve dots for the days, at x = 3, 6, 9 and 12. The rows fall on y = 7, 9 and 12, as
        // the last term adds one pixel for the third row only.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawPoint(3 + col * 3, 7 + row * 2 + (row > 0 ? row - 1 : 0));
        p.end();
        save(image, folder + QStringLiteral("/menu_milestone_date_rollup.png"));
    }
    {
        QImage image = canvas(16, 16);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(50, 50, 60), 1.2));
        p.setBrush(QColor(250, 250, 240));
        p.drawEllipse(QPointF(8, 8), 6.6, 6.6);
        p.setPen(QPen(QColor(20, 20, 20), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
        // The shorter hand; both start at the centre of the face.
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        p.end();
        save(image, folder + QStringLiteral("/clock.png"));
    }
    {
        QImage image = canvas(16, 16);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        sheet(p, QRectF(5.5, 1.5, 9, 13), 3);
        QPainterPath arrow;  // into the sheet from the left
        // The outline is symmetrical about y = 8, where the tip lies. The arrow is painted over
        // the sheet, whose left edge at 5.5 it crosses.
        arrow.moveTo(0.5, 6.5);
        arrow.lineTo(6, 6.5);
        arrow.lineTo(6, 4);
        arrow.lineTo(10.5, 8);
        arrow.lineTo(6, 12);
        arrow.lineTo(6, 9.5);
        arrow.lineTo(0.5, 9.5);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(20, 100, 30), 1));
        p.setBrush(QColor(60, 180, 70));
        p.drawPath(arrow);
        p.end();
        save(image, folder + QStringLiteral("/Import.png"));
    }
}
}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2)
        qFatal("usage: DrawPrintImages OUTPUT_FOLDER");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Both animations write to this folder; their file name prefixes keep the frames apart.
    QDir().mkpath(folder + QStringLiteral("/frames"));
    QDir().mkpath(folder + QStringLiteral("/Icons"));
    QDir().mkpath(folder + QStringLiteral("/Logo"));
    printerAnimation(folder + QStringLiteral("/frames"));
    loadingAnimation(folder + QStringLiteral("/frames"));
    pdfLogo(folder + QStringLiteral("/Logo/pdf_logo.png"));
    icons(folder + QStringLiteral("/Icons"));
    return 0;
}

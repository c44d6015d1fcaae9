// Draws the icons of the hyperlink dialog (see ../HyperlinkImages.md): a chain link, an envelope
// and a globe, 32x32 with transparent background. Usage: draw OUTPUT_FOLDER
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {
QImage canvas() {
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it must be filled before anything is painted.
    image.fill(Qt::transparent);
    return image;
}

QImage link() {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin in the centre and the axes turned, both links can be drawn as level shapes
    // around zero.
    p.translate(16, 16);
    p.rotate(-45);
    p.setPen(QPen(QColor(40, 90, 170), 3.2));
    p.setBrush(Qt::NoBrush);
    // The corner radius of 5 is half the height, which makes the ends round. This link spans -14
    // to 2 and the next -2 to 14, so they overlap by 4.
    p.drawRoundedRect(QRectF(-14, -5, 16, 10), 5, 5);
    p.setPen(QPen(QColor(70, 130, 210), 3.2));
    p.drawRoundedRect(QRectF(-2, -5, 16, 10), 5, 5);
    return image;
}

QImage envelope() {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 90, 40), 1.5));
    p.setBrush(QColor(250, 236, 190));
    p.drawRect(QRectF(3.5, 8.5, 25, 16));
    QPainterPath flap;
    flap.moveTo(3.5, 8.5);
    flap.lineTo(16, 18);
    flap.lineTo(28.5, 8.5);
    // drawPath would also fill the flap with the current brush; without one it only strokes the
    // two lines.
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
    return image;
}

QImage globe() {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 80, 150), 1.5));
    p.setBrush(QColor(120, 180, 240));
    p.drawEllipse(QRectF(3.5, 3.5, 25, 25));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10.5, 3.5, 11, 25));
    p.drawLine(QPointF(16, 3.5), QPointF(16, 28.5));
    p.drawLine(QPointF(3.5, 16), QPointF(28.5, 16));
    // At 6 above the centre the circle of radius 12.5 reaches about 11 to each side, so a line
    // from 6 to 26 stays inside.
    p.drawLine(QPointF(6, 10), QPointF(26, 10));
    p.drawLine(QPointF(6, 22), QPointF(26, 22));
    return image;
}
}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QDir().mkpath(out.path());
    // The first failed save skips the remaining icons and makes the exit code 1.
    return link().save(out.filePath(QStringLiteral("hyperlink.png"))) &&
                   envelope().save(out.filePath(QStringLiteral("e_mail.png"))) &&
                   globe().save(out.filePath(QStringLiteral("web_page.png")))
               ? 0
               : 1;
}

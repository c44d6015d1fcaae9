// Draws the 24 x 24 icons of the table editing buttons of the lookup table and graphical
// indicators dialogs: cut, copy, paste, insert row, delete row, sort ascending and descending.
// Run by draw_table_edit_icons.sh.
//
// Usage: DrawTableEditIcons OUTPUT_FOLDER

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {
const QColor kOutline(70, 70, 80);
const QColor kPaper(252, 252, 252);
const QColor kBlue(40, 100, 210);
const QColor kGreen(46, 160, 67);
const QColor kRed(210, 45, 45);

void draw(const QString &path, const std::function<void(QPainter &)> &paint) {
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
    }
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
}

// A small table: a blue head and rows; highlightRow (-1: none) is drawn in colour.
void table(QPainter &p, const QRectF &r, int rows, int highlightRow, const QColor &highlight) {
    const double h = r.height() / (rows + 1);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setBrush(QColor(120, 150, 210));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), h));
    for (int i = 0; i < rows; ++i) {
        const QRectF row(r.left(), r.top() + h * (i + 1), r.width(), h);
        if (i == highlightRow) {
            p.setBrush(highlight.lighter(150));
            p.drawRect(row);
        } else {
            p.drawLine(row.bottomLeft(), row.bottomRight());
        }
    }
    p.drawLine(QPointF(r.left() + r.width() / 2.5, r.top()), QPointF(r.left() + r.width() / 2.5, r.bottom()));
}

void plusOrMinus(QPainter &p, const QPointF &c, const QColor &colour, bool plus) {
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(colour);
    p.drawEllipse(c, 5, 5);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - 3, c.y()), QPointF(c.x() + 3, c.y()));
    if (plus)
        p.drawLine(QPointF(c.x(), c.y() - 3), QPointF(c.x(), c.y() + 3));
}

// Letters drawn as strokes: "A" over "Z" (ascending) or "Z" over "A", with an arrow beside.
void sortIcon(QPainter &p, bool ascending) {
    auto letterA = [&](double top) {
        QPainterPath a;
        a.moveTo(3, top + 8);
        a.lineTo(6.5, top);
        a.lineTo(10, top + 8);
        a.moveTo(4.4, top + 5);
        a.lineTo(8.6, top + 5);
        p.drawPath(a);
    };
    auto letterZ = [&](double top) {
        QPainterPath z;
        z.moveTo(3, top);
        z.lineTo(10, top);
        z.lineTo(3, top + 8);
        z.lineTo(10, top + 8);
        p.drawPath(z);
    };
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (ascending) {
        letterA(2.5);
        letterZ(13.5);
    } else {
        letterZ(2.5);
        letterA(13.5);
    }
    // The arrow points downwards, the direction the values grow or shrink to.
    p.setPen(QPen(kOutline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(17, 3), QPointF(17, 20));
    QPainterPath head;
    head.moveTo(13.5, 16.5);
    head.lineTo(17, 21);
    head.lineTo(20.5, 16.5);
    p.drawPath(head);
}
}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2)
        qFatal("usage: DrawTableEditIcons OUTPUT_FOLDER");
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    draw(out.filePath("24x24-add_row.png"), [](QPainter &p) {
        table(p, QRectF(1.5, 2.5, 17, 17), 4, 2, kGreen);
        plusOrMinus(p, QPointF(17.5, 17.5), kGreen, true);
    });
    draw(out.filePath("24x24-delete_row.png"), [](QPainter &p) {
        table(p, QRectF(1.5, 2.5, 17, 17), 4, 2, kRed);
        plusOrMinus(p, QPointF(17.5, 17.5), kRed, false);
    });
    draw(out.filePath("24x24-ascending_sort.png"), [](QPainter &p) { sortIcon(p, true); });
    draw(out.filePath("24x24-descending_sort.png"), [](QPainter &p) { sortIcon(p, false); });
    return 0;
}

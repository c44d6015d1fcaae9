#pragma once
// CResourceGraphTextCells: the filled, bordered cells with centred text of the resource graph's
// lower scale row and value row, drawn once per text and size and then copied. A day name or a
// value repeats along the graph, and laying out text is the dearest part of painting a cell.
//
// A cell is copied only where the copy shows exactly what drawing it would: onto a raster image
// (a widget's backing store included) with no transformation other than a whole-pixel shift, full
// opacity, plain source-over composition, no antialiasing of shapes and a transparent background;
// the copy is drawn into an image of the target's format and resolution with the painter's pen,
// font, text hints and direction. Anything else (printing, pictures, a scaled view) is drawn
// directly.

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QSize>
#include <QString>

class QPainter;

class CResourceGraphTextCells {
public:
    // Draws the rectangle in the painter's pen with the fill, and the text centred in it (clipped to
    // it), as QPainter::drawRect and drawText do.
    void paint(QPainter *painter, const QRect &rect, const QBrush &fill, const QString &text);

    // How many cells are kept now (for tests).
    int size() const { return int(m_cells.size()); }

private:
    struct Key {
        QString text;
        QSize size;
        QRgb fill = 0;
        bool operator==(const Key &other) const {
            return size == other.size && fill == other.fill && text == other.text;
        }
        friend size_t qHash(const Key &key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.size.width(), key.size.height(), key.fill);
        }
    };

    // The target image when a copy can stand for the drawing; null otherwise.
    const QImage *copyTarget(QPainter *painter, const QBrush &fill) const;
    // Empties the cache when the painter's pen, font, hints, direction or target differ from the
    // ones the cells were drawn with.
    void matchPainter(QPainter *painter, const QImage &target);

    QHash<Key, QImage> m_cells;
    QPen m_pen;
    QFont m_font;
    int m_hints = -1;
    int m_direction = -1;
    QImage::Format m_format = QImage::Format_Invalid;
    int m_dotsX = 0;
    int m_dotsY = 0;
};

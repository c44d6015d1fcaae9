/*
 * Draws a cell of text once into a small image and copies that image when the same cell comes
 * again. paint first asks copyTarget whether a copy can replace direct drawing, then has
 * matchPainter drop images made under other painter settings, and only then looks up the key. That
 * order matters because the key holds just the text, size and fill, while the pen, font and target
 * format are shared by the whole cache.
 */
#include "views/timephased/graph/ResourceGraphTextCells.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kMaxCells = 2048;      // distinct texts and sizes kept; more empty the cache
// The limit is on width times height: a cell of 40 by 15 counts as 600.
constexpr int kMaxCellArea = 8192;  // pixels; larger cells are drawn directly

// A shift of 12.0 passes and one of 12.5 does not, since half a pixel would blend the copy with
// its neighbours.
bool wholePixelShift(const QTransform &transform) {
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::round(transform.dx()) &&
           transform.dy() == std::round(transform.dy());
}
}  // namespace

const QImage *CResourceGraphTextCells::copyTarget(QPainter *painter, const QBrush &fill) const {
    QPaintEngine *engine = painter->paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || engine->type() != QPaintEngine::Raster || device->devType() != QInternal::Image)
        return nullptr;
    // The cast rests on the devType check above, which has established that the device is an
    // image.
    const auto *target = static_cast<const QImage *>(device);
    if (target->depth() < 24 || fill.style() != Qt::SolidPattern || fill.color().alpha() != 255)
        return nullptr;
    if (!painter->worldTransform().isIdentity() || !wholePixelShift(painter->deviceTransform()) ||
        painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter->testRenderHint(QPainter::Antialiasing) || painter->backgroundMode() != Qt::TransparentMode)
        return nullptr;
    const QPen pen = painter->pen();
    // The kept image has room for a border of one pixel, so a wider pen would be cut off.
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255 ||
        pen.widthF() > 1)
        return nullptr;
    return target;
}

void CResourceGraphTextCells::matchPainter(QPainter *painter, const QImage &target) {
    const int hints = int(painter->renderHints());
    const int direction = int(painter->layoutDirection());
    // The size test is part of the match: once 2048 cells are kept, the next call empties the
    // cache even if its settings agree.
    if (painter->pen() == m_pen && painter->font() == m_font && hints == m_hints && direction == m_direction &&
        target.format() == m_format && target.dotsPerMeterX() == m_dotsX && target.dotsPerMeterY() == m_dotsY &&
        m_cells.size() < kMaxCells)
        return;
    m_cells.clear();
    m_pen = painter->pen();
    m_font = painter->font();
    m_hints = hints;
    m_direction = direction;
    m_format = target.format();
    m_dotsX = target.dotsPerMeterX();
    m_dotsY = target.dotsPerMeterY();
}

void CResourceGraphTextCells::paint(QPainter *painter, const QRect &rect, const QBrush &fill, const QString &text) {
    const bool small = rect.isValid() && rect.width() * rect.height() <= kMaxCellArea;
    const QImage *target = small ? copyTarget(painter, fill) : nullptr;
    if (!target) {
        painter->setBrush(fill);
        painter->drawRect(rect);
        painter->drawText(rect, Qt::AlignCenter, text);
        return;
    }
    matchPainter(painter, *target);
    const Key key{text, rect.size(), fill.color().rgba()};
    auto found = m_cells.constFind(key);
    if (found == m_cells.constEnd()) {
        // The cell with its border, which a pen of one pixel draws one pixel right of and below
        // the rectangle: every pixel of it is drawn opaque.
        QImage cell(rect.width() + 1, rect.height() + 1, m_format);
        // The resolution is set before the painter is opened, because fonts given in points are
        // scaled by it. A rectangle of 40 by 15 gives an image of 41 by 16.
        cell.setDotsPerMeterX(m_dotsX);
        cell.setDotsPerMeterY(m_dotsY);
        cell.fill(Qt::white);
        QPainter cellPainter(&cell);
        cellPainter.setRenderHints(painter->renderHints());
        cellPainter.setLayoutDirection(painter->layoutDirection());
        cellPainter.setFont(m_font);
        cellPainter.setPen(m_pen);
        cellPainter.setBrush(fill);
        const QRect local(QPoint(0, 0), rect.size());
        cellPainter.drawRect(local);
        cellPainter.drawText(local, Qt::AlignCenter, text);
        // Painting must end before the image goes into the hash, as copying a QImage that is still
        // being painted forces a deep copy.
        cellPainter.end();
        found = m_cells.insert(key, cell);
    }
    painter->drawImage(rect.topLeft(), *found);
}

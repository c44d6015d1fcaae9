#include "views/timephased/graph/ResourceGraphTableDelegat.h"

#include "ui/TimeScale.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QPen cellPen() { return QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); }

QPen dottedPen() { return QPen(QBrush(Qt::black), 1, Qt::DotLine, Qt::FlatCap, Qt::MiterJoin); }

int upperSpan(int unit, const QModelIndex &index) {
    switch (unit) {
    case TimeScaleStep::Minute:
        return 60;
    case TimeScaleStep::Hour:
        return 24;
    case TimeScaleStep::Day:
        return 7;
    case TimeScaleStep::Week:
        return 52;
    case TimeScaleStep::Month:
        return 12;
    case TimeScaleStep::Quarter:
        return 4;
    case TimeScaleStep::HalfYear:
        return 2;
    case TimeScaleStep::Year:
        return index.model() ? index.model()->columnCount() : 1;
    default:
        return 0;
    }
}

}  // namespace

CResourceGraphTableDelegat::CResourceGraphTableDelegat(QObject *parent) : QItemDelegate(parent) {
    DelegatData::registerType();
}

QSize CResourceGraphTableDelegat::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const { return QSize(); }

void CResourceGraphTableDelegat::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const {
    if (!painter || !index.isValid())
        return;
    const DelegatData data = DelegatData::fromVariant(index.data(Qt::DisplayRole));
    const QRect &rect = option.rect;
    painter->save();
    painter->setPen(cellPen());
    switch (index.row()) {
    case 0: {
        painter->setBrush(QBrush(Qt::gray));
        const int span = upperSpan(data.timeUnit, index);
        if (span > 0)
            paintUpperScaleCell(painter, rect, index, data, span);
        if (data.timeUnit == TimeScaleStep::Year) {
            painter->setPen(dottedPen());
            const int windowHeight = painter->window().height();
            painter->drawLine(rect.left(), rect.top() + rect.height(), rect.left(),
                              rect.top() + windowHeight - rect.height());
        }
        break;
    }
    case 1:
        m_textCells.paint(painter, rect, QBrush(Qt::gray), data.text);
        break;
    case 2:
        paintScaleLines(painter, rect, data);
        paintBar(painter, rect, data);
        break;
    default:
        m_textCells.paint(painter, rect, QBrush(Qt::white), data.text);
        break;
    }
    painter->restore();
}

void CResourceGraphTableDelegat::paintUpperScaleCell(QPainter *painter, const QRect &rect, const QModelIndex &index,
                                                     const DelegatData &data, int span) const {
    const int x = rect.left();
    const int y = rect.top();
    const int w = rect.width();
    const int h = rect.height();
    if (!data.text.isEmpty()) {
        painter->drawRect(QRect(x, y, w * span, h));
        painter->drawText(QRect(x + 5, y, w * span, h), Qt::AlignLeft | Qt::AlignVCenter, data.text);
        painter->setPen(dottedPen());
        painter->drawLine(x, y, x, y + painter->window().height());
        painter->setPen(cellPen());
        return;
    }
    // A cell inside an upper period: the label of the period's first column is drawn again, shifted,
    // so that the part of it over this cell shows. Only the columns one span back can hold it.
    // Only that part is drawn: the cell with its right and bottom border lines (the label box
    // draws the same pixels over every cell it spans, so a cell painted alone shows just what the
    // whole box shows there), and the text only when it reaches the cell.
    const QAbstractItemModel *model = index.model();
    const int column = index.column();
    for (int j = column - 1; model && j >= 0 && j >= column - span; --j) {
        const DelegatData left = DelegatData::fromVariant(model->index(index.row(), j).data(Qt::DisplayRole));
        if (left.text.isEmpty())
            continue;
        const int boxLeft = x - (column - j) * w;
        painter->setClipRect(QRect(x, y, w + 1, h + 1), Qt::IntersectClip);
        painter->drawRect(QRect(boxLeft, y, w * span, h));
        if (boxLeft + 5 + labelReach(painter->font(), left.text) >= x)
            painter->drawText(QRect(boxLeft + 5, y, w * span, h), Qt::AlignLeft | Qt::AlignVCenter, left.text);
        return;
    }
    painter->setPen(Qt::NoPen);
    painter->drawRect(QRect(x, y, w * span, h));
    painter->setPen(cellPen());
}

int CResourceGraphTableDelegat::labelReach(const QFont &font, const QString &text) const {
    // The text's advance and a line height more for glyphs that reach past it.
    if (font != m_labelFont) {
        m_labelFont = font;
        m_labelReach.clear();
    }
    auto found = m_labelReach.constFind(text);
    if (found == m_labelReach.constEnd()) {
        const QFontMetrics metrics(font);
        found = m_labelReach.insert(text, metrics.horizontalAdvance(text) + metrics.height());
    }
    return *found;
}

double CResourceGraphTableDelegat::scaleStep(const DelegatData &data, int h, double &limitOffset) {
    const int usable = h - 5;
    limitOffset = 0;
    if (usable <= 0)
        return 0;
    if (data.limit != 0 && data.scaleMax != 0) {
        const double g = double(usable) * data.limit / data.scaleMax;
        if (g != 0 && std::isfinite(g)) {
            limitOffset = g;
            return std::max(g / 4, 100.0);
        }
    }
    return double(usable) / 10;
}

void CResourceGraphTableDelegat::paintScaleLines(QPainter *painter, const QRect &rect, const DelegatData &data) const {
    const int x = rect.left();
    const int y = rect.top();
    const int w = rect.width();
    const int h = rect.height();
    if (data.limit != m_limit || data.scaleMax != m_scaleMax || h != m_cellHeight || y != m_cellTop) {
        m_limit = data.limit;
        m_scaleMax = data.scaleMax;
        m_cellHeight = h;
        m_cellTop = y;
        emit const_cast<CResourceGraphTableDelegat *>(this)->ScaleLineParametersChanged(data.limit, data.scaleMax, h, y);
    }
    const int usable = h - 5;
    const int bottom = y + h;
    double limitOffset = 0;
    const double step = scaleStep(data, h, limitOffset);
    if (!(step >= 1))
        return;
    // Each cell draws its own piece of the lines: side by side they cross the whole graph.
    painter->setPen(dottedPen());
    for (int k = 1; k * step <= usable; ++k) {
        const int line = int(std::trunc(bottom - k * step));
        painter->drawLine(x, line, x + w, line);
    }
    if (limitOffset != 0 && std::abs(limitOffset) <= 100000) {
        painter->setPen(QPen(QBrush(Qt::black), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const int line = int(std::trunc(bottom - limitOffset));
        painter->drawLine(x, line, x + w, line);
    }
    painter->setPen(cellPen());
}

void CResourceGraphTableDelegat::barHeights(const DelegatData &data, int h, int &allocated, int &over) {
    allocated = 0;
    over = 0;
    const int usable = h - 5;
    // A zero scale has no bar height: nothing is drawn rather than dividing by it.
    if (data.value == 0 || !(data.scaleMax > 0) || usable <= 0)
        return;
    if (data.limit < data.value)
        over = int(std::trunc((data.value - data.limit) * usable / data.scaleMax + 0.5));
    allocated = int(std::trunc(usable * std::min(data.limit, data.value) / data.scaleMax + 0.5));
    // A value beyond the scale stays within the cell.
    allocated = std::clamp(allocated, 0, h);
    over = std::clamp(over, 0, h - allocated);
}

QBrush CResourceGraphTableDelegat::stripBrush(bool red, int width) const {
    // The horizontal gradient of a bar cell as one row of pixels, repeated down the bar: the same
    // colours as a linear gradient from the cell's left to its right edge, filled much faster.
    QHash<int, QImage> &strips = red ? m_redStrips : m_blueStrips;
    auto found = strips.constFind(width);
    if (found == strips.constEnd()) {
        const QColor from = red ? QColor(246, 184, 158) : QColor(158, 193, 246);
        const QColor to = red ? QColor(255, 225, 225) : QColor(225, 255, 255);
        QImage strip(std::max(1, width), 1, QImage::Format_RGB32);
        for (int i = 0; i < strip.width(); ++i) {
            const double t = (i + 0.5) / strip.width();
            strip.setPixel(i, 0, qRgb(int(std::lround(from.red() + (to.red() - from.red()) * t)),
                                      int(std::lround(from.green() + (to.green() - from.green()) * t)),
                                      int(std::lround(from.blue() + (to.blue() - from.blue()) * t))));
        }
        found = strips.insert(width, strip);
    }
    return QBrush(*found);
}

const QImage &CResourceGraphTableDelegat::barImage(bool red, int width, int height) const {
    // A filled bar body as tall as the tallest bar so far: bars are copied out of it.
    QImage &image = red ? m_redBar : m_blueBar;
    if (image.width() != width || image.height() < height) {
        // Opaque: drawn without blending, a copy of each line.
        image = QImage(std::max(1, width), std::max({1, height, image.height()}), QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), stripBrush(red, width));
    }
    return image;
}

void CResourceGraphTableDelegat::paintBar(QPainter *painter, const QRect &rect, const DelegatData &data) const {
    int allocated = 0;
    int over = 0;
    barHeights(data, rect.height(), allocated, over);
    if (allocated == 0 && over == 0)
        return;
    const int x = rect.left();
    const int y = rect.top();
    const int w = rect.width();
    const int h = rect.height();
    const QRect overRect(x + 3, y + h - allocated - over, w - 6, over);
    const QRect allocatedRect(x + 3, y + h - allocated, w - 6, allocated);
    const QPaintDevice *device = painter->device();
    const int type = device ? device->devType() : 0;
    // On screen and into images the bodies are copied from a filled bar; printouts and pictures
    // keep the brush.
    const bool blit = (type == QInternal::Image || type == QInternal::Pixmap || type == QInternal::Widget) &&
                      painter->transform().isIdentity() && w > 6;
    if (!blit) {
        // (An opaque background sends all drawing through Qt's emulation engine: only here.)
        painter->setBackgroundMode(Qt::OpaqueMode);
        painter->setBrushOrigin(x, 0);
    }
    const struct {
        bool red;
        QRect box;
        QColor pen;
    } parts[] = {{true, overRect, QColor(255, 0, 0)}, {false, allocatedRect, QColor(0, 0, 255)}};
    for (const auto &part : parts) {
        if (part.box.height() <= 0)
            continue;
        if (blit) {
            // The body copied, then the outline a pen of one pixel draws around the box (one
            // pixel wider and taller than it) as four filled edges.
            const QRect &b = part.box;
            painter->drawImage(b.topLeft(), barImage(part.red, w, h), QRect(3, 0, w - 6, b.height()));
            if (!painter->testRenderHint(QPainter::Antialiasing)) {
                painter->fillRect(QRect(b.left(), b.top(), b.width() + 1, 1), part.pen);
                painter->fillRect(QRect(b.left(), b.top() + b.height(), b.width() + 1, 1), part.pen);
                painter->fillRect(QRect(b.left(), b.top() + 1, 1, b.height() - 1), part.pen);
                painter->fillRect(QRect(b.left() + b.width(), b.top() + 1, 1, b.height() - 1), part.pen);
                continue;
            }
            painter->setPen(part.pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(b);
            continue;
        }
        painter->setPen(part.pen);
        painter->setBrush(stripBrush(part.red, w));
        painter->drawRect(part.box);
    }
    if (!blit)
        painter->setBackgroundMode(Qt::TransparentMode);
}

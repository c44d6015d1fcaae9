#include "views/gantt/PrintedBrush.h"

#include <QColor>
#include <QGradient>
#include <QLineF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {
// Most repeats one shape gets its own stops for; a shape longer than that keeps its brush.
constexpr double kMostRepeats = 16.0;

QColor onPaper(const QColor &color) {
    if (color.alpha() == 255)
        return color;
    const double a = color.alphaF();
    const auto blend = [a](double c) { return c * a + (1.0 - a); };
    return QColor::fromRgbF(float(blend(color.redF())), float(blend(color.greenF())), float(blend(color.blueF())));
}

// The colour of the stops at position f (0..1), interpolated between the neighbouring stops.
QColor colourAt(const QGradientStops &stops, double f) {
    if (stops.isEmpty())
        return {};
    if (f <= stops.first().first)
        return stops.first().second;
    for (int i = 1; i < stops.size(); ++i) {
        const QGradientStop &a = stops[i - 1], &b = stops[i];
        if (f <= b.first) {
            const double span = b.first - a.first;
            const double k = span > 0 ? (f - a.first) / span : 1.0;
            const auto mix = [k](float x, float y) { return float(x + (y - x) * k); };
            return QColor::fromRgbF(mix(a.second.redF(), b.second.redF()), mix(a.second.greenF(), b.second.greenF()),
                                    mix(a.second.blueF(), b.second.blueF()), mix(a.second.alphaF(), b.second.alphaF()));
        }
    }
    return stops.last().second;
}

// Where position t along the gradient's axis falls in its stops for the spread.
double spreadPosition(double t, QGradient::Spread spread) {
    if (spread == QGradient::RepeatSpread)
        return t - std::floor(t);
    if (spread == QGradient::ReflectSpread) {
        const double f = std::fmod(std::fabs(t), 2.0);
        return f > 1.0 ? 2.0 - f : f;
    }
    return std::clamp(t, 0.0, 1.0);
}
}  // namespace

QBrush printedBrush(QPainter *painter, const QBrush &brush, const QRectF &shape) {
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    if (!device || device->devType() != QInternal::Printer)
        return brush;
    const QGradient *gradient = brush.gradient();
    if (!gradient) {
        if (brush.style() != Qt::SolidPattern || brush.color().alpha() == 255)
            return brush;
        return QBrush(onPaper(brush.color()));
    }
    if (gradient->type() != QGradient::LinearGradient || gradient->coordinateMode() != QGradient::LogicalMode)
        return brush;
    const auto *linear = static_cast<const QLinearGradient *>(gradient);
    const QPointF start = brush.transform().map(linear->start());
    const QPointF axis = brush.transform().map(linear->finalStop()) - start;
    const double length2 = axis.x() * axis.x() + axis.y() * axis.y();
    if (length2 <= 0 || shape.isEmpty())
        return brush;
    // The shape's extent along the gradient's axis, in lengths of the gradient.
    double low = 0, high = 0;
    bool first = true;
    for (const QPointF &corner : {shape.topLeft(), shape.topRight(), shape.bottomLeft(), shape.bottomRight()}) {
        const QPointF d = corner - start;
        const double t = (d.x() * axis.x() + d.y() * axis.y()) / length2;
        low = first ? t : std::min(low, t);
        high = first ? t : std::max(high, t);
        first = false;
    }
    if (high - low > kMostRepeats || high - low <= 0)
        return brush;
    const QGradientStops stops = gradient->stops();
    const QGradient::Spread spread = gradient->spread();
    QLinearGradient stretched(start + axis * low, start + axis * high);
    const auto stopAt = [&](double t) {
        stretched.setColorAt((t - low) / (high - low), onPaper(colourAt(stops, spreadPosition(t, spread))));
    };
    // Where a repeat ends the fill jumps from the gradient's last colour back to its first: the last
    // colour goes just before the jump, the first on it.
    const double jump = (high - low) * 1e-6;
    const auto endOfRepeatAt = [&](double t) {
        stretched.setColorAt((t - jump - low) / (high - low), onPaper(colourAt(stops, 1.0)));
    };
    const auto isRepeatEnd = [&](double t) { return spread == QGradient::RepeatSpread && t == std::floor(t); };
    stopAt(low);
    // The gradient's own stops and, where it repeats, the ends of each repeat inside the shape.
    for (double period = std::floor(low); period <= high; period += 1.0) {
        for (const QGradientStop &stop : stops)
            for (double t : {period + stop.first, period + 1.0 - stop.first})
                if (t > low && t < high)
                    stopAt(t);
        if (period > low && period < high && isRepeatEnd(period))
            endOfRepeatAt(period);
    }
    if (isRepeatEnd(high))
        stretched.setColorAt(1.0, onPaper(colourAt(stops, 1.0)));
    else
        stopAt(high);
    stretched.setSpread(QGradient::PadSpread);
    return QBrush(stretched);
}

void clearPrintedFill(QPainter *painter) {
    if (!painter)
        return;
    painter->setBrush(Qt::NoBrush);
    const QPaintDevice *device = painter->device();
    if (!device || (device->devType() != QInternal::Printer && device->devType() != QInternal::Picture))
        return;
    const QPen pen = painter->pen();
    painter->setPen(Qt::NoPen);
    // Drawing nothing hands the painter's state to the device.
    painter->drawRect(QRectF());
    painter->setPen(pen);
}

/*
 * Holds two colours, a style and a spread, and builds a QBrush from them only when one is asked
 * for. Changes just mark the cached brush dirty; getBrush also does so for a new gradient length
 * or inversion, then rebuilds and returns a reference to the cached member, whose content a later
 * call may replace. Loading fills a separate record that is checked in full before it is applied.
 * Gradient length and inversion belong to drawing, so copying, saving and comparing leave them
 * out.
 */
#include "views/framework/BaseBrushRenderInfo.h"

#include <QDataStream>
#include <QIODevice>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>

namespace {
bool isGradientStyle(int style) { return style >= Qt::LinearGradientPattern && style <= Qt::ConicalGradientPattern; }

bool isKnownBrushStyle(int style) {
    // Qt's style values run without a gap from NoBrush (0) to ConicalGradientPattern (17), but
    // TexturePattern is 24 and needs its own test.
    return (style >= Qt::NoBrush && style <= Qt::ConicalGradientPattern) || style == Qt::TexturePattern;
}

// Two lengths are equal when they differ by at most 1e-12 of the smaller magnitude.
bool sameLength(double a, double b) {
    // Near 100 the tolerance is 1e-10. If either length is 0 the tolerance is 0 too, so zero
    // equals only zero.
    return std::fabs(a - b) <= 1e-12 * std::min(std::fabs(a), std::fabs(b));
}
}  // namespace

CBaseBrushRenderInfo::CBaseBrushRenderInfo() = default;

bool CBaseBrushRenderInfo::isStoredColor(const QColor &color) {
    // Extended RGB and unknown specs are damage: the program never stores them.
    const QColor::Spec spec = color.spec();
    return spec == QColor::Invalid || spec == QColor::Rgb || spec == QColor::Hsv || spec == QColor::Cmyk ||
           spec == QColor::Hsl;
}

bool CBaseBrushRenderInfo::readStoredColor(QDataStream &in, QColor &color) {
    if (in.status() != QDataStream::Ok)
        return false;
    // From stream version 7 on a colour opens with its spec, one signed byte.
    if (in.version() >= QDataStream::Qt_4_0 && in.device()) {
        char spec = 0;
        // Peeking leaves the byte in the device, so the colour can still be read from its start
        // afterwards.
        if (in.device()->peek(&spec, 1) != 1) {
            in.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        const int value = qint8(spec);
        if (value != QColor::Invalid && value != QColor::Rgb && value != QColor::Hsv && value != QColor::Cmyk &&
            value != QColor::Hsl) {
            in.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
    }
    in >> color;
    return in.status() == QDataStream::Ok;
}

CBaseBrushRenderInfo::CBaseBrushRenderInfo(const CBaseBrushRenderInfo &other) = default;

CBaseBrushRenderInfo::~CBaseBrushRenderInfo() = default;

QColor CBaseBrushRenderInfo::maybeInverted(const QColor &color, bool inverted) {
    // An invalid colour means no fill and must stay invalid, since rebuildBrush tests for it after
    // inverting.
    if (!inverted || !color.isValid())
        return color;
    // Alpha is kept: (10, 200, 255) becomes (245, 55, 0) with the same opacity.
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue(), color.alpha());
}

void CBaseBrushRenderInfo::setDefaults() {
    // Spread 1 is QGradient::ReflectSpread and style 1 is Qt::SolidPattern.
    m_spread = 1;
    m_style = 1;
    m_gradientLength = 0.0;
    m_inverted = false;
    m_dirty = true;
}

void CBaseBrushRenderInfo::copyFrom(const CBaseBrushRenderInfo *other) {
    if (!other || other == this)
        return;
    m_color = other->m_color;
    m_secondColor = other->m_secondColor;
    m_style = other->m_style;
    m_spread = other->m_spread;
    m_dirty = true;
}

void CBaseBrushRenderInfo::save(QDataStream &out) const {
    // The casts fix the stored width of the numbers. The order must match readBrushFields.
    out << m_color << m_secondColor << qint32(m_style) << qint32(m_spread);
}

bool CBaseBrushRenderInfo::readBrushFields(QDataStream &in, BrushFields &fields) {
    if (!readStoredColor(in, fields.color) || !readStoredColor(in, fields.secondColor))
        return false;
    in >> fields.style >> fields.spread;
    // The status comes first because values from a failed read mean nothing. The colours are
    // checked again since readStoredColor skips its early test for old stream versions or a stream
    // without a device.
    return in.status() == QDataStream::Ok && isStoredColor(fields.color) && isStoredColor(fields.secondColor) &&
           isKnownBrushStyle(fields.style) && fields.spread >= QGradient::PadSpread &&
           fields.spread <= QGradient::RepeatSpread;
}

void CBaseBrushRenderInfo::applyBrushFields(const BrushFields &fields) {
    m_color = fields.color;
    m_secondColor = fields.secondColor;
    m_style = fields.style;
    m_spread = fields.spread;
    m_dirty = true;
}

void CBaseBrushRenderInfo::load(QDataStream &in) {
    BrushFields fields;
    // A stream keeps its first error, so a record cut short stays ReadPastEnd, while one read
    // whole but out of range becomes ReadCorruptData.
    if (readBrushFields(in, fields))
        applyBrushFields(fields);
    else
        in.setStatus(QDataStream::ReadCorruptData);
}

bool CBaseBrushRenderInfo::isEqual(const CBaseBrushRenderInfo *other) const {
    if (!other)
        return false;
    if (other == this)
        return true;
    // QColor compares the spec as well, so the same red held as RGB and as HSV counts as
    // different.
    return m_color == other->m_color && m_secondColor == other->m_secondColor && m_spread == other->m_spread &&
           m_style == other->m_style;
}

bool CBaseBrushRenderInfo::isGradient() const { return isGradientStyle(m_style); }

const QBrush &CBaseBrushRenderInfo::getBrush(double gradientLength, bool inverted) {
    // The length matters only to gradients; a plain brush is not rebuilt when the shape's size
    // changes.
    if (isGradient() && !sameLength(gradientLength, m_gradientLength)) {
        m_gradientLength = gradientLength;
        m_dirty = true;
    }
    if (inverted != m_inverted) {
        m_inverted = inverted;
        m_dirty = true;
    }
    if (m_dirty)
        rebuildBrush();
    return m_brush;
}

const QBrush &CBaseBrushRenderInfo::getSolidBrush(bool inverted) {
    if (isGradient()) {
        // This changes the stored style, so a later save writes solid. The old length passed on
        // below has no effect once the style is no gradient.
        m_style = Qt::SolidPattern;
        m_dirty = true;
    }
    return getBrush(m_gradientLength, inverted);
}

bool CBaseBrushRenderInfo::setColorAndStyle(const QColor &color, int style) {
    if (color == m_color && style == m_style)
        return false;
    m_color = color;
    // A gradient needs a second colour and a texture an image, and this call supplies neither. The
    // second colour already stored stays.
    m_style = isGradientStyle(style) || style == Qt::TexturePattern ? int(Qt::SolidPattern) : style;
    m_dirty = true;
    return true;
}

void CBaseBrushRenderInfo::setGradientColors(const QColor &first, const QColor &second) {
    if (first == m_color && second == m_secondColor && isGradient())
        return;
    m_color = first;
    m_secondColor = second;
    // A radial or conical style is kept, so it survives saving even though it draws as a linear
    // gradient.
    if (!isGradient())
        m_style = Qt::LinearGradientPattern;
    m_dirty = true;
}

void CBaseBrushRenderInfo::rebuildBrush() {
    m_dirty = false;
    const QColor color = maybeInverted(m_color, m_inverted);
    if (!color.isValid()) {
        m_brush = QBrush();
    } else if (isGradient() && m_secondColor.isValid()) {
        // Runs downwards from y 0, measured from the painter's brush origin; beyond the length the
        // spread decides the colour.
        QLinearGradient gradient(0.0, 0.0, 0.0, m_gradientLength);
        gradient.setColorAt(0.0, color);
        gradient.setColorAt(1.0, maybeInverted(m_secondColor, m_inverted));
        gradient.setSpread(QGradient::Spread(m_spread));
        m_brush = QBrush(gradient);
    } else if (isGradient()) {
        // Without a valid end colour the fill is solid, but m_style stays a gradient, so setting a
        // second colour later brings the gradient back.
        m_brush = QBrush(color, Qt::SolidPattern);
    } else if (m_style == Qt::TexturePattern) {
        // No texture is kept: Qt makes an empty brush of a colour with the texture style.
        m_brush = QBrush();
    } else {
        m_brush = QBrush(color, Qt::BrushStyle(m_style));
    }
}

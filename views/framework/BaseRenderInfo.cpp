#include "views/framework/BaseRenderInfo.h"

#include <QDataStream>

#include <cmath>

namespace {
bool isKnownPenStyle(int style) { return style >= Qt::NoPen && style <= Qt::CustomDashLine; }

bool isKnownCap(int cap) { return cap == Qt::FlatCap || cap == Qt::SquareCap || cap == Qt::RoundCap; }

bool isKnownJoin(int join) {
    return join == Qt::MiterJoin || join == Qt::BevelJoin || join == Qt::RoundJoin || join == Qt::SvgMiterJoin;
}

// Wider outlines than this are no drawing setting but damage.
constexpr double kMaxPenWidth = 10000.0;
}  // namespace

CBaseRenderInfo::CBaseRenderInfo() = default;

void CBaseRenderInfo::setDefaults() {
    CBaseBrushRenderInfo::setDefaults();
    m_penStyle = 1;
    m_penWidth = 1.0;
    m_capStyle = 16;
    m_joinStyle = 64;
}

void CBaseRenderInfo::copyFrom(const CBaseBrushRenderInfo *other) {
    if (!other || other == this)
        return;
    CBaseBrushRenderInfo::copyFrom(other);
    if (const auto *info = dynamic_cast<const CBaseRenderInfo *>(other)) {
        m_penColor = info->m_penColor;
        m_penStyle = info->m_penStyle;
        m_penWidth = info->m_penWidth;
        m_joinStyle = info->m_joinStyle;
        m_capStyle = info->m_capStyle;
    }
}

void CBaseRenderInfo::save(QDataStream &out) const {
    CBaseBrushRenderInfo::save(out);
    out << m_penColor << qint32(m_penStyle) << qint32(m_capStyle) << qint32(m_joinStyle) << m_penWidth;
}

void CBaseRenderInfo::load(QDataStream &in) {
    BrushFields brush;
    const bool brushRead = readBrushFields(in, brush);
    QColor penColor;
    qint32 penStyle = 0;
    qint32 cap = 0;
    qint32 join = 0;
    double width = 0.0;
    if (brushRead)
        readStoredColor(in, penColor);
    in >> penStyle >> cap >> join >> width;
    const bool valid = brushRead && in.status() == QDataStream::Ok && isStoredColor(penColor) &&
                       isKnownPenStyle(penStyle) && isKnownCap(cap) && isKnownJoin(join) && std::isfinite(width) &&
                       width >= 0.0 && width <= kMaxPenWidth;
    if (!valid) {
        in.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    applyBrushFields(brush);
    m_penColor = penColor;
    m_penStyle = penStyle;
    m_capStyle = cap;
    m_joinStyle = join;
    m_penWidth = width;
}

bool CBaseRenderInfo::isEqual(const CBaseBrushRenderInfo *other) const {
    if (!CBaseBrushRenderInfo::isEqual(other))
        return false;
    if (other == this)
        return true;
    const auto *info = dynamic_cast<const CBaseRenderInfo *>(other);
    return info && m_penColor == info->m_penColor && std::trunc(m_penWidth) == std::trunc(info->m_penWidth) &&
           m_capStyle == info->m_capStyle && m_joinStyle == info->m_joinStyle && m_penStyle == info->m_penStyle &&
           partCount() == info->partCount();
}

QPen CBaseRenderInfo::makePen(bool inverted) const {
    QPen pen(QBrush(maybeInverted(m_penColor, inverted), Qt::SolidPattern), m_penWidth, Qt::PenStyle(m_penStyle),
             Qt::PenCapStyle(m_capStyle), Qt::PenJoinStyle(m_joinStyle));
    return pen;
}

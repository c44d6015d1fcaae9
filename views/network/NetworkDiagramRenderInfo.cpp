/*
 * Holds the look of one network box, on top of the fill and pen fields its base class keeps.
 * Defaults depend on the critical flag, which therefore has to be set before boxDefaults runs.
 * copyFrom is the central step: clone uses it to fill a new object, and load uses it to take over
 * a record that was first read into a clone and checked. save and load must keep the same field
 * order.
 */
#include "views/network/NetworkDiagramRenderInfo.h"

#include <QGuiApplication>
#include <QDataStream>
#include <QPalette>

#include <memory>
#include <new>

CNetworkDiagramRenderInfo::CNetworkDiagramRenderInfo(bool critical) : m_critical(critical) { boxDefaults(); }

void CNetworkDiagramRenderInfo::boxDefaults() {
    m_showHorizontalLines = true;
    m_showVerticalLines = false;
    m_borderShape = 2;
    m_textColor = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    if (m_critical) {
        setGradientColors(QColor(255, 69, 0, 29), QColor(255, 99, 71, 132));
        setPenColor(QColor(Qt::red));
    } else {
        setGradientColors(QColor(249, 252, 254), QColor(201, 226, 248));
        setPenColor(QColor(64, 143, 194));
    }
    setPenWidth(1.0);
    setCapStyle(Qt::RoundCap);
    setPenStyle(Qt::SolidLine);
}

// The base defaults come first so that the box's own colours, pen and shape win. The template
// name, the caption and the critical flag are not touched by boxDefaults.
void CNetworkDiagramRenderInfo::setDefaults() {
    CBaseRenderInfo::setDefaults();
    boxDefaults();
}

void CNetworkDiagramRenderInfo::copyFrom(const CBaseBrushRenderInfo *other) {
    if (!other || other == this)
        return;
    CBaseRenderInfo::copyFrom(other);
    // A source of another style kind hands over only the base fields; the box fields here then
    // keep their values. The caption is not copied in either case.
    if (const auto *box = dynamic_cast<const CNetworkDiagramRenderInfo *>(other)) {
        m_templateName = box->m_templateName;
        m_showHorizontalLines = box->m_showHorizontalLines;
        m_showVerticalLines = box->m_showVerticalLines;
        m_borderShape = box->m_borderShape;
        m_textColor = box->m_textColor;
        m_critical = box->m_critical;
    }
}

void CNetworkDiagramRenderInfo::save(QDataStream &out) const {
    CBaseRenderInfo::save(out);
    out << m_templateName << m_showHorizontalLines << m_showVerticalLines << qint32(m_borderShape) << m_textColor;
}

void CNetworkDiagramRenderInfo::load(QDataStream &in) {
    std::unique_ptr<CNetworkDiagramRenderInfo> copy(static_cast<CNetworkDiagramRenderInfo *>(clone()));
    qint32 shape = 0;
    try {
        copy->CBaseRenderInfo::load(in);
        in >> copy->m_templateName >> copy->m_showHorizontalLines >> copy->m_showVerticalLines >> shape;
        readStoredColor(in, copy->m_textColor);
    } catch (const std::bad_alloc &) {
        in.setStatus(QDataStream::ReadCorruptData);
    }
    // shape starts at 0, so a record that ends before the shape fails the range test as well. The
    // object itself is still unchanged here, because reading went into the copy.
    if (in.status() != QDataStream::Ok || shape < 1 || shape > 8 || !isStoredColor(copy->m_textColor)) {
        in.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    copy->m_borderShape = shape;
    copyFrom(copy.get());
}

CBaseBrushRenderInfo *CNetworkDiagramRenderInfo::clone() const {
    auto *copy = new CNetworkDiagramRenderInfo(m_critical);
    copy->copyFrom(this);
    return copy;
}

bool CNetworkDiagramRenderInfo::isEqual(const CBaseBrushRenderInfo *other) const {
    if (!CBaseRenderInfo::isEqual(other))
        return false;
    const auto *box = dynamic_cast<const CNetworkDiagramRenderInfo *>(other);
    return box && m_templateName == box->m_templateName && m_showHorizontalLines == box->m_showHorizontalLines &&
           m_showVerticalLines == box->m_showVerticalLines && m_textColor == box->m_textColor &&
           m_borderShape == box->m_borderShape;
}

#include "views/gantt/GanttChartTimeScaleRenderInfo.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QPalette>

CGanttChartTimeScaleRenderInfo::CGanttChartTimeScaleRenderInfo() { setDefaults(); }

void CGanttChartTimeScaleRenderInfo::setDefaults() {
    CBaseRenderInfo::setDefaults();
    const QPalette palette = QGuiApplication::palette();
    setColorAndStyle(palette.color(QPalette::Window), Qt::SolidPattern);
    setPenColor(QColor(160, 160, 164));
    m_showScaleSeparator = true;
    m_showTickLines = true;
    m_textColor = palette.color(QPalette::WindowText);
}

void CGanttChartTimeScaleRenderInfo::copyFrom(const CBaseBrushRenderInfo *other) {
    if (!other || other == this)
        return;
    if (const auto *scale = dynamic_cast<const CGanttChartTimeScaleRenderInfo *>(other)) {
        m_showScaleSeparator = scale->m_showScaleSeparator;
        m_showTickLines = scale->m_showTickLines;
        m_textColor = scale->m_textColor;
    }
    CBaseRenderInfo::copyFrom(other);
}

void CGanttChartTimeScaleRenderInfo::save(QDataStream &out) const {
    CBaseRenderInfo::save(out);
    out << m_showScaleSeparator << m_showTickLines << m_textColor;
}

void CGanttChartTimeScaleRenderInfo::load(QDataStream &in) {
    CBaseRenderInfo::load(in);
    bool separator = true;
    bool ticks = true;
    QColor text;
    in >> separator >> ticks;
    if (!readStoredColor(in, text) || !isStoredColor(text))
        return;
    m_showScaleSeparator = separator;
    m_showTickLines = ticks;
    m_textColor = text;
}

CBaseBrushRenderInfo *CGanttChartTimeScaleRenderInfo::clone() const {
    auto *copy = new CGanttChartTimeScaleRenderInfo;
    copy->copyFrom(this);
    return copy;
}

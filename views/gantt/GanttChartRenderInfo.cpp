#include "views/gantt/GanttChartRenderInfo.h"

#include <new>

#include <QDataStream>

namespace {
QPen defaultLinkPen() { return QPen(QBrush(QColor(128, 128, 128)), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); }
}  // namespace

CGanttChartRenderInfo::CNonWorkingTimeInfo::CNonWorkingTimeInfo() { setDefaults(); }

void CGanttChartRenderInfo::CNonWorkingTimeInfo::setDefaults() {
    CBaseBrushRenderInfo::setDefaults();
    setColorAndStyle(QColor(117, 178, 255, 255), Qt::Dense5Pattern);
}

CBaseBrushRenderInfo *CGanttChartRenderInfo::CNonWorkingTimeInfo::clone() const {
    auto *copy = new CNonWorkingTimeInfo;
    copy->copyFrom(this);
    return copy;
}

CGanttChartRenderInfo::CGanttChartRenderInfo()
    : m_nonWorkingTime(std::make_unique<CNonWorkingTimeInfo>()),
      m_timeScale(std::make_unique<CGanttChartTimeScaleRenderInfo>()) {
    setDefaults();
}

CGanttChartRenderInfo::~CGanttChartRenderInfo() = default;

void CGanttChartRenderInfo::setDefaults() {
    CBaseRenderInfo::setDefaults();
    setColorAndStyle(QColor(255, 255, 255), Qt::SolidPattern);
    setPenColor(QColor(192, 192, 192));
    setPenWidth(1.0);
    setPenStyle(Qt::DotLine);
    m_showHorizontalLines = true;
    m_showVerticalLines = true;
    m_showWorkingTime = false;
    m_showNonWorkingTime = true;
    m_linkPen = defaultLinkPen();
    m_timeScale->setDefaults();
    m_nonWorkingTime->setDefaults();
}

void CGanttChartRenderInfo::copyFrom(const CBaseBrushRenderInfo *other) {
    if (!other || other == this)
        return;
    if (const auto *chart = dynamic_cast<const CGanttChartRenderInfo *>(other)) {
        m_showHorizontalLines = chart->m_showHorizontalLines;
        m_showVerticalLines = chart->m_showVerticalLines;
        m_showWorkingTime = chart->m_showWorkingTime;
        m_showNonWorkingTime = chart->m_showNonWorkingTime;
        m_linkPen = chart->m_linkPen;
        m_nonWorkingTime->copyFrom(chart->m_nonWorkingTime.get());
        m_timeScale->copyFrom(chart->m_timeScale.get());
    }
    CBaseRenderInfo::copyFrom(other);
}

void CGanttChartRenderInfo::save(QDataStream &out) const {
    CBaseRenderInfo::save(out);
    out << m_showHorizontalLines << m_showVerticalLines << m_showWorkingTime << m_showNonWorkingTime << m_linkPen;
    m_timeScale->save(out);
    m_nonWorkingTime->save(out);
}

void CGanttChartRenderInfo::loadFields(QDataStream &in) {
    CBaseRenderInfo::load(in);
    in >> m_showHorizontalLines >> m_showVerticalLines >> m_showWorkingTime >> m_showNonWorkingTime >> m_linkPen;
    m_timeScale->load(in);
    m_nonWorkingTime->load(in);
}

void CGanttChartRenderInfo::load(QDataStream &in) {
    std::unique_ptr<CGanttChartRenderInfo> copy(static_cast<CGanttChartRenderInfo *>(clone()));
    try {
        copy->loadFields(in);
    } catch (const std::bad_alloc &) {
        // A damaged count inside the stored pen (its dash pattern or gradient stops) asks for
        // more memory than there is: the record is damaged, and the style keeps its values.
        in.setStatus(QDataStream::ReadCorruptData);
    }
    if (in.status() == QDataStream::Ok)
        copyFrom(copy.get());
}

CBaseBrushRenderInfo *CGanttChartRenderInfo::clone() const {
    auto *copy = new CGanttChartRenderInfo;
    copy->copyFrom(this);
    return copy;
}

bool CGanttChartRenderInfo::isEqual(const CBaseBrushRenderInfo *other) const {
    const auto *chart = dynamic_cast<const CGanttChartRenderInfo *>(other);
    if (!chart || !CBaseRenderInfo::isEqual(other))
        return false;
    return m_showHorizontalLines == chart->m_showHorizontalLines && m_showVerticalLines == chart->m_showVerticalLines &&
           m_showWorkingTime == chart->m_showWorkingTime && m_showNonWorkingTime == chart->m_showNonWorkingTime &&
           m_linkPen == chart->m_linkPen && m_nonWorkingTime->isEqual(chart->m_nonWorkingTime.get()) &&
           m_timeScale->isEqual(chart->m_timeScale.get());
}

#pragma once
// CGanttChartRenderInfo: the chart style of a Gantt view. Its brush fills working time, its pen
// draws the grid lines; it adds the link pen, four display flags, the non-working-time fill and
// the time-scale style. Stream (view stream version, 30 fields, no count or version):
//   1-9   render-info fields of the chart (working-time brush, grid pen)
//   10-13 bool horizontal lines, vertical lines, working time, non-working time
//   14    QPen link pen
//   15-26 the time-scale style (render-info fields, bool separator, bool ticks, QColor text)
//   27-30 the non-working-time brush (QColor, QColor, qint32 style, qint32 spread)
// load reads the whole record into a copy and takes it only when the stream stayed Ok.

#include "views/framework/BaseRenderInfo.h"
#include "views/gantt/GanttChartTimeScaleRenderInfo.h"

#include <memory>

class CGanttChartRenderInfo : public CBaseRenderInfo {
public:
    // The fill of non-working time.
    class CNonWorkingTimeInfo : public CBaseBrushRenderInfo {
    public:
        CNonWorkingTimeInfo();
        // Colour (117,178,255), Dense5Pattern.
        void setDefaults() override;
        CBaseBrushRenderInfo *clone() const override;
    };

    CGanttChartRenderInfo();
    ~CGanttChartRenderInfo() override;

    void setDefaults() override;
    void copyFrom(const CBaseBrushRenderInfo *other) override;
    void save(QDataStream &out) const override;
    void load(QDataStream &in) override;
    CBaseBrushRenderInfo *clone() const override;
    bool isEqual(const CBaseBrushRenderInfo *other) const override;
    virtual void setShowHorizontalLines(bool show) { m_showHorizontalLines = show; }
    virtual void setShowVerticalLines(bool show) { m_showVerticalLines = show; }

    bool showHorizontalLines() const { return m_showHorizontalLines; }
    bool showVerticalLines() const { return m_showVerticalLines; }
    bool showWorkingTime() const { return m_showWorkingTime; }
    void setShowWorkingTime(bool show) { m_showWorkingTime = show; }
    bool showNonWorkingTime() const { return m_showNonWorkingTime; }
    void setShowNonWorkingTime(bool show) { m_showNonWorkingTime = show; }
    const QPen &linkPen() const { return m_linkPen; }
    void setLinkPen(const QPen &pen) { m_linkPen = pen; }
    CNonWorkingTimeInfo *nonWorkingTime() const { return m_nonWorkingTime.get(); }
    CGanttChartTimeScaleRenderInfo *timeScale() const { return m_timeScale.get(); }

private:
    // Reads the record into this object as it comes (used on a copy).
    void loadFields(QDataStream &in);

    QPen m_linkPen;                                              // pen of dependency links
    bool m_showHorizontalLines = true;                           // a grid line under every row
    bool m_showVerticalLines = true;                             // grid lines at the minor ticks
    bool m_showWorkingTime = false;                              // fill working time with the brush
    bool m_showNonWorkingTime = true;                            // fill non-working time
    std::unique_ptr<CNonWorkingTimeInfo> m_nonWorkingTime;       // owned
    std::unique_ptr<CGanttChartTimeScaleRenderInfo> m_timeScale; // owned
};

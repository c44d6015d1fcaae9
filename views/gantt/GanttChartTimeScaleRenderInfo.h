#pragma once
// CGanttChartTimeScaleRenderInfo: the look of the time-scale header cells: the brush fills a
// cell, the pen draws its lines, the flags switch the bottom separator and the left tick line,
// the text colour writes the cell's date. Stream after the render-info fields: bool separator,
// bool ticks, QColor text colour. Equality compares only the brush and pen settings.

#include "views/framework/BaseRenderInfo.h"

class CGanttChartTimeScaleRenderInfo : public CBaseRenderInfo {
public:
    CGanttChartTimeScaleRenderInfo();

    // Both flags on; brush and text colours from the application palette in force now.
    void setDefaults() override;
    void copyFrom(const CBaseBrushRenderInfo *other) override;
    void save(QDataStream &out) const override;
    void load(QDataStream &in) override;
    CBaseBrushRenderInfo *clone() const override;

    bool showScaleSeparator() const { return m_showScaleSeparator; }
    void setShowScaleSeparator(bool show) { m_showScaleSeparator = show; }
    bool showTickLines() const { return m_showTickLines; }
    void setShowTickLines(bool show) { m_showTickLines = show; }
    const QColor &textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }

private:
    bool m_showScaleSeparator = true;  // a line along each cell's bottom edge
    bool m_showTickLines = true;       // a line along each cell's left edge
    QColor m_textColor;                // colour of the cell texts
};

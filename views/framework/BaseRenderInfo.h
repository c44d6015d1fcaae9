#pragma once
// CBaseRenderInfo: a fill and an outline pen. Stream layout after the brush fields: pen colour
// (QColor), pen style, cap style, join style (qint32), pen width (double).

#include "views/framework/BaseBrushRenderInfo.h"

#include <QPen>

class CBaseRenderInfo : public CBaseBrushRenderInfo {
public:
    CBaseRenderInfo();

    // The brush defaults, pen style 1, width 1.0, square cap, bevel join; colours stay.
    void setDefaults() override;
    // Also copies the pen when other is a render info.
    void copyFrom(const CBaseBrushRenderInfo *other) override;
    void save(QDataStream &out) const override;
    void load(QDataStream &in) override;
    // Brush equality, same pen colour, style, cap, join, part count and whole pen width.
    bool isEqual(const CBaseBrushRenderInfo *other) const override;
    // The number of shapes the info describes.
    virtual int partCount() const { return 1; }

    // A solid pen of the pen colour (inverted when asked) with the width, style, cap and join.
    QPen makePen(bool inverted) const;

    const QColor &penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    int penStyle() const { return m_penStyle; }
    void setPenStyle(int style) { m_penStyle = style; }
    double penWidth() const { return m_penWidth; }
    void setPenWidth(double width) { m_penWidth = width; }
    int capStyle() const { return m_capStyle; }
    void setCapStyle(int style) { m_capStyle = style; }
    int joinStyle() const { return m_joinStyle; }
    void setJoinStyle(int style) { m_joinStyle = style; }

protected:
    CBaseRenderInfo(const CBaseRenderInfo &other) = default;

private:
    QColor m_penColor;        // outline colour
    int m_penStyle = 1;       // Qt::PenStyle
    double m_penWidth = 1.0;  // outline width
    int m_capStyle = 16;      // Qt::PenCapStyle
    int m_joinStyle = 64;     // Qt::PenJoinStyle
};

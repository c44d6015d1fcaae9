#pragma once
// CNetworkDiagramRenderInfo: how one network box looks: border pen, fill, outline shape (1-8),
// grid lines between the cells, text colour and the name of the box template. Critical and
// non-critical styles differ in their default colours. Stream (view stream version, 14 fields):
//   1-9   render-info fields (fill, border pen)
//   10    QString template name
//   11-12 bool horizontal lines, vertical lines
//   13    qint32 border shape
//   14    QColor text colour
// The caption and the critical flag are neither streamed nor compared. load reads the record into
// a copy and takes it only when the stream stayed Ok and the shape is 1 to 8.

#include "views/framework/BaseRenderInfo.h"

#include <QString>

class CNetworkDiagramRenderInfo : public CBaseRenderInfo {
public:
    explicit CNetworkDiagramRenderInfo(bool critical);

    void setDefaults() override;
    void copyFrom(const CBaseBrushRenderInfo *other) override;
    void save(QDataStream &out) const override;
    void load(QDataStream &in) override;
    CBaseBrushRenderInfo *clone() const override;
    bool isEqual(const CBaseBrushRenderInfo *other) const override;

    const QString &templateName() const { return m_templateName; }
    void setTemplateName(const QString &name) { m_templateName = name; }
    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    bool showHorizontalLines() const { return m_showHorizontalLines; }
    void setShowHorizontalLines(bool show) { m_showHorizontalLines = show; }
    bool showVerticalLines() const { return m_showVerticalLines; }
    void setShowVerticalLines(bool show) { m_showVerticalLines = show; }
    int borderShape() const { return m_borderShape; }
    void setBorderShape(int shape) { m_borderShape = shape; }
    const QColor &textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    bool critical() const { return m_critical; }

private:
    void boxDefaults();

    QString m_templateName;             // box template the box uses
    QString m_caption;                  // display name; run time only
    bool m_showHorizontalLines = true;  // lines between rows of cells
    bool m_showVerticalLines = false;   // lines between columns of cells
    int m_borderShape = 2;              // outline shape 1-8
    QColor m_textColor;                 // colour of the cell texts
    bool m_critical;                    // chooses the default colours
};

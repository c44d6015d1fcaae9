#pragma once
// CBaseBrushRenderInfo: the fill of a drawn shape (bar, box, grid cell, non-working period),
// stored in view blobs and turned into a cached QBrush. A gradient runs top to bottom over the
// gradient length; the three gradient styles all draw as that linear gradient. Stream layout
// (view stream version): colour, second colour (QColor), style, spread (qint32); derived
// classes append their fields. A damaged or out-of-range record leaves the info unchanged.

#include <QBrush>
#include <QColor>

class QDataStream;

class CBaseBrushRenderInfo {
public:
    CBaseBrushRenderInfo();
    virtual ~CBaseBrushRenderInfo();

    // Spread 1, style 1, gradient length 0, not inverted; colours stay.
    virtual void setDefaults();
    // Copies colours, style and spread of other; ignores null and itself.
    virtual void copyFrom(const CBaseBrushRenderInfo *other);
    // Writes the fields in stream order.
    virtual void save(QDataStream &out) const;
    // Reads what save wrote; applies it only when the whole record was read and is in range.
    virtual void load(QDataStream &in);
    // A new object of the most derived class with the same settings.
    virtual CBaseBrushRenderInfo *clone() const = 0;
    // Same colours, spread and style; null is never equal, the object itself always.
    virtual bool isEqual(const CBaseBrushRenderInfo *other) const;

    // The cached brush for the gradient length and inversion, rebuilt when needed.
    const QBrush &getBrush(double gradientLength, bool inverted);
    // As getBrush, after turning a gradient style into solid for good.
    const QBrush &getSolidBrush(bool inverted);
    // Stores colour and style (gradient and texture styles as solid); no when both are unchanged.
    bool setColorAndStyle(const QColor &color, int style);
    // Stores both colours and makes the style a linear gradient unless it is one already.
    void setGradientColors(const QColor &first, const QColor &second);
    // Whether the style is 15, 16 or 17.
    bool isGradient() const;

    const QColor &color() const { return m_color; }
    const QColor &secondColor() const { return m_secondColor; }
    int style() const { return m_style; }
    int spread() const { return m_spread; }

    // The colour with red, green and blue inverted when asked; an invalid colour unchanged.
    static QColor maybeInverted(const QColor &color, bool inverted);

protected:
    // The stored brush fields of one record.
    struct BrushFields {
        QColor color;        // fill colour
        QColor secondColor;  // gradient end colour
        qint32 style = 1;    // Qt::BrushStyle
        qint32 spread = 1;   // QGradient::Spread
    };

    CBaseBrushRenderInfo(const CBaseBrushRenderInfo &other);
    // Reads the brush fields; false when the stream failed or a value is out of range.
    static bool readBrushFields(QDataStream &in, BrushFields &fields);
    // Whether a colour read from a record has a spec the program stores.
    static bool isStoredColor(const QColor &color);
    // Reads a colour of a record; a spec the program never stores marks the stream corrupt before
    // the colour takes it (a spec outside QColor's own would be undefined to read back).
    static bool readStoredColor(QDataStream &in, QColor &color);
    // Takes the fields read; marks the cached brush for rebuilding.
    void applyBrushFields(const BrushFields &fields);
    CBaseBrushRenderInfo &operator=(const CBaseBrushRenderInfo &) = delete;
    // Marks the cached brush for rebuilding.
    void markDirty() { m_dirty = true; }

private:
    void rebuildBrush();

    QColor m_color;                // fill colour; invalid: no fill
    QColor m_secondColor;          // end colour of a gradient
    int m_spread = 1;              // QGradient::Spread of a gradient
    int m_style = 1;               // Qt::BrushStyle
    double m_gradientLength = 0.0; // pixels over which a gradient runs
    bool m_inverted = false;       // the brush uses inverted colours
    QBrush m_brush;                // the last brush built
    bool m_dirty = true;           // m_brush must be rebuilt
};

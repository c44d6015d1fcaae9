#pragma once
// CResourceGraphTableDelegat: paints the cells of the resource graph: the grey upper time-scale
// row (each label spanning its unit's columns, with a dotted line down the graph at the start of
// each upper period), the grey lower time-scale row, the bar row (scale lines at least 100 pixels
// apart, the limit line, the allocated part in blue and the part above the limit in red) and the
// white value row. It announces the scale-line parameters of the bar row when they change.
// On screen and into images, bar bodies and the lower scale and value cells are copied from ones
// drawn before (pixel for pixel what drawing them shows), and a cell inside an upper label box
// draws only its own part of the box.

#include "views/timephased/graph/DelegatData.h"
#include "views/timephased/graph/ResourceGraphTextCells.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QItemDelegate>

class CResourceGraphTableDelegat : public QItemDelegate {
    Q_OBJECT

public:
    explicit CResourceGraphTableDelegat(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The pixel heights of the two parts of a bar in a bar cell of height h (usable height h - 5):
    // the allocated part (up to the limit) and the part above the limit. Both 0 for a zero value or
    // a zero scale maximum.
    static void barHeights(const DelegatData &data, int h, int &allocated, int &over);
    // The spacing of the scale lines for a bar cell of height h (at least 100 pixels with a limit);
    // below 1 when none are drawn. limitOffset is the limit line's height above the bottom, 0 when
    // there is none.
    static double scaleStep(const DelegatData &data, int h, double &limitOffset);

signals:
    void ScaleLineParametersChanged(float limit, float scaleMax, int cellHeight, int cellTop);

private:
    void paintUpperScaleCell(QPainter *painter, const QRect &rect, const QModelIndex &index, const DelegatData &data,
                             int span) const;
    void paintScaleLines(QPainter *painter, const QRect &rect, const DelegatData &data) const;
    void paintBar(QPainter *painter, const QRect &rect, const DelegatData &data) const;
    // How far right of its start a label's text may paint (cached per text for the painter's font).
    int labelReach(const QFont &font, const QString &text) const;
    QBrush stripBrush(bool red, int width) const;
    const QImage &barImage(bool red, int width, int height) const;

    mutable float m_limit = 0;
    mutable float m_scaleMax = 0;
    mutable int m_cellHeight = 0;
    mutable int m_cellTop = 0;
    mutable QHash<int, QImage> m_redStrips;   // bar fills by cell width
    mutable QHash<int, QImage> m_blueStrips;
    mutable QImage m_redBar;                  // filled bar bodies of the last width
    mutable QImage m_blueBar;
    mutable QFont m_labelFont;
    mutable QHash<QString, int> m_labelReach;
    mutable CResourceGraphTextCells m_textCells;  // the lower scale and value cells
};

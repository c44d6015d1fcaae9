#pragma once
// CGanttLinkLayer: the parent of every link item of a Gantt scene. Links run between rows far
// apart, and the scene's index files an item under every cell its bounding rectangle covers: in a
// plan of many long links that index grows with links times cells. The layer keeps its children
// out of that index (it contains them in its shape), so the index holds the layer once and a
// lookup walks its links, whose number grows only with the links themselves. The layer draws
// nothing; its rectangle grows to cover every link it was told of.

#include <QGraphicsItem>
#include <QRectF>

class CGanttLinkLayer : public QGraphicsItem {
public:
    static constexpr int Type = QGraphicsItem::UserType + 20;

    CGanttLinkLayer();

    // Grows the layer to cover the rectangle (scene coordinates: the layer is not moved).
    void cover(const QRectF &rect);

    int type() const override { return Type; }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF m_bounds;
};

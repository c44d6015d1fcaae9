#pragma once
// CRelationshipItem: one task box of the relationship diagram, 150 x 30 at (100, 5) in item
// coordinates, with the task's number and name on a light blue gradient (pinkish when selected).
// Links attach at (100, 20) on the left and (250, 20) on the right.

#include "model/DBOID.h"
#include "views/network/SelectedGraphicsItem.h"

#include <QBrush>
#include <QPen>

class IDocument;

class CRelationshipItem : public CSelectedGraphicsItem {
public:
    CRelationshipItem(IDocument *document, const DBOID &taskId);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void setItemSelected(bool selected) override;

    const DBOID &taskId() const { return m_taskId; }
    const QBrush &brush() const { return m_brush; }
    // The box's text: "number: name"; empty when the task no longer exists.
    QString text() const;
    // Where links attach, in scene coordinates.
    QPointF leftPoint() const { return pos() + QPointF(100, 20); }
    QPointF rightPoint() const { return pos() + QPointF(250, 20); }

private:
    static QBrush gradientBrush(bool selected);

    IDocument *m_document;  // not owned
    int m_gradientHeight = 40;
    QBrush m_brush;
    DBOID m_taskId;
    QPen m_pen;
};

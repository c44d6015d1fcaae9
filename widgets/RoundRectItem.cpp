/*
 * Draws a rounded panel with a shadow and turns the Return key into a short press animation.
 * Pressing runs the time line forward and releasing runs it backward; its values arrive in
 * updateValue, which scales the item. activated() is emitted as the press starts, without waiting
 * for the animation or the release.
 */
#include "widgets/RoundRectItem.h"

#include <QKeyEvent>
#include <QPainter>

RoundRectItem::RoundRectItem(const QRectF &rect, const QBrush &brush, QGraphicsItem *parent,
                             const QPixmap &pixmap)
    : QGraphicsRectItem(rect, parent), m_brush(brush), m_pixmap(pixmap) {
    connect(&m_pressTimeLine, &QTimeLine::valueChanged, this, &RoundRectItem::updateValue);
}

void RoundRectItem::updateValue(qreal value) {
    m_value = value;
    // Value 1 gives a scale of 0.9. The scaling is about the item's origin, and setTransform
    // replaces any transform set on the item before.
    const qreal scale = 1 - value / 10;
    setTransform(QTransform::fromScale(scale, scale));
}

void RoundRectItem::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return && !event->isAutoRepeat()) {
        const bool pressing = m_pressTimeLine.state() == QTimeLine::Running &&
                              m_pressTimeLine.direction() == QTimeLine::Forward;
        // A further press while the forward run is still going is consumed without a second
        // activated().
        if (!pressing) {
            m_pressTimeLine.stop();
            m_pressTimeLine.setDirection(QTimeLine::Forward);
            m_pressTimeLine.start();
            emit activated();
        }
        return;
    }
    QGraphicsRectItem::keyPressEvent(event);
}

void RoundRectItem::keyReleaseEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return) {
        // start() does nothing on a running time line, so it is stopped first. A backward start
        // begins at the end, so even a brief press is released from the full value.
        m_pressTimeLine.stop();
        m_pressTimeLine.setDirection(QTimeLine::Backward);
        m_pressTimeLine.start();
        return;
    }
    QGraphicsRectItem::keyReleaseEvent(event);
}

QRectF RoundRectItem::boundingRect() const {
    const QRectF r = rect();
    // Covers the border's half pixel and the shadow: a rectangle from 0 to 100 gets bounds from
    // -0.5 to 102.5, and its shadow ends at 102.
    return {r.x() - 0.5, r.y() - 0.5, r.width() + 3, r.height() + 3};
}

void RoundRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    // Maps a unit diagonal to the device; a mirrored axis shows up as a negative extent.
    const QLineF unit = painter->worldTransform().map(QLineF(0, 0, 1, 1));
    if (unit.dx() < 0 || unit.dy() < 0)
        return;  // seen from behind

    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 64));
    painter->drawRoundedRect(rect().translated(2, 2), 25, 25, Qt::RelativeSize);

    painter->setBrush(m_brush);
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRoundedRect(rect(), 25, 25, Qt::RelativeSize);

    if (!m_pixmap.isNull())
        painter->drawPixmap(QPointF(-m_pixmap.width() / 2.0, -m_pixmap.height() / 2.0), m_pixmap);
}

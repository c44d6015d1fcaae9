#pragma once
// RoundRectItem: a rounded rectangle with a shadow and an optional picture centred on the item's
// origin; the animated panel menu draws its panel, its selection square and its tiles with it. A
// tile shrinks a little while Return is held and emits activated() once per press.

#include <QBrush>
#include <QGraphicsRectItem>
#include <QObject>
#include <QPixmap>
#include <QTimeLine>

class RoundRectItem : public QObject, public QGraphicsRectItem {
    Q_OBJECT
    Q_PROPERTY(QRectF geometry READ geometry WRITE setGeometry)

public:
    RoundRectItem(const QRectF &rect, const QBrush &brush, QGraphicsItem *parent = nullptr,
                  const QPixmap &pixmap = QPixmap());

    QRectF geometry() const { return rect(); }
    void setGeometry(const QRectF &geometry) { setRect(geometry); }
    const QPixmap &pixmap() const { return m_pixmap; }
    qreal pressValue() const { return m_value; }
    QTimeLine &pressTimeLine() { return m_pressTimeLine; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void activated();

public slots:
    // Keeps the press value and scales the item by 1 - value / 10.
    void updateValue(qreal value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QBrush m_brush;
    QPixmap m_pixmap;             // may be null
    QTimeLine m_pressTimeLine{75};
    qreal m_value = 0;            // press value, 0 released to 1 pressed
};

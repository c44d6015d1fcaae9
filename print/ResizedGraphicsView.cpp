/*
 * Sets up a graphics view whose background is cached and drawn smoothly, and passes each new size
 * on through resized() once the base class has handled the event.
 */
#include "print/ResizedGraphicsView.h"

#include <QGraphicsScene>
#include <QResizeEvent>

CResizedGraphicsView::CResizedGraphicsView(QWidget *parent) : QGraphicsView(parent) {
    // setScene() takes no ownership, so the view is made the scene's parent and deletes it.
    setScene(new QGraphicsScene(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCacheMode(QGraphicsView::CacheBackground);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CResizedGraphicsView::resizeEvent(QResizeEvent *event) {
    QGraphicsView::resizeEvent(event);
    emit resized(event->size());
}

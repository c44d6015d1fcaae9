#include "views/framework/BaseGraphicsScene.h"

#include "ui/ExceptionReport.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QPixmap>

#include <memory>

CBaseGraphicsScene::CBaseGraphicsScene(QObject *parent) : QGraphicsScene(parent) {}

QMimeData *CBaseGraphicsScene::createDragMimeData() { return new QMimeData; }

bool CBaseGraphicsScene::prepareDrag(QMimeData *, QPixmap *) { return false; }

bool CBaseGraphicsScene::canDropMimeData(const QMimeData *, const QPointF &) { return false; }

void CBaseGraphicsScene::dropMimeData(const QMimeData *, const QPointF &) {}

bool CBaseGraphicsScene::isDragEnabled() { return false; }

bool CBaseGraphicsScene::isDropEnabled() { return false; }

void CBaseGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    runReportingExceptions([&] {
        if (isDragEnabled() && event->button() == Qt::LeftButton)
            m_pressPosition = event->scenePos();
    });
    QGraphicsScene::mousePressEvent(event);
}

void CBaseGraphicsScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
    runReportingExceptions([&] {
        if (isDragEnabled() && (event->buttons() & Qt::LeftButton) && (event->modifiers() & Qt::AltModifier)) {
            const QPoint distance = (event->scenePos() - m_pressPosition).toPoint();
            if (distance.manhattanLength() > QApplication::startDragDistance())
                startDrag();
        }
    });
    QGraphicsScene::mouseMoveEvent(event);
}

void CBaseGraphicsScene::startDrag() {
    if (!isDragEnabled())
        return;
    std::unique_ptr<QMimeData> data(createDragMimeData());
    if (!data)
        return;
    QPixmap pixmap;
    if (!prepareDrag(data.get(), &pixmap))
        return;
    const QList<QGraphicsView *> shownIn = views();
    auto *drag = new QDrag(shownIn.isEmpty() ? static_cast<QObject *>(this) : shownIn.first());
    drag->setMimeData(data.release());
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    drag->exec(Qt::LinkAction);
}

bool CBaseGraphicsScene::isDropCandidate(const QGraphicsSceneDragDropEvent *event) {
    if (!isDropEnabled() || !event->source() || !event->mimeData())
        return false;
    const QList<QGraphicsView *> shownIn = views();
    return shownIn.isEmpty() || event->source() != shownIn.first();
}

bool CBaseGraphicsScene::acceptLinkDrag(QGraphicsSceneDragDropEvent *event) {
    bool accepted = false;
    runReportingExceptions([&] {
        if (isDropCandidate(event) && canDropMimeData(event->mimeData(), event->scenePos())) {
            event->setDropAction(Qt::LinkAction);
            event->accept();
            accepted = true;
        }
    });
    return accepted;
}

void CBaseGraphicsScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event) {
    if (!acceptLinkDrag(event))
        QGraphicsScene::dragEnterEvent(event);
}

void CBaseGraphicsScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event) {
    if (!acceptLinkDrag(event))
        QGraphicsScene::dragMoveEvent(event);
}

void CBaseGraphicsScene::dropEvent(QGraphicsSceneDragDropEvent *event) {
    bool accepted = false;
    runReportingExceptions([&] {
        if (isDropCandidate(event) && canDropMimeData(event->mimeData(), event->scenePos())) {
            event->acceptProposedAction();
            accepted = true;
            dropMimeData(event->mimeData(), event->scenePos());
            event->accept();
        }
    });
    if (!accepted)
        QGraphicsScene::dropEvent(event);
}

void CBaseGraphicsScene::wheelEvent(QGraphicsSceneWheelEvent *event) { event->ignore(); }

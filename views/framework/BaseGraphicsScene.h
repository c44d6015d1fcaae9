#pragma once
// CBaseGraphicsScene: the base of the chart and diagram scenes. It takes data dropped from
// elsewhere in the program (never from its own view, never from another application) and offers
// an Alt+left-button drag out of the scene. What is dropped and dragged is decided by the six
// hooks; the base accepts nothing and drags nothing. The wheel scrolls the view, never the items.

#include <QGraphicsScene>
#include <QPointF>

class QMimeData;
class QPixmap;

class CBaseGraphicsScene : public QGraphicsScene {
public:
    explicit CBaseGraphicsScene(QObject *parent = nullptr);

    // The data to drag, owned by the caller; the base gives a new, empty object.
    virtual QMimeData *createDragMimeData();
    // Fills data and, when wanted, the pixmap under the cursor; whether the drag may start.
    virtual bool prepareDrag(QMimeData *data, QPixmap *pixmap);
    // Whether data dropped at the scene position is accepted.
    virtual bool canDropMimeData(const QMimeData *data, const QPointF &position);
    // Carries out an accepted drop at the scene position.
    virtual void dropMimeData(const QMimeData *data, const QPointF &scenePosition);
    // Whether dragging out of the scene is possible.
    virtual bool isDragEnabled();
    // Whether the scene takes drops.
    virtual bool isDropEnabled();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

    // Starts the drag of createDragMimeData when prepareDrag allows it (QDrag::exec blocks).
    virtual void startDrag();
    // Whether the drag event may be offered to canDropMimeData.
    bool isDropCandidate(const QGraphicsSceneDragDropEvent *event);
    // Accepts a drag enter or move as a link when the scene takes the data there.
    bool acceptLinkDrag(QGraphicsSceneDragDropEvent *event);

private:
    QPointF m_pressPosition;  // where the left button was last pressed while dragging was enabled
};

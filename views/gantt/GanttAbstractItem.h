#pragma once
// CBaseGanttAbstractItem: the root of the Gantt items. An item keeps a logical rectangle in scene
// coordinates (hit tests, link routing, baselines), the rectangle its drawing covers and a cached
// drawing (a QPicture) that the content painter records on the first paint after a change; the
// Qt item part only replays it. The Qt part is supplied by the derived classes.

#include <QPicture>
#include <QRectF>
#include <QString>

#include <memory>

class CBaseGanttTaskComponentItem;
class CGanttChartContentPEV2;
class IBaseGanttScene;
class QGraphicsItem;
class QPainter;

class CBaseGanttAbstractItem {
public:
    explicit CBaseGanttAbstractItem(CGanttChartContentPEV2 *painter);
    CBaseGanttAbstractItem(const CBaseGanttAbstractItem &) = delete;
    CBaseGanttAbstractItem &operator=(const CBaseGanttAbstractItem &) = delete;

    virtual const QRectF &getSceneRect();
    virtual const QRectF &getPaintRect();
    virtual ~CBaseGanttAbstractItem();
    // Whether the scene rectangle holds the scene point.
    virtual bool contains(const QPointF &scenePos);
    // Recomputes the geometry; the drawing is recorded again on the next paint.
    virtual void updateGeometry();
    virtual int type() const = 0;
    // Draws the item in its own coordinates (called while recording).
    virtual void paintContent(QPainter *painter) = 0;
    virtual CBaseGanttTaskComponentItem *parentComponent() = 0;
    virtual void rebuildChildren() = 0;
    // Deletes the child items that rebuildChildren makes again (none by default).
    virtual void releaseChildren() {}
    virtual double getZValue() const = 0;
    // Child of a kind (GanttChildKind); null when none.
    virtual CBaseGanttAbstractItem *getChild(int kind);
    // The Qt item that carries this item in the scene.
    virtual QGraphicsItem *graphicsItem() = 0;

    CGanttChartContentPEV2 *contentPainter() const { return m_painter; }
    // Rich text the tracker shows over the item.
    const QString &toolTipText();
    // Order of registration in the scene (set by the scene); -1 while not registered.
    int registrationSerial() const { return m_serial; }
    void setRegistrationSerial(int serial) { m_serial = serial; }
    // Whether a drawing is cached.
    bool hasDrawing() const { return m_drawing && !m_drawing->isNull(); }

protected:
    // The scene the item is in, as a Gantt scene; null outside one.
    IBaseGanttScene *ganttScene();
    // Stores a changed, non-empty paint rectangle and drops the drawing.
    void setPaintRect(const QRectF &rect);
    // Stores a changed scene rectangle and drops the drawing.
    void setSceneRect(const QRectF &rect);
    // Stores the scene rectangle without touching the drawing.
    void storeSceneRect(const QRectF &rect) { m_sceneRect = rect; }
    void clearDrawing() { m_drawing.reset(); }
    // Records the drawing when none is cached, then draws it at (0, 0).
    void replayDrawing(QPainter *painter);
    // updateGeometry of the children of kinds 1 to 4.
    void refreshChildren();
    void setToolTipText(const QString &text) { m_toolTip = text; }
    // Makes the tool tip again (with setToolTipText) the next time it is asked for: a chart of
    // 100,000 tasks shows a few of them.
    void invalidateToolTip() { m_toolTipStale = true; }
    virtual void updateToolTip() {}

private:
    CGanttChartContentPEV2 *m_painter;  // the scene's content painter; not owned
    QRectF m_sceneRect;                 // logical rectangle in scene coordinates
    QRectF m_paintRect;                 // area covered by the drawing, in scene coordinates
    std::unique_ptr<QPicture> m_drawing;  // cached drawing; none or null: record on the next paint
    QString m_toolTip;                    // rich-text tool tip
    bool m_toolTipStale = false;          // m_toolTip is made again before it is read
    int m_serial = -1;                  // registration order in the scene
};

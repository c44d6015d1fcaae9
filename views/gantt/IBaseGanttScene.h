#pragma once
// The Gantt scene as its items, mouse actions, painter and chart views reach it:
// IBaseGanttSceneConv converts between time and x and between rows and y; IBaseGanttScene adds
// the registered items, the model and the sheet services. CBaseGanttScene implements both.

#include "model/DBOID.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QtPlugin>

class CBaseGanttAbstractItem;
class CBaseGanttTaskItemEx;
class CGanttChartContentPEV2;
class IDocument;
class ITask;
class QGraphicsScene;
class QObject;

class IBaseGanttSceneConv {
public:
    virtual ~IBaseGanttSceneConv() = default;
    // Seconds of the current minor time-scale unit.
    virtual int timeUnitSeconds() = 0;
    virtual double dateTimeToX(const QDateTime &dateTime) = 0;
    virtual QDateTime xToDateTime(double x) = 0;
    // Drag distance of the mouse actions and width of the drag handles: 24.
    virtual double dragThreshold() = 0;
    // The sheet's height of the row; 25 without a sheet.
    virtual double getRowHeight(int row) = 0;
    // Top of the row; row 0 starts at y = 0.
    virtual double rowToY(int row) = 0;
    // The row at y (a boundary belongs to the upper row); -1 outside the rows of the scene.
    virtual int yToRow(double y) = 0;
    virtual double minimumRowHeight() = 0;
    virtual double maximumRowHeight() = 0;
    // The sheet row of the task; -1 when not shown or without a sheet.
    virtual int rowOfTaskId(const DBOID &taskId) = 0;
};

class IBaseGanttScene : public IBaseGanttSceneConv {
public:
    virtual CGanttChartContentPEV2 *getContentPainter() = 0;
    virtual QObject *getView() = 0;
    virtual QList<CBaseGanttAbstractItem *> &getItems() = 0;
    // The registered item at the point with the greatest z value (the first registered of equals).
    virtual CBaseGanttAbstractItem *itemAt(const QPointF &scenePos) = 0;
    virtual CBaseGanttTaskItemEx *getTaskItemByTaskId(const DBOID &taskId) = 0;
    virtual const DBOID &taskIdOfRow(int row) = 0;
    virtual ITask *getTask(const DBOID &taskId) = 0;
    virtual void updateRect(const QRectF &rect) = 0;
    virtual void updateAll() = 0;
    virtual IDocument *getDocument() = 0;
    virtual int taskNumberForRow(int row) = 0;
    virtual QGraphicsScene *getScene() = 0;
    // Adds the item to the scene and to the registered items (each once).
    virtual void addItem(CBaseGanttAbstractItem *item) = 0;
    // Removes the item and its children from the scene and the list; deletes nothing.
    virtual void removeItem(CBaseGanttAbstractItem *item) = 0;
    virtual void showTaskInformation(int taskNumber) = 0;
    virtual void showLinkDialog(const DBOID &predecessor, const DBOID &successor) = 0;
};

Q_DECLARE_INTERFACE(IBaseGanttSceneConv, "KVT.IBaseGanttSceneConv/1.0")
Q_DECLARE_INTERFACE(IBaseGanttScene, "KVT.IBaseGanttScene/1.0")

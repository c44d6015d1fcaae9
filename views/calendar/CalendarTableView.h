#pragma once
// CCalendarTableView: the calendar grid (four week rows of seven days) and its mouse edits. A drag
// on an empty part of a day adds a task, from one bar to another links them (finish-to-start), a
// bar's top edge moves it, the end of a bar on its finish day resizes it; Delete deletes the
// selected tasks and a double click opens the task information. The overlay (RenderArea) shows
// what the drag will do. While the main window's updates are locked it is a plain table view.

#include "model/DBOID.h"

#include <QList>
#include <QString>
#include <QTableView>

class IDocument;
class RenderArea;
class CCalendarModel;

class CCalendarTableView : public QTableView {
    Q_OBJECT

public:
    // The hit zones (and drag modes).
    enum EZone { ZoneAdd = 0, ZoneLink = 1, ZoneMove = 2, ZoneResize = 3, ZoneDateStrip = 4 };
    struct Hit {
        int zone = ZoneAdd;
        int level = -1;
        DBOID task;
    };

    explicit CCalendarTableView(QWidget *parent = nullptr);

    void setDocument(IDocument *document);
    IDocument *document() const { return m_document; }
    RenderArea *overlay() const { return m_overlay; }
    CCalendarModel *calendarModel() const;
    Hit hitTest(int x, int y) const;

    // The tasks of the day under the point that its cell has no room for, when the point lies on
    // or below the day's "+N more" mark; none otherwise.
    QList<DBOID> hiddenTasksAt(const QPoint &point) const;
    // What the mark's tool tip says: how many tasks, which, and where to see them; empty off a mark.
    QString hiddenTasksText(const QPoint &point) const;
    // The task a drop moved or resized, to be shown after the rebuild the edit brings; taken once.
    DBOID takeTaskToShow();

    const QList<DBOID> &selectedTaskIds() const { return m_selectedTaskIds; }
    int dragMode() const { return m_dragMode; }
    DBOID pressedTask() const { return m_pressedTask; }
    QSize minimumSizeHint() const override;

signals:
    void OnUpdateSelectedTasks();

public slots:
    void RowResized(int index, int oldSize, int newSize);
    void wheel(QWheelEvent *event);
    void mousePress(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void keyPress(QKeyEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pressAt(QMouseEvent *event);
    void moveTo(QMouseEvent *event);
    void wheelBy(QWheelEvent *event);
    void followPointer(const QPoint &position);
    void setRowsTo(int height);
    void releaseDrag(const QPoint &point, int mode);
    void deleteSelectedTasks();

    RenderArea *m_overlay = nullptr;
    DBOID m_linkTarget;
    DBOID m_pressedTask;
    int m_dragMode = ZoneDateStrip;
    IDocument *m_document = nullptr;  // not owned
    QList<DBOID> m_selectedTaskIds;
    DBOID m_taskToShow;  // moved or resized by the last drop, until the view shows it
};

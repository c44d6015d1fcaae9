#pragma once
// RenderArea: the feedback overlay of the calendar grid during a drag. The table view lays it over
// its viewport, shows it when a drag starts and hides it when the drag ends; it paints a box with
// what the drag will do near the pointer, a line for a new link, and ghost bars for a new, moved
// or resized task. It has no background of its own, so the grid shows through. Its mouse, wheel
// and key events go back to the table view through its signals.

#include "model/DBOID.h"

#include <QDateTime>
#include <QPoint>
#include <QWidget>

class QAbstractItemView;
class QTableView;
class IDocument;

class RenderArea : public QWidget {
    Q_OBJECT

public:
    // The drag modes.
    enum EMode { AddTask = 0, Link = 1, Move = 2, Resize = 3, None = 4 };

    explicit RenderArea(QTableView *tableView);

    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }
    QDateTime startTime() const { return m_startTime; }

    // The texts of the box for the current state; empty when nothing is painted.
    QString feedbackText() const;

    QTableView *tableView = nullptr;  // not owned
    QPoint pointer;                   // viewport coordinates
    QPoint pressPoint;
    QDateTime m_startTime;
    DBOID sourceTask;
    DBOID targetTask;
    int mode = None;
    IDocument *document = nullptr;  // not owned
    bool pressed = false;

signals:
    void mousePress(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void wheel(QWheelEvent *event);
    void keyPress(QKeyEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool pointerInside() const;
    void paintBox(QPainter &painter, const QString &text, bool tall) const;
    void paintGhostBar(QPainter &painter, const QPoint &from, const QPoint &to) const;
    void paintAddFeedback(QPainter &painter) const;
    void paintLinkFeedback(QPainter &painter) const;
    void paintMoveFeedback(QPainter &painter) const;
    void paintResizeFeedback(QPainter &painter) const;
    QString addText() const;
    QString linkText() const;
    QString moveText() const;
    QString resizeText() const;
};

// A task's label in the calendar's texts: its name, or "Task ID: " and its number.
QString calendarTaskLabel(const class ITask *task, const char *context);
// The task's duration with its unit word.
QString calendarDurationText(const class ITask *task);

#pragma once
// CKVTMenu: the animated panel menu. A frameless, application-modal window laid over the main
// window, showing a picture of it as background and, in the middle, a grid of 128 x 128 cells with
// one rounded 64 x 64 tile per command. The panel bounces into place (2500 ms), a grey selection
// square glides from cell to cell (150 ms) and the panel tilts towards it (-10 to +10 degrees).
// Return, a double click or a click on a tile runs the command and closes the panel; Escape closes
// it. At most one panel exists at a time.

#include "widgets/KVTMenuAction.h"

#include <QGraphicsView>
#include <QPointer>
#include <QTimeLine>
#include <QVector>

class QPropertyAnimation;
class RoundRectItem;

class CKVTMenu : public QGraphicsView {
    Q_OBJECT

public:
    // Creates and shows the panel over the main window unless one exists or the list is empty.
    static void createInstance(QWidget *mainWindow, const CKVTMenuActionList &commands);
    // The panel while it exists; null otherwise.
    static CKVTMenu *instance();

    CKVTMenu(QWidget *mainWindow, const CKVTMenuActionList &commands);
    ~CKVTMenu() override;

    int columnCount() const { return m_columns; }
    int rowCount() const { return m_rows; }
    int currentColumn() const { return m_column; }
    int currentRow() const { return m_row; }
    const QRectF &panelRect() const { return m_panelRect; }
    RoundRectItem *panelItem() const { return m_panel; }
    RoundRectItem *selectionItem() const { return m_selection; }
    // The tile of a cell; null where no command sits.
    RoundRectItem *tileAt(int column, int row) const;
    // The centre of a cell in scene coordinates.
    QPointF cellCentre(int column, int row) const;
    // Tilt of the panel (degrees) around the vertical and the horizontal axis.
    qreal tiltAroundY() const { return m_tiltY; }
    qreal tiltAroundX() const { return m_tiltX; }
    // Ends the running animations at once, in their final state (tests do not wait for time).
    void finishAnimations();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private slots:
    void updateSelectionStep(qreal step);
    void OnActivate();

private:
    void grabBackground(QWidget *mainWindow);
    void moveSelectionTo(int column, int row);
    // The cell of the tile under a view position; false beside the tiles.
    bool cellAt(const QPoint &position, int &column, int &row) const;
    CKVTMenuAction *commandAt(int column, int row) const;
    void closePanel();

    QGraphicsScene *m_scene = nullptr;
    RoundRectItem *m_panel = nullptr;
    RoundRectItem *m_selection = nullptr;
    QRectF m_panelRect;
    QTimeLine m_selectionTimeLine{150};
    QPointF m_selectionStart;
    QPointF m_selectionEnd;
    int m_column = 0;
    int m_row = 0;
    int m_columns = 0;
    int m_rows = 0;
    qreal m_tiltY = 0;
    qreal m_tiltX = 0;
    QVector<QVector<RoundRectItem *>> m_grid;  // [row][column], null where no command sits
    QPropertyAnimation *m_panelAnimation = nullptr;
    CKVTMenuActionList m_commands;
};

#pragma once
// CNetworkBoxTable: the one embedded cell table of a network scene. It sits on the box that has
// the focus (as a child item above it) and moves when another box takes the focus, so that a
// diagram of any size has a single QTableView: clicking a cell selects it and a second click, or
// typing, edits it with the program's cell editors; arrow keys and the wheel go on to the scene.
// The table's cells are transparent over the box fill and drawn with the box style's text colour
// and grid lines. The owner (the scene) keeps it; detach() before the box goes.

#include <QPointer>
#include <QPointF>

class CBaseNetworkGraphTaskItem;
class CNetworkTaskItemModel;
class QAbstractItemDelegate;
class QGraphicsProxyWidget;
class QObject;
class QTableView;

class CNetworkBoxTable {
public:
    CNetworkBoxTable();
    ~CNetworkBoxTable();
    CNetworkBoxTable(const CNetworkBoxTable &) = delete;
    CNetworkBoxTable &operator=(const CNetworkBoxTable &) = delete;

    // Puts the table on the box with the box's task, template, style and cell grid.
    void attachTo(CBaseNetworkGraphTaskItem *box);
    // Takes the box's new geometry after its relayout (the box must carry the table).
    void follow(CBaseNetworkGraphTaskItem *box);
    // Takes the table off its box: out of the scene, no cell selected, no task.
    void detach();
    // The table takes the keyboard focus.
    void takeFocus();
    // Selects the cell under the point (box item coordinates); false outside every cell.
    bool selectCellAt(const QPointF &itemPoint);
    // The cell delegate's beginInplaceEdit and editorClosed reach the receiver's
    // onBeginInplaceEdit() and onFinishInplaceEdit() slots; once for each receiver, whatever the
    // number of boxes that ask (a later receiver replaces the earlier one).
    void connectEditSignals(QObject *receiver);

    CBaseNetworkGraphTaskItem *box() const { return m_box; }
    QTableView *table() const;
    QGraphicsProxyWidget *proxy() const { return m_proxy; }
    CNetworkTaskItemModel *model() const { return m_model; }
    QAbstractItemDelegate *delegate() const;

private:
    void applyGrid(CBaseNetworkGraphTaskItem *box);

    CBaseNetworkGraphTaskItem *m_box = nullptr;  // not owned
    QGraphicsProxyWidget *m_proxy;               // owned; owns the table
    CNetworkTaskItemModel *m_model;              // child of the table
    QPointer<QObject> m_editReceiver;            // where the edit signals go; null: nowhere
};

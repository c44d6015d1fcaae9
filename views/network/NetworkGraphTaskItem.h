#pragma once
// CBaseNetworkGraphTaskItem: one box of a network diagram: the task's outline in its box style
// (one of the eight shapes), the task's fields in a grid of cells laid out by a box template,
// diagonal progress marks (one from 1 %, a cross at 100 %) and, for a summary task while the
// scene shows outline symbols, the expand/collapse button. The box is a plain graphics item: it
// paints its cells itself with the cell delegate's rules, and only the box that has the focus
// carries the scene's one embedded table (CNetworkBoxTable) for selecting and editing cells.
//
// Geometry (item coordinates): bounding rectangle (0, 0, column width - 2 x margin, row height -
// 2 x margin); a box at 1-based grid (column, row) sits at ((column - 1) x column width,
// (row - 1) x row height). Box z 3, the table 4 above it.

#include "views/network/NetworkCellPainter.h"
#include "views/network/SelectedGraphicsItem.h"

#include <QFont>
#include <QLineF>
#include <QPolygonF>

#include <memory>
#include <optional>
#include <vector>

class CNetworkBoxTable;
class CNetworkDiagramRenderInfo;
class INetworkTaskItemModelTemplate;
class ITask;

class CBaseNetworkGraphTaskItem : public CSelectedGraphicsItem {
public:
    enum { Type = QGraphicsItem::UserType + 1 };

    // One cell of the laid-out grid: its place and its rectangle relative to the table.
    struct Cell {
        int row = 0;
        int column = 0;
        CNetworkCellPlace place;
        QRect rect;
    };

    // While one lives, boxes laid out alike (same shape, pen width, template and size) share one
    // outline and cell grid instead of each working out and keeping its own: a scene makes one
    // around a rebuild or a relayout of all its boxes, during which no style or template
    // changes. Boxes laid out outside a scope work out their own.
    class SharedLayoutScope {
    public:
        SharedLayoutScope();
        ~SharedLayoutScope();
        SharedLayoutScope(const SharedLayoutScope &) = delete;
        SharedLayoutScope &operator=(const SharedLayoutScope &) = delete;
    };

    CBaseNetworkGraphTaskItem(ITask *task, CNetworkDiagramRenderInfo *style, const bool *showOutlineSymbols,
                              int columnWidth, int rowHeight, int boxMargin);
    ~CBaseNetworkGraphTaskItem() override;
    CBaseNetworkGraphTaskItem(const CBaseNetworkGraphTaskItem &) = delete;
    CBaseNetworkGraphTaskItem &operator=(const CBaseNetworkGraphTaskItem &) = delete;

    // Height of one row of cells.
    virtual int tableRowHeight() const = 0;
    // Selects or deselects the box; selecting with the focus moves the scene's table onto the box
    // and gives the table the keyboard focus and the box the scene's focus (a box selected among
    // many, without the focus, leaves the table where it is). Deselecting takes the table off.
    virtual void setSelectedState(bool selected, bool giveFocus);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    void setGridPosition(int column, int row);
    // Computes outline, anchors, cell grid and progress marks again; the cell texts are read from
    // the task again at the next paint.
    void relayout();
    // Takes the style (null: keeps the current one); no relayout.
    void setStyle(CNetworkDiagramRenderInfo *style);
    void setStyleAndRelayout(CNetworkDiagramRenderInfo *style);
    // Takes the template and lays the box out again when it differs.
    void setTemplate(INetworkTaskItemModelTemplate *cells);
    // The scene's shared table (not owned); null: none.
    void setTable(CNetworkBoxTable *table) { m_table = table; }
    // Lets the scene know when an in-place edit of a cell begins and ends: the table's cell
    // delegate reaches the scene's onBeginInplaceEdit and onFinishInplaceEdit. Nothing without a
    // table or outside a scene.
    void connectEditSignals();

    // Inside the outline (odd-even) or on the outline button.
    bool containsScenePoint(const QPointF &point) const;
    // On the expand/collapse button while the scene shows outline symbols.
    bool hitsOutlineButton(const QPointF &point) const;
    // Whether the outline meets the rectangle (a rectangle without area meets nothing).
    bool intersectsSceneRect(const QRectF &rect) const;
    // The cell under a point in item coordinates; null outside the table.
    const Cell *cellAt(const QPointF &point) const;

    ITask *task() const { return m_task; }
    CNetworkDiagramRenderInfo *style() const { return m_style; }
    INetworkTaskItemModelTemplate *itemTemplate() const { return m_template; }
    const QPolygonF &outline() const { return m_outline; }
    QPointF rightAnchor() const { return m_rightAnchor; }
    QPointF leftAnchor() const { return m_leftAnchor; }
    const std::optional<QLineF> &progressLine() const { return m_progressLine; }
    const std::optional<QLineF> &completeLine() const { return m_completeLine; }
    // Where the table sits, item coordinates.
    QRectF tableRect() const { return m_tableRect; }
    const std::vector<Cell> &cells() const;
    const QRectF &outlineButtonRect() const { return m_outlineButtonRect; }
    QPointF previousPos() const { return m_previousPos; }
    int columnWidth() const { return m_columnWidth; }
    int rowHeight() const { return m_rowHeight; }
    int boxMargin() const { return m_boxMargin; }
    // Whether the scene's table is on this box now.
    bool carriesTable() const;
    // The box's place in its scene's box list (-1: none): the first of overlapping boxes wins.
    int listIndex() const { return m_listIndex; }
    void setListIndex(int index) { m_listIndex = index; }

private:
    // A cell's text as painted: elided to its width, with its font and alignment.
    struct PaintedText {
        QString text;
        QFont font;
        int alignment = 0;
        QRect band;  // where the text is drawn: its cell, widened into a neighbour's free room
    };

    // Outline, anchors, table and cells as the style, template and size give them.
    struct Layout {
        QPolygonF outline;
        QPolygonF corners;
        QPointF rightAnchor;
        QPointF leftAnchor;
        QRectF tableRect;
        std::shared_ptr<const std::vector<Cell>> cells;
    };
    Layout computeLayout() const;
    std::vector<Cell> layoutCells(int rows, int columns, const QRectF &tableRect) const;
    void paintCells(QPainter *painter) const;
    // Fills the painted texts from the task, once after each layout.
    void preparePaintedTexts(const QFont &base) const;

    CNetworkDiagramRenderInfo *m_style = nullptr;       // not owned
    ITask *m_task;                                       // not owned
    INetworkTaskItemModelTemplate *m_template = nullptr; // not owned
    CNetworkBoxTable *m_table = nullptr;                 // not owned
    QPolygonF m_outline;
    int m_columnWidth;
    int m_rowHeight;
    int m_boxMargin;
    QPointF m_rightAnchor;
    QPointF m_leftAnchor;
    QRectF m_outlineButtonRect;
    std::optional<QLineF> m_progressLine;
    std::optional<QLineF> m_completeLine;
    QPointF m_previousPos;
    const bool *m_showOutlineSymbols;  // the scene's flag; may be null
    QRectF m_tableRect;
    std::shared_ptr<const std::vector<Cell>> m_cells;  // shared by boxes laid out alike
    int m_listIndex = -1;
    mutable std::vector<PaintedText> m_painted;  // one per cell; empty until painted after a layout
};

/*
 * Draws one task box and keeps the geometry that painting, hit testing and links rely on. relayout
 * computes outline, anchors, table rectangle and cells, or takes them from a shared cache, and
 * clears the prepared texts; the next paint that draws the cells itself reads the texts from the
 * task again. A box has no outline until its first relayout. One table, owned elsewhere, can sit
 * on a box, and while it does the box leaves the drawing of its cells to it. The button pictures
 * and the layout cache are globals, each released when its use count falls to zero.
 */
#include "views/network/NetworkGraphTaskItem.h"

#include "model/ITask.h"
#include "views/network/NetworkBoxTable.h"
#include "views/network/NetworkCellData.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/INetworkTaskItemModelTemplate.h"
#include "widgets/NetworkBoxOutline.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {
// The outline button pictures, shared by all boxes: made by the first box, gone with the last.
struct CExpandCollapseBitmaps {
    QPixmap plus{QStringLiteral(":/GUI/Bitmaps/Plus.png")};    // collapsed
    QPixmap minus{QStringLiteral(":/GUI/Bitmaps/Minus.png")};  // expanded
};

// A pointer made on demand rather than a static object, because a QPixmap needs a running GUI
// application. Each acquireBitmaps call must be matched by one releaseBitmaps call, as the
// constructor and destructor do.
CExpandCollapseBitmaps *g_bitmaps = nullptr;
int g_bitmapUsers = 0;

CExpandCollapseBitmaps *acquireBitmaps() {
    if (g_bitmapUsers++ == 0)
        g_bitmaps = new CExpandCollapseBitmaps;
    return g_bitmaps;
}

void releaseBitmaps() {
    if (--g_bitmapUsers == 0) {
        delete g_bitmaps;
        g_bitmaps = nullptr;
    }
}

const QBrush &whiteBoxBrush() {
    static const QBrush brush(Qt::white, Qt::SolidPattern);
    return brush;
}
}  // namespace

// No layout happens here: relayout needs tableRowHeight, which is pure virtual and cannot be
// called while the base class is being constructed. setStyle only stores the pointer and asks for
// a repaint, so the first relayout has to come after construction.
CBaseNetworkGraphTaskItem::CBaseNetworkGraphTaskItem(ITask *task, CNetworkDiagramRenderInfo *style,
                                                     const bool *showOutlineSymbols, int columnWidth, int rowHeight,
                                                     int boxMargin)
    : m_task(task), m_columnWidth(columnWidth), m_rowHeight(rowHeight), m_boxMargin(boxMargin),
      m_showOutlineSymbols(showOutlineSymbols) {
    acquireBitmaps();
    setZValue(3);
    setFlag(ItemIsFocusable);
    setStyle(style);
}

CBaseNetworkGraphTaskItem::~CBaseNetworkGraphTaskItem() {
    // The table outlives the box, so it must be taken off before the box is gone; otherwise its
    // box pointer would refer to a destroyed item.
    if (carriesTable())
        m_table->detach();
    releaseBitmaps();
}

// The table itself is asked, and no flag is kept here, so attaching the table to another box ends
// this one's claim without any call to it.
bool CBaseNetworkGraphTaskItem::carriesTable() const { return m_table && m_table->box() == this; }

QRectF CBaseNetworkGraphTaskItem::boundingRect() const {
    return QRectF(0, 0, m_columnWidth - 2 * m_boxMargin, m_rowHeight - 2 * m_boxMargin);
}

// Remembers the position held before the move. Grid numbers start at 1: with columns 200 wide,
// column 3 gives x = (3 - 1) * 200 = 400.
void CBaseNetworkGraphTaskItem::setGridPosition(int column, int row) {
    m_previousPos = pos();
    setPos((column - 1) * m_columnWidth, (row - 1) * m_rowHeight);
}

// Styles are compared by pointer, so passing the same object again after changing its fields does
// nothing; such a change needs a relayout call of its own.
void CBaseNetworkGraphTaskItem::setStyle(CNetworkDiagramRenderInfo *style) {
    if (!style || style == m_style)
        return;
    m_style = style;
    if (carriesTable())
        m_table->attachTo(this);  // the cells take the new text colour and grid lines
    update();
}

void CBaseNetworkGraphTaskItem::connectEditSignals() {
    if (m_table && scene())
        m_table->connectEditSignals(scene());
}

void CBaseNetworkGraphTaskItem::setStyleAndRelayout(CNetworkDiagramRenderInfo *style) {
    // The test has to be made before setStyle, which makes both pointers equal; without it an
    // unchanged style would still cost a relayout.
    if (!style || style == m_style)
        return;
    setStyle(style);
    relayout();
}

void CBaseNetworkGraphTaskItem::setTemplate(INetworkTaskItemModelTemplate *cells) {
    if (cells == m_template)
        return;
    m_template = cells;
    relayout();
    if (carriesTable())
        m_table->attachTo(this);  // the table takes the new grid
}

namespace {
// What decides a box's layout (a shape above 8 keeps the anchors a box had), and the layouts
// worked out in the current shared-layout scope.
struct LayoutKey {
    QPointF rightAnchor;
    QPointF leftAnchor;
    int shape;
    double penWidth;
    const void *cells;
    int rowHeight;
    int columnWidth;
    int gridRowHeight;
    int margin;
    bool operator==(const LayoutKey &) const = default;
};

struct SharedBoxLayouts {
    // The layouts are kept as const void because Layout is a private type of the box class and
    // cannot be named here. The shared pointer still destroys them with the right type.
    std::vector<std::pair<LayoutKey, std::shared_ptr<const void>>> layouts;
};

SharedBoxLayouts *g_sharedLayouts = nullptr;
int g_sharedLayoutScopes = 0;
}  // namespace

CBaseNetworkGraphTaskItem::SharedLayoutScope::SharedLayoutScope() {
    // Scopes may nest: inner ones use the cache of the outermost, and the cache goes when the last
    // one ends.
    if (g_sharedLayoutScopes++ == 0)
        g_sharedLayouts = new SharedBoxLayouts;
}

CBaseNetworkGraphTaskItem::SharedLayoutScope::~SharedLayoutScope() {
    if (--g_sharedLayoutScopes == 0) {
        delete g_sharedLayouts;
        g_sharedLayouts = nullptr;
    }
}

const std::vector<CBaseNetworkGraphTaskItem::Cell> &CBaseNetworkGraphTaskItem::cells() const {
    static const std::vector<Cell> none;
    return m_cells ? *m_cells : none;
}

CBaseNetworkGraphTaskItem::Layout CBaseNetworkGraphTaskItem::computeLayout() const {
    Layout layout;
    // A shape above 8 leaves the anchors as they were.
    layout.rightAnchor = m_rightAnchor;
    layout.leftAnchor = m_leftAnchor;
    // The outline is inset by a third of the box margin on each side. With a column width of 200
    // and a margin of 12, the bounds are 176 wide, the inset is 4 and the outline gets 168.
    const double margin = m_boxMargin / 3.0;
    const QRectF bounds = boundingRect();
    const QSizeF inner(bounds.width() - 2 * margin, bounds.height() - 2 * margin);
    QRectF content;
    BoxOutlineParts parts;
    parts.contentRect = &content;
    parts.rightAnchor = &layout.rightAnchor;
    parts.leftAnchor = &layout.leftAnchor;
    parts.corners = &layout.corners;
    computeBoxOutline(inner, m_style ? m_style->borderShape() : 0, QPointF(margin, margin),
                      m_style ? m_style->penWidth() : 1.0, layout.outline, parts);
    const int rows = m_template ? m_template->rowCount() : 0;
    const int columns = m_template ? m_template->columnCount() : 0;
    // Rows are separated by one pixel, with none after the last: three rows of 20 give 21 * 3 - 1
    // = 62. Without rows the height is 0 instead of -1. The table is then centred vertically in
    // the content area, so 62 in a content height of 80 starts 9 below its top.
    const int tableHeight = rows > 0 ? (tableRowHeight() + 1) * rows - 1 : 0;
    layout.tableRect = QRectF(content.x(), content.y() + (content.height() - tableHeight) / 2,
                              std::floor(content.width()), tableHeight);
    layout.cells = std::make_shared<const std::vector<Cell>>(layoutCells(rows, columns, layout.tableRect));
    return layout;
}

void CBaseNetworkGraphTaskItem::relayout() {
    prepareGeometryChange();
    Layout own;
    const Layout *layout = &own;
    // Inside a scope, the first box with a given key computes the layout and later ones with an
    // equal key reuse it. The anchors held before the call are part of the key, since they can
    // pass through into the result.
    if (g_sharedLayouts) {
        const LayoutKey key{m_rightAnchor,     m_leftAnchor, m_style ? m_style->borderShape() : 0,
                            m_style ? m_style->penWidth() : 1.0,
                            m_template,        tableRowHeight(), m_columnWidth, m_rowHeight, m_boxMargin};
        std::shared_ptr<const void> found;
        for (const auto &[known, shared] : g_sharedLayouts->layouts)
            if (known == key)
                found = shared;
        if (!found) {
            found = std::make_shared<const Layout>(computeLayout());
            g_sharedLayouts->layouts.emplace_back(key, found);
        }
        layout = static_cast<const Layout *>(found.get());  // kept by the scope
    } else {
        own = computeLayout();
    }
    m_outline = layout->outline;  // shared data: the polygon is copied only when changed
    m_rightAnchor = layout->rightAnchor;
    m_leftAnchor = layout->leftAnchor;
    m_tableRect = layout->tableRect;
    // Shares ownership of the cell list, so the cells stay valid after the scope has deleted its
    // cache.
    m_cells = layout->cells;
    // An empty list makes paintCells read the texts again. Changed task data therefore shows in
    // the cells only after a relayout.
    m_painted.clear();
    const QPolygonF &corners = layout->corners;
    // The marks join opposite corners and need four of them. From 1 to 99 percent only the first
    // diagonal is set; at 100 the second completes the cross.
    if (corners.size() == 4) {
        const int percent = m_task ? m_task->GetPercentComplete() : 0;
        if (percent >= 1) {
            m_progressLine = QLineF(corners[0], corners[2]);
            if (percent < 100)
                m_completeLine.reset();
            else
                m_completeLine = QLineF(corners[1], corners[3]);
        } else if (scene()) {
            m_progressLine.reset();
            m_completeLine.reset();
        }
    }
    // The table rectangle may have moved or changed size, so a table sitting on this box has to be
    // placed again.
    if (carriesTable())
        m_table->follow(this);
    update();
}

// Walks the grid row by row and yields one cell per span, listed at its top-left position. The
// list is ordered by row and then column, which preparePaintedTexts relies on when it compares
// neighbours.
std::vector<CBaseNetworkGraphTaskItem::Cell> CBaseNetworkGraphTaskItem::layoutCells(int rows, int columns,
                                                                                  const QRectF &tableRect) const {
    std::vector<Cell> cells;
    if (rows <= 0 || columns <= 0)
        return cells;
    const int width = int(tableRect.width());
    const int columnWidth = width / columns;
    const int rowHeight = tableRowHeight();
    // Marks positions already taken by a span, so that they do not produce cells of their own.
    std::vector<char> covered(size_t(rows) * size_t(columns), 0);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (covered[size_t(row) * size_t(columns) + size_t(column)])
                continue;
            int rowSpan = 1, columnSpan = 1;
            if (m_template->cellSpan(row, column, rowSpan, columnSpan)) {
                // Spans from the template are clamped to the grid. In a grid of 4 rows, a span of
                // 5 starting at row 2 becomes 2, which keeps the writes to covered within bounds.
                rowSpan = qBound(1, rowSpan, rows - row);
                columnSpan = qBound(1, columnSpan, columns - column);
            } else {
                rowSpan = columnSpan = 1;
            }
            for (int r = row; r < row + rowSpan; ++r)
                for (int c = column; c < column + columnSpan; ++c)
                    covered[size_t(r) * size_t(columns) + size_t(c)] = 1;
            Cell cell;
            cell.row = row;
            cell.column = column;
            cell.place.rowSpan = rowSpan;
            cell.place.columnSpan = columnSpan;
            cell.place.lastRow = row + rowSpan >= rows;
            cell.place.lastColumn = column + columnSpan >= columns;
            const int left = column * columnWidth;
            // A cell that reaches the last column ends at the table edge and so takes what the
            // integer division left over: a width of 100 in 3 columns gives 33, 33 and 34.
            const int right = column + columnSpan >= columns ? width : (column + columnSpan) * columnWidth;
            // A span includes the separator pixels between its rows: two rows of 20 make a cell 41
            // high.
            cell.rect = QRect(left, row * (rowHeight + 1), right - left, rowSpan * (rowHeight + 1) - 1);
            cells.push_back(cell);
        }
    }
    return cells;
}

const CBaseNetworkGraphTaskItem::Cell *CBaseNetworkGraphTaskItem::cellAt(const QPointF &point) const {
    const QPointF local = point - m_tableRect.topLeft();
    for (const Cell &cell : cells())
        if (QRectF(cell.rect).adjusted(0, 0, 1, 1).contains(local))
            return &cell;
    return nullptr;
}

void CBaseNetworkGraphTaskItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    if (!painter || !m_task || !m_style)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(whiteBoxBrush());
    // A white ground goes under the fill because fill colours may be translucent, as the critical
    // defaults are; links or boxes behind would otherwise show through.
    painter->drawPolygon(m_outline, Qt::OddEvenFill);
    const QBrush &fill = m_style->isGradient() ? m_style->getBrush(boundingRect().height(), false)
                                               : m_style->getSolidBrush(false);
    const QPen border = m_style->makePen(false);
    painter->setBrush(fill);
    painter->setPen(border);
    painter->drawPolygon(m_outline, Qt::OddEvenFill);
    if (m_showOutlineSymbols && *m_showOutlineSymbols && m_task->IsSummary() && !m_outline.isEmpty() && g_bitmaps) {
        const QPixmap &minus = g_bitmaps->minus;
        const QPointF corner = m_outline.first();
        // The button hangs above and to the left of the outline's first point. Its rectangle is
        // set only here, so hitsOutlineButton finds nothing until the box has been painted with
        // its button.
        m_outlineButtonRect = QRectF(corner.x() - minus.width(), corner.y() - minus.height(), minus.width(),
                                     minus.height());
        painter->drawPixmap(m_outlineButtonRect.topLeft(), m_task->IsExpanded() ? minus : g_bitmaps->plus);
    }
    painter->setPen(border);
    if (m_progressLine)
        painter->drawLine(*m_progressLine);
    if (m_completeLine)
        painter->drawLine(*m_completeLine);
    // The table draws the cells while it sits on this box; painting them here too would draw the
    // texts twice.
    if (!carriesTable())
        paintCells(painter);
    painter->restore();
}

// Works in three passes whose order matters: read text and font for each cell, widen the bands
// using the unreduced fonts, then fit font and text to the final bands. The template is not
// checked for null because without one there are no cells.
void CBaseNetworkGraphTaskItem::preparePaintedTexts(const QFont &base) const {
    m_painted.clear();
    const std::vector<Cell> &cells = this->cells();
    m_painted.reserve(cells.size());
    for (const Cell &cell : cells) {
        PaintedText painted;
        painted.band = cell.rect;
        const QVariant text = networkCellData(m_template, m_task, cell.row, cell.column, Qt::DisplayRole);
        if (!text.isNull()) {
            const QVariant font = networkCellData(m_template, m_task, cell.row, cell.column, Qt::FontRole);
            painted.font = font.isNull() ? base : font.value<QFont>();
            painted.text = text.toString();
            painted.alignment = m_template->cellAlignment(cell.row, cell.column);
        }
        m_painted.push_back(std::move(painted));
    }
    // Without lines between the cells, a text too long for its cell runs on into the free room
    // of the next cell of its row when that one's text stands at its right edge (or is empty).
    const bool lines = m_style && m_style->showVerticalLines();
    // Comparing i + 1 with the size keeps an empty list from wrapping round, and leaves out the
    // last cell, which has no successor.
    for (size_t i = 0; i + 1 < cells.size() && !lines; ++i) {
        const Cell &cell = cells[i];
        const Cell &next = cells[i + 1];
        PaintedText &painted = m_painted[i];
        const PaintedText &after = m_painted[i + 1];
        if (next.row != cell.row || painted.text.isEmpty() ||
            (!after.text.isEmpty() && !(after.alignment & Qt::AlignRight)))
            continue;
        const int needed = networkCellTextWidth(painted.text, painted.font);
        if (needed <= cell.rect.width())
            continue;
        const int taken = after.text.isEmpty() ? 0 : networkCellTextWidth(after.text, after.font);
        const int spare = std::max(0, next.rect.width() - taken);
        // Grows by what is missing, but no further than the neighbour's free room. A text of 130
        // in a cell of 100, beside a cell of 100 whose text takes 80, gets min(20, 30) = 20 more
        // pixels.
        painted.band.setRight(cell.rect.right() + std::min(spare, needed - cell.rect.width()));
    }
    // A text still too long takes a somewhat smaller font rather than lose its end.
    for (PaintedText &painted : m_painted) {
        painted.font = fittingNetworkCellFont(painted.band, painted.text, painted.font);
        painted.text = elidedNetworkCellText(painted.band, painted.text, painted.font);
    }
}

void CBaseNetworkGraphTaskItem::paintCells(QPainter *painter) const {
    if (!m_template)
        return;
    const std::vector<Cell> &cells = this->cells();
    // Differing sizes mean that a layout has cleared the texts. The painter's font is the fallback
    // for cells without a font of their own and is taken only at this moment.
    if (m_painted.size() != cells.size())
        preparePaintedTexts(painter->font());
    painter->translate(m_tableRect.topLeft());
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells[i];
        const PaintedText &painted = m_painted[i];
        if (!painted.text.isEmpty())
            paintNetworkCellText(painter, painted.band, painted.text, painted.font, painted.alignment, m_style);
        // The grid uses the cell's own rectangle, not the widened band, so lines stay in place
        // when a text runs into the next cell.
        paintNetworkCellGrid(painter, cell.rect, cell.place, m_style);
    }
    painter->translate(-m_tableRect.topLeft());
}

void CBaseNetworkGraphTaskItem::setSelectedState(bool selected, bool giveFocus) {
    // Table and focus move only when the state really changes. The new state is stored at the end,
    // because this test needs the old one.
    if (selected != itemSelected()) {
        QGraphicsScene *owner = scene();
        if (selected) {
            // The table is attached before carriesTable is asked below, so a box selected with the
            // focus passes that test and hands the keyboard to the table.
            if (m_table && giveFocus)
                m_table->attachTo(this);
            if (giveFocus && owner)
                owner->setFocusItem(this, Qt::OtherFocusReason);
            if (carriesTable())
                m_table->takeFocus();
        } else {
            // The scene's focus is cleared only if this box holds it, so deselecting one box does
            // not take the focus from another.
            if (owner && owner->focusItem() == this)
                owner->setFocusItem(nullptr, Qt::OtherFocusReason);
            if (carriesTable())
                m_table->detach();
        }
    }
    setItemSelected(selected);
}

bool CBaseNetworkGraphTaskItem::containsScenePoint(const QPointF &point) const {
    // The button lies outside the outline's first corner, so it needs a test of its own for clicks
    // on it to count as hits on the box.
    return m_outline.containsPoint(mapFromScene(point), Qt::OddEvenFill) || hitsOutlineButton(point);
}

bool CBaseNetworkGraphTaskItem::hitsOutlineButton(const QPointF &point) const {
    if (!m_showOutlineSymbols || !*m_showOutlineSymbols)
        return false;
    return m_outlineButtonRect.contains(mapFromScene(point));
}

bool CBaseNetworkGraphTaskItem::intersectsSceneRect(const QRectF &rect) const {
    if (rect.width() <= 0 || rect.height() <= 0)
        return false;
    // Compares areas, not edges, so a rectangle lying wholly inside the box counts, and so does
    // one that encloses it.
    return !mapToScene(m_outline).intersected(QPolygonF(rect)).isEmpty();
}

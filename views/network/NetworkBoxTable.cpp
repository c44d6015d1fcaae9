/*
 * Lays a live table over one network box at a time, so that its cells can be selected and edited
 * in place. A single proxy, table and model are built once and moved from box to box: attachTo
 * binds them to a box, follow lays the grid out again when that box changes, and detach takes them
 * back out of the scene. The table must match the box's own painting in spans, row heights and
 * fonts, or the cells would shift when it appears.
 */
#include "views/network/NetworkBoxTable.h"

#include "views/network/NetworkCellPainter.h"
#include "views/network/NetworkDiagramRenderInfo.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskItemModel.h"
#include "views/sheet/editing/BaseDelegate.h"
#include "widgets/EditingTableView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

namespace {

// The table: no headers, no scrolling, transparent; arrow keys and the wheel go to the scene.
class CNetworkGraphTaskItemDataTable : public CEditingTableView {
public:
    CNetworkGraphTaskItemDataTable() {
        verticalHeader()->hide();
        // Rows as low as the box's cells: the header's least section height follows the font and
        // would push the last rows out of the box.
        verticalHeader()->setMinimumSectionSize(1);
        horizontalHeader()->hide();
        horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setShowGrid(false);
        setAutoScroll(false);
        setFrameShape(QFrame::NoFrame);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // The backgrounds are cleared on both the table and its viewport so that the box painted
        // beneath shows through.
        QPalette clear = palette();
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::Light,
                                         QPalette::Midlight, QPalette::Dark, QPalette::Mid, QPalette::Shadow})
            clear.setColor(role, Qt::transparent);
        setPalette(clear);
        viewport()->setPalette(clear);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent *event) override {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            event->ignore();
            return;
        default:
            CEditingTableView::keyPressEvent(event);
        }
    }
    // Hidden scroll bars do not stop scrolling from code, such as when a cell becomes current.
    // Ignoring it keeps the cells over those of the box.
    void scrollContentsBy(int, int) override {}
};

// Keeps its focus handling out of focus-out: the box decides when the table loses its cell.
class CNetworkGraphTaskItemDataTableProxy : public QGraphicsProxyWidget {
protected:
    void focusOutEvent(QFocusEvent *) override {}
};

// Paints the cells in the box style: text colour and grid lines.
class CNetworkGraphTaskItemDataDelegate : public CBaseDelegate {
public:
    explicit CNetworkGraphTaskItemDataDelegate(QTableView *table) : CBaseDelegate(table), table(table) {
        setOptions(HighlightSelection);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *editor = CBaseDelegate::createEditor(parent, option, index);
        // The editor would otherwise inherit the table's transparent palette and let the box show
        // through behind the text being typed.
        if (editor)
            editor->setPalette(QApplication::palette());
        return editor;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // The open editor stands in for this cell; painting its text as well could show both at
        // once.
        if (currentEditor() && editedIndex() == index)
            return;
        QStyleOptionViewItem textOption(option);
        if (style)
            textOption.palette.setBrush(QPalette::Text, QBrush(style->textColor()));
        // Skips the paint of CBaseDelegate, but the text still goes through the virtual
        // drawDisplay below. The grid lines follow afterwards, so they lie on top of the cell.
        QItemDelegate::paint(painter, textOption, index);
        if (!index.isValid() || !index.model())
            return;
        CNetworkCellPlace place;
        place.rowSpan = table->rowSpan(index.row(), index.column());
        place.columnSpan = table->columnSpan(index.row(), index.column());
        place.lastRow = index.row() == index.model()->rowCount() - 1;
        place.lastColumn = index.column() == index.model()->columnCount() - 1;
        painter->save();
        paintNetworkCellGrid(painter, option.rect, place, style);
        painter->restore();
    }

    CNetworkDiagramRenderInfo *style = nullptr;  // not owned
    QTableView *table;

protected:
    // A text too long for its cell takes a somewhat smaller font first, as the box paints it.
    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                     const QString &text) const override {
        QStyleOptionViewItem fitted(option);
        fitted.font = fittingNetworkCellFont(rect, text, option.font);
        // The metrics are replaced together with the font, so that the text is measured in the
        // size it is drawn in.
        fitted.fontMetrics = QFontMetrics(fitted.font);
        CBaseDelegate::drawDisplay(painter, fitted, rect, text);
    }
};

CNetworkGraphTaskItemDataTable *tableOf(QGraphicsProxyWidget *proxy) {
    return static_cast<CNetworkGraphTaskItemDataTable *>(proxy->widget());
}

}  // namespace

CNetworkBoxTable::CNetworkBoxTable() {
    auto *table = new CNetworkGraphTaskItemDataTable;
    m_model = new CNetworkTaskItemModel(nullptr, table);
    table->setModel(m_model);
    table->setItemDelegate(new CNetworkGraphTaskItemDataDelegate(table));
    m_proxy = new CNetworkGraphTaskItemDataTableProxy;
    // The proxy takes ownership of the table, so deleting the proxy in the destructor deletes the
    // table as well.
    m_proxy->setWidget(table);
    m_proxy->setZValue(4);
    m_proxy->setFocusPolicy(Qt::ClickFocus);
    m_proxy->hide();
}

CNetworkBoxTable::~CNetworkBoxTable() {
    detach();
    delete m_proxy;
}

QTableView *CNetworkBoxTable::table() const { return tableOf(m_proxy); }

QAbstractItemDelegate *CNetworkBoxTable::delegate() const { return table()->itemDelegate(); }

// A null box is ignored and leaves the present attachment alone. Calling it again for the same box
// skips the detach and refreshes task, template, style and layout.
void CNetworkBoxTable::attachTo(CBaseNetworkGraphTaskItem *box) {
    if (!box)
        return;
    if (m_box && m_box != box)
        detach();
    m_box = box;
    m_model->task = box->task();
    // The template has to be set before applyGrid, which takes the number of rows from the model.
    m_model->setItemTemplate(box->itemTemplate());
    static_cast<CNetworkGraphTaskItemDataDelegate *>(delegate())->style = box->style();
    // As a child of the box the proxy joins its scene and moves with it, and its position is
    // counted in box coordinates. A graphics item deletes its children, so detach has to run
    // before the box is destroyed.
    m_proxy->setParentItem(box);
    applyGrid(box);
    m_proxy->show();
}

// Calls for a box that does not hold the table have no effect.
void CNetworkBoxTable::follow(CBaseNetworkGraphTaskItem *box) {
    if (box == m_box)
        applyGrid(box);
}

void CNetworkBoxTable::applyGrid(CBaseNetworkGraphTaskItem *box) {
    QTableView *view = table();
    // Spans of the previous box would otherwise remain and overlap the new ones. Cells of one row
    // and one column are skipped because a table view needs no span for them.
    view->clearSpans();
    for (const CBaseNetworkGraphTaskItem::Cell &cell : box->cells())
        if (cell.place.rowSpan > 1 || cell.place.columnSpan > 1)
            view->setSpan(cell.row, cell.column, cell.place.rowSpan, cell.place.columnSpan);
    // The rows keep the box's pitch: a row and the line under it, the last row without one.
    const int rows = m_model->rowCount();
    for (int row = 0; row < rows; ++row)
        view->setRowHeight(row, box->tableRowHeight() + (row + 1 < rows ? 1 : 0));
    const QRectF rect = box->tableRect();
    m_proxy->setPos(rect.topLeft());
    m_proxy->resize(rect.width(), rect.height());
}

void CNetworkBoxTable::detach() {
    if (!m_box)
        return;
    // The editor is closed first, while the model still has the task and template that the edited
    // index belongs to; the model is emptied only at the end.
    QTableView *view = table();
    if (QAbstractItemDelegate *cellDelegate = delegate())
        if (auto *base = dynamic_cast<CBaseDelegate *>(cellDelegate); base && base->currentEditor())
            view->closePersistentEditor(base->editedIndex());
    view->clearFocus();
    view->clearSelection();
    m_proxy->hide();
    m_proxy->setParentItem(nullptr);
    // Clearing the parent leaves the proxy in the scene as a top-level item. Removing it returns
    // ownership to this object, so the proxy outlives the scene and can be used for the next box.
    if (QGraphicsScene *owner = m_proxy->scene())
        owner->removeItem(m_proxy);
    m_model->setItemTemplate(nullptr);
    m_model->task = nullptr;
    m_box = nullptr;
}

void CNetworkBoxTable::takeFocus() {
    if (m_box)
        table()->setFocus(Qt::MouseFocusReason);
}

// The point is in the box's own coordinates. Where no cell lies under it, the result is false and
// the current cell stays as it was.
bool CNetworkBoxTable::selectCellAt(const QPointF &itemPoint) {
    if (!m_box)
        return false;
    const CBaseNetworkGraphTaskItem::Cell *cell = m_box->cellAt(itemPoint);
    if (!cell)
        return false;
    table()->setCurrentIndex(m_model->index(cell->row, cell->column));
    return true;
}

// Only one receiver is served at a time. Passing the same one again returns early, since a second
// connection would deliver each signal twice.
void CNetworkBoxTable::connectEditSignals(QObject *receiver) {
    if (!receiver || receiver == m_editReceiver)
        return;
    QAbstractItemDelegate *cells = delegate();
    if (!cells)
        return;
    // Drops every connection from the delegate to the former receiver, not just the two made
    // below.
    if (m_editReceiver)
        QObject::disconnect(cells, nullptr, m_editReceiver.data(), nullptr);
    // The slots are found by name at run time, so the receiver must declare both of them; they
    // take no arguments, and the index and the flag sent are dropped.
    QObject::connect(cells, SIGNAL(beginInplaceEdit(QModelIndex)), receiver, SLOT(onBeginInplaceEdit()));
    QObject::connect(cells, SIGNAL(editorClosed(bool)), receiver, SLOT(onFinishInplaceEdit()));
    m_editReceiver = receiver;
}

/*
 * Keeps the rows of a sheet as high as their cell texts need, measuring them only when they come
 * into view. Model changes, showing, resizing and scrolling all lead to measureRowsInView, which
 * finds the visual range, skips the rows marked in m_measured and lets measureRows enlarge the
 * rest. The marks are kept by logical row and must match count(), so they are reset whenever the
 * two differ. Automatic growth raises m_maxRowHeight, while a drag by the user is held below it.
 * The row position map and the cached size hint are dropped on model and layout changes and
 * rebuilt on demand.
 */
#include "views/sheet/table/BaseViewVerticalHeader.h"

#include "engine/IDocument.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "views/framework/ITableInterfaces.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QUndoStack>

CBaseViewVerticalHeader::CBaseViewVerticalHeader(IBaseTableView *view, QWidget *parent)
    : CSizeRollbackHeader(Qt::Vertical, parent), m_view(view), m_positions(std::make_unique<CRowPositionMap>(this)) {
    // The resize mode set here for the whole header is the one applyResizeMode compares with, so
    // only rows that differ from it get a mode of their own.
    setSectionsClickable(true);
    setSectionsMovable(false);
    // Rows with a task can be resized and are the many: they take the header's own mode, and only
    // the empty rows below the plan are fixed each. A row of another mode than the header's is
    // carried through every change of the sheet's order by a persistent index of its own, which at
    // 100,000 rows took about half of each edit's refresh.
    setSectionResizeMode(QHeaderView::Interactive);
    // A new count makes the marks useless as they are indexed by logical row; clearing them has
    // the rows measured again when next in view.
    connect(this, &QHeaderView::sectionCountChanged, this, [this] {
        m_sizeHintCache = QSize();
        m_measured.assign(size_t(count()), false);
    });
    // Hiding one row and showing another keeps both counts: the map rebuilds on either change.
    connect(this, &QHeaderView::sectionResized, this, [this](int, int oldSize, int newSize) {
        // A hide is reported as a new size of 0 and a show as an old size of 0. Going from 20 to 0
        // drops the map, while going from 20 to 35 keeps it, since the same rows stay visible.
        if (oldSize == 0 || newSize == 0)
            m_positions->invalidate();
    });
}

CBaseViewVerticalHeader::~CBaseViewVerticalHeader() = default;

// The document and its undo stack are set before the virtual buildRowMenu runs, so an override can
// already use document(). A null document clears both.
void CBaseViewVerticalHeader::attachToDocument(IMainFrame *frame, IDocument *document) {
    m_document = document;
    setUndoStack(document ? document->GetUndoStack() : nullptr);
    buildRowMenu(frame);
}

// Takes ownership of the menu. The earlier one is deleted unless someone else shares it, so a
// pointer from rowMenu() must not be kept across a rebuild.
void CBaseViewVerticalHeader::setRowMenu(QMenu *menu) { m_rowMenu.reset(menu); }

// The old model is disconnected before the base call because model() returns the new one
// afterwards. A null model gets no connections.
void CBaseViewVerticalHeader::setModel(QAbstractItemModel *newModel) {
    if (QAbstractItemModel *old = model())
        disconnect(old, nullptr, this, nullptr);
    CSizeRollbackHeader::setModel(newModel);
    m_sizeHintCache = QSize();
    m_positions->invalidate();
    if (newModel) {
        connect(newModel, &QAbstractItemModel::headerDataChanged, this, &CBaseViewVerticalHeader::hdrDataChanged);
        connect(newModel, &QAbstractItemModel::layoutChanged, this, &CBaseViewVerticalHeader::onModelChanged);
        connect(newModel, &QAbstractItemModel::dataChanged, this, &CBaseViewVerticalHeader::onDataChanged);
    }
}

// A row is resizable only if the view says it is not empty; without a view every row is fixed. The
// comparison avoids setting a mode that already holds, which matters as fitRows passes over all
// rows.
void CBaseViewVerticalHeader::applyResizeMode(int row) {
    const QHeaderView::ResizeMode mode = m_view && !m_view->isEmptyRow(row) ? QHeaderView::Interactive : QHeaderView::Fixed;
    if (sectionResizeMode(row) != mode)
        setSectionResizeMode(row, mode);
}

// Accepts the range in either order, but drops it whole when it reaches outside the header: with
// 10 rows, a change of 8 to 12 does nothing, not even for rows 8 and 9.
void CBaseViewVerticalHeader::hdrDataChanged(Qt::Orientation orientation, int first, int last) {
    if (orientation != Qt::Vertical)
        return;
    if (first > last)
        std::swap(first, last);
    if (first < 0 || last >= count())
        return;
    m_sizeHintCache = QSize();
    for (int row = first; row <= last; ++row)
        applyResizeMode(row);
}

// Rows may have changed places, so the map and the width hint go first. Both are dropped even
// while the header is hidden, when fitRows itself returns at once.
void CBaseViewVerticalHeader::onModelChanged() {
    m_positions->invalidate();
    m_sizeHintCache = QSize();
    fitRows();
}

// The modes are set for every row, the heights only for those in view. Clearing the marks does not
// shrink anything, because measureRows can only enlarge a row.
void CBaseViewVerticalHeader::fitRows() {
    if (!isVisible() || !model())
        return;
    const int rows = count();
    for (int row = 0; row < rows; ++row)
        applyResizeMode(row);
    m_measured.assign(size_t(rows), false);
    measureRowsInView();
}

// Gives visual indexes, which the caller turns into logical rows. When it returns false, first and
// last keep the values they had.
bool CBaseViewVerticalHeader::rowsInView(int &first, int &last) const {
    if (count() == 0 || height() <= 0)
        return false;
    const int top = visualIndexAt(0);
    if (top < 0)
        return false;
    // No row lies at the lowest pixel when the rows end above it. Five rows of 20 in a header 300
    // high give -1 at 299, so the last row, 4, is taken.
    const int bottom = visualIndexAt(height() - 1);
    first = top;
    last = bottom < 0 ? count() - 1 : bottom;
    return true;
}

void CBaseViewVerticalHeader::measureRowsInView() {
    if (!isVisible() || !model() || !m_view)
        return;
    if (m_measured.size() != size_t(count()))
        m_measured.assign(size_t(count()), false);
    int firstVisual = 0;
    int lastVisual = 0;
    if (!rowsInView(firstVisual, lastVisual))
        return;
    const QList<int> columns = measuredColumns();
    int enlarged = -1;
    int firstEnlarged = -1;
    // A row that grows pushes the later ones down: the rows in view are found again.
    for (int visual = firstVisual; visual <= lastVisual && visual < count(); ++visual) {
        // The loop runs in visual order, but marks, sizes and model rows go by logical index.
        const int row = logicalIndex(visual);
        if (row < 0 || m_measured[size_t(row)])
            continue;
        // Marked before it is measured, so that a call coming back here through the signals of the
        // resize would find this row done.
        m_measured[size_t(row)] = true;
        const int before = sectionSize(row);
        const int height = measureRows(row, row, columns);
        if (height != -1) {
            enlarged = std::max(enlarged, height);
            if (firstEnlarged == -1)
                firstEnlarged = row;
            // With rows of 20 in a header 100 high, rows 0 to 4 are in view; once row 0 grows to
            // 60, only 0 to 2 are, and the loop ends there. Rows pushed out stay unmarked and are
            // measured when scrolled to.
            if (sectionSize(row) != before)
                rowsInView(firstVisual, lastVisual);
        }
    }
    if (enlarged != -1) {
        // The maximum only rises here, so the rows just enlarged are not cut back: with 30 set and
        // a row grown to 45 it becomes 45.
        setMaxRowHeight(std::max(m_maxRowHeight, enlarged));
        // The chart beside the sheet places its bars again, as after a row resized by hand.
        emit endOfSectionResizing(firstEnlarged, m_positions->positionOf(firstEnlarged));
    }
}

// Without a QTableView as parent no column counts as hidden, and all columns are returned.
QList<int> CBaseViewVerticalHeader::measuredColumns() const {
    // Texts of hidden columns are not shown, so they do not size their rows.
    const auto *table = qobject_cast<const QTableView *>(parentWidget());
    QList<int> columns;
    const int columnCount = model() ? model()->columnCount() : 0;
    for (int column = 0; column < columnCount; ++column) {
        if (!table || !table->isColumnHidden(column))
            columns.append(column);
    }
    return columns;
}

// The height depends on the font and the number of lines, so one "X" stands for any single line.
// Texts with line breaks are measured on each call.
int CBaseViewVerticalHeader::textHeight(const QString &text, const QFont &font) const {
    // A single line needs the same height whatever its words: measured once per font.
    const bool singleLine = !text.contains(QLatin1Char('\n'));
    if (singleLine) {
        const auto known = m_lineHeights.constFind(font);
        if (known != m_lineHeights.cend())
            return *known;
    }
    QStyleOptionHeader option;
    option.initFrom(this);
    option.text = singleLine ? QStringLiteral("X") : text;
    // Must follow initFrom, which fills in the metrics of the header's own font.
    option.fontMetrics = QFontMetrics(font);
    const int height = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).height();
    if (singleLine)
        m_lineHeights.insert(font, height);
    return height;
}

// Handles changed cells in two ways: a visible header clears the marks and measures what is in
// view, a hidden one measures the whole changed range at once.
void CBaseViewVerticalHeader::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight) {
    if (!model() || !topLeft.isValid() || !bottomRight.isValid() || !m_view)
        return;
    if (m_measured.size() != size_t(count()))
        m_measured.assign(size_t(count()), false);
    // Cut to the existing rows, which keeps the indexes into m_measured valid: with 10 rows, a
    // change of 8 to 14 handles 8 and 9.
    const int firstRow = std::max(0, topLeft.row());
    const int lastRow = std::min(bottomRight.row(), count() - 1);
    if (!isVisible()) {
        // A hidden row header knows no rows in view: the changed ones are measured now.
        const int height = measureRows(firstRow, lastRow, measuredColumns());
        for (int row = firstRow; row <= lastRow; ++row)
            m_measured[size_t(row)] = true;
        if (height != -1)
            setMaxRowHeight(std::max(m_maxRowHeight, height));
        return;
    }
    for (int row = firstRow; row <= lastRow; ++row)
        m_measured[size_t(row)] = false;
    measureRowsInView();
}

// Raises each row to its highest text and never lowers one. Texts needing 18 and 34 take a row of
// 20 to 34, while a row of 40 stays and adds nothing to the result. Callers must have checked the
// model and m_view, as both are used here without a test.
int CBaseViewVerticalHeader::measureRows(int first, int last, const QList<int> &columns) {
    QAbstractItemModel *itemModel = model();
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    int enlarged = -1;
    for (int row = first; row <= last; ++row) {
        // A hidden row has size 0, so any text would seem to need more room.
        if (isSectionHidden(row) || m_view->isEmptyRow(row))
            continue;
        int needed = 0;
        for (int column : columns) {
            const QModelIndex index = itemModel->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            // A cell without a font of its own is drawn in the font of the parent view, not in
            // that of the header.
            needed = std::max(needed, textHeight(text, font.canConvert<QFont>() ? font.value<QFont>() : owner->font()));
        }
        if (needed > sectionSize(row)) {
            resizeSection(row, needed);
            enlarged = std::max(enlarged, needed);
        }
    }
    return enlarged;
}

// Cuts every higher row down to the new maximum: 40 turns heights of 20, 55 and 30 into 20, 40 and
// 30. A value of -1 removes the limit and leaves all rows as they are.
void CBaseViewVerticalHeader::setMaxRowHeight(int height) {
    if (height == m_maxRowHeight)
        return;
    m_maxRowHeight = height;
    if (height == -1)
        return;
    for (int row = 0; row < count(); ++row) {
        if (sectionSize(row) > height)
            resizeSection(row, height);
    }
}

// The dragged row is asked for after the base class has handled the press; -1 means that no edge
// was taken. A begin signal sent here is matched by the end signal on release.
void CBaseViewVerticalHeader::mousePressEvent(QMouseEvent *event) {
    CSizeRollbackHeader::mousePressEvent(event);
    m_resizingRow = resizingSection();
    if (m_resizingRow != -1)
        emit beginOfSectionResizing(m_resizingRow, m_positions->positionOf(m_resizingRow));
}

// The base class first follows the cursor, then the row is set back to the limit: dragged to 70
// with a maximum of 50, it ends at 50.
void CBaseViewVerticalHeader::mouseMoveEvent(QMouseEvent *event) {
    CSizeRollbackHeader::mouseMoveEvent(event);
    if (m_resizingRow != -1 && (event->buttons() & Qt::LeftButton) && m_maxRowHeight != -1 &&
        sectionSize(m_resizingRow) > m_maxRowHeight)
        resizeSection(m_resizingRow, m_maxRowHeight);
}

// The row is remembered and the member cleared before the base call, so the drag is over for
// anything that call sets off. The signal comes last, when the release has been handled.
void CBaseViewVerticalHeader::mouseReleaseEvent(QMouseEvent *event) {
    const int row = m_resizingRow;
    m_resizingRow = -1;
    CSizeRollbackHeader::mouseReleaseEvent(event);
    if (row != -1)
        emit endOfSectionResizing(row, m_positions->positionOf(row));
}

void CBaseViewVerticalHeader::contextMenuEvent(QContextMenuEvent *event) {
    if (m_rowMenu)
        m_rowMenu->exec(event->globalPos());
    CSizeRollbackHeader::contextMenuEvent(event);
}

// Only the width comes from the text; the height is replaced by the minimum section size, as
// content heights are the work of measureRows. Bold metrics leave room for a number drawn in bold.
QSize CBaseViewVerticalHeader::sectionSizeFromContents(int logicalIndex) const {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    if (model())
        option.text = model()->headerData(logicalIndex, Qt::Vertical, Qt::DisplayRole).toString();
    QFont bold = font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    int height = minimumSectionSize();
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        height += style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this);
    size.setHeight(height);
    return size;
}

// Looks from the bottom for the first shown row that has header data and caches its size. The
// empty size is not cached, so a header without numbers looks again on each call.
QSize CBaseViewVerticalHeader::sizeHint() const {
    if (m_sizeHintCache.isValid())
        return m_sizeHintCache;
    if (!model() || count() == 0)
        return QSize(0, 0);
    m_positions->update();
    // The last visible row with a number has the widest one.
    for (int row = count() - 1; row >= 0; --row) {
        if (isSectionHidden(row))
            continue;
        if (model()->headerData(row, Qt::Vertical, Qt::DisplayRole).isValid()) {
            m_sizeHintCache = sectionSizeFromContents(row);
            return m_sizeHintCache;
        }
    }
    return QSize(0, 0);
}

void CBaseViewVerticalHeader::setVisible(bool visible) {
    CSizeRollbackHeader::setVisible(visible);
    // A header that became visible has had its show event, which fitted the rows.
    if (visible)
        m_positions->update();
}

void CBaseViewVerticalHeader::showEvent(QShowEvent *event) {
    CSizeRollbackHeader::showEvent(event);
    // The header can be shown many times; the unique connection keeps the scroll bar from calling
    // the slot once for each showing. It needs a member function, as a lambda cannot be compared.
    m_positions->update();
    // Rows scrolled into view are measured then.
    if (const auto *table = qobject_cast<const QTableView *>(parentWidget()))
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &CBaseViewVerticalHeader::measureRowsInView,
                Qt::UniqueConnection);
    // The header counts as visible by now, so fitRows does the work it skipped while hidden.
    fitRows();
}

// A higher header brings more rows into view. Those already marked are passed over, so frequent
// resizes stay cheap.
void CBaseViewVerticalHeader::resizeEvent(QResizeEvent *event) {
    CSizeRollbackHeader::resizeEvent(event);
    measureRowsInView();
}

// The new menu is set before the frame is tested, so without a frame the header has an empty menu
// and not the previous one.
void CObjectsViewVerticalHeader::buildRowMenu(IMainFrame *frame) {
    auto *menu = new QMenu();
    setRowMenu(menu);
    if (!frame)
        return;
    using namespace CommandId;
    const char *const ids[] = {Edit_Cut,  Edit_Copy,        Edit_Paste,      Separator,         Insert_Rows,
                               Delete_Rows, Separator,      Edit_Go_To,      Edit_Find,         Edit_Replace,
                               Separator, Task_Information, show_Task_Notes, Separator,         Outlining_Outdent,
                               Outlining_Indent};
    for (const char *id : ids) {
        // Commands for which the frame returns no action are left out. The menu does not take
        // ownership of an action added this way.
        if (QAction *action = frame->createAction(QString::fromLatin1(id)))
            menu->addAction(action);
    }
}

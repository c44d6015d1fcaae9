// CBaseTableView: keys, mouse, drag and drop, the context menu, formats, hyperlinks and menus.

#include "views/sheet/table/BaseTableView.h"

#include "commands/EmptyMacroDrop.h"
#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "ui/ExceptionReport.h"
#include "ui/MainFrame.h"
#include "views/sheet/models/BaseProxyModel.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/table/BaseTableViewHeader.h"
#include "widgets/hyperlink/HyperLinkDlg.h"
#include "widgets/hyperlink/HyperLinkEditPanel.h"

#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimerEvent>
#include <QUndoStack>

// Handles each way of opening a cell editor. Triggers that m_secondClick does not count as a click
// go straight to the base class, and an editor that opens is handed to m_touch. A click first
// gives an open editor or the delegate its chance, and otherwise only starts the wait, which
// timerEvent completes.
bool CBaseTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // The wait for a double click after a click on the selected cell is kept here (see
    // CSecondClickWait): a key typed during it opens the editor with that key in it.
    if (!m_secondClick.isClick(trigger)) {
        if (!CBaseTableViewWithExtVHdr::edit(index, trigger, event))
            return false;
        // A typed key opened the editor and goes into it; any other way opens it untouched.
        const bool byKey = trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress;
        // The base call can return true without an editor, when the delegate consumed the event
        // itself, so the widget is looked up and may be null. Only for a typed key does the watch
        // get the key's text; otherwise it gets an empty string.
        if (QWidget *editor = indexWidget(index))
            m_touch.watch(editor, byKey, byKey ? static_cast<QKeyEvent *>(event)->text() : QString());
        return true;
    }
    // An open editor takes the focus, the delegate takes its mouse event (an outline symbol).
    if (CBaseTableViewWithExtVHdr::edit(index, NoEditTriggers, event))
        return true;
    return m_secondClick.start(*this, index);
}

// Ends the wait that edit started. The base view runs timers of its own through this handler, so a
// timer that is not the wait's must be passed on.
void CBaseTableView::timerEvent(QTimerEvent *event) {
    if (!m_secondClick.owns(event)) {
        CBaseTableViewWithExtVHdr::timerEvent(event);
        return;
    }
    const QModelIndex clicked = m_secondClick.take();
    // During the wait the row may have gone or the current cell moved, so the editor opens only if
    // the clicked cell is still current and nothing is being edited. edit(index) re-enters the
    // override above with AllEditTriggers and no event, so the editor counts as untouched.
    if (clicked.isValid() && clicked == currentIndex() && state() != EditingState)
        edit(clicked);
}

void CBaseTableView::focusOutEvent(QFocusEvent *event) {
    // A click's editor waits for no second click once the focus has gone: to a dialog opened by a
    // shortcut (the editor would open behind it and take the keys meant for the plan after it
    // closes), to another view or to another program.
    m_secondClick.stop();
    CBaseTableViewWithExtVHdr::focusOutEvent(event);
}

void CBaseTableView::keyPressEvent(QKeyEvent *event) {
    // Both keys open the editor without passing the event on, so the space is not typed into the
    // cell.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_F2) {
        event->accept();
        edit(currentIndex());
        return;
    }
    // Fully selected rows take precedence: one such row is enough for Delete to go to the sheet's
    // deleteRows hook. Only a selection without a complete row has its cells cleared.
    if (event->key() == Qt::Key_Delete && m_tableModel && selectionModel()) {
        const QModelIndexList rows = selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            runReportingExceptions([&] { deleteRows(rows); });
            clearSelection();
        } else {
            clearSelectedCells();
        }
        event->accept();
        return;
    }
    CBaseTableViewWithExtVHdr::keyPressEvent(event);
}

// Clears formats and values of the selected cells as one undo step. Deferred edits are flushed
// twice: before the step, to keep earlier typing out of it, and inside it, to bring these changes
// in.
void CBaseTableView::clearSelectedCells() {
    QAbstractItemModel *itemModel = model();
    const QModelIndexList cells = selectedIndexes();
    if (!itemModel || cells.isEmpty())
        return;
    QUndoStack *undoStack = m_document ? m_document->GetUndoStack() : nullptr;
    // Edits typed before stay steps of their own.
    if (m_tableModel)
        m_tableModel->flushDeferredEdits();
    // Read after the first flush, since that may push steps itself. With an index of 7 here, the
    // macro alone makes it 8, which equals steps + 1, and the last entry is then offered to
    // dropEmptyLastEntry.
    const int steps = undoStack ? undoStack->index() : 0;
    runReportingExceptions([&] {
        CUndoStackMacroGuard macro(undoStack, tr("Delete Item(s)"));
        bool formatCleared = false;
        // Each cell is written in both roles. Start, Finish and Duration cells lose their format
        // but keep their value.
        for (const QModelIndex &cell : cells) {
            formatCleared |= itemModel->setData(cell, QVariant(), CBaseTableModel::ResetFormatRole);
            const int type = columnTypeOf(cell);
            if (type != StartColumn && type != FinishColumn && type != DurationColumn)
                itemModel->setData(cell, QVariant(), Qt::EditRole);
        }
        // The cells are written inside the step, which so holds what the Delete changed.
        if (m_tableModel)
            m_tableModel->flushDeferredEdits();
        // One signal for the whole selection, and only if at least one cell accepted the format
        // reset.
        if (formatCleared)
            emit OnTableSelectionChanged();
    });
    // A Delete that changed nothing (cells already empty, or values that cannot be cleared)
    // leaves no step to undo.
    if (undoStack && undoStack->index() == steps + 1)
        dropEmptyLastEntry(undoStack);
}

// Shows the hand over link, address, sub-address and e-mail cells that have text; an empty cell of
// these columns keeps the arrow. mouseMoveEvent asks for this on each move.
QCursor CBaseTableView::cursorForIndex(const QModelIndex &index, const QPoint &) {
    if (index.isValid()) {
        const int type = columnTypeOf(index);
        if ((type == HyperlinkColumn || type == AddressColumn || type == SubAddressColumn || type == EmailColumn) &&
            !index.data(Qt::DisplayRole).toString().isEmpty())
            return QCursor(Qt::PointingHandCursor);
    }
    return QCursor(Qt::ArrowCursor);
}

namespace {
// One runner shared by all views, created on first use. It starts empty, which
// startDragOfSelection takes as the sign to use QDrag.
CBaseTableView::DragRunner &dragRunner() {
    static CBaseTableView::DragRunner runner;
    return runner;
}
}  // namespace

void CBaseTableView::setDragRunner(DragRunner runner) { dragRunner() = std::move(runner); }

void CBaseTableView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && canStartDrag()) {
        // Position and selection state are recorded before the base class sees the press, because
        // its handling changes the selection and the pressed cell would then look selected every
        // time.
        m_dragPressPosition = event->position().toPoint();
        const QModelIndex pressed = indexAt(m_dragPressPosition);
        m_pressOnSelection = pressed.isValid() && selectionModel() && selectionModel()->isSelected(pressed);
    }
    CBaseTableViewWithExtVHdr::mousePressEvent(event);
}

void CBaseTableView::mouseMoveEvent(QMouseEvent *event) {
    const QPoint position = event->position().toPoint();
    const QCursor cursor = cursorForIndex(indexAt(position), position);
    // A move that changes the cursor shape does only that. The drag check and the base handling
    // resume with the next move.
    if (cursor.shape() != viewport()->cursor().shape()) {
        viewport()->setCursor(cursor);
        event->accept();
        return;
    }
    const bool dragKey = (event->modifiers() & Qt::AltModifier) || (m_pressOnSelection && dragsSelectionWithoutAlt());
    // The distance keeps a slightly shaky click from becoming a drag. With a start distance of 10,
    // a move from (20, 20) to (26, 25) measures 6 + 5 = 11 and starts one.
    if (canStartDrag() && (event->buttons() & Qt::LeftButton) && dragKey &&
        (position - m_dragPressPosition).manhattanLength() > QApplication::startDragDistance()) {
        startDragOfSelection();
    }
    CBaseTableViewWithExtVHdr::mouseMoveEvent(event);
}

// Packs the selection into mime data and runs the drag. The data belongs to this method until it
// is handed over: it is deleted when the sheet fills nothing in, otherwise the runner or the QDrag
// takes it.
void CBaseTableView::startDragOfSelection() {
    if (!canStartDrag())
        return;
    const QModelIndexList selected = selectedIndexes();
    if (selected.isEmpty())
        return;
    QMimeData *data = createMimeData();
    QPixmap pixmap;
    if (!data || !fillMimeData(selected, data, &pixmap)) {
        delete data;
        return;
    }
    // Cleared before the drag runs, so that later moves of the same press do not start another one
    // without Alt.
    m_pressOnSelection = false;
    if (dragRunner()) {
        dragRunner()(this, data, pixmap);
        return;
    }
    // Must be on the heap, as Qt disposes of the drag object after the drag. Its parent is this
    // view, which acceptsDropEvent later compares with the event's source.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    // Only linking is offered, the same action the drag handlers below set.
    drag->exec(Qt::LinkAction);
}

void CBaseTableView::mouseReleaseEvent(QMouseEvent *event) {
    CBaseTableViewWithExtVHdr::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_tableModel)
        return;
    QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // indexAt gives an index of the view's model, which is the proxy when there is one, while
    // followHyperlinkAt belongs to the table model. The index is therefore mapped to the source
    // first.
    if (index.model() != m_tableModel && m_proxyModel)
        index = m_proxyModel->mapToSource(index);
    runReportingExceptions([&] { m_tableModel->followHyperlinkAt(index); });
}

void CBaseTableView::leaveEvent(QEvent *event) {
    CBaseTableViewWithExtVHdr::leaveEvent(event);
    viewport()->setCursor(Qt::ArrowCursor);
}

void CBaseTableView::contextMenuEvent(QContextMenuEvent *event) {
    if (!m_contextMenu)
        return;
    m_contextMenu->move(event->globalPos());
    // Emitted before exec, which blocks until the menu closes, so directly connected receivers can
    // update the commands before they are shown.
    emit OnUpdateUIState();
    m_contextMenu->exec(event->globalPos());
}

// The test shared by the enter, move and drop handlers. A drag from another program has no source
// object and is refused, as is one that began in this view. canDropData comes last, so the sheet
// is asked only about existing data.
bool CBaseTableView::acceptsDropEvent(QDropEvent *event) {
    return acceptsDrops() && event->source() && event->source() != this && event->source() != viewport() &&
           event->mimeData() && canDropData(event->mimeData(), event->position().toPoint());
}

void CBaseTableView::dragEnterEvent(QDragEnterEvent *event) {
    // Qt delivers moves and the drop only to a widget that accepted the enter event.
    if (acceptsDropEvent(event)) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    CBaseTableViewWithExtVHdr::dragEnterEvent(event);
}

void CBaseTableView::dragMoveEvent(QDragMoveEvent *event) {
    // Tested again on every move, because the sheet's answer may depend on the position under the
    // pointer.
    if (acceptsDropEvent(event)) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    CBaseTableViewWithExtVHdr::dragMoveEvent(event);
}

void CBaseTableView::dropEvent(QDropEvent *event) {
    if (acceptsDropEvent(event)) {
        event->setDropAction(Qt::LinkAction);
        event->acceptProposedAction();
        // The sheet's dropData runs inside the exception reporter, so the drop is handled like the
        // other edits started from events.
        runReportingExceptions([&] { dropData(event->mimeData(), event->position().toPoint()); });
        event->accept();
        return;
    }
    CBaseTableViewWithExtVHdr::dropEvent(event);
}

// --- formats and hyperlinks ------------------------------------------------------------------------

namespace {
CBaseTableView::FormatApplier &formatApplier() {
    static CBaseTableView::FormatApplier applier;
    return applier;
}
}  // namespace

void CBaseTableView::setFormatApplier(FormatApplier applier) { formatApplier() = std::move(applier); }

// The common end of the font and colour commands. An installed applier takes over completely;
// without one the value is written to each selected cell, with no undo step made here, and the
// viewport is repainted.
void CBaseTableView::applyCellFormat(int role, const QVariant &value) {
    if (formatApplier()) {
        formatApplier()(*this, role, value);
        return;
    }
    QAbstractItemModel *cells = formatModel();
    if (!cells)
        return;
    runReportingExceptions([&] {
        for (const QModelIndex &index : selectedCells())
            cells->setData(index, value, role);
    });
    viewport()->update();
}

void CBaseTableView::onFormatFont() {
    const QModelIndexList selected = selectedIndexes();
    if (!m_frame || selected.isEmpty())
        return;
    // The first selected cell supplies the dialog's starting font, though the chosen font goes to
    // the whole selection. Cancelling leaves accepted false and changes nothing.
    const QVariant current = selected.first().data(Qt::FontRole);
    bool accepted = false;
    const QFont font = current.canConvert<QFont>() ? QFontDialog::getFont(&accepted, current.value<QFont>(), this)
                                                   : QFontDialog::getFont(&accepted, this);
    if (accepted)
        applyCellFormat(Qt::FontRole, font);
}

void CBaseTableView::applyColor(bool background) {
    const QModelIndexList selected = selectedIndexes();
    if (!m_frame || selected.isEmpty())
        return;
    const int role = background ? Qt::BackgroundRole : Qt::ForegroundRole;
    const QVariant current = selected.first().data(role);
    // A cell's colour role may hold a colour or a brush, so both are tried. White remains the
    // starting colour when the cell has neither.
    QColor seed = Qt::white;
    if (current.canConvert<QColor>())
        seed = current.value<QColor>();
    else if (current.canConvert<QBrush>())
        seed = current.value<QBrush>().color();
    const QColor colour = QColorDialog::getColor(seed, this, QString(), QColorDialog::ShowAlphaChannel);
    // A cancelled dialog returns an invalid colour, and the formats then stay as they are.
    if (colour.isValid())
        applyCellFormat(role, colour);
}

void CBaseTableView::onFormatBackground() { applyColor(true); }

void CBaseTableView::onFormatForeground() { applyColor(false); }

void CBaseTableView::onInsertHyperlink() {
    if (!m_frame)
        return;
    CHyperLinkDlg dialog(this, m_document, currentHyperlink());
    // The link is written only on acceptance, in the form the panel normalizes it to. Reading and
    // writing go through the hooks currentHyperlink and setCurrentHyperlink, whose base versions
    // return an empty string and do nothing.
    if (dialog.exec() == QDialog::Accepted)
        setCurrentHyperlink(dialog.panel()->normalizeDocumentLinkText());
}

// Builds the view's part of the main window's menus. Insert and Format menus are new objects on
// each call, parented to the frame; the column menu comes from the header. Callers must expect
// null, for an unknown kind or a view without its header.
QMenu *CBaseTableView::createMenu(int kind) {
    // The frame is held as an interface, so the cast finds its widget. If that gives null, the new
    // menus have no parent and their deletion is left to the caller.
    QWidget *frame = dynamic_cast<QWidget *>(m_frame);
    switch (kind) {
    case ColumnMenu: {
        CBaseTableViewHeader *header = columnHeader();
        return header ? header->tablesMenu(frame) : nullptr;
    }
    case InsertMenu: {
        auto *menu = new QMenu(frame);
        QAction *link = menu->addAction(QIcon(QStringLiteral(":/GUI/Icons/hyperlink.png")),
                                        QCoreApplication::translate("CBaseTableView", "Insert Hyperlink"));
        link->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        connect(link, &QAction::triggered, this, &CBaseTableView::onInsertHyperlink);
        return menu;
    }
    case FormatMenu: {
        auto *menu = new QMenu(frame);
        QAction *font = menu->addAction(QIcon(QStringLiteral(":/trolltech/styles/commonstyle/images/fonttruetype-16.png")),
                                        QCoreApplication::translate("CBaseTableView", "Font"));
        connect(font, &QAction::triggered, this, &CBaseTableView::onFormatFont);
        QAction *background = menu->addAction(QCoreApplication::translate("CBaseTableView", "Background Color"));
        connect(background, &QAction::triggered, this, &CBaseTableView::onFormatBackground);
        QAction *text = menu->addAction(QCoreApplication::translate("CBaseTableView", "Text Color"));
        connect(text, &QAction::triggered, this, &CBaseTableView::onFormatForeground);
        menu->addSeparator();
        menu->hide();
        return menu;
    }
    default:
        return nullptr;
    }
}

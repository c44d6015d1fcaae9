#include "views/sheet/table/BaseTableView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/FieldKinds.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlException.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "ui/TableCopyPaste.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/sheet/clipboard/CellClipboard.h"
#include "views/sheet/editing/BaseDelegate.h"
#include "views/sheet/models/BaseProxyModel.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/models/CellFormat.h"
#include "views/sheet/table/BaseTableViewHeader.h"
#include "views/sheet/table/SheetSelectionModel.h"

#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTime>
#include <QToolTip>

#include <algorithm>

namespace {
CBaseTableView::FindReplaceRunner &findReplaceRunner() {
    static CBaseTableView::FindReplaceRunner runner;
    return runner;
}
}  // namespace

void CBaseTableView::setFindReplaceRunner(FindReplaceRunner runner) { findReplaceRunner() = std::move(runner); }

bool CBaseTableView::isFindReplaceInstalled() { return bool(findReplaceRunner()); }

CBaseTableView::CBaseTableView(QWidget *parent) : CBaseTableViewWithExtVHdr(parent) {
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CBaseTableView::OnSliderValueChanged);
    connect(horizontalScrollBar(), &QScrollBar::sliderMoved, this, &CBaseTableView::onHorizontalScrollBarSliderMoved);
    setHorizontalHeader(new CBaseTableViewHeader(this, CBaseTableViewHeader::AllMenus));
    registerCommands();
    // The selection keeps its colour when the view loses the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

CBaseTableView::~CBaseTableView() {
    // The column container belongs to the sheet's model, which may go first.
    if (CBaseTableViewHeader *header = columnHeader())
        header->setColumnContainer(nullptr);
}

void CBaseTableView::registerCommands() {
    using namespace CommandId;
    registerCommand(QString::fromLatin1(Edit_Cut), SLOT(OnCutCells()), SLOT(OnAcceptCopyCells()), nullptr, this);
    registerCommand(QString::fromLatin1(Edit_Copy), SLOT(OnCopyCells()), SLOT(OnAcceptCopyCells()), nullptr, this);
    registerCommand(QString::fromLatin1(Edit_Paste), SLOT(OnPaste()), SLOT(OnAcceptPasteCells()), nullptr, this);
    registerCommand(QString::fromLatin1(Format_Column_Views), SLOT(showColumnSettings()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(Custom_Fields), SLOT(showCustomFieldsSettings()),
                    SLOT(isCustomFieldsSettingsEnabled()), nullptr, this);
    registerCommand(QString::fromLatin1(Edit_Select_All), SLOT(OnSelectAll()), nullptr, nullptr, this);
}

CBaseTableViewHeader *CBaseTableView::columnHeader() const {
    return qobject_cast<CBaseTableViewHeader *>(horizontalHeader());
}

void CBaseTableView::initView(IMainFrame *frame, IDocument *document) {
    m_frame = frame;
    m_document = document;
    if (acceptsDrops())
        setAcceptDrops(true);

    if (CBaseTableViewHeader *header = columnHeader()) {
        header->setStorage(document ? document->GetStorage() : nullptr);
        header->setViewClassId(getViewClassId());
        header->setUndoStack(document ? document->GetUndoStack() : nullptr);
    }

    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &CBaseTableView::onVerticalScrollBarRangeChanged);
    IConfig *config = document ? document->GetConfig() : nullptr;
    if (document) {
        if (auto *storage = dynamic_cast<QObject *>(document->GetStorage()))
            connect(storage, SIGNAL(OnStorageModified(ChangedTablesMap)), this,
                    SLOT(OnDatabaseModifiedSlot(ChangedTablesMap)));
        if (auto *engine = dynamic_cast<QObject *>(document->GetScheduleEngine()))
            connect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                    SLOT(OnProjectModifiedSlot(ChangedTablesMap)));
    }
    if (config) {
        CConfigPropertyFilter *filter =
            ConnectProjectConfigProperties(config, this, SLOT(onProjectBasePropertiesChanged(QVariant,QString)));
        filter->AddProperty(QStringLiteral("mark_readonly_fields"));
        filter->AddProperty(QStringLiteral("date_time_format"));
    }

    connect(this, &QAbstractItemView::doubleClicked, this, &CBaseTableView::onItemDblClicked);
    if (QAbstractItemDelegate *delegate = createDelegate())
        setItemDelegate(delegate);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);

    if (!m_tableModel) {
        CBaseTableModel *table = createModel();
        if (table) {
            if (config) {
                const QString format = config->GetProperty(QStringLiteral("date_time_format"), QString()).toString();
                if (!format.isEmpty())
                    table->setDateTimeFormat(format);
            }
            table->initCustomColumns();
            CBaseProxyModel *proxy = m_proxyModel ? m_proxyModel : createProxyModel();
            if (proxy) {
                proxy->setDocument(document);
                proxy->setSourceModel(table);
                setModel(proxy);
            } else {
                setModel(table);
            }
        }
    }

    installExtendedVerticalHeader(frame, document);
    onInitView();
    initColumnWidths();

    try {
        insertViewSettingsRow();
    } catch (const CSqlException &) {
        // The row normally exists already.
    }

    if (!m_contextMenu && frame) {
        m_contextMenu = std::make_shared<QMenu>(QString(), this);
        for (const QString &id : getContextMenuCommands()) {
            if (QAction *action = frame->createAction(id))
                m_contextMenu->addAction(action);
        }
    }

    setMouseTracking(true);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CBaseTableView::OnTableSelectionChanged);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CBaseTableView::onModelStateIsChanged);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &CBaseTableView::onModelStateIsChanged);
}

void CBaseTableView::setModel(QAbstractItemModel *model) {
    resetSourceTarget();
    CBaseTableViewHeader *header = columnHeader();
    if (!model) {
        if (header)
            header->setColumnContainer(nullptr);
        QTableView::setModel(nullptr);
        m_tableModel = nullptr;
        m_proxyModel = nullptr;
        return;
    }
    CBaseTableModel *table = qobject_cast<CBaseTableModel *>(model);
    CBaseProxyModel *proxy = nullptr;
    if (!table) {
        proxy = qobject_cast<CBaseProxyModel *>(model);
        if (proxy)
            table = qobject_cast<CBaseTableModel *>(proxy->sourceModel());
    }
    if (header)
        header->setColumnContainer(nullptr);
    m_proxyModel = proxy;
    QTableView::setModel(model);
    // A selection that follows its rows through the proxy's layout changes in linear time.
    QItemSelectionModel *plain = selectionModel();
    QTableView::setSelectionModel(new CSheetSelectionModel(model, this));
    delete plain;
    connect(model, &QAbstractItemModel::dataChanged, this, &CBaseTableView::onModelStateIsChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CBaseTableView::onModelStateIsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &CBaseTableView::onModelStateIsChanged);
    onModelStateIsChanged();
    m_tableModel = table;
    if (table) {
        connect(table, &CBaseTableModel::onSetData, this, &CBaseTableView::onSetData, Qt::UniqueConnection);
        if (header)
            header->setColumnContainer(&table->columns());
    }
    if (auto *target = dynamic_cast<ICmdUITarget *>(model))
        setSourceTarget(std::shared_ptr<ICmdUITarget>(target, [](ICmdUITarget *) {}));
}

void CBaseTableView::setHeaderMenuFlags(int flags) {
    if (CBaseTableViewHeader *header = columnHeader())
        header->setMenuFlags(flags);
}

QModelIndexList CBaseTableView::visibleSelectedIndexes(const QModelIndexList &indexes) const {
    QModelIndexList visible;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && !isColumnHidden(index.column()) && visualRow(index.row()) != -1)
            visible.append(index);
    }
    return visible;
}

int CBaseTableView::sourceColumn(int column) const {
    if (m_proxyModel && m_proxyModel->rowCount() > 0) {
        const QModelIndex source = m_proxyModel->mapToSource(m_proxyModel->index(0, column));
        if (source.isValid())
            return source.column();
    }
    return column;
}

int CBaseTableView::columnTypeOf(const QModelIndex &index) const {
    if (!m_tableModel || !index.isValid())
        return 0;
    return m_tableModel->columnType(sourceColumn(index.column()));
}

bool CBaseTableView::isIndicatorsColumn(int column) const {
    return m_tableModel && m_tableModel->columnType(sourceColumn(column)) == IndicatorsColumn;
}

void CBaseTableView::appendEmptyRow() {
    if (QAbstractItemModel *itemModel = model())
        itemModel->insertRows(itemModel->rowCount(), 1);
}

void CBaseTableView::initDefaultColumnWidths() {
    if (!m_tableModel)
        return;
    const CTablesColumnContainerEx &columns = m_tableModel->columns();
    const std::pair<int, int> widths[] = {{IndicatorsColumn, 50}, {NameColumn, 170}, {StartColumn, 140}, {FinishColumn, 140}};
    for (const auto &[type, width] : widths) {
        const int column = columns.positionOf(type);
        if (column != -1 && column < horizontalHeader()->count() && !isColumnHidden(column))
            setColumnWidth(column, width);
    }
}

void CBaseTableView::setFieldColumnWidths(const std::map<int, int> &widths) {
    CBaseTableModel *table = tableModel();
    if (!table)
        return;
    for (int column = 0; column < table->columnCount(); ++column) {
        const auto width = widths.find(table->columnType(column));
        if (width != widths.end() && !isColumnHidden(column))
            setColumnWidth(column, std::max(width->second, titleWidth(column)));
    }
}

void CBaseTableView::fitColumnsToTitles() {
    const int columns = model() ? model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column)
        if (!isColumnHidden(column) && columnWidth(column) < titleWidth(column))
            setColumnWidth(column, titleWidth(column));
}

int CBaseTableView::titleWidth(int column) const {
    if (!model())
        return 0;
    const QFontMetrics metrics(horizontalHeader()->font());
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 2);
    return metrics.horizontalAdvance(model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) + margins;
}

namespace {

// The width of the widest text of a date in the format: every month and weekday, two-digit days
// and hours, late minutes.
int widestDateText(const QString &format, const QFont &font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            widest = std::max(widest, metrics.horizontalAdvance(
                                          QDateTime(QDate(2028, month, day), QTime(18, 58, 58)).toString(format)));
    return widest;
}

}  // namespace

void CBaseTableView::fitColumnsToTexts() {
    QAbstractItemModel *shown = model();
    if (!shown)
        return;
    // The texts of the first rows are a fair sample; a column only grows, up to a limit.
    constexpr int sampleRows = 50;
    constexpr int widest = 400;
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const int rows = std::min(shown->rowCount(), sampleRows);
    for (int column = 0; column < shown->columnCount() && column < horizontalHeader()->count(); ++column) {
        if (isColumnHidden(column) || isIndicatorsColumn(column) || isColumnSizedByUser(column))
            continue;
        const bool dates = m_tableModel && isDateField(m_tableModel->columnType(column));
        // A date column holds dates in the sheet's format also where the sample has none yet (a new
        // plan): it is as wide as the widest such date, in the cells' font and its bold (summary
        // rows) and in the fonts the sample's cells have.
        QStringList measured;
        const auto widestDate = [&](const QFont &font) {
            if (!dates || measured.contains(font.key()))
                return 0;
            measured << font.key();
            return widestDateText(m_tableModel->dateTimeFormat(), font) + margin;
        };
        QFont bold = CellFormat::defaultFormat().font();
        bold.setBold(true);
        int needed = std::max(widestDate(CellFormat::defaultFormat().font()), widestDate(bold));
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = shown->index(row, column);
            const QVariant font = index.data(Qt::FontRole);
            const QFont cellFont = font.canConvert<QFont>() ? font.value<QFont>() : this->font();
            needed = std::max(needed, widestDate(cellFont));
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            needed = std::max(needed, QFontMetrics(cellFont).horizontalAdvance(text) + margin);
        }
        needed = std::min(needed, widest);
        if (needed > columnWidth(column))
            setColumnWidth(column, needed);
    }
}

QStringList CBaseTableView::getContextMenuCommands() {
    using namespace CommandId;
    return {QString::fromLatin1(Edit_Cut),   QString::fromLatin1(Edit_Copy),   QString::fromLatin1(Edit_Paste),
            QString::fromLatin1(Separator),  QString::fromLatin1(Insert_Rows), QString::fromLatin1(Delete_Rows)};
}

QMimeData *CBaseTableView::createMimeData() { return new QMimeData(); }

QAbstractItemDelegate *CBaseTableView::createDelegate() { return new CSimpleTableDelegate(this); }

const QUuid &CBaseTableView::getCompanionViewId() {
    static const QUuid none;
    return none;
}

QString CBaseTableView::title() { return CViewsDispatcher::instance().getViewName(getViewClassId()); }

// --- IScrollable ----------------------------------------------------------------------------------

void CBaseTableView::onLinkedScroll(IScrollable *source, int orientation, int value) {
    if (!hasLinkedScrollable(orientation, source))
        return;
    QScrollBar *bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    if (bar && bar->value() != value)
        bar->setValue(value);
}

void CBaseTableView::onLinkedScrollEnd(IScrollable *source, int orientation) {
    if (orientation == Qt::Vertical && hasLinkedScrollable(orientation, source))
        appendEmptyRow();
}

int CBaseTableView::scrollValue(int orientation) {
    QScrollBar *bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    return bar ? bar->value() : 0;
}

QAbstractItemModel *CBaseTableView::formatModel() { return m_tableModel ? model() : nullptr; }

int CBaseTableView::logicalColumn(int visualColumn) const { return horizontalHeader()->logicalIndex(visualColumn); }

int CBaseTableView::visualColumn(int column) const { return horizontalHeader()->visualIndex(column); }

bool CBaseTableView::canOverwriteRow(int row) const { return const_cast<CBaseTableView *>(this)->isEmptyRow(row); }

// --- slots ----------------------------------------------------------------------------------------

void CBaseTableView::selectAll() {
    QItemSelectionModel *selection = selectionModel();
    QAbstractItemModel *itemModel = model();
    if (!selection || !itemModel)
        return;
    const int rows = itemModel->rowCount();
    const int lastColumn = itemModel->columnCount() - 1;
    if (rows == 0 || lastColumn < 0)
        return;
    // Every cell, as one range: the headers' highlights and the selection's layout changes cost
    // one range, not one per row.
    selection->select(QItemSelection(itemModel->index(0, 0), itemModel->index(rows - 1, lastColumn)),
                      QItemSelectionModel::ClearAndSelect);
}

void CBaseTableView::OnSelectAll() { selectAll(); }

void CBaseTableView::showColumnSettings() {
    CBaseTableViewHeader *header = columnHeader();
    if (!m_tableModel || !header)
        return;
    const QModelIndexList selected = selectedIndexes();
    header->showColumnSettingsDialog(selected.isEmpty() ? 0 : columnTypeOf(selected.first()));
}

void CBaseTableView::showCustomFieldsSettings() {
    // The custom fields dialog is opened by the model's command target where a model offers it.
    if (m_tableModel)
        QMetaObject::invokeMethod(m_tableModel, "editCustomFields", Q_ARG(QWidget *, parentWidget()));
}

bool CBaseTableView::isCustomFieldsSettingsEnabled() {
    return m_tableModel && m_tableModel->modelKind() != 0 &&
           m_tableModel->metaObject()->indexOfMethod("editCustomFields(QWidget*)") != -1;
}

void CBaseTableView::onProjectBasePropertiesChanged(const QVariant &value, const QString &name) {
    if (name == QLatin1String("mark_readonly_fields") && value.canConvert<bool>()) {
        if (auto *delegate = qobject_cast<CBaseDelegate *>(itemDelegate())) {
            const bool on = value.toBool();
            if (bool(delegate->options() & CBaseDelegate::MarkReadOnly) != on) {
                delegate->setOptions(on ? delegate->options() | CBaseDelegate::MarkReadOnly
                                        : delegate->options() & ~CBaseDelegate::MarkReadOnly);
                viewport()->update();
            }
        }
    } else if (name == QLatin1String("date_time_format") && value.typeId() == QMetaType::QString) {
        const QString format = value.toString();
        if (m_tableModel && !format.isEmpty() && format != m_tableModel->dateTimeFormat()) {
            m_tableModel->setDateTimeFormat(format);
            viewport()->update();
        }
    }
}

void CBaseTableView::onSetData(const QModelIndex &index) {
    QAbstractItemModel *itemModel = model();
    if (!itemModel || !index.isValid())
        return;
    QModelIndex at = index;
    if (m_proxyModel && index.model() == m_tableModel)
        at = m_proxyModel->mapFromSource(index);
    // Only an edit ended with Return in its own cell moves on to the cell below: after Tab or a
    // click elsewhere the user is already in the next cell, maybe with its editor open, and an
    // edit a structure command wrote first stays where it is.
    const bool ended = m_returnedCell.isValid() && QModelIndex(m_returnedCell) == at;
    if (ended)
        m_returnedCell = QPersistentModelIndex();
    if (!ended || currentIndex() != at || state() == QAbstractItemView::EditingState)
        return;
    const QModelIndex below = itemModel->index(at.row() + 1, at.column());
    if (below.isValid())
        setCurrentIndex(below);
}

void CBaseTableView::onHorizontalScrollBarSliderMoved(int value) {
    if (!m_tableModel)
        return;
    const QString text =
        m_tableModel->headerData(sourceColumn(value), Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    // A title is the user's text: shown as typed, never read as markup.
    QToolTip::showText(viewport()->mapToGlobal(QPoint(cursor.x(), viewport()->height())),
                       QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()), viewport());
}

bool CBaseTableView::OnAcceptCopyCells() { return selectionModel() && selectionModel()->hasSelection(); }

bool CBaseTableView::OnAcceptPasteCells() { return model() && CellClipboard::acceptsPaste(*this); }

void CBaseTableView::OnCopyCells() { CellClipboard::copyCells(*this); }

void CBaseTableView::OnCutCells() {
    finishCellEditing();
    CellClipboard::cutCells(*this);
}

void CBaseTableView::OnPaste() {
    finishCellEditing();
    CellClipboard::paste(*this);
}

void CBaseTableView::OnDatabaseModifiedSlot(const ChangedTablesMap &changes) { onStorageTablesModified(changes); }

void CBaseTableView::refreshTableModel() {
    if (!m_tableModel)
        return;
    const int rows = m_tableModel->rowCount();
    const int columns = m_tableModel->columnCount();
    if (rows > 0 && columns > 0)
        emit m_tableModel->dataChanged(m_tableModel->index(0, 0), m_tableModel->index(rows - 1, columns - 1));
}

bool CBaseTableView::refreshChangedRows(const ChangedTablesMap &changes) {
    if (!m_tableModel || (m_proxyModel && m_proxyModel->sortColumn() >= 0))
        return false;
    QList<int> rows;
    if (!sourceRowsOfCellChanges(changes, rows))
        return false;
    const int rowCount = m_tableModel->rowCount();
    const int columns = m_tableModel->columnCount();
    if (columns <= 0)
        return true;
    std::sort(rows.begin(), rows.end());
    // One notice per run of neighbouring rows.
    for (qsizetype first = 0; first < rows.size();) {
        qsizetype last = first;
        while (last + 1 < rows.size() && rows.at(last + 1) <= rows.at(last) + 1)
            ++last;
        const int top = std::max(0, rows.at(first));
        const int bottom = std::min(rowCount - 1, rows.at(last));
        if (top <= bottom)
            emit m_tableModel->dataChanged(m_tableModel->index(top, 0), m_tableModel->index(bottom, columns - 1));
        first = last + 1;
    }
    return true;
}

void CBaseTableView::OnProjectModifiedSlot(const ChangedTablesMap &changes) {
    // A change of a few cells refreshes those rows; anything else the whole sheet and its order.
    if (!refreshChangedRows(changes)) {
        refreshTableModel();
        if (m_proxyModel && !changesKeepRowOrder(changes)) {
            m_proxyModel->invalidate();
            emit m_proxyModel->layoutChanged();
        }
    }
    onProjectTablesModified(changes);
    emit OnTableSelectionChanged();
    viewport()->update();
}

void CBaseTableView::OnSliderValueChanged(int value) {
    QScrollBar *bar = verticalScrollBar();
    if (value >= bar->maximum() && model() && model()->rowCount() > 0) {
        appendEmptyRow();
        value = bar->value();
    }
    notifyLinkedScrollables(Qt::Vertical, value);
}

void CBaseTableView::OnInsert() {
    finishCellEditing();
    const std::set<int> rows = rowsOfIndexes(selectedIndexes());
    if (rows.empty())
        return;
    int previous = *rows.begin();
    for (int row : rows) {
        if (row - previous > 1) {
            showWarningMessage(tr("This operation can be performed only on selections that are adjacent to each other."));
            return;
        }
        previous = row;
    }
    // The empty rows below the plan that a selection takes in (Ctrl+A selects every row of the
    // sheet) make no rows: as many rows are inserted as the selection holds down to the plan's
    // last row, one when it lies wholly below the plan.
    const int first = *rows.begin();
    int last = model() ? model()->rowCount() - 1 : -1;
    while (last >= 0 && isEmptyRow(last))
        --last;
    const int count = std::min(*rows.rbegin(), last) - first + 1;
    insertRows(first, std::max(count, 1));
}

void CBaseTableView::OnDelete() {
    finishCellEditing();
    deleteRows(selectedIndexes());
}

void CBaseTableView::runFindReplace(bool findTab) {
    m_findSettings.findTabActive = findTab;
    if (findReplaceRunner())
        findReplaceRunner()(*this, m_findSettings);
}

void CBaseTableView::onFind() { runFindReplace(true); }

void CBaseTableView::onReplace() { runFindReplace(false); }

bool CBaseTableView::isFindReplaceAvailable() { return isFindReplaceInstalled() && model(); }

void CBaseTableView::onVerticalScrollBarRangeChanged(int minimum, int maximum) {
    notifyLinkedRangeChanged(minimum, maximum);
}

void CBaseTableView::onItemDblClicked(const QModelIndex &index) {
    if (state() == QAbstractItemView::EditingState)
        return;
    selectRow(index.row());
    setCurrentIndex(index);
    onRowDoubleClicked(index);
}

QWidget *CBaseTableView::openCellEditor() const {
    if (state() != QAbstractItemView::EditingState)
        return nullptr;
    if (QWidget *editor = indexWidget(currentIndex()))
        return editor;
    const auto *delegate = qobject_cast<const CBaseDelegate *>(itemDelegate());
    return delegate ? delegate->currentEditor() : nullptr;
}

void CBaseTableView::finishCellEditing() {
    if (QWidget *editor = openCellEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    if (m_tableModel)
        m_tableModel->flushDeferredEdits();
}

void CBaseTableView::commitData(QWidget *editor) {
    // An editor opens on a value of its own (a duration editor on 0, a date editor on today):
    // left untouched, it has nothing to write, in an empty row (no task made) as in a task's cell.
    if (m_touch.untouched(editor))
        return;
    // Keys the editor did not take (letters in a duration or date editor) are written as typed:
    // the model refuses text that is no value of the cell in words, where the editor's own value
    // would have been written (and made a task of an empty row).
    if (const QString typed = m_touch.refusedTyping(editor); !typed.isEmpty())
        if (auto *delegate = qobject_cast<CBaseDelegate *>(itemDelegate()))
            delegate->writeTextInstead(editor, typed);
    CBaseTableViewWithExtVHdr::commitData(editor);
}

void CBaseTableView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
    // The open editor takes its cell's new value: the program's, not a touch of the user.
    CEditorTouchWatch::Loading loading(m_touch);
    CBaseTableViewWithExtVHdr::dataChanged(topLeft, bottomRight, roles);
}

void CBaseTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // Return commits with SubmitModelCache: its cell moves on once the write is done. An
    // untouched editor writes nothing, so its cell moves on at once.
    const bool unwritten = m_touch.untouched(editor);
    m_returnedCell = hint == QAbstractItemDelegate::SubmitModelCache && !unwritten
                         ? QPersistentModelIndex(currentIndex())
                         : QPersistentModelIndex();
    const QPersistentModelIndex returned =
        hint == QAbstractItemDelegate::SubmitModelCache && unwritten ? currentIndex() : QModelIndex();
    CBaseTableViewWithExtVHdr::closeEditor(editor, hint);
    // Tab opens the next cell's editor from there: that one stays open and known as open.
    if (state() == QAbstractItemView::EditingState && !indexWidget(currentIndex()))
        setState(QAbstractItemView::NoState);
    if (auto *delegate = qobject_cast<CBaseDelegate *>(itemDelegate()))
        delegate->forgetEditor(editor);
    if (returned.isValid() && model()) {
        const QModelIndex below = model()->index(returned.row() + 1, returned.column());
        if (below.isValid())
            setCurrentIndex(below);
    }
}

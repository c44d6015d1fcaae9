/*
 * Keeps a time-phased grid in step with the usage sheet beside it: one sheet row faces a band of n
 * grid rows, where n is shownCount(), so sheet row r owns grid rows r * n to r * n + n - 1. Set-up
 * runs in the order initView, setUsageModel, setCompanionView, because the later steps use the
 * header and the model of the earlier ones. Scrolling goes both ways between the two views, with
 * m_syncingScroll stopping the echo and m_bandTop remembering the last band start. Row hiding, row
 * heights and printing use the same n, so a change of the shown kinds has to pass through all of
 * them. Edits are written just when the user has touched the editor.
 */
#include "views/timephased/BaseUsageTimesView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/IConfig.h"
#include "ui/MessageBox.h"
#include "ui/TimeScale.h"
#include "views/timephased/BaseUsageModel.h"
#include "views/timephased/BaseUsageTimesModel.h"
#include "views/timephased/BaseUsageView.h"
#include "views/timephased/RowHeaderHold.h"
#include "views/timephased/UsageTimesViewVHeader.h"
#include "views/timephased/UsageConstants.h"

#include <QCursor>
#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QHeaderView>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <array>
#include <memory>

namespace {

// Ordered from the shortest period to the longest: zooming moves to the neighbouring entry, so the
// order is part of the behaviour.
constexpr std::array<int, 8> kUnits = {TimeScaleStep::Minute, TimeScaleStep::Hour,  TimeScaleStep::Day,
                                       TimeScaleStep::Week,   TimeScaleStep::Month, TimeScaleStep::Quarter,
                                       TimeScaleStep::HalfYear, TimeScaleStep::Year};

// Gives -1 for a code outside kUnits; both zoom methods then leave the unit as it is.
int unitIndex(int code) {
    for (std::size_t i = 0; i < kUnits.size(); ++i)
        if (kUnits[i] == code)
            return int(i);
    return -1;
}

}  // namespace

CBaseUsageTimesView::CBaseUsageTimesView(QWidget *parent) : CBaseTableViewWithExtVHdr(parent) {
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    horizontalHeader()->setFixedHeight(33);
    // Per-item scrolling makes scroll bar values count columns and rows instead of pixels. The
    // band arithmetic (value / n), the jump to a date and the slider's date tip depend on that.
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerItem);
    connect(horizontalScrollBar(), &QScrollBar::sliderMoved, this, &CBaseUsageTimesView::onHorizontaScrollBarSliderMoved);
}

CBaseUsageTimesView::~CBaseUsageTimesView() = default;

// The header is made on the first call and handed out again later. initView also reads a null
// m_header as the sign that nobody has asked for it yet.
QHeaderView *CBaseUsageTimesView::createVerticalHeader() {
    if (!m_header) {
        m_header = new CUsageTimesViewVHeader(getViewClassId(), this, this);
        m_header->setSectionsMovable(false);
        m_header->setSectionResizeMode(QHeaderView::Fixed);
        m_header->setFixedWidth(120);
    }
    return m_header;
}

void CBaseUsageTimesView::initView(IMainFrame *frame, IDocument *document) {
    m_document = document;
    installExtendedVerticalHeader(frame, document);
    if (!m_header) {
        // Without a main window the extended header is not installed: the detail header still is.
        setVerticalHeader(createVerticalHeader());
        m_header->setMinimumSectionSize(RowHeight);
        m_header->setDefaultSectionSize(RowHeight);
        m_header->attachToDocument(frame, document);
    }
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    if (document)
        if (auto *engine = dynamic_cast<QObject *>(document->GetScheduleEngine()))
            connect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                    SLOT(onProjectModified(ChangedTablesMap)));
    setVerticalScrollMode(ScrollPerItem);
}

// The kinds go into the model before setModel, so the view meets a model that already knows its
// details. The header gets the same kinds if initView has created it, and its menu is built after
// the last one is added.
void CBaseUsageTimesView::setUsageModel(CBaseUsageTimesModel *model, const std::vector<std::pair<int, bool>> &details) {
    m_model = model;
    for (const auto &[kind, shown] : details)
        m_model->addDetailSection(kind, shown);
    setModel(m_model);
    if (m_header) {
        for (const auto &[kind, shown] : details)
            m_header->addSection(shown, kind);
        m_header->buildMenu();
        m_header->setSectionResizeMode(QHeaderView::Fixed);
    }
}

// At least 1, even without a model or with every kind hidden, because callers divide by it.
int CBaseUsageTimesView::shownCount() const { return m_model ? std::max(m_model->visibleDetailCount(), 1) : 1; }

void CBaseUsageTimesView::showVerticalScrollBar(bool show) {
    setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// The last grid row of the sheet's last printed band: with sheet row 4 as the last and n = 3, (4 +
// 1) * 3 - 1 = 14.
int CBaseUsageTimesView::lastPrintRow() {
    if (!m_model || !m_sheet)
        return CBaseTableViewWithExtVHdr::lastPrintRow();
    return (m_sheet->lastPrintRow() + 1) * shownCount() - 1;
}

// Binds the sheet once: a second call, a widget of another type or a missing model changes
// nothing, so the signals below are not connected twice. setUsageModel has to come first.
void CBaseUsageTimesView::setCompanionView(QWidget *companion) {
    auto *sheet = qobject_cast<CBaseUsageView *>(companion);
    if (m_sheet || !sheet || !m_model)
        return;
    m_sheet = sheet;
    // The sheet lives as long as the group: the model keeps plain views of it.
    m_model->setSheetTableView(std::shared_ptr<ITableView>(static_cast<ITableView *>(sheet), [](ITableView *) {}));
    // Both shared pointers have an empty deleter: the model can drop them without deleting the
    // sheet widget, which it does not own.
    m_model->setUsageInterface(
        std::shared_ptr<IUsageModelInterface>(static_cast<IUsageModelInterface *>(sheet), [](IUsageModelInterface *) {}));
    // The header's choice goes through this view and not straight to the model, since hidden rows
    // must be shown again before the number of rows per band changes.
    if (m_header)
        connect(m_header, &CUsageTimesViewVHeader::HideShowRow, this, &CBaseUsageTimesView::OnHideShowSection);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            &CBaseUsageTimesView::myHorizontalScrollBarActionTriggered);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CBaseUsageTimesView::myVerticalScrollBarValueChanged);
    connect(sheet->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CBaseUsageTimesView::accompanyVerticalScrollBarValueChanged);
    connect(sheet, &CBaseUsageView::ShowHideRow, this, &CBaseUsageTimesView::OnShowHideRow);
    // The sheet's rows come and go with its model: the grid's rows follow.
    if (QAbstractItemModel *rows = sheet->model()) {
        // These connections belong to the model the sheet has now, so the sheet needs its model
        // before it is bound here.
        connect(rows, &QAbstractItemModel::layoutChanged, this, &CBaseUsageTimesView::onSheetRowsChanged);
        connect(rows, &QAbstractItemModel::rowsInserted, this, &CBaseUsageTimesView::onSheetRowsChanged);
    }
    // Comes after the sheet is bound, so that the rows are counted from it, and before applyBands,
    // which walks the resulting header sections.
    m_model->modelUpdated();
    applyBands();
}

void CBaseUsageTimesView::applyBands() {
    if (!m_sheet)
        return;
    const int n = shownCount();
    holdRowHeaderUpdates(verticalHeader());
    // Hidden flags stick to grid row numbers, and a number changes its sheet row with n: row 5
    // lies in sheet row 2 when n = 2 but in sheet row 1 when n = 3. So everything is shown first
    // and hidden afresh from the sheet.
    for (int row = 0, rows = verticalHeader()->count(); row < rows; ++row)
        if (isRowHidden(row))
            setRowHidden(row, false);
    QHeaderView *sheetRows = m_sheet->verticalHeader();
    // With n = 3 a sheet row must be as tall as three grid rows for the two views to line up; the
    // sheet header's minimum section size tells whether that height has been set.
    if (sheetRows->minimumSectionSize() == RowHeight * n) {
        // The rows have the height already: only the hidden bands are hidden again.
        for (int row = 0, rows = sheetRows->count(); row < rows; ++row)
            if (sheetRows->isSectionHidden(row))
                OnShowHideRow(row, true);
    } else {
        m_sheet->setRowHeight(RowHeight * n);
    }
}

void CBaseUsageTimesView::onSheetRowsChanged() {
    if (!m_model || !m_sheet)
        return;
    // The model is refreshed first because OnShowHideRow stops at the model's row count, and new
    // sheet rows would otherwise fall outside it.
    m_model->modelUpdated();
    QHeaderView *sheetRows = m_sheet->verticalHeader();
    for (int row = 0, rows = sheetRows->count(); row < rows; ++row)
        OnShowHideRow(row, sheetRows->isSectionHidden(row));
}

// Hides or shows the whole band of a sheet row: row 4 with n = 3 covers grid rows 12, 13 and 14.
// Grid rows past the model's end are left out, and rows already in the wanted state are not
// touched.
void CBaseUsageTimesView::OnShowHideRow(int row, bool hide) {
    const int n = shownCount();
    const int rows = m_model ? m_model->rowCount() : 0;
    for (int r = row * n; r < row * n + n && r < rows; ++r)
        if (isRowHidden(r) != hide) {
            // Rows come and go in runs, as the sheet's do.
            holdRowHeaderUpdates(verticalHeader());
            setRowHidden(r, hide);
        }
}

void CBaseUsageTimesView::OnHideShowSection(int kind, bool shown) {
    if (!m_model)
        return;
    holdRowHeaderUpdates(verticalHeader());
    // Shown again while the old n still holds; after the model's change the same row numbers would
    // belong to other bands.
    for (int row = 0, rows = verticalHeader()->count(); row < rows; ++row)
        if (isRowHidden(row))
            setRowHidden(row, false);
    m_model->OnHideShowSection(kind, shown);
    // shownCount() is read after the model has switched the kind, so the sheet rows take the
    // height of the new band.
    if (m_sheet)
        m_sheet->setRowHeight(verticalHeader()->defaultSectionSize() * shownCount());
}

void CBaseUsageTimesView::myVerticalScrollBarValueChanged(int value) {
    // While m_syncingScroll is set, the move came from one of these two handlers; answering it
    // would send the views back and forth.
    if (!m_sheet || m_syncingScroll)
        return;
    QScrollBar *bar = verticalScrollBar();
    QScrollBar *sheetBar = m_sheet->verticalScrollBar();
    // The test for value > 0 keeps a grid that fits entirely, where value and maximum are both 0,
    // from adding a row.
    if (value >= bar->maximum() && value > 0) {
        // The grid can always be scrolled further down: the sheet grows by a row.
        m_sheet->appendRow();
    }
    const int n = shownCount();
    if (value % n != 0) {
        // The grid rests on whole bands only, whatever moved it (a click or a key on a row at
        // the edge, the wheel, the scroll bar): a value inside a band goes on to the band's
        // start in the direction moved, so the sheet row beside a band is always its own.
        int snapped = (value / n + (value > m_bandTop ? 1 : 0)) * n;
        // Past the end, the last band start within range is taken: a maximum of 10 with n = 3
        // gives 9.
        if (snapped > bar->maximum())
            snapped = bar->maximum() / n * n;
        // Stored before setValue, whose signal re-enters this handler; that inner call sees a
        // multiple of n and moves the sheet.
        m_bandTop = snapped;
        bar->setValue(snapped);  // back here with the band's start
        return;
    }
    m_bandTop = value;
    const int target = value / n;
    if (sheetBar->value() != target) {
        m_syncingScroll = true;
        sheetBar->setValue(target);
        m_syncingScroll = false;
    }
}

void CBaseUsageTimesView::accompanyVerticalScrollBarValueChanged(int value) {
    if (m_syncingScroll)
        return;
    const int target = value * shownCount();
    // Must be set here: the setValue below runs with m_syncingScroll on, so the grid's own handler
    // returns before it updates m_bandTop, and the next snap would judge its direction from an old
    // position.
    m_bandTop = target;
    if (verticalScrollBar()->value() != target) {
        m_syncingScroll = true;
        verticalScrollBar()->setValue(target);
        m_syncingScroll = false;
    }
}

// Goes to the next longer period, for example from day to week, and stays put at the longest.
void CBaseUsageTimesView::ZoomIn() {
    if (!m_model)
        return;
    const int index = unitIndex(m_model->timeUnit());
    if (index < 0 || index + 1 >= int(kUnits.size()))
        return;
    m_model->setTimeUnit(kUnits[std::size_t(index + 1)]);
}

// Goes to the next shorter period, for example from day to hour, and stays put at the shortest.
void CBaseUsageTimesView::ZoomOut() {
    if (!m_model)
        return;
    const int index = unitIndex(m_model->timeUnit());
    if (index <= 0)
        return;
    m_model->setTimeUnit(kUnits[std::size_t(index - 1)]);
}

// Adds one period at either end. In front, the start moves back and the count grows together, so
// the last period stays: ten days from day 5 to 14 become eleven from day 4 to 14. Callers must
// have checked m_model.
void CBaseUsageTimesView::addColumn(bool inFront) {
    if (inFront)
        m_model->moveStartOnePeriodBack();
    m_model->setColumnCount(m_model->columnCount() + 1);
    m_model->modelUpdated();
    // Brings the scroll bar's range up to date at once, since the caller goes on to read its
    // maximum or minimum.
    updateGeometries();
}

void CBaseUsageTimesView::myHorizontalScrollBarActionTriggered(int action) {
    if (!m_model)
        return;
    QScrollBar *bar = horizontalScrollBar();
    // Qt sends actionTriggered before the new value is applied, so value() is still the old
    // position: a column is added when the bar already stood at the end and the user stepped on,
    // not on arriving there.
    if (action == QAbstractSlider::SliderSingleStepAdd && bar->value() >= bar->maximum()) {
        addColumn(false);
        bar->setValue(bar->maximum());
    } else if (action == QAbstractSlider::SliderSingleStepSub && bar->value() <= bar->minimum()) {
        addColumn(true);
        bar->setValue(bar->minimum());
    }
}

void CBaseUsageTimesView::OnGoToDate(const QDate &date) {
    if (!m_model || !date.isValid())
        return;
    // Midnight in UTC, because the model holds its column starts as wall-clock values in UTC.
    const QDateTime at(date, QTime(0, 0), Qt::UTC);
    const int column = m_model->columnOfDate(at);
    QScrollBar *bar = horizontalScrollBar();
    if (column >= 0 && column < m_model->columnCount()) {
        // The column holding the date goes to the left edge, in every unit: the grid grows at
        // the end when too few columns follow it.
        updateGeometries();
        int guard = 0;
        // The bar's maximum is the last column that can stand at the left edge. With 60 columns of
        // which 10 fit it is 50; for column 55 five more are added and it becomes 55. The guard
        // ends the loop should the maximum not catch up.
        while (bar->maximum() < column && guard++ < 100000) {
            const int missing = column - bar->maximum();
            m_model->setColumnCount(m_model->columnCount() + missing);
            m_model->modelUpdated();
            updateGeometries();
        }
        bar->setValue(column);
        return;
    }
    // A date before the first column or after the last one restarts the grid there instead of
    // filling in the periods between.
    m_model->setFirstColumnStart(at);
    updateGeometries();
    bar->setValue(bar->minimum());
}

void CBaseUsageTimesView::onHorizontaScrollBarSliderMoved(int value) {
    if (!m_model || !m_document)
        return;
    IConfig *config = m_document->GetConfig();
    if (!config)
        return;
    const QString format =
        config->GetProperty(QStringLiteral("date_time_format"), QStringLiteral("dd.MM.yyyy h:mm:ss")).toString();
    // The slider value is a column number under per-item scrolling, so the tip shows the date the
    // left edge would get on release.
    const QString text = m_model->columnStart(value).toString(format);
    const QPoint bottom = viewport()->mapToGlobal(QPoint(0, viewport()->height()));
    QToolTip::showText(QPoint(QCursor::pos().x(), bottom.y()), text.toHtmlEscaped(), this);
}

void CBaseUsageTimesView::showScrollTip(int value) {
    if (!m_sheet)
        return;
    IProject *p = m_sheet->project();
    if (!p)
        return;
    // The value counts grid rows: 7 with n = 3 lies in visual sheet row 2, shown to the user as
    // row 3. The sheet then maps the visual row to its logical one, and a negative answer takes
    // the tip away.
    const int visual = value / shownCount();
    const int row = m_sheet->logicalRow(visual);
    if (row < 0) {
        QToolTip::hideText();
        return;
    }
    const int kind = m_sheet->rowKind(row);
    // A task usage names its task rows and a resource usage its resource rows. Other rows hide the
    // tip, except those past the end, which go on to the row number.
    const bool named = m_sheet->isTaskUsage() ? kind == UsageTaskRow : kind == UsageResourceRow;
    if (!named && kind != UsagePastEndRow) {
        QToolTip::hideText();
        return;
    }
    QString name;
    const DBOID id = m_sheet->rowObjectId(row);
    if (isValid(id)) {
        if (kind == UsageTaskRow) {
            if (ITask *task = kvt::usage::findTask(p, id))
                name = task->GetName();
        } else if (kind == UsageResourceRow) {
            if (IResource *resource = kvt::usage::findResource(p, id))
                name = resource->GetName();
        }
    }
    showRowToolTip(visual + 1, name);
}

// A hidden view just notes that it is out of date; several changes in a row then cost a single
// refresh in showEvent.
void CBaseUsageTimesView::onProjectModified(const ChangedTablesMap &) {
    if (!m_model)
        return;
    if (isVisible())
        m_model->modelUpdated();
    else
        m_refreshPending = true;
}

void CBaseUsageTimesView::showEvent(QShowEvent *event) {
    CBaseTableViewWithExtVHdr::showEvent(event);
    if (m_refreshPending && m_model) {
        m_model->modelUpdated();
        m_refreshPending = false;
    }
    // Runs after the pending refresh, so the bands are laid over the current rows. It is repeated
    // on every show, as the sheet may have changed its hidden rows or height meanwhile.
    applyBands();
}

void CBaseUsageTimesView::wheelEvent(QWheelEvent *event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Away from the user: shorter periods (the grid's ZoomOut, the sheet's Zoom In), as the
        // other views zoom in.
        if (event->angleDelta().y() > 0)
            ZoomOut();
        else
            ZoomIn();
        event->accept();
        return;
    }
    CBaseTableViewWithExtVHdr::wheelEvent(event);
}

void CBaseUsageTimesView::saveViewState() {
    if (m_header)
        m_header->saveSections();
}

void CBaseUsageTimesView::restoreViewState() {
    if (m_header)
        m_header->restoreSections();
}

// --- printing beside the sheet -----------------------------------------------------------------------

bool CBaseUsageTimesView::isEmptyRow(int row) { return !m_sheet || m_sheet->isEmptyRow(row / shownCount()); }

void CBaseUsageTimesView::setPrintDates(const QDate &from, const QDate &to) {
    m_printFirst = 0;
    // A last column of -1 means no date limit: the print methods then run to the model's last
    // column. Invalid or reversed dates leave it so.
    m_printLast = -1;
    if (!m_model || !from.isValid() || !to.isValid() || to < from)
        return;
    m_printFirst = std::max(0, m_model->columnOfDate(QDateTime(from, QTime(0, 0))));
    // The end date counts in full, up to its last second. The column may lie beyond the model's
    // columns, and the print methods cut it to the column count.
    m_printLast = m_model->columnOfDate(QDateTime(to, QTime(23, 59, 59)));
    // A range wholly before the grid gives a negative last column and is pulled up to column 0, so
    // that it is not mistaken for the unlimited case.
    if (m_printLast < m_printFirst)
        m_printLast = m_printFirst;
}

// The first visible column at or after the given one within the print range, or -1 at the end.
// With a range of 5 to 9, asking from 0 gives 5 and asking from 10 gives -1.
int CBaseUsageTimesView::nextPrintColumn(int column) {
    const int columns = m_model ? m_model->columnCount() : 0;
    const int end = m_printLast >= 0 ? std::min(columns, m_printLast + 1) : columns;
    for (int c = std::max(column, m_printFirst); c < end; ++c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

// The sheet's name column as shown on screen, at most 200 wide before scaling. A result of 0, when
// there is no such column, also makes paintPrintPart leave the names out.
int CBaseUsageTimesView::printNamesWidth() const {
    QAbstractItemModel *sheetModel = m_sheet ? m_sheet->model() : nullptr;
    auto *table = qobject_cast<CBaseTableModel *>(sheetModel);
    if (!table)
        return 0;
    for (int column = 0; column < table->columnCount(); ++column)
        if (table->columnType(column) == ColumnType::Name)
            return std::min(m_sheet->columnWidth(column), 200);
    return 0;
}

// The width on paper of columns first to last, both included. It must add up the same parts as
// lastColumnThatFits and paintPrintPart, or pages would be cut at the wrong column.
double CBaseUsageTimesView::printedWidth(int first, int last, bool withRowHeader, double scale, bool withNames) {
    double width = withRowHeader ? scale * printRowHeaderWidth() : 0.0;
    if (withNames)
        width += scale * printNamesWidth();
    for (int c = std::max(first, 0); c <= last; ++c)
        if (!isColumnHidden(c))
            width += scale * columnWidth(c);
    return width;
}

// Takes columns until the width is used up; an exact fit still counts. With 200 free, scale 1 and
// columns of 60 from column 4, the rest goes 140, 80, 20, -40, so the answer is 6. When not even
// one visible column fits it is -1, which a caller has to handle.
int CBaseUsageTimesView::lastColumnThatFits(int first, double width, bool withRowHeader, double scale,
                                            bool withNames) {
    double free = width - (withRowHeader ? scale * printRowHeaderWidth() : 0.0) -
                  (withNames ? scale * printNamesWidth() : 0.0);
    int last = -1;
    const int columns = m_model ? m_model->columnCount() : 0;
    const int end = m_printLast >= 0 ? std::min(columns, m_printLast + 1) : columns;
    for (int c = std::max(first, 0); c < end; ++c) {
        if (isColumnHidden(c))
            continue;
        free -= scale * columnWidth(c);
        if (free < 0)
            break;
        last = c;
    }
    return last;
}

// Stops at the first value found. The test reads the displayed text, so work too small to show a
// digit other than 0 counts as none.
bool CBaseUsageTimesView::printPartHasValues(const QList<int> &sheetRows, int first, int last) {
    if (!m_model || first < 0 || last < first)
        return false;
    const int n = shownCount();
    // A cell shows a value when its text holds a digit other than 0 ("8h", not "0h" or "").
    const auto nonZero = [](const QString &text) {
        for (const QChar c : text)
            if (c.isDigit() && c != QLatin1Char('0'))
                return true;
        return false;
    };
    for (int sheetRow : sheetRows) {
        if (m_sheet && m_sheet->isEmptyRow(sheetRow))
            continue;
        for (int k = 0; k < n; ++k)
            for (int c = first; c <= last; ++c)
                if (!isColumnHidden(c) && nonZero(m_model->index(sheetRow * n + k, c).data().toString()))
                    return true;
    }
    return false;
}

void CBaseUsageTimesView::paintPrintPart(QPainter *painter, const QList<int> &sheetRows, int first, int last,
                                        bool withRowHeader, double scale, bool withNames) {
    if (!painter || !m_model || first < 0 || last < first)
        return;
    const int n = shownCount();
    painter->save();
    // From here on all coordinates are unscaled screen sizes and the painter shrinks or enlarges
    // them, in agreement with printedWidth, which multiplies each width by the scale.
    painter->scale(scale, scale);
    const int names = withNames ? printNamesWidth() : 0;
    // The part runs from left to right: names, row header, then the columns, which start at x0.
    const int x0 = names + (withRowHeader ? printRowHeaderWidth() : 0);
    auto *sheetModel = m_sheet ? qobject_cast<CBaseTableModel *>(m_sheet->model()) : nullptr;
    int nameColumn = -1;
    for (int column = 0; names > 0 && sheetModel && column < sheetModel->columnCount(); ++column)
        if (sheetModel->columnType(column) == ColumnType::Name)
            nameColumn = column;
    const int headerHeight = printColumnHeaderHeight();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QAbstractItemDelegate *delegate = itemDelegate();
    // Column titles.
    int x = x0;
    for (int c = first; c <= last; ++c) {
        if (isColumnHidden(c))
            continue;
        const int width = columnWidth(c);
        painter->drawText(QRect(x + 1, 1, width - 2, headerHeight - 2), Qt::AlignCenter,
                          m_model->headerData(c, Qt::Horizontal).toString());
        x += width;
    }
    const int right = x;
    // Bands: n rows of RowHeight per sheet row.
    int top = headerHeight;
    for (int sheetRow : sheetRows) {
        const bool empty = m_sheet && m_sheet->isEmptyRow(sheetRow);
        for (int k = 0; k < n; ++k) {
            const int row = sheetRow * n + k;
            // Qt reports a height of 0 for a hidden row; such a row is still printed when its
            // sheet row is in the list, at the normal height.
            const int height = rowHeight(row) > 0 ? rowHeight(row) : RowHeight;
            if (k == 0 && nameColumn >= 0) {
                // The sheet row's name beside its first band, cut to the column on the right.
                const QString name = sheetModel->index(sheetRow, nameColumn).data().toString();
                const QFontMetrics metrics(painter->font());
                painter->drawText(QRect(2, top + 1, names - 4, height - 2), Qt::AlignLeft | Qt::AlignVCenter,
                                  metrics.elidedText(name, Qt::ElideRight, names - 4));
            }
            // The detail labels fill the space between the names and x0, with a margin of 2 on
            // both sides.
            if (withRowHeader)
                painter->drawText(QRect(names + 2, top + 1, x0 - names - 4, height - 2),
                                  Qt::AlignLeft | Qt::AlignVCenter, m_model->headerData(row, Qt::Vertical).toString());
            // An empty sheet row keeps its labels and lines, but its cells are not painted and the
            // model is not asked for their values.
            if (!empty && delegate) {
                int cellX = x0;
                for (int c = first; c <= last; ++c) {
                    if (isColumnHidden(c))
                        continue;
                    option.rect = QRect(cellX, top, columnWidth(c), height);
                    delegate->paint(painter, option, m_model->index(row, c));
                    cellX += columnWidth(c);
                }
            }
            top += height;
            painter->drawLine(0, top, right, top);
        }
    }
    // Lines.
    painter->drawLine(0, 0, right, 0);
    // The frame and column lines come last: the bottom edge, top, is known only after the bands
    // have been laid out, and cell backgrounds would otherwise cover them.
    painter->drawLine(0, headerHeight, right, headerHeight);
    painter->drawLine(0, 0, 0, top);
    x = x0;
    if (withRowHeader || names > 0)
        painter->drawLine(x0, 0, x0, top);
    if (names > 0 && withRowHeader)
        painter->drawLine(names, headerHeight, names, top);
    for (int c = first; c <= last; ++c) {
        if (isColumnHidden(c))
            continue;
        x += columnWidth(c);
        painter->drawLine(x, 0, x, top);
    }
    painter->restore();
}

bool CBaseUsageTimesView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    if (!CBaseTableViewWithExtVHdr::edit(index, trigger, event))
        return false;
    // A typed key opened the editor and goes into it; a double click or F2 opens it untouched.
    if (QWidget *editor = indexWidget(index))
        m_touch.watch(editor, trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress);
    return true;
}

void CBaseUsageTimesView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                      const QList<int> &roles) {
    // The open editor takes its cell's new value: the program's, not a touch of the user.
    CEditorTouchWatch::Loading loading(m_touch);
    CBaseTableViewWithExtVHdr::dataChanged(topLeft, bottomRight, roles);
}

void CBaseUsageTimesView::commitData(QWidget *editor) {
    // The editor opens on the cell's own text, rounded to hundredths of an hour: left untouched,
    // it has nothing to write (no work rounded, no step, no message about an empty cell).
    if (m_touch.untouched(editor))
        return;
    // Clears a reason left by an earlier edit, so the one taken after the commit belongs to this
    // edit.
    if (m_model)
        m_model->takeRefusal();
    CBaseTableViewWithExtVHdr::commitData(editor);
    // Said once the editor has closed: a box shown while it commits would let focus leave the
    // editor, which commits it a second time and closes it under the view's feet.
    const QString refusal = m_model ? m_model->takeRefusal() : QString();
    if (!refusal.isEmpty())
        postWarningMessage(refusal);
}

/*
 * Turns user input on a four-row table of periods into changes of its model and reports the
 * results by signals. Most methods return early or give an empty result until setModel has
 * received a CResourceGraphTableModel. Column queries read the value in row 2 through the display
 * role. A change of unit or resource goes to the model first, and then the scroll position is
 * adjusted to match. Row heights are worked out from the viewport again whenever its size, the
 * table's geometry or the model's layout changes.
 */
#include "views/timephased/graph/ResourceGraphTableView.h"

#include "storage/ConfigPropertyFilters.h"
#include "storage/GlobalConfig.h"
#include "ui/TimeScale.h"
#include "ui/ViewIds.h"
#include "views/timephased/graph/ResourceGraphTableDelegat.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace {
const QString kGraphTableScrollBars = QStringLiteral("@show_scroll_bars");
}

CResourceGraphTableView::CResourceGraphTableView(QWidget *parent) : QTableView(parent) {
    DelegatData::registerType();
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The label and value rows are 15 pixels high, below the style's smallest section.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(40);
    setSelectionMode(QAbstractItemView::NoSelection);

    m_menu = new QMenu(this);
    m_actions = new QActionGroup(this);
    m_actions->setExclusive(true);
    struct Entry {
        const char *text;
        void (CResourceGraphTableView::*slot)();
    };
    // The order must follow the field enumeration, because setField finds the action to check from
    // the field's number.
    const Entry entries[] = {{QT_TR_NOOP("Peak Units"), &CResourceGraphTableView::OnContextMenuPeakUnits},
                             {QT_TR_NOOP("Work"), &CResourceGraphTableView::OnContextMenuWork},
                             {QT_TR_NOOP("Overallocation"), &CResourceGraphTableView::OnContextMenuOverallocation},
                             {QT_TR_NOOP("Cost"), &CResourceGraphTableView::OnContextMenuCost}};
    for (const Entry &entry : entries) {
        QAction *action = m_menu->addAction(tr(entry.text));
        action->setCheckable(true);
        m_actions->addAction(action);
        connect(action, &QAction::triggered, this, entry.slot);
    }
    // setChecked does not emit triggered, so no menu slot runs here, before there is a model.
    m_actions->actions().constFirst()->setChecked(true);

    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            &CResourceGraphTableView::myHorizontalScrollBarActionTriggered);
    ConnectGlobalConfigProperties(this, SLOT(onShowHideScrollBars(QVariant)))->AddProperty(kGraphTableScrollBars);
    // The present setting is applied by hand through the same slot that handles later changes.
    onShowHideScrollBars(CGlobalConfig::instance().GetProperty(kGraphTableScrollBars, true));
}

const QUuid &CResourceGraphTableView::getViewClassId() {
    static const QUuid id = ViewId::ResourceGraphTableView;
    return id;
}

const QUuid &CResourceGraphTableView::getCompanionViewId() {
    static const QUuid id = ViewId::ResourseGraphViewEx;
    return id;
}

void CResourceGraphTableView::setModel(QAbstractItemModel *model) {
    QTableView::setModel(model);
    // The base class takes any model, but only a CResourceGraphTableModel gets the delegate, the
    // signals and the row layout. With another type m_model is null and the methods that test it
    // do nothing.
    m_model = qobject_cast<CResourceGraphTableModel *>(model);
    if (!m_model)
        return;
    connect(m_model, &CResourceGraphTableModel::RedrawResourceGraphResourceView, this,
            &CResourceGraphTableView::redrawResourceGraphResourceView);
    auto *delegate = new CResourceGraphTableDelegat(this);
    connect(delegate, &CResourceGraphTableDelegat::ScaleLineParametersChanged, this,
            &CResourceGraphTableView::scaleLineParametersChanged);
    setItemDelegate(delegate);
    // Row heights follow the viewport, also after the model's layout changes.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this]() { layoutRows(); });
    layoutRows();
}

// The three fixed rows take 45 pixels and row 2 gets the rest: a viewport 200 pixels high gives it
// 155, and one of 30 pixels gives it 0 rather than a negative height.
void CResourceGraphTableView::layoutRows() {
    if (!model() || model()->rowCount() < 4 || m_layingOut)
        return;
    // Setting a row height can make the table update its geometry, which calls layoutRows again.
    // The flag ends that recursion, and rows that already have the right height are left alone.
    m_layingOut = true;
    const int heights[] = {15, 15, std::max(0, viewport()->height() - 45), 15};
    for (int row = 0; row < 4; ++row)
        if (rowHeight(row) != heights[row])
            setRowHeight(row, heights[row]);
    m_layingOut = false;
}

void CResourceGraphTableView::updateGeometries() {
    QTableView::updateGeometries();
    // The scroll bars are placed now: the viewport has its final height.
    layoutRows();
}

void CResourceGraphTableView::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    layoutRows();
}

bool CResourceGraphTableView::viewportEvent(QEvent *event) {
    // The viewport also changes height when a scroll bar comes or goes.
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        layoutRows();
    return handled;
}

// --- resource and columns ------------------------------------------------------------------------------

void CResourceGraphTableView::SetShownResource(DBOID id) {
    if (!m_model)
        return;
    // The same id is accepted as a request to refresh: the profile is rebuilt each time, but only
    // a different resource moves the scroll position.
    const bool changed = id != m_model->ResourceId();
    if (changed)
        m_model->SetResourceId(id);
    // The two layout signals must enclose the rebuild so that views drop what they hold about the
    // old layout. The second one also runs layoutRows through the connection made in setModel.
    emit m_model->layoutAboutToBeChanged();
    m_model->RebuildUnitsProfile();
    emit m_model->layoutChanged();
    emit m_model->RedrawResourceGraphResourceView();
    if (changed) {
        // The search needs the rebuilt profile. With no non-zero column it gives -1 and the table
        // stays where it was scrolled.
        const int first = FirstNonZeroColumn();
        if (first != -1)
            horizontalScrollBar()->setValue(first);
    }
    emit OnUpdateUIState();
}

bool CResourceGraphTableView::IsColumnNonZero(int column) const {
    if (!m_model || column < 0 || column >= m_model->columnCount())
        return false;
    return DelegatData::fromVariant(m_model->index(2, column).data(Qt::DisplayRole)).value != 0;
}

// Gives -1 when there is no model, no column, or no column with a value other than zero.
int CResourceGraphTableView::FirstNonZeroColumn() const {
    const int count = m_model ? m_model->columnCount() : 0;
    for (int column = 0; column < count; ++column)
        if (IsColumnNonZero(column))
            return column;
    return -1;
}

int CResourceGraphTableView::LastNonZeroColumn() const {
    const int count = m_model ? m_model->columnCount() : 0;
    for (int column = count - 1; column >= 0; --column)
        if (IsColumnNonZero(column))
            return column;
    return -1;
}

// Finds the column whose start is nearest to the date, or -1 when the date is invalid or outside
// the periods. The result can equal the column count, one past the last column, when the date is
// nearer to the end of the last period than to its start.
int CResourceGraphTableView::ColumnForDate(const QDateTime &date) const {
    if (!date.isValid() || !m_model)
        return -1;
    const int count = m_model->columnCount();
    if (count == 0)
        return 0;
    // A date in another time specification keeps its clock reading and is only relabelled: 08:00
    // local time becomes 08:00 UTC, with no conversion, to compare with the period starts.
    const QDateTime t = date.timeSpec() == Qt::UTC ? date : QDateTime(date.date(), date.time(), Qt::UTC);
    QDateTime previous = m_model->PeriodStart(0);
    for (int k = 1; k <= count; ++k) {
        const QDateTime next = m_model->PeriodStart(k);
        if (previous.isValid() && next.isValid() && previous <= t && t <= next) {
            if (t == previous)
                return k - 1;
            if (t == next)
                return k;
            // With periods of a day, 10:00 is 36000 seconds after one start and 50400 before the
            // next, so the earlier column is taken. At 12:00 both distances are 43200 and the
            // later column is taken.
            return previous.secsTo(t) < t.secsTo(next) ? k - 1 : k;
        }
        previous = next;
    }
    return -1;
}

QDate CResourceGraphTableView::ProfileFirstDay() const { return m_model ? m_model->ProfileFirstDate().date() : QDate(); }

QDate CResourceGraphTableView::ProfileLastDay() const { return m_model ? m_model->ProfileLastDate().date() : QDate(); }

void CResourceGraphTableView::changeStartDate(QDate date) {
    if (!date.isValid() || !m_model)
        return;
    // Midnight is given in UTC, the same convention that ColumnForDate uses for its comparisons.
    m_model->SetStartDate(QDateTime(date, QTime(0, 0), Qt::UTC));
    emit OnUpdateUIState();
}

void CResourceGraphTableView::myHorizontalScrollBarActionTriggered(int action) {
    if (!m_model)
        return;
    QScrollBar *bar = horizontalScrollBar();
    // Qt emits actionTriggered before the bar's value changes, so value() is still the position
    // before the step. A column is therefore added only when the bar already stood at its end, not
    // when this step brings it there.
    if (action == QAbstractSlider::SliderSingleStepAdd && bar->value() >= bar->maximum()) {
        m_model->SetColumnCount(m_model->columnCount() + 1);
        // This emits actionTriggered again, but with an action that neither branch handles, so the
        // slot does not go on adding columns.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
    } else if (action == QAbstractSlider::SliderSingleStepSub && bar->value() <= bar->minimum()) {
        m_model->MoveStartDateBack();
        // The count grows together with the earlier start, which makes room for the added time
        // without giving up a column at the other end.
        m_model->SetColumnCount(m_model->columnCount() + 1);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
    }
}

void CResourceGraphTableView::onShowHideScrollBars(const QVariant &value) {
    const bool show = value.toBool();
    // The horizontal bar stays even when all columns fit, because its arrows are what extends the
    // time range.
    setHorizontalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// --- zoom ----------------------------------------------------------------------------------------------

void CResourceGraphTableView::ChangeTimeUnit(int unit) {
    if (!m_model || unit == m_model->TimeUnit())
        return;
    // The date must be read before the unit changes, since afterwards the same column stands for
    // another period. The bar's value is used as a column index, which holds while the table
    // scrolls by whole columns.
    const QDateTime first = m_model->PeriodStart(horizontalScrollBar()->value());
    m_model->SetTimeUnit(unit);
    const int column = ColumnForDate(first);
    if (column != -1)
        horizontalScrollBar()->setValue(column);
    emit OnUpdateUIState();
}

void CResourceGraphTableView::ZoomIn() {
    if (!m_model)
        return;
    const int unit = m_model->TimeUnit();
    // The minute is never reached by zooming.
    if (unit != TimeScaleStep::Hour && unit != TimeScaleStep::Minute)
        ChangeTimeUnit(timeScaleShorterStep(unit));
}

void CResourceGraphTableView::ZoomOut() {
    if (!m_model)
        return;
    const int unit = m_model->TimeUnit();
    // Year is not tested here: if the step comes back unchanged, ChangeTimeUnit returns at its
    // first check.
    if (unit != TimeScaleStep::Minute)
        ChangeTimeUnit(timeScaleLongerStep(unit));
}

// The zoom commands need a valid resource as well as a unit that can change, whereas Ctrl and the
// wheel call ZoomIn and ZoomOut directly.
bool CResourceGraphTableView::isCanZoomIn() {
    return m_model && m_model->TimeUnit() != TimeScaleStep::Hour && isValid(m_model->ResourceId());
}

bool CResourceGraphTableView::isCanZoomOut() {
    return m_model && m_model->TimeUnit() != TimeScaleStep::Year && isValid(m_model->ResourceId());
}

// --- field ---------------------------------------------------------------------------------------------

void CResourceGraphTableView::setField(e_ResourceGraphFieldType field) {
    if (!m_model)
        return;
    m_model->SetDisplayField(field);
    const QList<QAction *> actions = m_actions->actions();
    // Field numbers start at 1 and action indexes at 0, so field 1 checks action 0. Checking does
    // not emit triggered, so setField is not entered again.
    if (field >= RGF_PeakUnits && field <= RGF_Cost)
        actions.at(int(field) - 1)->setChecked(true);
    emit DisplayFieldChanged(field);
}

void CResourceGraphTableView::OnContextMenuPeakUnits() { setField(RGF_PeakUnits); }
void CResourceGraphTableView::OnContextMenuWork() { setField(RGF_Work); }
void CResourceGraphTableView::OnContextMenuOverallocation() { setField(RGF_Overallocation); }
void CResourceGraphTableView::OnContextMenuCost() { setField(RGF_Cost); }

// --- mouse ---------------------------------------------------------------------------------------------

void CResourceGraphTableView::mousePressEvent(QMouseEvent *event) {
    // The graph never selects cells.
    viewport()->update(QRect(event->position().toPoint(), QSize(1, 1)));
    event->accept();
}

void CResourceGraphTableView::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons() & Qt::LeftButton)
        viewport()->update(QRect(event->position().toPoint(), QSize(1, 1)));
    event->accept();
}

void CResourceGraphTableView::wheelEvent(QWheelEvent *event) {
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() < 1)
            ZoomOut();
        else
            ZoomIn();
    }
    // The base class is not called, so the wheel without Ctrl does not scroll the table.
    event->accept();
}

void CResourceGraphTableView::contextMenuEvent(QContextMenuEvent *event) {
    // With a single row, rowCount() - 2 would be -1, which is also what rowAt gives for a point
    // below the rows, and the test further down would then accept empty space.
    if (!model() || model()->rowCount() < 2) {
        event->accept();
        return;
    }
    // From the keyboard there is no pointer: the menu opens over the bar row.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QPoint at(viewport()->width() / 2, rowViewportPosition(model()->rowCount() - 2) + 10);
        m_menu->popup(viewport()->mapToGlobal(at));
    } else if (rowAt(event->pos().y()) >= model()->rowCount() - 2) {
        // With four rows the menu opens over rows 2 and 3 only. A point on no row gives -1 and
        // opens nothing.
        m_menu->popup(event->globalPos());
    }
    event->accept();
}

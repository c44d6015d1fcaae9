/*
 * Runs the task usage sheet on top of CTaskUsageModel: it hides and shows rows, follows project
 * changes and opens the task dialog. The show_summary_task property reaches OnShowSummaryTask from
 * initialisation, from restoring the view state and from later property changes, and governs row
 * 0. A project change rebuilds the rows at once while the view is visible. Otherwise it only marks
 * them stale, and showEvent catches up.
 */
#include "views/timephased/TaskUsageView.h"

#include "engine/IDocument.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"
#include "ui/ViewIds.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/timephased/TaskUsageModel.h"
#include "views/timephased/UsageConstants.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

namespace {
const QString kShowSummaryTaskKey = QStringLiteral("show_summary_task");
}  // namespace

CTaskUsageView::CTaskUsageView(QWidget *parent) : CBaseUsageView(parent, TaskObjects, ResourceObjects) {}

// The id is a static because a reference to it is returned.
const QUuid &CTaskUsageView::getViewClassId() {
    static const QUuid id = ViewId::TaskUsageView;
    return id;
}

const QUuid &CTaskUsageView::getCompanionViewId() {
    static const QUuid id = ViewId::TaskUsageTimesView;
    return id;
}

// m_model is null until this has run, which is why the other methods test it.
CBaseTableModel *CTaskUsageView::createModel() { return m_model = new CTaskUsageModel(this, document()); }

CBaseUsageModel *CTaskUsageView::usageModel() const { return m_model; }

void CTaskUsageView::initDefaultColumnWidths() {
    CBaseUsageView::initDefaultColumnWidths();
    if (!m_model)
        return;
    // Applied after the base class widths so that these win. A column type absent from the current
    // table has a negative position and is passed over.
    for (const auto &[type, width] : {std::pair{0x1028, 100}, std::pair{0x102A, 150}, std::pair{0x1006, 80}}) {
        const int column = m_model->columns().positionOf(type);
        if (column >= 0)
            setColumnWidth(column, width);
    }
}

void CTaskUsageView::onInitView() {
    if (IConfig *config = document() ? document()->GetConfig() : nullptr) {
        ConnectProjectConfigProperties(config, this, SLOT(onConfigPropertyChanged(QVariant,QString)))
            ->AddProperty(kShowSummaryTaskKey);
        config->EnsureProperty(kShowSummaryTaskKey, false);
    }
    // Connected before reapplyRowVisibility is called below, since a signal emitted earlier would
    // be lost and collapsed rows would stay visible.
    if (m_model)
        connect(m_model, &CTaskUsageModel::ShowHideRow, this, &CTaskUsageView::OnShowHideRow);
    verticalHeader()->setDefaultAlignment(Qt::AlignTop);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CTaskUsageView::OnUpdateSelectedTasks);
    CBaseUsageView::onInitView();
    // The rows were listed before the view heard of them: their collapsed state applies now.
    if (m_model)
        m_model->reapplyRowVisibility();
    // Comes after reapplyRowVisibility, which shows the listed rows again. The other way round,
    // the summary row could reappear. restoreViewState keeps the same order.
    if (IConfig *config = document() ? document()->GetConfig() : nullptr)
        OnShowSummaryTask(config->GetProperty(kShowSummaryTaskKey, false));
}

void CTaskUsageView::restoreViewState() {
    CBaseUsageView::restoreViewState();
    // The stored state showed every row: the collapsed ones hide again.
    if (m_model)
        m_model->reapplyRowVisibility();
    if (IConfig *config = document() ? document()->GetConfig() : nullptr) {
        config->EnsureProperty(kShowSummaryTaskKey, false);
        OnShowSummaryTask(config->GetProperty(kShowSummaryTaskKey, false));
    }
}

void CTaskUsageView::onConfigPropertyChanged(const QVariant &value, const QString &name) {
    if (name == kShowSummaryTaskKey)
        OnShowSummaryTask(value);
}

void CTaskUsageView::OnShowSummaryTask(const QVariant &value) {
    const bool shown = value.toBool();
    // While its row is hidden the summary task's sub-tasks stay visible; viewing the plan writes
    // nothing into it.
    if (m_model)
        m_model->setSummaryRowHidden(!shown);
    // The model learns of the change first, then the row itself is hidden or shown, and the signal
    // passes the same change on to listeners.
    setRowHidden(0, !shown);
    emit ShowHideRow(0, !shown);
}

void CTaskUsageView::showEvent(QShowEvent *event) {
    CBaseUsageView::showEvent(event);
    // Several changes made while hidden cost a single rebuild here. The stale mark is cleared only
    // once the rows are new.
    if (m_rebuildPending && m_model) {
        m_model->rebuildRows();
        m_model->setRowsStale(false);
        m_rebuildPending = false;
    }
}

void CTaskUsageView::onProjectTablesModified(const ChangedTablesMap &changes) {
    // Skips the rebuild only when one of these tables is the sole change. If both changed, the
    // size is 2 and the rows are rebuilt.
    if (changes.size() == 1 &&
        (changes.contains(QStringLiteral("View_Settings")) || changes.contains(QStringLiteral("Tasks_Attributes"))))
        return;
    if (m_model) {
        if (isVisible()) {
            m_model->rebuildRows();
        } else {
            m_rebuildPending = true;
            m_model->setRowsStale(true);
        }
    }
    // Done for hidden views too, as row numbers may now belong to other tasks. The qualified name
    // calls that class's version directly, without virtual dispatch.
    CObjectsView::clearSelection();
}

// Assignment rows and blank rows give -1. The double click handler accepts 0 as a real task
// number.
int CTaskUsageView::taskNumberOfRow(int row) {
    IProject *p = project();
    const DBOID id = rowObjectId(row);
    if (!p || !isValid(id) || rowKind(row) != 0)
        return -1;
    ITask *task = kvt::usage::findTask(p, id);
    return task ? task->GetNumber() : -1;
}

void CTaskUsageView::setSelection(const ObjectsSelection &selection) {
    // An unchanged selection is left alone, so the rows are not selected anew and no further
    // selection signals follow.
    if (isSameSelection(selection))
        return;
    selectRowsOfTasks(selection, 0);
}

void CTaskUsageView::onSecondarySelection(const ObjectsSelection &selection) { selectRowsOfResources(selection, 2); }

// Acts on the selected rows only, not on the whole sheet.
void CTaskUsageView::expandAll(bool expand) {
    IProject *p = project();
    QItemSelectionModel *selecting = selectionModel();
    if (!p || !selecting)
        return;
    IConfig *config = document() ? document()->GetConfig() : nullptr;
    const bool showSummary = config && config->GetProperty(kShowSummaryTaskKey, false).toBool();
    // selectedIndexes has an entry per cell, so a row with five selected cells would come up five
    // times. Collecting the rows first also keeps the loop independent of selection changes caused
    // by expanding.
    QSet<int> rows;
    for (const QModelIndex &index : selecting->selectedIndexes())
        rows.insert(index.row());
    for (int row : rows) {
        if (rowKind(row) != 0 || !isValid(rowObjectId(row)))
            continue;
        ITask *task = kvt::usage::findTask(p, rowObjectId(row));
        // A task already in the wanted state is not written again.
        if (!task || task->IsExpanded() == expand)
            continue;
        // Tasks that are not summaries are passed over, except the project summary task while its
        // row is hidden.
        if (task->IsSummary() || (task->GetID().value() == kvt::usage::ProjectSummaryTaskId && !showSummary))
            task->SetExpanded(expand);
    }
}

// The base handler is not called, so a double click has no other effect. Assignment rows and blank
// rows ignore it.
void CTaskUsageView::mouseDoubleClickEvent(QMouseEvent *event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || rowKind(index.row()) != 0 || !isValid(rowObjectId(index.row())))
        return;
    const int number = taskNumberOfRow(index.row());
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    if (launcher && number >= 0)
        launcher->runTaskInformation(document(), number, this, false);
}

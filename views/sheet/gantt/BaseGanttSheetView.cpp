#include "views/sheet/gantt/BaseGanttSheetView.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/CommandIds.h"
#include "views/framework/IChartCompanion.h"
#include "views/framework/LinkDialogRunner.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/sheet/models/TaskSheetProxyModel.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLoggingCategory>
#include <QMenu>

Q_LOGGING_CATEGORY(lcGanttSheet, "kvt.views.sheet.gantt")

CBaseGanttSheetView::CBaseGanttSheetView(int rowHeight, QWidget *parent)
    : CBaseTaskSheetView(parent), m_rowHeight(rowHeight) {
    CBaseTaskSheetView::verticalHeader()->setDefaultSectionSize(rowHeight);
}

void CBaseGanttSheetView::onInitView() {
    CBaseTaskSheetView::onInitView();
    CBaseTaskSheetView::verticalHeader()->setDefaultSectionSize(m_rowHeight);
}

CBaseGanttSheetView::~CBaseGanttSheetView() = default;

// --- rows -------------------------------------------------------------------------------------

int CBaseGanttSheetView::hiddenObjectCount() { return int(hiddenObjectKeys().size()); }

int CBaseGanttSheetView::rowCount() {
    QAbstractItemModel *shown = model();
    return shown ? shown->rowCount() : 0;
}

const DBOID &CBaseGanttSheetView::objectIdOfRow(int row) {
    static thread_local DBOID id;
    id = taskIdOfRow(row);
    return id;
}

int CBaseGanttSheetView::sourceRow(int row) {
    QAbstractItemModel *shown = model();
    if (!shown || row < 0 || row >= shown->rowCount())
        return -1;
    return sourceRowOfModelRow(row);
}

int CBaseGanttSheetView::rowHeight(int row, bool isLogical) {
    QHeaderView *header = verticalHeader();
    const int logical = isLogical ? row : header->logicalIndex(row);
    // A hidden row (the project summary task's, a collapsed task's) takes no height in the chart:
    // the chart's rows stand where the sheet's rows stand.
    if (logical >= 0 && logical < header->count() && header->isSectionHidden(logical))
        return 0;
    const int size = logical >= 0 && logical < header->count() ? header->sectionSize(logical) : 0;
    return size > 0 ? size : header->defaultSectionSize();
}

int CBaseGanttSheetView::visualRowOfTask(const DBOID &taskId) {
    const int row = modelRowOfTaskId(taskId);
    return row < 0 ? -1 : verticalHeader()->visualIndex(row);
}

void CBaseGanttSheetView::showTaskInformationOfNumber(int taskNumber) {
    IProject *project = this->project();
    ITask *task = project ? project->GetTaskByNumber(taskNumber) : nullptr;
    if (!task || modelRowOfTaskId(task->GetID()) < 0)
        return;
    onTryToTaskSelection(taskNumber);
    if (ITaskDialogLauncher *launcher = taskDialogLauncher())
        launcher->runTaskInformation(rowsDocument(), taskNumber, this, false);
}

void CBaseGanttSheetView::showLinkDialog(const DBOID &predecessorId, const DBOID &successorId) {
    if (!isValid(predecessorId) || !isValid(successorId))
        return;
    if (const LinkDialogRunner &runner = linkDialogRunner()) {
        runner(rowsDocument(), predecessorId, successorId, this);
        return;
    }
    IProject *project = this->project();
    ITask *successor = project ? project->GetTask(successorId) : nullptr;
    if (ITaskDialogLauncher *launcher = taskDialogLauncher(); launcher && successor)
        launcher->runQuickDialog(LinkDialog, rowsDocument(), successor, this);
}

// --- the chart --------------------------------------------------------------------------------

void CBaseGanttSheetView::setCompanionView(QWidget *companion) {
    m_chart = dynamic_cast<IChartCompanion *>(companion);
    m_chartWidget = m_chart ? companion : nullptr;
    m_companionChart = m_chartWidget;
    if (!m_chartWidget)
        return;
    registerCommand(QString::fromLatin1(CommandId::Scroll_To_Task), SLOT(onScrollToTask()), nullptr, nullptr, this);
    connect(m_chartWidget, SIGNAL(tryToTaskSelection(int)), this, SLOT(onTryToTaskSelection(int)),
            Qt::QueuedConnection);
    if (CTaskSheetProxyModel *proxy = taskProxyModel())
        connect(proxy, SIGNAL(sortByGroupChanged()), this, SLOT(onSortByGroupChanged()), Qt::UniqueConnection);
}

QMenu *CBaseGanttSheetView::createMenu(int kind) {
    QMenu *menu = CBaseTaskSheetView::createMenu(kind);
    if (kind != FormatMenu || !m_chart)
        return menu;
    if (!menu)
        menu = new QMenu;
    IChartCompanion *chart = m_chart;
    const std::pair<const char *, void (IChartCompanion::*)()> entries[] = {
        {QT_TRANSLATE_NOOP("dlgGanttOptions", "Working time"), &IChartCompanion::formatWorkingTime},
        {QT_TRANSLATE_NOOP("dlgGanttOptions", "Non-working time"), &IChartCompanion::formatNonWorkingTime},
        {QT_TRANSLATE_NOOP("dlgGanttOptions", "Timescale"), &IChartCompanion::formatTimeScale},
        {QT_TRANSLATE_NOOP("dlgGanttOptions", "Grid && Links"), &IChartCompanion::formatGridAndLinks}};
    QPointer<QWidget> guard(m_chartWidget);
    for (const auto &[text, call] : entries) {
        QAction *action = menu->addAction(QCoreApplication::translate("dlgGanttOptions", text));
        connect(action, &QAction::triggered, menu, [guard, chart, call = call] {
            if (guard)
                (chart->*call)();
        });
    }
    menu->addSeparator();
    return menu;
}

bool CBaseGanttSheetView::linkScrollable(IScrollable *other, int orientation) {
    if (!other)
        return false;
    if (hasLinkedScrollable(orientation, other))
        return true;
    const QUuid id = other->getViewClassId();
    if (id == getViewClassId() || (id == getCompanionViewId() && orientation == Qt::Vertical))
        return addLinkedScrollable(orientation, other);
    return false;
}

void CBaseGanttSheetView::showVerticalScrollBar(bool) { setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); }

void CBaseGanttSheetView::onProjectTablesModified(const ChangedTablesMap &changes) {
    CBaseTaskSheetView::onProjectTablesModified(changes);
    if (m_chart)
        m_chart->onProjectTablesModified(changes);
}

void CBaseGanttSheetView::refreshCompanionChart() {
    if (m_chart)
        m_chart->refreshScene();
}

void CBaseGanttSheetView::onScrollToTask() {
    IProject *project = this->project();
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (!project || !m_chart || selected.isEmpty())
        return;
    if (ITask *task = project->GetTaskByNumber(sourceRowOfIndex(selected.first())))
        m_chart->goToDate(task->GetStart().date());
}

void CBaseGanttSheetView::onTryToTaskSelection(int taskNumber) {
    const std::set<int> selected = selectedTaskNumbers();
    if (selected.count(taskNumber))
        return;
    IProject *project = this->project();
    ITask *task = project ? project->GetTaskByNumber(taskNumber) : nullptr;
    const int row = task ? modelRowOfTaskId(task->GetID()) : -1;
    QItemSelectionModel *selection = selectionModel();
    if (row < 0 || !selection || !model())
        return;
    const QModelIndex index = model()->index(row, 0);
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return;
    }
    selection->clearSelection();
    setSelection(ObjectsSelection());
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CBaseGanttSheetView::onSortByGroupChanged() {
    QCoreApplication::processEvents();
    emit OnUpdateAccompanyView();
    for (int row = 0; row < rowCount(); ++row)
        qCDebug(lcGanttSheet) << "row" << row << "task" << objectIdOfRow(row).value();
}

int CBaseGanttSheetView::printLegendHeight() { return int(std::ceil(80 * scaling().scaleFactor())); }

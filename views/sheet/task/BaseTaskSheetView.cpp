/*
 * Shows a project's tasks as table rows and keeps rows, selection and outline in step with the
 * project. A row number may be a view row on screen, a model row of the proxy (the header's
 * logical row) or a source row, which equals the task number. onInitView ties the sheet to
 * project, engine and configuration; OnBeforeViewDestroy takes the registration back. Table
 * selections go through CSelection into an object selection that holds task numbers wrapped as
 * DBOID, not task ids. Expanding and collapsing report changed rows to the companion view with
 * OnUpdateAccompanyView.
 */
#include "views/sheet/task/BaseTaskSheetView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskLinking.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/ConfigPropertyFilters.h"
#include "storage/IConfig.h"
#include "ui/CommandIds.h"
#include "ui/ExceptionReport.h"
#include "ui/MainFrame.h"
#include "views/framework/CustomFieldsLauncher.h"
#include "views/framework/SheetSelectionHelper.h"
#include "views/framework/TaskCellChanges.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/sheet/models/TaskSheetModel.h"
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "views/sheet/resource/ResourceDragMimeData.h"
#include "views/sheet/task/GoToDialogRunner.h"
#include "views/sheet/task/InsertProjectFile.h"
#include "views/sheet/task/TaskOutlineEdits.h"
#include "views/sheet/task/TaskRowEdits.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

namespace {

constexpr int NameColumnType = 0x0003;

}  // namespace

// The selection helper of the sheet: the view's objects selection and its table rows.
class CBaseTaskSheetView::CSelection : public CSheetSelectionHelper {
public:
    explicit CSelection(CBaseTaskSheetView &view) : m_view(view) {}

    bool isSelectionActive() override {
        IProject *project = m_view.project();
        if (!project)
            return false;
        const qsizetype tasks = project->GetTasksList().size();
        if (tasks > 1)
            return true;
        if (tasks == 0)
            return false;
        // The only task may be the project summary, whose row can be hidden; a row of -1 means
        // that it has no row in the proxy.
        const int row = m_view.modelRowOfTaskId(CTask::ProjectSummaryTaskID);
        return row >= 0 && !m_view.verticalHeader()->isSectionHidden(row);
    }
    bool isSelectionEmpty() override { return m_view.getSelection().empty(); }
    int deselectObject(DBOID id) override { return m_view.CObjectsView::deselectObject(id); }
    void selectObject(DBOID id) override { m_view.addToSelection(id); }
    // QAbstractItemView has a clearSelection() too; the qualified name picks the object selection
    // and leaves the table's cells alone.
    void clearObjects() override { m_view.CObjectsView::clearSelection(); }
    bool isSameSelection(const ObjectsSelection &set) override { return m_view.CObjectsView::isSameSelection(set); }
    QTableView *tableView() override { return &m_view; }
    CScrollable *sheetView() override { return &m_view; }
    IObjectsView *objectsView() override { return &m_view; }
    // The id given here is a task number in DBOID form, hence GetTaskByNumber and not
    // findTaskById. The proxy row is a logical row; visualIndex turns it into the row on screen.
    // The result is -1 for an unknown task or one without a proxy row.
    int rowOfObject(DBOID id) override {
        IProject *project = m_view.project();
        const ITask *task = project && m_view.m_proxy ? project->GetTaskByNumber(int(id.value())) : nullptr;
        if (!task)
            return -1;
        const int row = m_view.m_proxy->sourceToProxyRow(task->GetNumber());
        return row < 0 ? -1 : m_view.verticalHeader()->visualIndex(row);
    }
    // The way back from rowOfObject: a logical row becomes the task number that serves as its
    // object id. A row without a task gives DBOID(-1).
    DBOID objectIdOfLogicalRow(int row) override {
        const int source = m_view.sourceRowOfModelRow(row);
        return source < 0 || !m_view.taskOfSourceRow(source) ? DBOID(-1) : DBOID(source);
    }
    IProject *selectionProject() override { return m_view.project(); }

private:
    CBaseTaskSheetView &m_view;
};

CBaseTaskSheetView::CBaseTaskSheetView(QWidget *parent)
    : CInteractiveOutlineHelper<CBaseTableViewWithOutline>(parent), m_selection(std::make_unique<CSelection>(*this)) {
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setFixedHeight(29);
    // Scrolling per item makes the vertical scroll bar's value count rows instead of pixels; that
    // value is what notifyLinkedScrollables passes to the linked views.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    registerCommands(isUpdatesLocked());
}

// The derived parts of the object are gone by now, so virtual calls made from here end in this
// class. When the view was already taken out of the registry, the cleared m_objectsRegistered
// makes the call return at once.
CBaseTaskSheetView::~CBaseTaskSheetView() { OnBeforeViewDestroy(); }

// Registers the sheet's commands from one table, each with the slot that runs it and, where there
// is one, the slot that says whether it is available. SLOT() yields text, so the compiler does not
// notice when a slot is renamed and its entry here is not.
void CBaseTaskSheetView::registerCommands(bool locked) {
    struct Command {
        const char *id;
        const char *execute;
        const char *acceptable;
        bool unlockedOnly;
    };
    const char *const dialog = SLOT(isTaskDialogAvailable());
    const char *const information = SLOT(isTaskInformationAvailable());
    const Command commands[] = {
        {CommandId::Insert_Rows, SLOT(OnInsert()), nullptr, true},
        {CommandId::Delete_Rows, SLOT(OnDelete()), nullptr, true},
        {CommandId::Insert_Project, SLOT(OnInsertProject()), nullptr, true},
        {CommandId::Outlining_Indent, SLOT(OuntlineIndentAction()), nullptr, true},
        {CommandId::Outlining_Outdent, SLOT(OuntlineOutdentAction()), nullptr, true},
        {CommandId::Show_AllSubtasks, SLOT(OnShowAllSubTasks()), nullptr, false},
        {CommandId::Expand_Task, SLOT(ExpandAction()), nullptr, false},
        {CommandId::Collaps_Task, SLOT(CollapseAction()), nullptr, false},
        {CommandId::Show_Outline_Level_1, SLOT(onExpandOutlineLevel1()), nullptr, false},
        {CommandId::Show_Outline_Level_2, SLOT(onExpandOutlineLevel2()), nullptr, false},
        {CommandId::Show_Outline_Level_3, SLOT(onExpandOutlineLevel3()), nullptr, false},
        {CommandId::Show_Outline_Level_4, SLOT(onExpandOutlineLevel4()), nullptr, false},
        {CommandId::Show_Outline_Level_5, SLOT(onExpandOutlineLevel5()), nullptr, false},
        {CommandId::Show_Outline_Level_6, SLOT(onExpandOutlineLevel6()), nullptr, false},
        {CommandId::Show_Outline_Level_7, SLOT(onExpandOutlineLevel7()), nullptr, false},
        {CommandId::Show_Outline_Level_8, SLOT(onExpandOutlineLevel8()), nullptr, false},
        {CommandId::Show_Outline_Level_9, SLOT(onExpandOutlineLevel9()), nullptr, false},
        {CommandId::Edit_Go_To, SLOT(onGoTo()), SLOT(isGoToAvailable()), false},
        {CommandId::Edit_Find, SLOT(onFind()), SLOT(isFindReplaceAvailable()), false},
        {CommandId::Edit_Replace, SLOT(onReplace()), SLOT(isFindReplaceAvailable()), false},
        {CommandId::Task_Information, SLOT(onTaskInformation()), information, false},
        {CommandId::show_Task_Notes, SLOT(onTaskNotes()), information, false},
        {CommandId::Edit_Link_Tasks, SLOT(onLinkTasks()), nullptr, false},
        {CommandId::Edit_Unlink_Tasks, SLOT(onUnLinkTasks()), nullptr, false},
        {CommandId::Enter_Form, SLOT(onShowEntryForm()), dialog, false},
        {CommandId::Cost_Form, SLOT(onShowCostForm()), dialog, false},
        {CommandId::Work_Form, SLOT(onShowWorkForm()), dialog, false},
        {CommandId::Tracking_Form, SLOT(onShowTrakingForm()), dialog, false},
        {CommandId::Link_Form, SLOT(onShowLinkForm()), dialog, false},
        {CommandId::current_date_percent, SLOT(onSetProgresToCurrent()), nullptr, true},
        {CommandId::Percent_0, SLOT(onSetProgressTo0()), nullptr, true},
        {CommandId::Percent_25, SLOT(onSetProgressTo25()), nullptr, true},
        {CommandId::Percent_50, SLOT(onSetProgressTo50()), nullptr, true},
        {CommandId::Percent_75, SLOT(onSetProgressTo75()), nullptr, true},
        {CommandId::Percent_100, SLOT(onSetProgressTo100()), nullptr, true},
        {CommandId::Custom_Fields, SLOT(onTaskCustomFields()), SLOT(isCustomFieldsAvailable()), false},
    };
    // With updates locked, entries marked true are skipped: a locked sheet gets no Insert_Rows
    // here but still gets Edit_Find.
    for (const Command &command : commands)
        if (!locked || !command.unlockedOnly)
            registerCommand(QString::fromLatin1(command.id), command.execute, command.acceptable, nullptr, this);
}

// A document without a schedule engine counts as having no project. A non-null result thus also
// proves that rowsDocument() is non-null, and methods below use the document on the strength of
// it.
IProject *CBaseTaskSheetView::project() {
    IDocument *document = rowsDocument();
    return document && document->GetScheduleEngine() ? document->GetProject() : nullptr;
}

bool CBaseTaskSheetView::summaryShown() {
    IDocument *document = rowsDocument();
    IConfig *config = document ? document->GetConfig() : nullptr;
    return config && config->GetProperty(QStringLiteral("show_summary_task"), false).toBool();
}

// Rests on the source model's rows following the task numbers: source row 7 is task number 7.
// Negative rows, the mark for not found, give null.
ITask *CBaseTaskSheetView::taskOfSourceRow(int row) {
    IProject *project = this->project();
    return project && row >= 0 ? project->GetTaskByNumber(row) : nullptr;
}

// --- rows and tasks ---------------------------------------------------------------------------

IDocument *CBaseTaskSheetView::rowsDocument() { return document(); }

QAbstractItemModel *CBaseTaskSheetView::rowsSourceModel() { return m_model; }

int CBaseTaskSheetView::shownRowCount() { return model() ? model()->rowCount() : 0; }

// Takes the proxy's row and gives the source row, or -1 when the row is out of range. Without a
// proxy the two are the same.
int CBaseTaskSheetView::sourceRowOfModelRow(int modelRow) {
    if (modelRow < 0 || !model() || modelRow >= model()->rowCount())
        return -1;
    return m_proxy ? m_proxy->proxyToSourceRow(modelRow) : modelRow;
}

// An index may come from the proxy or from the source model. Only the proxy's own indexes go
// through mapToSource, which must not be given those of another model.
int CBaseTaskSheetView::sourceRowOfIndex(const QModelIndex &index) {
    if (!index.isValid())
        return -1;
    return m_proxy && index.model() == m_proxy ? m_proxy->mapToSource(index).row() : index.row();
}

// Takes a row by its place on screen, so it goes from visual to logical row, to source row, to
// task; taskIdOfModelRow starts at the logical row. Without a task the result is a default DBOID.
DBOID CBaseTaskSheetView::taskIdOfRow(int viewRow) {
    const int logical = verticalHeader()->logicalIndex(viewRow);
    const ITask *task = logical < 0 ? nullptr : taskOfSourceRow(sourceRowOfModelRow(logical));
    return task ? task->GetID() : DBOID();
}

DBOID CBaseTaskSheetView::taskIdOfModelRow(int row) {
    const ITask *task = taskOfSourceRow(sourceRowOfModelRow(row));
    return task ? task->GetID() : DBOID();
}

int CBaseTaskSheetView::lastTaskNumber() {
    IProject *project = this->project();
    return project ? project->GetLastTaskNumber() : 0;
}

// Takes the task's real id, not the number used in the object selection. The result is a proxy
// row, or -1 when the task is unknown or either model is missing.
int CBaseTaskSheetView::modelRowOfTaskId(const DBOID &taskId) {
    const ITask *task = findTaskById(project(), taskId);
    if (!task || !m_model || !m_proxy)
        return -1;
    return m_proxy->sourceToProxyRow(task->GetNumber());
}

bool CBaseTaskSheetView::isNameColumn(int column) {
    return m_model && column >= 0 && m_model->columnType(sourceColumn(column)) == NameColumnType;
}

QModelIndex CBaseTaskSheetView::nameIndexOfTaskNumber(int number) {
    if (!m_model || !model())
        return {};
    const int column = m_model->columns().positionOf(NameColumnType);
    const int row = m_proxy ? m_proxy->sourceToProxyRow(number) : number;
    return column < 0 || row < 0 ? QModelIndex() : model()->index(row, column);
}

void CBaseTaskSheetView::deselectTaskNumber(int number) { CObjectsView::deselectObject(DBOID(number)); }

void CBaseTaskSheetView::shownRowsMoved() {
    if (m_proxy)
        m_proxy->invalidate();
    emit OnUpdateAccompanyView();
}

void CBaseTaskSheetView::rehideSummaryRow() {
    if (taskIdOfRow(0) == CTask::ProjectSummaryTaskID)
        verticalHeader()->hideSection(verticalHeader()->logicalIndex(0));
}

// Reads the object selection, whose ids are task numbers; the set gives them ascending and without
// duplicates. selectedTaskRows reads the table's cells instead.
std::set<int> CBaseTaskSheetView::selectedTaskNumbers() const {
    std::set<int> numbers;
    for (const DBOID id : getSelection())
        numbers.insert(int(id.value()));
    return numbers;
}

QList<int> CBaseTaskSheetView::selectedTaskRows() {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // selectedIndexes lists single cells, so a row selected over five columns turns up five times
    // and is kept once. The order of the selection model's list is kept, and rows without a task
    // are dropped.
    for (const QModelIndex &index : selectionModel()->selectedIndexes()) {
        const int row = sourceRowOfIndex(index);
        if (taskOfSourceRow(row) && !rows.contains(row))
            rows << row;
    }
    return rows;
}

void CBaseTaskSheetView::showTaskRow(int number, bool show) {
    const int row = m_proxy ? m_proxy->sourceToProxyRow(number) : number;
    if (row < 0)
        return;
    QHeaderView *header = verticalHeader();
    if (!show) {
        header->hideSection(row);
        return;
    }
    header->showSection(row);
    // Showing a section restores the size it had; one left at a size near zero would still not be
    // seen, so it is brought up to the minimum.
    if (header->sectionSize(row) < header->minimumSectionSize())
        header->resizeSection(row, header->minimumSectionSize());
}

// --- interfaces -------------------------------------------------------------------------------

void CBaseTaskSheetView::selectObject(int objectId) { setSelection(ObjectsSelection{DBOID(objectId)}); }

void CBaseTaskSheetView::setSelection(const ObjectsSelection &selection) { m_selection->applySelection(selection); }

bool CBaseTaskSheetView::isEmptyRow(int row) {
    if (!m_proxy || !project() || verticalHeader()->isSectionHidden(row))
        return true;
    return !taskOfSourceRow(sourceRowOfModelRow(row));
}

bool CBaseTaskSheetView::insertRows(int firstRow, int count) {
    insertTaskRows(*this, firstRow, count);
    return true;
}

void CBaseTaskSheetView::collectNotes(NotesList &notes) {
    if (!project())
        return;
    for (int row = 0, last = lastPrintRow(); row <= last; ++row)
        if (const ITask *task = findTaskById(project(), taskIdOfRow(row)))
            notes.append({task->GetName(), task->GetNotes()});
}

bool CBaseTaskSheetView::linkScrollable(IScrollable *other, int orientation) {
    if (!other || orientation != Qt::Vertical || other->getViewClassId() != getCompanionViewId())
        return false;
    return addLinkedScrollable(orientation, other);
}

void CBaseTaskSheetView::restoreViewState() {
    CBaseTableViewWithOutline::restoreViewState();
    IDocument *document = rowsDocument();
    if (document && document->GetConfig())
        document->GetConfig()->EnsureProperty(QStringLiteral("show_summary_task"), false);
    // Runs after the base class has restored its state, so the outline has the last word on which
    // rows are hidden. The signal goes out only when applyOutlineVisibility returns true.
    if (applyOutlineVisibility())
        emit OnUpdateAccompanyView();
}

// --- table-view hooks -------------------------------------------------------------------------

CTaskSheetModel *CBaseTaskSheetView::newTaskModel() { return new CTaskSheetModel(this, rowsDocument()); }

CBaseTableModel *CBaseTaskSheetView::createModel() {
    m_model = newTaskModel();
    return m_model;
}

CBaseProxyModel *CBaseTaskSheetView::createProxyModel() {
    m_proxy = new CTaskSheetProxyModel(this);
    return m_proxy;
}

void CBaseTaskSheetView::onInitView() {
    CInteractiveOutlineHelper<CBaseTableViewWithOutline>::onInitView();
    IDocument *document = rowsDocument();
    IProject *project = this->project();
    if (project) {
        // Paired with OnBeforeViewDestroy: the flag says that there is a registration to take
        // back, and m_documentAlive whether there is still a document to take it back from.
        project->RegisterObjectsView(this);
        m_objectsRegistered = true;
        m_documentAlive = dynamic_cast<QObject *>(document);
    }
    // The signal belongs to the concrete class, hence the cast; it yields null for another kind of
    // engine and for none, and the connection is then left out.
    if (auto *engine = dynamic_cast<CScheduleEngine *>(document ? document->GetScheduleEngine() : nullptr))
        connect(engine, &CScheduleEngine::onTaskExpandedCollapsed, this, &CBaseTaskSheetView::OnTaskExpandedCollapsed);
    if (IConfig *config = document ? document->GetConfig() : nullptr) {
        CConfigPropertyFilter *filter =
            ConnectProjectConfigProperties(config, this, SLOT(onProjectPropertyChanged(QVariant,QString)));
        filter->AddProperty(QStringLiteral("show_summary_task"));
        filter->AddProperty(QStringLiteral("bold_fnt_for_parent_tasks"));
        config->EnsureProperty(QStringLiteral("show_summary_task"), false);
    }
    if (selectionModel()) {
        // Qt calls slots in the order they were connected: onSelectTasks hands the change to the
        // selection helper before OnUpdateSelectedTasks runs.
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CBaseTaskSheetView::onSelectTasks);
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CBaseTaskSheetView::OnUpdateSelectedTasks);
    }
    if (m_model)
        connect(m_model, SIGNAL(onSetData(QModelIndex)), this, SLOT(onSetData(QModelIndex)));
    // The model is the connection's context object, so the connection ends with the model and the
    // captured pointer is not used after it.
    if (auto *concrete = dynamic_cast<CProject *>(project); concrete && m_model)
        connect(concrete, &CProject::CurrentBaseLineChanged, m_model, [model = m_model] {
            // Only the baseline cells change: a layout change without its announcement left the
            // proxies above with stale mappings.
            const int rows = model->rowCount();
            const int columns = model->columnCount();
            if (rows > 0 && columns > 0)
                emit model->dataChanged(model->index(0, 0), model->index(rows - 1, columns - 1));
        });
    applyOutlineVisibility();
}

void CBaseTaskSheetView::OnBeforeViewDestroy() {
    // A document that went first took its registry with it.
    if (!m_objectsRegistered || !m_documentAlive)
        return;
    // Cleared before unregistering, so a later call, such as the destructor's, finds nothing to
    // do.
    m_objectsRegistered = false;
    if (IProject *project = this->project())
        project->UnregisterObjectsView(this);
}

void CBaseTaskSheetView::showEvent(QShowEvent *event) {
    CInteractiveOutlineHelper<CBaseTableViewWithOutline>::showEvent(event);
    if (isVisible() && project())
        CObjectsView::syncSelection(project(), this, false);
}

// Ignores its argument: the bar stays out of sight. Its value is still read to tell linked views
// where the sheet stands.
void CBaseTaskSheetView::showVerticalScrollBar(bool) { setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); }

void CBaseTaskSheetView::initDefaultColumnWidths() {
    CInteractiveOutlineHelper<CBaseTableViewWithOutline>::initDefaultColumnWidths();
    if (!m_model)
        return;
    // Pairs of column type and width. They are set after the base class's widths and so replace
    // them; a type the container does not hold has a negative position and is passed over.
    const std::pair<int, int> widths[] = {{4136, 100}, {4138, 150}, {4102, 80}, {12, 80}, {26, 80}};
    for (const auto &[type, width] : widths) {
        const int column = m_model->columns().positionOf(type);
        if (column >= 0)
            setColumnWidth(column, width);
    }
}

QStringList CBaseTaskSheetView::getContextMenuCommands() {
    QStringList commands = CInteractiveOutlineHelper<CBaseTableViewWithOutline>::getContextMenuCommands();
    // An empty list from the base class is returned as it is, so the task commands do not make up
    // a menu by themselves.
    if (commands.isEmpty())
        return commands;
    const char *const more[] = {CommandId::Separator,        CommandId::Edit_Go_To,        CommandId::Edit_Find,
                                CommandId::Edit_Replace,     CommandId::Separator,         CommandId::Task_Information,
                                CommandId::show_Task_Notes,  CommandId::Separator,         CommandId::Outlining_Outdent,
                                CommandId::Outlining_Indent, CommandId::Separator,         CommandId::Format_Column_Views};
    for (const char *id : more)
        commands << QString::fromLatin1(id);
    return commands;
}

// Turns task ids from a change notice into source rows. One id without a task makes the whole
// answer false, and rows may then be half filled, so callers may read it only after true.
bool CBaseTaskSheetView::sourceRowsOfCellChanges(const ChangedTablesMap &changes, QList<int> &rows) {
    QList<qint64> ids;
    IProject *project = this->project();
    if (!project || !taskCellChangesOnly(changes, ids))
        return false;
    rows.clear();
    rows.reserve(ids.size());
    for (const qint64 id : std::as_const(ids)) {
        const ITask *task = findTaskById(project, DBOID(id));
        if (!task)
            return false;
        rows.append(task->GetNumber());
    }
    return true;
}

// True only for a notice that names Tasks_Attributes and no other table, with exactly the update
// bit; any other bit mixed in fails the equality.
bool CBaseTaskSheetView::changesKeepRowOrder(const ChangedTablesMap &changes) {
    if (changes.size() != 1)
        return false;
    const auto attributes = changes.constFind(QStringLiteral("Tasks_Attributes"));
    return attributes != changes.cend() && attributes->bits == SQL_MODIFICATION_UPDATE;
}

// Brings the visibility of changed task rows in line with their parents: a row is to be shown when
// its parent is expanded and the parent's own row is not hidden. A task moved under a collapsed
// parent is hidden this way, and one moved under an open, visible parent is shown.
void CBaseTaskSheetView::onProjectTablesModified(const ChangedTablesMap &tables) {
    IProject *project = this->project();
    IDocument *document = rowsDocument();
    if (!project || !document->GetConfig())
        return;
    const auto entry = tables.constFind(QStringLiteral("Tasks"));
    if (entry == tables.cend() || !(entry->bits & 2))
        return;
    const bool shown = summaryShown();
    QHeaderView *header = verticalHeader();
    for (const auto &[id, bits] : entry->rows) {
        if (!(bits & 2))
            continue;
        const ITask *task = findTaskById(project, DBOID(id));
        if (!task || !task->IsVisible())
            continue;
        const ITask *parent = findTaskById(project, task->GetParentID());
        if (!parent)
            continue;
        const int row = m_proxy ? m_proxy->sourceToProxyRow(task->GetNumber()) : task->GetNumber();
        if (row < 0)
            continue;
        // With the summary row hidden, the test below would take a top-level task for the child of
        // a hidden parent and hide it.
        if (parent->GetID() == CTask::ProjectSummaryTaskID && !shown)
            continue;
        const bool rowShown = !header->isSectionHidden(row);
        const bool wanted = parent->IsExpanded() && !header->isSectionHidden(modelRowOfTaskId(parent->GetID()));
        if (wanted != rowShown)
            showTaskRow(task->GetNumber(), wanted);
    }
}

void CBaseTaskSheetView::onRowDoubleClicked(const QModelIndex &index) {
    runReportingExceptions([&] {
        const int row = sourceRowOfIndex(index);
        if (!taskOfSourceRow(row))
            return;
        // The dialog call receives the view and no task, so the row's task number is put into the
        // object selection first.
        addToSelection(DBOID(row));
        showTaskInformation(rowsDocument(), this);
    });
}

void CBaseTaskSheetView::deleteRows(const QModelIndexList &indexes) { deleteTaskRows(*this, indexes); }

QString CBaseTaskSheetView::currentHyperlink() {
    const QModelIndexList cells = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    const ITask *task = cells.isEmpty() ? nullptr : taskOfSourceRow(sourceRowOfIndex(cells.first()));
    return task ? task->GetHyperlink() : QString();
}

void CBaseTaskSheetView::setCurrentHyperlink(const QString &link) {
    const QModelIndexList cells = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (ITask *task = cells.isEmpty() ? nullptr : taskOfSourceRow(sourceRowOfIndex(cells.first())))
        task->SetHyperlink(link);
}

// Resource drags are refused until the resource sheet's drag data is part of the program.
bool CBaseTaskSheetView::canDropData(const QMimeData *data, const QPoint &position) {
    if (isUpdatesLocked() || !indexAt(position).isValid())
        return false;
    return CResourceDragMimeData::isResourceDragFrom(data, rowsDocument());
}

void CBaseTaskSheetView::dropData(const QMimeData *data, const QPoint &position) {
    IDocument *document = rowsDocument();
    if (isUpdatesLocked() || !document || !document->GetProject() || !document->GetScheduleEngine())
        return;
    const QModelIndex index = indexAt(position);
    // isResourceDragFrom must have accepted the data before the static_cast below, which itself
    // checks nothing.
    if (!index.isValid() || !CResourceDragMimeData::isResourceDragFrom(data, document))
        return;
    // A row without a task takes nothing.
    if (ITask *task = taskOfSourceRow(sourceRowOfIndex(index)))
        static_cast<const CResourceDragMimeData *>(data)->assignResourcesTo(task);
}

// --- slots ------------------------------------------------------------------------------------

void CBaseTaskSheetView::onSelectTasks(const QItemSelection &selected, const QItemSelection &deselected) {
    m_selection->onSelectionChanged(selected, deselected);
}

void CBaseTaskSheetView::OnInsertProject() {
    const QModelIndexList cells = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (cells.isEmpty())
        return;
    insertProjectFile(rowsDocument(), sourceRowOfIndex(cells.first()), this);
}

void CBaseTaskSheetView::OuntlineIndentAction() {
    finishCellEditing();
    indentTasks(rowsDocument(), selectedTaskNumbers());
}

void CBaseTaskSheetView::OuntlineOutdentAction() {
    finishCellEditing();
    outdentTasks(rowsDocument(), selectedTaskNumbers());
}

void CBaseTaskSheetView::OnShowAllSubTasks() { expandOutlineLevel(-1); }

void CBaseTaskSheetView::expandOutlineLevel(int level) {
    IDocument *document = rowsDocument();
    if (!project() || !document->GetConfig())
        return;
    expandSummaryTasks(project(), summaryShown(), level);
}

// Sets the expanded flag on the selected summary tasks; tasks that are plain or already open are
// passed over. The rows themselves are shown by OnTaskExpandedCollapsed, which listens to the
// engine. The companion view is told once at the end, and only if a task changed.
void CBaseTaskSheetView::ExpandAction() {
    std::set<int> numbers;
    for (int row : selectedTaskRows())
        numbers.insert(row);
    bool expanded = false;
    for (const std::vector<int> &run : taskNumberRuns(numbers))
        for (int number : run) {
            ITask *task = taskOfSourceRow(number);
            if (task && task->IsSummary() && !task->IsExpanded()) {
                task->SetExpanded(true);
                expanded = true;
            }
        }
    if (expanded)
        emit OnUpdateAccompanyView();
}

// Closes each selected visible summary task, and for a selected plain task the parent it lies
// under. Afterwards the selection is rebuilt from the noted rows that can still be seen, so that
// rows hidden by the collapse do not stay selected.
void CBaseTaskSheetView::CollapseAction() {
    std::set<int> numbers;
    for (int row : selectedTaskRows())
        numbers.insert(row);
    if (numbers.empty())
        return;
    const bool shown = summaryShown();
    QHeaderView *header = verticalHeader();
    std::vector<int> noted;  // model rows of the selected tasks that were shown
    for (int number : numbers) {
        const ITask *task = taskOfSourceRow(number);
        if (!task || !task->IsVisible() || (task->GetID() == CTask::ProjectSummaryTaskID && !shown))
            continue;
        noted.push_back(m_proxy ? m_proxy->sourceToProxyRow(number) : number);
    }
    bool collapsed = false;
    for (int number : numbers) {
        ITask *task = taskOfSourceRow(number);
        if (!task || !task->IsVisible())
            continue;
        if (task->IsSummary()) {
            if (task->IsExpanded()) {
                task->SetExpanded(false);
                collapsed = true;
            }
            // A selected summary that is closed already stays as it is; its parent is not closed
            // in its place.
            continue;
        }
        ITask *parent = findTaskById(project(), task->GetParentID());
        // With summary 3 and its plain subtask 5 selected, 3 is closed first, as the set ascends,
        // and 5 then has no open parent left to close. The project summary is left open while its
        // row is hidden, since no row would be there to open it again.
        if (parent && parent->IsExpanded() && (parent->GetID() != CTask::ProjectSummaryTaskID || shown)) {
            parent->SetExpanded(false);
            collapsed = true;
        }
    }
    if (!collapsed)
        return;
    if (!noted.empty() && selectionModel()) {
        // The object selection and the table's are both emptied; the current index is dropped as
        // well, so that it does not stay on a row now hidden.
        CObjectsView::clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        selectionModel()->clearSelection();
        QModelIndex last;
        for (int row : noted) {
            // Rows hidden by the collapse are left out: of tasks 3 and 5 above, only the row of 3
            // is selected again. onSelectTasks hears of it through selectionChanged and passes it
            // to the object selection.
            if (row < 0 || header->isSectionHidden(row))
                continue;
            last = model()->index(row, 0);
            selectionModel()->select(last, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        if (last.isValid())
            scrollTo(last);
        notifyLinkedScrollables(Qt::Vertical, verticalScrollBar()->value());
        header->viewport()->update();
        viewport()->update();
    }
    emit OnUpdateAccompanyView();
}

bool CBaseTaskSheetView::isGoToAvailable() { return bool(goToDialogRunner()); }

void CBaseTaskSheetView::onGoTo() {
    const GoToDialogRunner &runner = goToDialogRunner();
    if (!runner)
        return;
    CGoToRequest request;
    request.parent = this;
    request.dateMode = m_companionChart != nullptr;
    // The callbacks hold plain pointers to the sheet and the chart, so the runner must not call
    // them once either is gone.
    request.onTaskId = [this](int number) { onGoToTask(number); };
    // The chart is called by method name, so the sheet needs no knowledge of its class; the chart
    // must have an invokable OnGoToDate(QDate).
    if (QWidget *chart = m_companionChart)
        request.onDate = [chart](QDate date) { QMetaObject::invokeMethod(chart, "OnGoToDate", Q_ARG(QDate, date)); };
    runner(request);
}

void CBaseTaskSheetView::onGoToTask(int number) {
    QAbstractItemModel *model = this->model();
    if (!model)
        return;
    // Searches the numbers shown in the row header, so only rows the model holds now can be found;
    // for another number nothing happens.
    for (int row = 0; row < model->rowCount(); ++row) {
        bool ok = false;
        // toInt gives 0 for a header without a number. A search for 0 would stop there if ok were
        // not asked too.
        if (model->headerData(row, Qt::Vertical).toString().toInt(&ok) == number && ok) {
            const QModelIndex index = model->index(row, 0);
            setCurrentIndex(index);
            // The dialog holds the focus while it answers, and a sheet beside a chart scrolls to its
            // current row only with the focus: the row is brought into sight here, the chart
            // following it row for row and to the task's dates.
            QTableView::scrollTo(index);
            notifyLinkedScrollables(Qt::Vertical, verticalScrollBar()->value());
            const ITask *task = project() ? project()->GetTaskByNumber(number) : nullptr;
            if (m_companionChart && task)
                QMetaObject::invokeMethod(m_companionChart, "OnGoToDates", Q_ARG(QDateTime, task->GetStart()),
                                          Q_ARG(QDateTime, task->GetFinish()));
            return;
        }
    }
}

// Slot of the engine's signal, so an expansion started in another view reaches this sheet too. The
// companion view is told only when showSubtreeRows returns true.
void CBaseTaskSheetView::OnTaskExpandedCollapsed(const DBOID &taskId, bool expanded) {
    const ITask *task = findTaskById(project(), taskId);
    if (!task || !task->IsSummary())
        return;
    if (showSubtreeRows(*task, expanded))
        emit OnUpdateAccompanyView();
}

void CBaseTaskSheetView::onProjectPropertyChanged(const QVariant &value, const QString &name) {
    if (name == QLatin1String("show_summary_task")) {
        const int row = modelRowOfTaskId(CTask::ProjectSummaryTaskID);
        if (row < 0)
            return;
        // Every view that shows the setting reports it again when it opens: a row already as the
        // setting wants it leaves the sheet and the chart beside it as they are.
        QHeaderView *header = verticalHeader();
        ITask *summary = findTaskById(project(), CTask::ProjectSummaryTaskID);
        if (value.toBool()) {
            if (!header->isSectionHidden(row) && header->sectionSize(row) >= header->defaultSectionSize())
                return;
            header->showSection(row);
            if (header->sectionSize(row) < header->defaultSectionSize())
                header->resizeSection(row, header->defaultSectionSize());
        } else {
            if (header->isSectionHidden(row) && (!summary || summary->IsExpanded()))
                return;
            // A collapsed project summary is opened before its row disappears; its subtasks would
            // otherwise stay hidden with no row left to open them from.
            if (summary)
                summary->SetExpanded(true);
            header->hideSection(row);
        }
        if (m_proxy)
            m_proxy->invalidate();
        emit OnUpdateAccompanyView();
    } else if (name == QLatin1String("bold_fnt_for_parent_tasks")) {
        if (m_model && m_model->boldParentTasks() != value.toBool()) {
            m_model->setBoldParentTasks(value.toBool());
            viewport()->update();
        }
    }
}

void CBaseTaskSheetView::onLinkTasks() {
    // Cells are counted here, not rows: two cells of one row pass, and selectedTaskRows then hands
    // on a single number.
    if (!selectionModel() || selectionModel()->selectedIndexes().size() < 2)
        return;
    CFieldDocumentAdapter fields(rowsDocument());
    linkTasks(&fields, selectedTaskRows());
}

void CBaseTaskSheetView::onUnLinkTasks() {
    if (!selectionModel() || selectionModel()->selectedIndexes().isEmpty())
        return;
    CFieldDocumentAdapter fields(rowsDocument());
    unlinkTasks(&fields, selectedTaskRows());
}

void CBaseTaskSheetView::onTaskCustomFields() {
    // The tests run left to right: the dialog opens only with a document, and the refresh follows
    // only when it returns true and there is a model.
    if (rowsDocument() && runInstalledCustomFieldsDialog(this, rowsDocument(), ColumnType::TaskKind) && m_model) {
        m_model->relayout();  // the cells read the new settings; the columns are there already
        viewport()->update();
    }
}

bool CBaseTaskSheetView::isCustomFieldsAvailable() { return isCustomFieldsDialogInstalled(); }

bool CBaseTaskSheetView::isTaskDialogAvailable() { return taskDialogLauncher() != nullptr; }

bool CBaseTaskSheetView::isTaskInformationAvailable() {
    const ITaskDialogLauncher *launcher = taskDialogLauncher();
    return launcher && launcher->hasTaskInformation();
}

// These slots add nothing of their own: they pass the document and this view, through which the
// called function can reach the selection.
void CBaseTaskSheetView::onTaskInformation() { showTaskInformation(rowsDocument(), this); }
void CBaseTaskSheetView::onTaskNotes() { showTaskNotes(rowsDocument(), this); }
void CBaseTaskSheetView::onShowEntryForm() { showEntryForm(rowsDocument(), this); }
void CBaseTaskSheetView::onShowCostForm() { showCostForm(rowsDocument(), this); }
void CBaseTaskSheetView::onShowWorkForm() { showWorkForm(rowsDocument(), this); }
void CBaseTaskSheetView::onShowTrakingForm() { showTrackingForm(rowsDocument(), this); }
void CBaseTaskSheetView::onShowLinkForm() { showLinkForm(rowsDocument(), this); }
void CBaseTaskSheetView::onSetProgresToCurrent() { setProgressToCurrentDate(rowsDocument(), this); }
void CBaseTaskSheetView::setProgress(int percent) { setProgressTo(rowsDocument(), this, percent); }

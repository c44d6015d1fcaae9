/*
 * Builds the calendar view's widgets, binds them to a document and runs the task commands on the
 * model's current task or on the grid's selection. The constructor lays out the grid and its
 * scroll bar and registers the commands; initView must follow, since it creates the model that
 * scrolling, refreshing and the go-to slots need, and these return early without it. Changes
 * reported by the engine pass a table-name filter and end in refresh, which rebuilds at once or
 * leaves a mark for showEvent. Go-to and scrolling both work by moving the model's start date,
 * which is the state they share.
 */
#include "views/calendar/CalendarView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/ScheduleEngine.h"
#include "fields/FieldDocumentAdapter.h"
#include "fields/TaskLinking.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/MessageBox.h"
#include "ui/ViewIds.h"
#include "views/calendar/CalendarDelegat.h"
#include "views/calendar/CalendarModel.h"
#include "views/calendar/CalendarTableView.h"
#include "views/calendar/RenderArea.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/sheet/task/GoToDialogRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>

#include <exception>

namespace {

// A change to one of these tables makes OnProjectModifiedSlot rebuild the grid. A table the cells
// come to depend on has to be added here, or its edits stay unseen until another change.
const QStringList kShownTables{QStringLiteral("Tasks"),       QStringLiteral("Tasks_Linkage"),
                               QStringLiteral("Time_Phased"), QStringLiteral("Calendar_Exceptions"),
                               QStringLiteral("Work_Weeks"),  QStringLiteral("Calendars"),
                               QStringLiteral("Day_Calendars")};

// The slot members hold SLOT() strings, which Qt looks up by name at run time. Renaming a slot in
// the header without changing the table still compiles, but the command no longer finds it.
struct CommandSlot {
    const char *id;
    const char *slot;
    const char *acceptable;  // null: always acceptable
};

}  // namespace

CCalendarView::CCalendarView(QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
    m_tableView = new CCalendarTableView(this);
    m_tableView->setShowGrid(false);
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The grid's own vertical bar is hidden because the separate bar beside it moves the start
    // date by weeks. OnGoToTask still sets the hidden one to reach a lane low in a tall row.
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tableView->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    m_tableView->horizontalHeader()->setSectionsMovable(false);
    m_tableView->verticalHeader()->setSectionsMovable(false);
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tableView->horizontalHeader()->setSectionsClickable(false);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    // The bar starts in the middle, so there is room to scroll both ways. The value must equal the
    // initial m_lastScrollValue (520), as ScrollBarChanged works with the difference: starting at
    // 500 with 520 remembered, the first step would jump about twenty weeks.
    m_scrollBar->setRange(1, 1040);
    m_scrollBar->setValue(520);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_tableView);
    layout->addWidget(m_scrollBar);

    // Link, unlink and the progress commands have no acceptance slot. The others depend on dialogs
    // installed from outside and ask for them through canGoTo, hasTaskInformationDialog or
    // hasQuickDialogs.
    static const CommandSlot commands[] = {
        {"{BEE37D7D-87B6-4525-9EA1-8C2E42D17469}", SLOT(OnGoTo()), SLOT(canGoTo())},
        {"{0653FD0F-B4F7-45ef-8621-0B7C256F22EC}", SLOT(OnTaskNotes()), SLOT(hasTaskInformationDialog())},
        {"{44B6A58B-F5C8-495f-938B-770B580816E4}", SLOT(OnTaskInformation()), SLOT(hasTaskInformationDialog())},
        {"{66F962A4-B90C-468d-8BC9-7C8178D43824}", SLOT(OnTaskLink()), nullptr},
        {"{56B986C6-5D1F-401c-BFBC-1395CE5C7235}", SLOT(OnTaskUnLink()), nullptr},
        {"{C1D3C02B-2ACA-4190-97C5-FC8E6BCDB980}", SLOT(onShowEntryForm()), SLOT(hasQuickDialogs())},
        {"{06AF0B07-3DFA-48b7-A82D-494101D29289}", SLOT(onShowCostForm()), SLOT(hasQuickDialogs())},
        {"{9B37B1BC-2CB6-428b-8BBC-71E87F6A3682}", SLOT(onShowWorkForm()), SLOT(hasQuickDialogs())},
        {"{B8FEEE6E-F6C2-4203-8E1B-FB89F27D370D}", SLOT(onShowTrakingForm()), SLOT(hasQuickDialogs())},
        {"{5648D48B-5D33-4371-9465-50458111BA8A}", SLOT(onShowLinkForm()), SLOT(hasQuickDialogs())},
        {"{89F3FA54-52BC-4fdd-90B8-05DCA768FA85}", SLOT(onSetProgresToCurrent()), nullptr},
        {"{14E826E1-BD41-44c8-A11D-EC5A20EB7A6A}", SLOT(onSetProgressTo0()), nullptr},
        {"{E969F415-1C6C-4204-B206-CA2B9A92FB84}", SLOT(onSetProgressTo25()), nullptr},
        {"{C1042F4D-CDDB-403d-9EE5-E86E9C49206A}", SLOT(onSetProgressTo50()), nullptr},
        {"{F07591CC-E362-4eae-92B3-338AEE85F353}", SLOT(onSetProgressTo75()), nullptr},
        {"{0AA3E9E3-1097-4350-B757-BAF0FE188CE6}", SLOT(onSetProgressTo100()), nullptr},
    };
    for (const CommandSlot &command : commands)
        registerCommand(QString::fromLatin1(command.id), command.slot, command.acceptable, nullptr, this);
}

CCalendarView::~CCalendarView() = default;

// Must run before the view can show tasks. The document is stored first because now() reads it to
// choose the first week.
void CCalendarView::initView(IDocument *document) {
    m_document = document;
    m_model = new CCalendarModel(CCalendarModel::mondayOnOrBefore(now().date()), this, document);
    m_tableView->setDocument(document);
    m_tableView->setItemDelegate(new CCalendarDelegat(document, this));
    m_tableView->setModel(m_model);
    // The four week rows share the height under the header, but none is lower than 84 pixels: a
    // grid 500 high with a header of 20 gives 120 each, one 300 high would give 70 and gets 84.
    // The heights are set after setModel, because the header has no rows to resize before that.
    const int rowHeight = (m_tableView->height() - m_tableView->horizontalHeader()->height()) / 4;
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_tableView->setRowHeight(row, std::max(84, rowHeight));
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CCalendarView::ScrollBarChanged);
    // The engine is reached through an interface, so it is cast to QObject to connect by
    // signature. Without a document, or with an engine that is no QObject, no connection is made
    // and changes do not refresh the view.
    if (auto *engine = document ? dynamic_cast<QObject *>(document->GetScheduleEngine()) : nullptr)
        connect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                SLOT(OnProjectModifiedSlot(ChangedTablesMap)));
    connect(m_tableView, &CCalendarTableView::OnUpdateSelectedTasks, this, &CCalendarView::OnUpdateSelectedTasks);
}

// Takes the time from the schedule engine when it is a CScheduleEngine, so that the first week
// shown and "progress to current" follow the engine's clock; otherwise the system clock is used.
QDateTime CCalendarView::now() const {
    if (m_document)
        if (auto *engine = dynamic_cast<CScheduleEngine *>(m_document->GetScheduleEngine()))
            return engine->wallClockNow();
    return QDateTime::currentDateTime();
}

const QUuid &CCalendarView::getViewClassId() {
    static const QUuid id = ViewId::CalendarView;
    return id;
}

const QUuid &CCalendarView::getCompanionViewId() {
    static const QUuid none;
    return none;
}

QWidget *CCalendarView::getFocusWidget() { return m_tableView->viewport(); }

// --- refresh --------------------------------------------------------------------------------------------

void CCalendarView::OnProjectModifiedSlot(const ChangedTablesMap &tables) {
    // An empty map names no table and is taken as "anything may have changed", so it rebuilds too.
    bool shown = tables.isEmpty();
    for (const QString &name : kShownTables)
        shown = shown || tables.contains(name);
    if (shown)
        refresh();
}

// While the view is hidden a change just sets a flag, so ten edits made meanwhile cost one rebuild
// when it is shown again.
void CCalendarView::refresh() {
    if (!m_model)
        return;
    if (m_visible) {
        m_model->OnShowSummaryTask();
        m_refreshPending = false;
        // A rebuild shows the weeks of the earliest task; a task the user has just moved or
        // resized is shown instead, so that it does not vanish from under the pointer.
        showTaskAfterEdit();
    } else {
        m_refreshPending = true;
    }
}

void CCalendarView::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    // Set before refresh is called: refresh tests this flag and would otherwise put the rebuild
    // off once more.
    m_visible = true;
    if (m_refreshPending)
        refresh();
}

void CCalendarView::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    m_visible = false;
}

// Moves the start date by the difference from the last value, seven days a step: from 520 to 523
// adds 21 days. Being relative, it goes on from wherever OnGoToTask or OnGoToDate has put the
// calendar, though neither moves the bar.
void CCalendarView::ScrollBarChanged(int value) {
    if (m_model) {
        m_model->setStartDate(m_model->startDate().addDays(qint64(value - m_lastScrollValue) * 7));
        emit m_model->layoutChanged();
        m_lastScrollValue = value;
    }
    // Reaching an end pushes that end one step further, so the next step in the same direction is
    // still possible: at value 1 the minimum becomes 0.
    if (value == m_scrollBar->minimum())
        m_scrollBar->setMinimum(value - 1);
    else if (value == m_scrollBar->maximum())
        m_scrollBar->setMaximum(value + 1);
}

// --- commands -------------------------------------------------------------------------------------------

bool CCalendarView::canGoTo() { return bool(goToDialogRunner()); }

bool CCalendarView::hasTaskInformationDialog() {
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    return launcher && launcher->hasTaskInformation();
}

bool CCalendarView::hasQuickDialogs() { return taskDialogLauncher() != nullptr; }

// The request carries one callback for a task number and one for a date, each leading to the slot
// that moves the grid.
void CCalendarView::OnGoTo() {
    const GoToDialogRunner &runner = goToDialogRunner();
    if (!runner)
        return;
    CGoToRequest request;
    request.parent = this;
    request.dateMode = true;
    request.onTaskId = [this](int number) { OnGoToTask(number); };
    request.onDate = [this](QDate date) { OnGoToDate(date); };
    runner(request);
}

// An invalid id, a missing project and an exception from GetTask all give null, so callers need a
// single test.
ITask *CCalendarView::taskOf(DBOID id) const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!isValid(id) || !project)
        return nullptr;
    try {
        return project->GetTask(id);
    } catch (const std::exception &) {
        return nullptr;
    }
}

void CCalendarView::showTaskAfterEdit() {
    // The id is taken before the checks, so it is used up even when the task is no longer listed
    // and cannot come back at a later refresh.
    const DBOID id = m_tableView->takeTaskToShow();
    if (!m_model || !m_model->isListed(id))
        return;
    if (ITask *task = taskOf(id))
        OnGoToTask(task->GetNumber());
}

// Brings the task's week into view through the model, then makes sure its lane (the level showTask
// returns) can be seen. An unknown number changes nothing.
void CCalendarView::OnGoToTask(int number) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITask *task = project ? project->GetTaskByNumber(number) : nullptr;
    if (!task || !m_model)
        return;
    const int level = m_model->showTask(task->GetID());
    // Room for the task's lane and for the "+N more" mark below it.
    m_tableView->verticalScrollBar()->setValue(0);
    // Scrolling to the top first makes the position of row 0 a fixed starting point. At position
    // 0, level 3 needs 60 + 59 = 119 pixels; rows of 84 are then all raised to 119, which keeps
    // the weeks equally high.
    const int needed = m_tableView->rowViewportPosition(0) + 20 * level + 59;
    if (m_tableView->rowHeight(0) < needed)
        for (int row = 0; row < m_model->rowCount(); ++row)
            m_tableView->setRowHeight(row, needed);
    // A lane lower than the grid is high: the grid scrolls down to it by pixels (the rows go back
    // to a quarter of the grid each, scrolled by weeks, when the grid is resized).
    const int below = m_tableView->rowViewportPosition(0) + 20 * level + 43 - m_tableView->viewport()->height();
    if (below > 0) {
        m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_tableView->verticalScrollBar()->setValue(below);
    }
}

void CCalendarView::OnGoToDate(QDate date) {
    if (!m_model)
        return;
    m_model->setStartDate(date);
    emit m_model->layoutChanged();
}

// Works on the model's current task, not on the selection list that linking and progress use.
// Without a launcher, a dialog or a task it does nothing.
void CCalendarView::runTaskInformation(bool notesPage) {
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    if (!launcher || !launcher->hasTaskInformation())
        return;
    if (ITask *task = taskOf(m_model ? m_model->currentTask() : INVALID_DBOID))
        launcher->runTaskInformation(m_document, task->GetNumber(), this, notesPage);
}

void CCalendarView::OnTaskNotes() { runTaskInformation(true); }

void CCalendarView::OnTaskInformation() { runTaskInformation(false); }

void CCalendarView::OnTaskLink() {
    CFieldDocumentAdapter fields(m_document);
    linkTasks(&fields, m_tableView->selectedTaskIds());
}

void CCalendarView::OnTaskUnLink() {
    CFieldDocumentAdapter fields(m_document);
    unlinkTasks(&fields, m_tableView->selectedTaskIds());
}

// Unlike the information dialog, which gets a task number, the quick dialogs get the task itself,
// so a failed lookup ends here before any dialog opens.
void CCalendarView::runQuickDialog(int dialog) {
    const DBOID id = m_model ? m_model->currentTask() : INVALID_DBOID;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    if (!isValid(id) || !project || !launcher)
        return;
    ITask *task = nullptr;
    try {
        task = project->GetTask(id);
    } catch (const std::exception &) {
        return;
    }
    if (task)
        launcher->runQuickDialog(dialog, m_document, task, this);
}

void CCalendarView::onShowEntryForm() { runQuickDialog(EntryDialog); }
void CCalendarView::onShowCostForm() { runQuickDialog(CostDialog); }
void CCalendarView::onShowWorkForm() { runQuickDialog(WorkDialog); }
void CCalendarView::onShowTrakingForm() { runQuickDialog(TrackingDialog); }
void CCalendarView::onShowLinkForm() { runQuickDialog(LinkDialog); }

// With toNow the percentage is ignored and progress is set up to now(). Ids without a task are
// skipped and the rest still handled; the engine recalculates after each changed task.
void CCalendarView::setProgress(int percent, bool toNow) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (!project || !engine)
        return;
    for (const DBOID &id : m_tableView->selectedTaskIds()) {
        ITask *task = nullptr;
        try {
            task = project->GetTask(id);
        } catch (const std::exception &) {
            task = nullptr;
        }
        if (!task)
            continue;
        if (toNow)
            task->ResizeTaskProgress(now());
        else
            task->SetPercentComplete(percent);
        engine->recalculate();
    }
}

// The 0 is just a filler here, since toNow is true.
void CCalendarView::onSetProgresToCurrent() { setProgress(0, true); }
void CCalendarView::onSetProgressTo0() { setProgress(0, false); }
void CCalendarView::onSetProgressTo25() { setProgress(25, false); }
void CCalendarView::onSetProgressTo50() { setProgress(50, false); }
void CCalendarView::onSetProgressTo75() { setProgress(75, false); }
void CCalendarView::onSetProgressTo100() { setProgress(100, false); }

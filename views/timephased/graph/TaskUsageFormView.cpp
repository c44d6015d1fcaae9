/*
 * Fills the form's combo boxes from the project, passes the user's choices on to the task chart
 * and the two resource graphs, and writes edited dates back to the task. initView creates the
 * graph models, makes the connections and ends with the first reload. After that each choice is
 * remembered as an id, not as a row, so that reload can refill the boxes and then find the chosen
 * entries again. Signal blockers and m_updating keep such refills from looking like choices or
 * edits. Project changes come back through OnProjectModifiedSlot, which reloads at once when the
 * form is visible and otherwise leaves the work to showEvent.
 */
#include "views/timephased/graph/TaskUsageFormView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/PlanOpeningDay.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/timephased/graph/ResourceGraphTableDelegat.h"
#include "views/timephased/graph/ResourceGraphTableModel.h"
#include "views/timephased/graph/ResourceGraphTableView.h"
#include "views/timephased/graph/TaskUsageFormChartScene.h"
#include "views/timephased/graph/TaskUsageFormChartView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <exception>

namespace {
QString formViewTr(const char *text) { return QCoreApplication::translate("CTaskUsageFormView", text); }
}  // namespace

// Built once, on the first call. The names are compared as text with the keys of the changed
// tables, so they must match those keys exactly, or a change in that table leaves the form as it
// was.
const QStringList &CTaskUsageFormView::reloadTables() {
    static const QStringList tables{QStringLiteral("Resources"),         QStringLiteral("Tasks"),
                                    QStringLiteral("Assignments"),       QStringLiteral("Time_Phased"),
                                    QStringLiteral("Tasks_Linkage"),     QStringLiteral("Time_Shifts"),
                                    QStringLiteral("Day_Calendars"),     QStringLiteral("Calendar_Exceptions"),
                                    QStringLiteral("Work_Weeks"),        QStringLiteral("Calendars")};
    return tables;
}

CTaskUsageFormView::CTaskUsageFormView(QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setMidLineWidth(0);
    buildForm();
}

CTaskUsageFormView::~CTaskUsageFormView() = default;

const QUuid &CTaskUsageFormView::getViewClassId() {
    static const QUuid id = ViewId::TaskUsageFormView;
    return id;
}

// Answers a null id. It is static because the caller receives a reference that must outlive the
// call.
const QUuid &CTaskUsageFormView::getCompanionViewId() {
    static const QUuid none;
    return none;
}

// The viewport is the inner widget of the scroll area, so callers get that and neither the form
// nor the chart view around it.
QWidget *CTaskUsageFormView::getFocusWidget() { return m_form.taskView->viewport(); }

QString CTaskUsageFormView::viewTitle() { return CViewsDispatcher::instance().getViewName(ViewId::TaskUsageFormView); }

// Call it once for a form: each call creates two new models and adds another set of connections.
// The order matters: the models must exist before their signals are connected, and reload comes
// last because it rebuilds both models.
void CTaskUsageFormView::initView(IDocument *document) {
    m_document = document;
    m_form.taskView->initView(document);
    for (CResourceGraphTableView *graph : {m_form.resourceGraphView, m_form.compareResourceGraphView}) {
        auto *model = new CResourceGraphTableModel(
            this, document, planOpeningDay(document ? document->GetProject() : nullptr, QDate::currentDate()), 40);
        // Both models are created with the same arguments, so the two graphs start out alike.
        graph->setModel(model);
        // Equal section widths let one scroll value stand for the same columns in both graphs,
        // which the scroll bar connection below relies on.
        graph->horizontalHeader()->setDefaultSectionSize(24);
        (graph == m_form.resourceGraphView ? m_resourceModel : m_compareModel) = model;
    }
    // The main graph needs no bar of its own: the bar of the compare graph moves it. The hidden
    // bar still exists and still takes values.
    m_form.resourceGraphView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The engine is reached through an interface, so the cast finds its QObject side at run time.
    // The signal is looked up by its text: the argument type must be spelled alike in signal and
    // slot, and a mismatch shows only as a warning when the program runs.
    if (auto *engine = document ? dynamic_cast<QObject *>(document->GetScheduleEngine()) : nullptr)
        connect(engine, SIGNAL(onProjectModified(ChangedTablesMap)), this,
                SLOT(OnProjectModifiedSlot(ChangedTablesMap)));
    connect(m_form.taskDetalsButton, &QPushButton::clicked, this, &CTaskUsageFormView::OnTaskDetals);
    connect(m_form.newTaskButton, &QPushButton::clicked, this, &CTaskUsageFormView::OnNewTask);
    connect(m_form.assigneResourceButton, &QPushButton::clicked, this, &CTaskUsageFormView::OnAssigneResource);
    connect(m_form.resourceComboBox, &QComboBox::currentIndexChanged, this, &CTaskUsageFormView::OnResourceIndexChanged);
    connect(m_form.compareResourceComboBox, &QComboBox::currentIndexChanged, this,
            &CTaskUsageFormView::OnCompareResourceIndexChanged);
    connect(m_form.taskComboBox, &QComboBox::currentIndexChanged, this, &CTaskUsageFormView::OnTaskIndexChanged);
    connect(m_compareModel, &CResourceGraphTableModel::StartDateChanged, this,
            &CTaskUsageFormView::OnCompareResourceGraphStartDateChanged);
    connect(m_compareModel, &CResourceGraphTableModel::ColumnCountChanged, this,
            &CTaskUsageFormView::OnCompareResourceGraphColumnCountChanged);
    // The link runs one way, from the compare graph to the main graph.
    connect(m_form.compareResourceGraphView->horizontalScrollBar(), &QScrollBar::valueChanged,
            m_form.resourceGraphView->horizontalScrollBar(), &QScrollBar::setValue);
    connect(m_form.startDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this, &CTaskUsageFormView::OnStartDateTimeChanged);
    connect(m_form.finishDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
            &CTaskUsageFormView::OnFinishDateTimeChanged);
    reload();
}

// --- reload --------------------------------------------------------------------------------------------

IResource *CTaskUsageFormView::resourceOf(const DBOID &id) const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project || !isValid(id))
        return nullptr;
    // GetResource may throw for an id, so a failed lookup is turned into the same null answer as a
    // missing project or an invalid id. Callers then have a single case to test.
    try {
        return project->GetResource(id);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Reads the id that reload stored with the entry. Index -1, which a box reports when nothing is
// selected, has no data and so gives INVALID_DBOID, and the choice handlers ignore that.
DBOID CTaskUsageFormView::itemId(const QComboBox *box, int index) {
    const QVariant data = box->itemData(index, Qt::UserRole);
    return data.isValid() ? DBOID(data.toInt()) : INVALID_DBOID;
}

// Work values are divided by 3600 to get hours: a value of 7200 is shown as "2 h". When the id
// leads to no resource the method returns before it touches either label.
void CTaskUsageFormView::setWorkLabels(const DBOID &id, QLabel *complete, QLabel *remaining) {
    IResource *resource = resourceOf(id);
    if (!resource)
        return;
    complete->setText(formViewTr("Complete Work: ") + QString::number(resource->GetActualWork().value() / 3600) +
                      formViewTr(" h"));
    remaining->setText(formViewTr("Remaining Work: ") +
                       QString::number(resource->GetRemainingRegularWork().value() / 3600) + formViewTr(" h"));
}

// Works in three stages: empty and refill the boxes, rebuild the graphs and the chart, then select
// the remembered choices again. The ids in m_taskId, m_resourceId and m_compareResourceId are not
// changed here, which is what makes the last stage possible. Without a project nothing is touched
// and the reload is not counted.
void CTaskUsageFormView::reload() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!project)
        return;
    ++m_reloads;
    m_updating = true;  // refilling the boxes changes their indexes: not a choice of the user
    for (QComboBox *box : {m_form.resourceComboBox, m_form.compareResourceComboBox}) {
        const QSignalBlocker blocker(box);
        box->clear();
    }
    for (IResource *resource : project->GetResourcesList()) {
        // Null entries and the resource with id 1 are left out, so they can't be chosen. The task
        // list below treats its id 1 in the same way.
        if (!resource || resource->GetID() == DBOID(1))
            continue;
        // A resource without a name still needs a text to tell it apart, so one with id 7 is
        // listed as "Resource ID: 7".
        const QString text = resource->GetName().isEmpty()
                                 ? formViewTr("Resource ID: ") + QString::number(resource->GetID().value())
                                 : resource->GetName();
        for (QComboBox *box : {m_form.resourceComboBox, m_form.compareResourceComboBox}) {
            const QSignalBlocker blocker(box);
            // The id goes into the entry's user data, where itemId and findData look for it. The
            // text is for display only, so two resources may share a name.
            box->addItem(text, resource->GetID().value());
        }
    }
    {
        const QSignalBlocker blocker(m_form.taskComboBox);
        m_form.taskComboBox->clear();
        for (ITask *task : project->GetTasksList()) {
            // Summary tasks and milestones are not offered. A chosen task that turns into one of
            // them is therefore no longer found when the choice is restored below.
            if (!task || task->GetID() == DBOID(1) || task->IsSummary() || task->IsMilestone())
                continue;
            // An unnamed task is labelled with its number, while the entry still carries its id.
            // The two values need not be equal.
            const QString text = task->GetName().isEmpty()
                                     ? formViewTr("Task ID: ") + QString::number(task->GetNumber())
                                     : task->GetName();
            m_form.taskComboBox->addItem(text, task->GetID().value());
        }
    }
    // Nothing is chosen until the user chooses: no item shows as current.
    for (QComboBox *box : {m_form.resourceComboBox, m_form.compareResourceComboBox, m_form.taskComboBox}) {
        const QSignalBlocker blocker(box);
        // Adding the first item to an empty box can make that item current, which this undoes.
        box->setCurrentIndex(-1);
    }
    for (CResourceGraphTableModel *model : {m_resourceModel, m_compareModel}) {
        if (!model)
            continue;
        // The rebuild stands between the two layout signals so that attached views refresh their
        // layout only when the new profile is in place. The redraw request follows last, for the
        // same reason.
        emit model->layoutAboutToBeChanged();
        model->RebuildUnitsProfile();
        emit model->layoutChanged();
        emit model->RedrawResourceGraphResourceView();
    }
    // The task shown stays the same, but its data may be what changed, so the chart is asked to
    // show it again. This still happens under m_updating.
    m_form.taskView->showTask(m_form.taskView->shownTaskId());
    m_updating = false;

    // Pairs each remembered resource with its own box and labels, so that one loop restores both
    // sides.
    const struct {
        DBOID id;
        QComboBox *box;
        QLabel *complete;
        QLabel *remaining;
    } choices[] = {{m_resourceId, m_form.resourceComboBox, m_form.resCompliteWork, m_form.resRemWork},
                   {m_compareResourceId, m_form.compareResourceComboBox, m_form.compResCompliteWork,
                    m_form.compResRemWork}};
    for (const auto &choice : choices) {
        if (!isValid(choice.id))
            continue;
        // The search value has the same type as the stored one, as both come from value(). The
        // result is -1 when the resource is no longer listed, and the box then stays without a
        // current item.
        const int index = choice.box->findData(choice.id.value(), Qt::UserRole, Qt::MatchExactly);
        if (index >= 0) {
            // m_updating is already false here, so only the blocker keeps the handler from
            // treating the restored index as a new choice and setting the model's resource again.
            const QSignalBlocker blocker(choice.box);
            choice.box->setCurrentIndex(index);
        }
        setWorkLabels(choice.id, choice.complete, choice.remaining);
    }
    if (isValid(m_taskId)) {
        const int index = m_form.taskComboBox->findData(m_taskId.value(), Qt::UserRole, Qt::MatchExactly);
        if (index >= 0) {
            const QSignalBlocker blocker(m_form.taskComboBox);
            m_form.taskComboBox->setCurrentIndex(index);
        }
        // Reads the dates afresh, as the change that led to this reload may have moved the task.
        showTaskDates();
    }
}

// Works from m_taskId, so callers must set that first. When the task can't be found, the date
// edits and the scroll position stay as they are.
void CTaskUsageFormView::showTaskDates() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITask *task = nullptr;
    if (project && isValid(m_taskId)) {
        try {
            task = project->GetTask(m_taskId);
        } catch (const std::exception &) {
            task = nullptr;
        }
    }
    if (!task)
        return;
    // Showing the task's dates is not an edit of them.
    for (const auto &[edit, date] : {std::pair{m_form.startDateTimeEdit, task->GetStart()},
                                     std::pair{m_form.finishDateTimeEdit, task->GetFinish()}}) {
        // Without the blocker setDateTime would reach the date handlers below, which would write
        // the shown value back into the task as if the user had typed it.
        const QSignalBlocker blocker(edit);
        edit->setCalendarPopup(true);
        edit->setDateTime(date);
    }
    m_form.taskView->verticalScrollBar()->setValue(m_form.taskView->verticalScrollBar()->minimum());
}

// --- choices -------------------------------------------------------------------------------------------

void CTaskUsageFormView::OnTaskIndexChanged(int index) {
    const DBOID id = itemId(m_form.taskComboBox, index);
    if (m_updating || !isValid(id))
        return;
    m_taskId = id;
    if (m_form.taskView->shownTaskId() != id)
        m_form.taskView->showTask(id);
    showTaskDates();
}

void CTaskUsageFormView::OnResourceIndexChanged(int index) {
    const DBOID id = itemId(m_form.resourceComboBox, index);
    if (m_updating || !isValid(id))
        return;
    // Kept for reload, which uses it to find the entry again after the box was refilled.
    m_resourceId = id;
    if (m_resourceModel)
        m_resourceModel->SetResourceId(id);
    setWorkLabels(id, m_form.resCompliteWork, m_form.resRemWork);
}

void CTaskUsageFormView::OnCompareResourceIndexChanged(int index) {
    const DBOID id = itemId(m_form.compareResourceComboBox, index);
    if (m_updating || !isValid(id))
        return;
    // The scroll position is read before the model changes its resource and set again at the end,
    // so the user goes on looking at the same stretch of time. Through the scroll bar connection a
    // changed value also moves the main graph. A position beyond the new range is limited by the
    // bar itself.
    QScrollBar *bar = m_form.compareResourceGraphView->horizontalScrollBar();
    const int position = bar->value();
    m_compareResourceId = id;
    if (m_compareModel)
        m_compareModel->SetResourceId(id);
    setWorkLabels(id, m_form.compResCompliteWork, m_form.compResRemWork);
    bar->setValue(position);
}

// The main graph takes over the start of the compare graph. The comparison avoids setting a date
// the model already has.
void CTaskUsageFormView::OnCompareResourceGraphStartDateChanged(QDateTime start) {
    if (m_resourceModel && m_resourceModel->StartDate() != start)
        m_resourceModel->SetStartDate(start);
}

// Keeps the column counts equal, which shared scrolling needs: if the compare model reports 60
// columns while the main model has 50, the main model is set to 60.
void CTaskUsageFormView::OnCompareResourceGraphColumnCountChanged(int count) {
    if (m_resourceModel && m_resourceModel->columnCount() != count)
        m_resourceModel->SetColumnCount(count);
}

// --- edits and buttons ---------------------------------------------------------------------------------

void CTaskUsageFormView::OnStartDateTimeChanged(QDateTime start) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (m_updating || !project || !isValid(m_taskId) || !start.isValid())
        return;
    try {
        if (ITask *task = project->GetTask(m_taskId))
            task->SetStart(start);
    } catch (const std::exception &) {
        // The task is gone: the next reload drops it.
    }
}

// The counterpart for the finish, with the same conditions: a chosen task, a valid date and no
// refill in progress.
void CTaskUsageFormView::OnFinishDateTimeChanged(QDateTime finish) {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (m_updating || !project || !isValid(m_taskId) || !finish.isValid())
        return;
    try {
        if (ITask *task = project->GetTask(m_taskId))
            task->SetFinish(finish);
    } catch (const std::exception &) {
        // The task is gone: the next reload drops it.
    }
}

// Opens the information dialog for the chosen task. The dialog takes the task's number rather than
// its id, so the task has to be looked up first; a failed lookup opens nothing.
void CTaskUsageFormView::OnTaskDetals() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    if (!project || !isValid(m_taskId) || !launcher || !launcher->hasTaskInformation())
        return;
    ITask *task = nullptr;
    try {
        task = project->GetTask(m_taskId);
    } catch (const std::exception &) {
        return;
    }
    if (task)
        launcher->runTaskInformation(m_document, task->GetNumber(), nullptr, false);
}

// Adds the task first and opens the dialog afterwards, so the task exists even when no dialog is
// available. It does not become the chosen task of the form.
void CTaskUsageFormView::OnNewTask() {
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (!engine)
        return;
    ITask *task = engine->addTask(-1);
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    if (task && launcher && launcher->hasTaskInformation())
        launcher->runTaskInformation(m_document, task->GetNumber(), nullptr, false);
}

void CTaskUsageFormView::OnAssigneResource() {}

// --- refresh -------------------------------------------------------------------------------------------

void CTaskUsageFormView::OnProjectModifiedSlot(const ChangedTablesMap &tables) {
    bool shown = false;
    for (const QString &name : reloadTables())
        shown = shown || tables.contains(name);
    if (!shown)
        return;
    if (isVisible())
        reload();
    else
        m_reloadPending = true;
}

void CTaskUsageFormView::showEvent(QShowEvent *event) {
    QFrame::showEvent(event);
    if (m_reloadPending) {
        // Cleared before the reload, so that a request raised while it runs is kept and not wiped
        // out afterwards.
        m_reloadPending = false;
        reload();
    }
}

/*
 * Turns selected sheet rows into the project's selected task and resource numbers and back again,
 * and keeps row heights and hidden rows in a form the companion grid can follow through
 * ShowHideRow. The view itself carries the objects of its main kind, while m_synchronizator
 * carries those named by assignment rows; both register with the project in onInitView and leave
 * it in OnBeforeViewDestroy. User selection flows out through OnSelect and onSelectionChanged, and
 * project selection flows in through selectRows with the selection model's signals blocked, so the
 * two paths do not feed each other. Commands that move in time are passed to the companion and do
 * nothing without one.
 */
#include "views/timephased/BaseUsageView.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/CommandIds.h"
#include "ui/SignalsUnBlock.h"
#include "views/framework/TaskDialogLauncher.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/table/BaseTableViewHeader.h"
#include "views/sheet/table/BaseViewVerticalHeader.h"
#include "views/sheet/task/GoToDialogRunner.h"
#include "views/timephased/BaseUsageModel.h"
#include "views/timephased/BaseUsageTimesView.h"
#include "views/timephased/RowHeaderHold.h"
#include "views/timephased/UsageConstants.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>
#include <QSet>

#include <optional>

CBaseUsageView::CBaseUsageView(QWidget *parent, int primaryType, int secondaryType)
    : CBaseTableViewWithOutline(parent), m_primaryType(primaryType), m_secondaryType(secondaryType) {
    horizontalHeader()->setFixedHeight(33);
    setVerticalScrollMode(ScrollPerItem);
    using namespace CommandId;
    // SLOT() turns the slot names into text that is matched at run time, so renaming one of these
    // slots compiles without an error here but leaves its command unconnected.
    registerCommand(QString::fromLatin1(Scroll_To_Task), SLOT(OnScrollToTask()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(Zoom_In), SLOT(OnZoomIn()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(show_Task_Notes), SLOT(OnTaskNotes()), SLOT(isTaskDialogAvailable()), nullptr,
                    this);
    registerCommand(QString::fromLatin1(Task_Information), SLOT(OnTaskInformation()), SLOT(isTaskDialogAvailable()),
                    nullptr, this);
    registerCommand(QString::fromLatin1(Zoom_Out), SLOT(OnZoomOut()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(Edit_Go_To), SLOT(OnGoTo()), SLOT(isGoToAvailable()), nullptr, this);
    registerCommand(QString::fromLatin1(Expand_Task), SLOT(ExpandAction()), nullptr, nullptr, this);
    registerCommand(QString::fromLatin1(Collaps_Task), SLOT(CollapseAction()), nullptr, nullptr, this);
}

// The destructor body runs before the members are destroyed, so m_synchronizator still exists
// while it is being unregistered. If the view was already taken off the project, m_registered is
// false and the call does nothing.
CBaseUsageView::~CBaseUsageView() { OnBeforeViewDestroy(); }

// Null without a document or without its schedule engine; GetProject is asked only once the engine
// is there. Callers test for null before using the result.
IProject *CBaseUsageView::project() const {
    IDocument *doc = document();
    return doc && doc->GetScheduleEngine() ? doc->GetProject() : nullptr;
}

QStringList CBaseUsageView::getContextMenuCommands() {
    using namespace CommandId;
    return {QString::fromLatin1(Edit_Cut), QString::fromLatin1(Edit_Copy), QString::fromLatin1(Edit_Paste)};
}

// The argument is ignored, so the bar stays hidden whatever the caller asks for. Its value still
// counts: selectRows reads it to bring the linked scrollables to the same position.
void CBaseUsageView::showVerticalScrollBar(bool) { setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); }

void CBaseUsageView::onInitView() {
    CBaseTableViewWithOutline::onInitView();
    // Set again after the base initialisation, so that these two settings hold whatever the base
    // chose.
    setVerticalScrollMode(ScrollPerItem);
    showVerticalScrollBar(false);
    IProject *p = project();
    // Leaving here keeps m_registered false, so a later call, made once the project exists, can
    // still do the registration.
    if (!p)
        return;
    if (!m_synchronizator)
        m_synchronizator = std::make_unique<CSecondarySelectionSynchronizator>(this, m_secondaryType);
    if (!m_registered) {
        p->RegisterObjectsView(this);
        p->RegisterObjectsView(m_synchronizator.get());
        m_registered = true;
    }
    // The unique connection lets this method run again without OnSelect being called twice for one
    // change; a selection model that has been replaced since gets its own connection.
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CBaseUsageView::OnSelect,
                Qt::UniqueConnection);
    horizontalHeader()->setSectionsMovable(true);
}

void CBaseUsageView::OnBeforeViewDestroy() {
    // The flag pairs each registration with one removal, which makes repeated calls harmless. It
    // is cleared even when the project is already gone, since there is then nothing to unregister
    // from.
    if (!m_registered)
        return;
    if (IProject *p = project()) {
        p->UnregisterObjectsView(this);
        if (m_synchronizator)
            p->UnregisterObjectsView(m_synchronizator.get());
    }
    m_registered = false;
}

void CBaseUsageView::restoreViewState() {
    CBaseTableViewWithOutline::restoreViewState();
    // The stored header state may hold other row heights or hidden rows: the bands come back.
    if (m_companion) {
        // Rows hidden by the stored state come back; the models hide theirs again.
        holdRowHeaderUpdates(verticalHeader());
        // Going through OnShowHideRow rather than the header also sends ShowHideRow for each row,
        // so listeners show their bands again too.
        for (int row = 0, rows = rowCount(); row < rows; ++row)
            if (isRowHidden(row))
                OnShowHideRow(row, false);
        // The height is read before the sizes are lowered. setRowHeight returns at once when the
        // height equals the minimum section size, so with 25 pixels already set it would leave the
        // restored row sizes alone; lowering the minimum to 1 makes 25 count as a change and
        // forces the full pass.
        const int height = verticalHeader()->defaultSectionSize();
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultSectionSize(1);
        setRowHeight(height);
    }
}

// Brings a view that has just become visible up to date. Its own kind is synchronized from the
// project first; the secondary selection is then copied from the view the project names as display
// for it, except when that is the synchronizator itself, which has nothing to learn from its own
// selection.
void CBaseUsageView::syncOnShow() {
    IProject *p = project();
    if (!isVisible() || !p)
        return;
    CObjectsView::syncSelection(p, this, false);
    if (m_synchronizator) {
        IObjectsView *display = p->GetObjectsDisplay(m_synchronizator.get());
        if (display && display != m_synchronizator.get())
            m_synchronizator->setSelection(display->getSelection());
    }
}

void CBaseUsageView::setCompanionView(QWidget *companion) {
    // A widget of another class gives null here, and the date and zoom commands then do nothing.
    m_companion = qobject_cast<CBaseUsageTimesView *>(companion);
}

// A task row counts as empty when it has no valid object, and a row of any kind from
// UsagePastEndRow upwards is empty too. Without a usage model rowKind answers UsagePastEndRow, so
// every row is then empty.
bool CBaseUsageView::isEmptyRow(int row) {
    const int kind = rowKind(row);
    if (kind == UsageTaskRow)
        return !isValid(rowObjectId(row));
    return kind >= UsagePastEndRow;
}

int CBaseUsageView::rowCount() { return model() ? model()->rowCount() : 0; }

// Takes a visual position unless isLogical is set. Qt reports size 0 for a hidden section, so the
// default size stands in for it: with a default of 25, a hidden row answers 25 and not 0.
int CBaseUsageView::rowHeight(int row, bool isLogical) {
    QHeaderView *header = verticalHeader();
    const int logical = isLogical ? row : header->logicalIndex(row);
    const int size = header->sectionSize(logical);
    return size == 0 ? header->defaultSectionSize() : size;
}

const DBOID &CBaseUsageView::rowObjectId(int row) {
    CBaseUsageModel *m = usageModel();
    return m ? m->rowObjectId(row) : INVALID_DBOID;
}

int CBaseUsageView::rowKind(int row) {
    CBaseUsageModel *m = usageModel();
    return m ? m->rowKind(row) : UsagePastEndRow;
}

void CBaseUsageView::setRowHeight(int height) {
    QHeaderView *header = verticalHeader();
    // The minimum section size doubles as the record of the height now in force. A caller that
    // needs the same height applied again must lower the minimum first, as restoreViewState does.
    if (height <= 0 || height == header->minimumSectionSize())
        return;
    if (auto *rows = qobject_cast<CBaseViewVerticalHeader *>(header))
        rows->setMaxRowHeight(height);
    // The default size applies to every shown row at once (a minimum above a row's size would
    // resize the rows one by one); a hidden row keeps the size it comes back with, set below.
    if (height < header->minimumSectionSize()) {
        // Shrinking from 50 to 25, the minimum of 50 has to give way before the default can go
        // below it. Growing from 25 to 50 takes the other order: the default lifts the shown rows
        // first, and the new minimum then finds none below it.
        header->setMinimumSectionSize(height);
        header->setDefaultSectionSize(height);
    } else {
        header->setDefaultSectionSize(height);
        header->setMinimumSectionSize(height);
    }
    holdRowHeaderUpdates(header);
    const int rows = header->count();
    QList<int> hidden;
    for (int row = 0; row < rows; ++row) {
        if (header->isSectionHidden(row))
            hidden.append(row);
        else if (header->sectionSize(row) != height)
            header->resizeSection(row, height);
    }
    // Each hidden row is shown just long enough to take the new height, so that it returns at that
    // height later. These header calls bypass OnShowHideRow, hence the signal sent here to have
    // the row's band hidden again.
    for (int row : hidden) {
        header->showSection(row);
        header->resizeSection(row, height);
        header->hideSection(row);
        emit ShowHideRow(row, true);
    }
    header->hide();
    header->show();
    viewport()->update();
}

void CBaseUsageView::OnShowHideRow(int row, bool hide) {
    if (row < 0 || row >= rowCount())
        return;
    if (isRowHidden(row) != hide) {
        // Rows come and go in runs (a collapsed summary, a rebuilt model).
        holdRowHeaderUpdates(verticalHeader());
        setRowHidden(row, hide);
    }
    // Sent even when the sheet row was already in the wanted state, so a listener that has fallen
    // out of step is still put right.
    emit ShowHideRow(row, hide);
}

void CBaseUsageView::OnSelect(const QItemSelection &selected, const QItemSelection &deselected) {
    onSelectionChanged(selected, deselected);
}

void CBaseUsageView::selectRowsOfTasks(const ObjectsSelection &selection, int kind) { selectRows(selection, kind, true); }

void CBaseUsageView::selectRowsOfResources(const ObjectsSelection &selection, int kind) {
    selectRows(selection, kind, false);
}

// Marks the rows of the given kind whose task (tasks true) or resource (tasks false) is in the
// selection. When the rows stand for those objects themselves, the view's own object set is
// rebuilt from the matches; for assignment rows only the marking changes.
void CBaseUsageView::selectRows(const ObjectsSelection &selection, int kind, bool tasks) {
    IProject *p = project();
    QItemSelectionModel *selecting = selectionModel();
    if (!p || !selecting || !model())
        return;
    const bool own = kind == (tasks ? UsageTaskRow : UsageResourceRow);
    if (own)
        CObjectsView::clearSelection();
    int lastRow = -1;
    {
        // Without the block, each change made here would reach OnSelect and go back to the project
        // as if the user had selected the rows. The block and its guard share this inner scope,
        // apart from the scrolling below.
        selecting->blockSignals(true);
        CSignalsUnBlock unblock(selecting);
        selecting->clearSelection();
        QItemSelection rows;
        // Rows beyond the model's listed ones are left out. Without a usage model the count is 0,
        // and the old marking is just cleared.
        const int count = usageModel() ? std::min(rowCount(), usageModel()->listedRowCount()) : 0;
        for (int row = 0; row < count; ++row) {
            if (rowKind(row) != kind)
                continue;
            const DBOID id = rowObjectId(row);
            if (!isValid(id))
                continue;
            // An assignment row holds the assignment's id, which is first exchanged for the id of
            // its task or resource.
            DBOID objectId = id;
            if (kind == UsageAssignmentRow) {
                IAssignment *assignment = kvt::usage::findAssignment(p, id);
                if (!assignment)
                    continue;
                objectId = tasks ? assignment->GetTaskID() : assignment->GetResourceID();
            }
            int number = -1;
            if (tasks) {
                if (ITask *task = kvt::usage::findTask(p, objectId))
                    number = task->GetNumber();
            } else if (IResource *resource = kvt::usage::findResource(p, objectId)) {
                number = resource->GetNumber();
            }
            // The selection holds object numbers wrapped in DBOID, not object ids: a task with id
            // 57 and number 4 matches DBOID(4). A number still at -1 means the object was not
            // found.
            if (number < 0 || !selection.count(DBOID(number)))
                continue;
            rows.select(model()->index(row, 0), model()->index(row, model()->columnCount() - 1));
            if (own)
                addToSelection(DBOID(number));
            lastRow = row;
        }
        selecting->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (lastRow >= 0) {
        scrollTo(model()->index(lastRow, 0), EnsureVisible);
        notifyLinkedScrollables(Qt::Vertical, verticalScrollBar()->value());
    }
    // The selection model was silent during the change, so the view has not been told to repaint;
    // the row header and the cells are asked to do so here.
    verticalHeader()->viewport()->update();
    viewport()->update();
}

void CBaseUsageView::OnScrollToTask() {
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    IProject *p = project();
    if (selected.isEmpty() || !p || !m_companion)
        return;
    // Only the first selected index decides the date, however many rows are selected.
    const int row = selected.first().row();
    const DBOID id = rowObjectId(row);
    if (!isValid(id))
        return;
    QDateTime start;
    switch (rowKind(row)) {
    case UsageTaskRow:
        if (ITask *task = kvt::usage::findTask(p, id))
            start = task->GetStart();
        break;
    case UsageResourceRow:
        // A resource has no single start, so the earliest one among its assigned tasks is used:
        // starts on days 9, 4 and 6 give day 4. Without assignments the start stays invalid and
        // the grid does not move.
        if (IResource *resource = kvt::usage::findResource(p, id))
            for (IAssignment *assignment : resource->GetAssignments())
                if (ITask *task = assignment ? kvt::usage::findTask(p, assignment->GetTaskID()) : nullptr)
                    if (!start.isValid() || task->GetStart() < start)
                        start = task->GetStart();
        break;
    case UsageAssignmentRow:
        if (IAssignment *assignment = kvt::usage::findAssignment(p, id))
            if (ITask *task = kvt::usage::findTask(p, assignment->GetTaskID()))
                start = task->GetStart();
        break;
    default:
        break;
    }
    if (start.isValid())
        m_companion->OnGoToDate(start.date());
}

// Depends on the launcher alone, not on the selection. With no task row selected the command stays
// available, and runTaskDialog ends without opening anything.
bool CBaseUsageView::isTaskDialogAvailable() {
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    return launcher && launcher->hasTaskInformation();
}

// Looks at the first selected index only and answers -1 for resource rows, assignment rows and
// blank task rows. Callers must test for a negative value, since runTaskDialog accepts 0 as a
// number.
int CBaseUsageView::selectedTaskNumber() {
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    IProject *p = project();
    if (selected.isEmpty() || !p)
        return -1;
    const int row = selected.first().row();
    if (rowKind(row) != UsageTaskRow || !isValid(rowObjectId(row)))
        return -1;
    ITask *task = kvt::usage::findTask(p, rowObjectId(row));
    return task ? task->GetNumber() : -1;
}

void CBaseUsageView::runTaskDialog(bool notesPage) {
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    const int number = selectedTaskNumber();
    if (launcher && number >= 0)
        launcher->runTaskInformation(document(), number, this, notesPage);
}

void CBaseUsageView::OnTaskInformation() { runTaskDialog(false); }

void CBaseUsageView::OnTaskNotes() { runTaskDialog(true); }

void CBaseUsageView::OnZoomIn() {
    if (m_companion)
        m_companion->ZoomOut();
}

void CBaseUsageView::OnZoomOut() {
    if (m_companion)
        m_companion->ZoomIn();
}

bool CBaseUsageView::isGoToAvailable() { return bool(goToDialogRunner()); }

void CBaseUsageView::OnGoTo() {
    const GoToDialogRunner &runner = goToDialogRunner();
    if (!runner)
        return;
    CGoToRequest request;
    request.parent = this;
    request.dateMode = true;
    // A task id coming from the dialog is ignored; only a date moves the grid.
    request.onTaskId = [](int) {};
    // The callback holds a QPointer because it may be called after the grid is destroyed; the
    // pointer is then null and the date is dropped.
    QPointer<CBaseUsageTimesView> grid(m_companion);
    request.onDate = [grid](QDate date) {
        if (grid)
            grid->OnGoToDate(date);
    };
    runner(request);
}

// Walks the rows in visual order up to and including the last printed one, so the notes follow the
// printed sheet. Nothing is merged: a resource assigned to three printed tasks is listed three
// times, and objects with empty notes are listed as well.
void CBaseUsageView::collectNotes(NotesList &notes) {
    IProject *p = project();
    if (!p)
        return;
    const int last = lastPrintRow();
    for (int visual = 0; visual <= last; ++visual) {
        const int row = logicalRow(visual);
        const DBOID id = rowObjectId(row);
        if (row < 0 || !isValid(id))
            continue;
        switch (rowKind(row)) {
        case UsageTaskRow:
            if (ITask *task = kvt::usage::findTask(p, id))
                notes.append({task->GetName(), task->GetNotes()});
            break;
        case UsageResourceRow:
            if (IResource *resource = kvt::usage::findResource(p, id))
                notes.append({resource->GetName(), resource->GetNotes()});
            break;
        case UsageAssignmentRow:
            if (IAssignment *assignment = kvt::usage::findAssignment(p, id)) {
                // An assignment row adds the object it names, not the one it stands under: the
                // resource in task usage, the task in resource usage.
                if (isTaskUsage()) {
                    if (IResource *resource = kvt::usage::findResource(p, assignment->GetResourceID()))
                        notes.append({resource->GetName(), resource->GetNotes()});
                } else if (ITask *task = kvt::usage::findTask(p, assignment->GetTaskID())) {
                    notes.append({task->GetName(), task->GetNotes()});
                }
            }
            break;
        default:
            break;
        }
    }
}

// The counterpart of selectRows: row changes become changes of two object sets, the view's own and
// the synchronizator's, and the project is told only about a set that changed.
void CBaseUsageView::onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected) {
    IProject *p = project();
    if (!p)
        return;
    const bool tasks = isTaskUsage();
    // These literals are compared with rowKind: 0 for task rows, 1 for resource rows and, further
    // down, 2 for assignment rows. They must stay in step with the usage row constants.
    const int ownKind = tasks ? 0 : 1;
    // The number of a row's own object, and of the other object an assignment row names.
    const auto ownNumber = [&](const DBOID &id) -> std::optional<DBOID> {
        if (tasks) {
            const ITask *task = kvt::usage::findTask(p, id);
            return task ? std::optional<DBOID>(DBOID(task->GetNumber())) : std::nullopt;
        }
        const IResource *resource = kvt::usage::findResource(p, id);
        return resource ? std::optional<DBOID>(DBOID(resource->GetNumber())) : std::nullopt;
    };
    const auto otherNumber = [&](const DBOID &assignmentId) -> std::optional<DBOID> {
        const IAssignment *assignment = kvt::usage::findAssignment(p, assignmentId);
        if (!assignment)
            return std::nullopt;
        if (tasks) {
            const IResource *resource = kvt::usage::findResource(p, assignment->GetResourceID());
            return resource ? std::optional<DBOID>(DBOID(resource->GetNumber())) : std::nullopt;
        }
        const ITask *task = kvt::usage::findTask(p, assignment->GetTaskID());
        return task ? std::optional<DBOID>(DBOID(task->GetNumber())) : std::nullopt;
    };
    bool ownChanged = false;
    bool otherChanged = false;
    const auto apply = [&](const QItemSelection &items, bool add) {
        // A selection lists one index per cell, so rows are gathered in a set first: 3 rows of 10
        // columns give 30 indexes but only 3 lookups.
        QSet<int> rows;
        for (const QModelIndex &index : items.indexes())
            rows.insert(index.row());
        for (int row : rows) {
            const int kind = rowKind(row);
            const DBOID id = rowObjectId(row);
            if (!isValid(id))
                continue;
            CObjectsViewWithMultiSel *target = nullptr;
            std::optional<DBOID> number;
            if (kind == ownKind) {
                target = this;
                number = ownNumber(id);
            } else if (kind == 2 && synchronizator()) {
                target = synchronizator();
                number = otherNumber(id);
            }
            if (!target || !number)
                continue;
            bool &changed = target == this ? ownChanged : otherChanged;
            // An object already present, or one that was not selected when removed, does not raise
            // the flag, which spares the project a pointless synchronization.
            if (add && !target->getSelection().count(*number)) {
                target->addToSelection(*number);
                changed = true;
            } else if (!add && target->deselectObject(*number)) {
                changed = true;
            }
        }
    };
    // Removal must come first because several rows can name one object. Moving from a resource's
    // row under one task to its row under another removes the number and adds it again; in the
    // reverse order the resource would end up unselected.
    apply(deselected, false);
    apply(selected, true);
    // In resource usage an assignment row stands under its resource: views that show one resource
    // (the resource graph, the resource forms) show that one while the row is selected.
    if (!tasks && selectionModel()) {
        // The set is built anew from all selected rows, not from the change alone. Going from the
        // row of resource 3 to an assignment below it, the step above has just removed 3, and this
        // one puts it back, while the assignment's task goes to the synchronizator.
        ObjectsSelection resources;
        QSet<int> rows;
        for (const QModelIndex &index : selectionModel()->selectedIndexes())
            rows.insert(index.row());
        for (int row : rows) {
            const DBOID id = rowObjectId(row);
            if (!isValid(id))
                continue;
            std::optional<DBOID> number;
            if (rowKind(row) == ownKind) {
                number = ownNumber(id);
            } else if (rowKind(row) == 2) {
                const IAssignment *assignment = kvt::usage::findAssignment(p, id);
                // Assignments held by the unassigned resource id add no resource to the set.
                if (assignment && assignment->GetResourceID().value() != kvt::usage::UnassignedResourceId)
                    number = ownNumber(assignment->GetResourceID());
            }
            if (number)
                resources.insert(*number);
        }
        if (resources != getSelection()) {
            CObjectsView::clearSelection();
            for (const DBOID &number : resources)
                addToSelection(number);
            ownChanged = true;
        }
    }
    // Both sets are complete before either is announced. otherChanged can be true only if
    // synchronizator() was not null, so it needs no further test here.
    if (ownChanged)
        p->synchronizeSelectedObjects(this);
    if (otherChanged)
        p->synchronizeSelectedObjects(synchronizator());
}

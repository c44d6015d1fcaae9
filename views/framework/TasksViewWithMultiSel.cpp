#include "views/framework/TasksViewWithMultiSel.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "ui/MainFrame.h"
#include "ui/WaitCursorGuard.h"
#include "views/framework/TaskDialogLauncher.h"

namespace {
CTasksViewWithMultiSel::Clock &wallClock() {
    static CTasksViewWithMultiSel::Clock function;
    return function;
}

QDateTime now() {
    if (wallClock())
        return wallClock()();
    const QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

IScheduleEngine *engineOf(IDocument *document) { return document ? document->GetScheduleEngine() : nullptr; }
}  // namespace

void CTasksViewWithMultiSel::setClock(Clock function) { wallClock() = std::move(function); }

QDateTime CTasksViewWithMultiSel::currentTime() { return now(); }

QDateTime CTasksViewWithMultiSel::wholeHour(const QDateTime &time) {
    return QDateTime(time.date(), QTime(time.time().hour(), 0), time.timeSpec());
}

std::set<int> CTasksViewWithMultiSel::selectedNumbers() const {
    std::set<int> numbers;
    for (const DBOID number : getSelection())
        numbers.insert(number.value());
    return numbers;
}

void CTasksViewWithMultiSel::setProgressTo(IDocument *document, QWidget *parent, int percent) {
    IScheduleEngine *engine = engineOf(document);
    if (getSelection().empty() || !engine)
        return;
    CWaitCursorGuard waitCursor(parent);
    engine->editTasksPercentComplete(selectedNumbers(), double(percent));
}

void CTasksViewWithMultiSel::setProgressToCurrentDate(IDocument *document, QWidget *parent) {
    IScheduleEngine *engine = engineOf(document);
    if (getSelection().empty() || !engine)
        return;
    CWaitCursorGuard waitCursor(parent);
    engine->editTasksCompleteThrough(selectedNumbers(), wholeHour(now()));
}

bool CTasksViewWithMultiSel::openTaskDialog(IDocument *document, QWidget *parent, int task, bool notesPage) {
    IProject *project = document ? document->GetProject() : nullptr;
    if (!project || task < 1)
        return false;
    if (isUpdatesLocked() && !project->GetTaskByNumber(task))
        return false;
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    if (!launcher || !launcher->runTaskInformation(document, task, parent, notesPage))
        return false;
    if (IScheduleEngine *engine = engineOf(document))
        engine->markProjectModified(true);
    return true;
}

bool CTasksViewWithMultiSel::openTaskInformationDialog(IDocument *document, QWidget *parent, int task) {
    return openTaskDialog(document, parent, task, false);
}

bool CTasksViewWithMultiSel::openTaskNotesDialog(IDocument *document, QWidget *parent, int task) {
    return openTaskDialog(document, parent, task, true);
}

bool CTasksViewWithMultiSel::showTaskInformation(IDocument *document, QWidget *parent) {
    return !getSelection().empty() && openTaskInformationDialog(document, parent, getSelection().begin()->value());
}

bool CTasksViewWithMultiSel::showTaskNotes(IDocument *document, QWidget *parent) {
    return !getSelection().empty() && openTaskNotesDialog(document, parent, getSelection().begin()->value());
}

bool CTasksViewWithMultiSel::showQuickDialog(int dialog, IDocument *document, QWidget *parent) {
    if (getSelection().empty())
        return false;
    const int number = getSelection().begin()->value();
    IProject *project = document ? document->GetProject() : nullptr;
    if (!project || number < 1)
        return false;
    ITask *task = project->GetTaskByNumber(number);
    ITaskDialogLauncher *launcher = taskDialogLauncher();
    return task && launcher && launcher->runQuickDialog(dialog, document, task, parent);
}

bool CTasksViewWithMultiSel::showEntryForm(IDocument *document, QWidget *parent) {
    return showQuickDialog(EntryDialog, document, parent);
}

bool CTasksViewWithMultiSel::showCostForm(IDocument *document, QWidget *parent) {
    return showQuickDialog(CostDialog, document, parent);
}

bool CTasksViewWithMultiSel::showWorkForm(IDocument *document, QWidget *parent) {
    return showQuickDialog(WorkDialog, document, parent);
}

bool CTasksViewWithMultiSel::showTrackingForm(IDocument *document, QWidget *parent) {
    return showQuickDialog(TrackingDialog, document, parent);
}

bool CTasksViewWithMultiSel::showLinkForm(IDocument *document, QWidget *parent) {
    return showQuickDialog(LinkDialog, document, parent);
}

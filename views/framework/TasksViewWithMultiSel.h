#pragma once
// CTasksViewWithMultiSel: the objects selection of task sheets and charts (objects type 0) and
// the operations they offer on their selected tasks: progress, task information and notes, and
// the quick-edit forms. Each takes the view's document and the parent widget of its cursor or
// dialog. The dialogs open through the installed ITaskDialogLauncher.

#include "views/framework/ObjectsView.h"

#include <QDateTime>

#include <functional>

class IDocument;
class QWidget;

class CTasksViewWithMultiSel : public CObjectsViewWithMultiSel {
public:
    // The wall clock as model dates hold it (local wall time with the UTC spec).
    using Clock = std::function<QDateTime()>;

    int getObjectsType() const override { return TaskObjects; }

    // Sets the selected tasks' percent complete in one engine call, under a wait cursor.
    void setProgressTo(IDocument *document, QWidget *parent, int percent);
    // Marks the selected tasks complete through the current hour, under a wait cursor.
    void setProgressToCurrentDate(IDocument *document, QWidget *parent);
    // Runs the task information dialog for the task number; whether it was accepted.
    bool openTaskInformationDialog(IDocument *document, QWidget *parent, int task);
    // The same on the dialog's notes page.
    bool openTaskNotesDialog(IDocument *document, QWidget *parent, int task);
    // Task information of the first selected task; no with an empty selection.
    bool showTaskInformation(IDocument *document, QWidget *parent);
    // Task notes of the first selected task; no with an empty selection.
    bool showTaskNotes(IDocument *document, QWidget *parent);
    // The quick-edit forms for the first selected task; whether the dialog was accepted.
    bool showEntryForm(IDocument *document, QWidget *parent);
    bool showCostForm(IDocument *document, QWidget *parent);
    bool showWorkForm(IDocument *document, QWidget *parent);
    bool showTrackingForm(IDocument *document, QWidget *parent);
    bool showLinkForm(IDocument *document, QWidget *parent);

    // The time cut to the whole hour: minutes, seconds and milliseconds 0.
    static QDateTime wholeHour(const QDateTime &time);
    // Replaces the wall clock (tests); an empty clock restores it.
    static void setClock(Clock clock);
    // The wall clock's time now.
    static QDateTime currentTime();

private:
    bool openTaskDialog(IDocument *document, QWidget *parent, int task, bool notesPage);
    bool showQuickDialog(int dialog, IDocument *document, QWidget *parent);
    std::set<int> selectedNumbers() const;
};

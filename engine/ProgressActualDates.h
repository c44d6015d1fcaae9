#pragma once
// Work recorded as done stays where it was recorded: progress recorded on a task that had none
// stores the start the task shows as its actual start, and progress that leaves no work to do
// stores the finish it shows as its actual finish. From then on the schedule lays the work done
// out from those dates whatever moves before the task, and only the work still to do follows the
// links. Progress taken back to none takes the actual dates back with it, and progress that leaves
// work to do takes the actual finish back. A task of an older document, whose work done has no
// stored actual start, gets the start it shows stored the next time its progress is edited.

#include "model/DBOID.h"

#include <QDateTime>
#include <QList>

class CScheduleEngine;
class IAssignment;
class ITask;

class CProgressActualDates {
public:
    // Read before the progress edit: the assignments given take their work up to the date as
    // done and the rest as to do; the task's other assignments keep theirs.
    CProgressActualDates(const ITask &task, const QList<IAssignment *> &edited, const QDateTime &progress);

    // Writes the actual dates after the progress edit, as undoable task edits of the engine.
    void record(CScheduleEngine &engine) const;

private:
    DBOID m_task;                 // the task whose progress is edited
    QDateTime m_start;            // the start the task shows before the edit
    QDateTime m_finish;           // the finish the task shows before the edit
    bool m_doneBefore = false;    // some of its work was done before the edit
    bool m_doneAfter = false;     // some of its work is done after it
    bool m_leftAfter = false;     // some of its work is still to do after it
};

#pragma once
// CTaskFieldEditor keeps a task's start, finish and duration consistent while a form edits them,
// before anything is written to the task. Dates move in working time on the task's calendar (the
// project calendar while a new task is prepared): a finish is the start plus the duration, a
// duration the working time between start and finish.
//
// The form wires its widgets both ways: start widget <-> StartDateChanged / StartDateIsChanged,
// finish widget <-> FinishDateChanged / FinishDateIsChanged, duration widget <-> DurationChanged /
// DurationIsChanged. A typed duration so moves the finish, and the finish widget's report of the
// new finish brings the duration text back in the editor's own words.
//
// The slots never throw: unreadable input and calendar failures change nothing. applyTo passes on
// the refusals of the task's setters. The task and the document are not owned. GUI thread only.

#include "model/ModelEnums.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class ICalendar;
class IFieldDocument;
class ITask;

class CTaskFieldEditor : public QObject {
    Q_OBJECT

public:
    CTaskFieldEditor(IFieldDocument *document, QObject *parent = nullptr);

    // Loads the task's start and duration, or for a new task (null) today's start of working time
    // and one working day.
    void setTask(ITask *task);
    // Writes the edited duration (unless the task is a summary) and, when it was changed, the
    // start. Nothing for a null task or an unreadable duration text.
    void applyTo(ITask *task) const;

    // What a new task takes from the form.
    const QDateTime &start() const { return m_start; }
    const QString &durationText() const { return m_durationText; }
    bool isStartChanged() const { return m_startChanged; }

signals:
    void StartDateIsChanged(QDateTime start);
    void FinishDateIsChanged(QDateTime finish);
    void ConstraintTypeIsChanged(TaskConstraintType type);
    void DurationIsChanged(QString text);

public slots:
    void StartDateChanged(QDateTime start);
    void FinishDateChanged(QDateTime finish);
    void DurationChanged(QString text);

private:
    // The calendar dates move on; null without a project or calendar.
    ICalendar *calendar() const;

    ITask *m_task = nullptr;               // the task being edited; null for a new task
    IFieldDocument *m_document = nullptr;  // project calendar and configuration
    bool m_startChanged = false;           // the start was changed and must be written
    QDateTime m_start;                     // the start being edited
    QString m_durationText;                // the duration as CBaseDurationParser writes it
};

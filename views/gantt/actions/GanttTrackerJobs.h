#pragma once
// The jobs the Gantt tracker runs on the next turn of the event loop, outside its event filter: a
// warning box after a refused edit and the task or dependency dialog after a double click. A newer
// job replaces a pending one, which is then deleted without running.

#include "model/DBOID.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

class IBaseGanttScene;

class CGanttTrackerJob : public QObject {
public:
    using QObject::QObject;
    virtual void run() = 0;
};

// Shows a message box with the text and icon and an OK button.
class CGanttTrackerWarningJob : public CGanttTrackerJob {
public:
    CGanttTrackerWarningJob(const QString &text, int icon, QObject *parent);
    void run() override;

    const QString &text() const { return m_text; }

private:
    QString m_text;
    int m_icon;  // QMessageBox::Icon
};

// A dialog of the scene's sheet; does nothing when the scene has gone.
class CGanttTrackerDialogJob : public CGanttTrackerJob {
public:
    CGanttTrackerDialogJob(IBaseGanttScene *scene, QObject *parent);

protected:
    IBaseGanttScene *liveScene() const;

private:
    IBaseGanttScene *m_scene;        // not owned
    QPointer<QObject> m_sceneObject;  // the scene's QObject, to tell whether it still exists
};

// The task information dialog of a task number.
class CGanttTrackerTaskInfoJob : public CGanttTrackerDialogJob {
public:
    CGanttTrackerTaskInfoJob(IBaseGanttScene *scene, int taskNumber, QObject *parent);
    void run() override;

private:
    int m_taskNumber;
};

// The dependency dialog of a link.
class CGanttTrackerLinkInfoJob : public CGanttTrackerDialogJob {
public:
    CGanttTrackerLinkInfoJob(IBaseGanttScene *scene, const DBOID &predecessor, const DBOID &successor, QObject *parent);
    void run() override;

private:
    DBOID m_predecessor;
    DBOID m_successor;
};

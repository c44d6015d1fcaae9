#include "views/gantt/actions/GanttTrackerJobs.h"

#include "ui/MessageBox.h"
#include "views/gantt/IBaseGanttScene.h"

#include <QGraphicsScene>

CGanttTrackerWarningJob::CGanttTrackerWarningJob(const QString &text, int icon, QObject *parent)
    : CGanttTrackerJob(parent), m_text(text), m_icon(icon) {}

void CGanttTrackerWarningJob::run() {
    showMessageBox(m_text, QMessageBox::Icon(m_icon), QMessageBox::Ok, QMessageBox::NoButton);
}

CGanttTrackerDialogJob::CGanttTrackerDialogJob(IBaseGanttScene *scene, QObject *parent)
    : CGanttTrackerJob(parent), m_scene(scene), m_sceneObject(scene ? scene->getScene() : nullptr) {}

IBaseGanttScene *CGanttTrackerDialogJob::liveScene() const { return m_sceneObject ? m_scene : nullptr; }

CGanttTrackerTaskInfoJob::CGanttTrackerTaskInfoJob(IBaseGanttScene *scene, int taskNumber, QObject *parent)
    : CGanttTrackerDialogJob(scene, parent), m_taskNumber(taskNumber) {}

void CGanttTrackerTaskInfoJob::run() {
    if (IBaseGanttScene *scene = liveScene())
        scene->showTaskInformation(m_taskNumber);
}

CGanttTrackerLinkInfoJob::CGanttTrackerLinkInfoJob(IBaseGanttScene *scene, const DBOID &predecessor,
                                                   const DBOID &successor, QObject *parent)
    : CGanttTrackerDialogJob(scene, parent), m_predecessor(predecessor), m_successor(successor) {}

void CGanttTrackerLinkInfoJob::run() {
    if (IBaseGanttScene *scene = liveScene())
        scene->showLinkDialog(m_predecessor, m_successor);
}

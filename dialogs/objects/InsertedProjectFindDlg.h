#pragma once
// CInsertedProjectFindDlg: "External Project Dependencies", the project files that inserted tasks
// came from, whether each is there, and the tasks of each; a file's context menu removes its tasks
// or breaks their link to it.
//
// checkExternalProjectDependencies runs after a project file was opened: it first offers to drop
// the links of resources to pool files the resource-pool plug-in does not know, then shows the
// dialog when the project has external tasks.

#include <QDialog>

class CProjectFilesItem;
class CProjectFilesModel;
class CProjectFilesTreeView;
class IProject;
class IScheduleEngine;

class CInsertedProjectFindDlg : public QDialog {
    Q_OBJECT

public:
    // The model takes the root.
    CInsertedProjectFindDlg(IProject *project, IScheduleEngine *engine, CProjectFilesItem *root, QWidget *parent);

    CProjectFilesModel *model() const { return m_model; }
    CProjectFilesTreeView *treeView() const { return m_tree; }

private:
    IProject *m_project;  // not owned
    CProjectFilesModel *m_model = nullptr;
    CProjectFilesTreeView *m_tree = nullptr;
};

void checkExternalProjectDependencies(IProject *project, IScheduleEngine *engine, QWidget *parent);

#pragma once

// QSelectProjectDlg: the "Open Projects" dialog. It lists the user's projects on the sharing
// service (account, "Google Docs", "My Projects", the projects), shows a project or, with "See all
// versions of the project", its revisions, and downloads the chosen version on a worker.
// Accepted once the download arrived; selectedProject then holds the document bytes.
//
// The dialog works on its own copy of the project list, taken when the list arrived; each worker
// works on its own copy of a record, so a worker left running by a closed dialog touches nothing
// the dialog or the client's cache hands out.

#include "plugins/sharing/ProjectRecord.h"

#include <QDialog>
#include <QPointer>
#include <QSet>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvt::sharing {

class QGetProjectHistoryThread;
class QOpenProjectThread;
class QSelectProjectsThread;

class QSelectProjectDlg : public QDialog {
    Q_OBJECT

public:
    explicit QSelectProjectDlg(QWidget *parent = nullptr);
    ~QSelectProjectDlg() override;

    // The chosen project with its download after Accepted; none before a project was chosen.
    std::optional<ProjectRecord> selectedProject() const { return m_selected; }

private slots:
    void OnOk();
    void OnItemChanged();
    void OnItemChanged2();
    void OnItemDoubleClicked(QTreeWidgetItem *item, int column);
    void OnProjectsReadFinished();
    void OnProjectLoadFinished();
    void OnHistoryFinished();
    void OnCheckChanged(int check);

private:
    void buildForm();
    void retranslateUi();
    // The identifier of the first selected location node; empty when it is not a project.
    QString selectedKey() const;
    ProjectRecord *findLocal(const QString &id);
    void setBrowsingEnabled(bool enabled);
    void setBusy(const QString &progress);
    void setIdle();
    void startHistory(const ProjectRecord &record);
    bool workerRunning() const;

    QGroupBox *groupBox = nullptr;
    QTreeWidget *treeProjectLocation = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QTreeWidget *treeProjects = nullptr;
    QLabel *labelProgress = nullptr;
    QCheckBox *checkAllVersions = nullptr;
    QPushButton *buttonOk = nullptr;
    QPushButton *buttonCancel = nullptr;

    QList<ProjectRecord> m_projects;           // the list as it arrived, with fetched revisions
    QSet<QString> m_historyFailed;             // projects whose revision fetch failed here
    std::optional<ProjectRecord> m_selected;   // the chosen project
    QPointer<QSelectProjectsThread> m_listWorker;
    QPointer<QGetProjectHistoryThread> m_historyWorker;
    QPointer<QOpenProjectThread> m_openWorker;
};

}  // namespace kvt::sharing

#pragma once

// QPublishDlg: "Save and publish project". Publishes the saved document under the name typed,
// optionally with contacts of the user's domain as collaborators (only while the contacts panel
// shows), on a worker. Accepted after a successful publication; projectId is then the
// identifier the service keeps the project under.

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kvt::sharing {

class QPublishThread;

class QPublishDlg : public QDialog {
    Q_OBJECT

public:
    QPublishDlg(const QString &projectId, const QString &filePath, QWidget *parent = nullptr);
    ~QPublishDlg() override;

    QString projectId() const { return m_projectId; }

private slots:
    void OnCollaborateChanged(bool c);
    void OnPublish();
    void OnTextChanged(const QString &s = QString());
    void OnPublishFinished();

private:
    void buildForm();
    void retranslateUi();
    void setBusy(bool busy);

    QLabel *label = nullptr;
    QLineEdit *editProject = nullptr;
    QPushButton *checkCollaborate = nullptr;
    QPushButton *buttonPublish = nullptr;
    QPushButton *buttonCancel = nullptr;
    QGroupBox *groupBox = nullptr;
    QTreeWidget *treeContacts = nullptr;

    QString m_projectId;
    QString m_filePath;
    bool m_panelShown = false;
    QPointer<QPublishThread> m_worker;  // the running publication; it deletes itself
};

}  // namespace kvt::sharing

/*
 * Lets the user name a project, tick contacts as collaborators and publish the file in the
 * background. The constructor looks up the known name and turns the client's contacts into
 * checkable rows; OnPublish reads those rows back and passes everything to a QPublishThread.
 * OnPublishFinished either takes over the identifier from the worker and accepts, or shows the
 * error and leaves the dialog open. m_panelShown decides both whether the contacts are visible and
 * whether their ticks count.
 */
#include "plugins/sharing/QPublishDlg.h"

#include "plugins/sharing/QPublishThread.h"
#include "plugins/sharing/ShareMessageBox.h"
#include "plugins/sharing/ShareServices.h"
#include "plugins/sharing/ShareText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvt::sharing {

QPublishDlg::QPublishDlg(const QString &projectId, const QString &filePath, QWidget *parent)
    : QDialog(parent), m_projectId(projectId), m_filePath(filePath)
{
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonPublish, &QPushButton::clicked, this, &QPublishDlg::OnPublish);
    connect(checkCollaborate, &QPushButton::clicked, this, &QPublishDlg::OnCollaborateChanged);
    connect(editProject, &QLineEdit::textChanged, this, &QPublishDlg::OnTextChanged);

    const std::shared_ptr<IServiceClient> client = serviceClient();
    // A project the client does not know leaves the name empty, and Publish then stays off until
    // one is typed.
    if (const std::optional<ProjectRecord> known = client->findProject(m_projectId))
        editProject->setText(known->name());
    // Hidden before adjustSize so the window opens without room for the panel, in step with
    // m_panelShown being false.
    groupBox->hide();
    adjustSize();
    // Needed when no known name was set: textChanged has not fired then, and Publish would start
    // enabled with an empty name.
    OnTextChanged();

    treeContacts->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("E-mail")});
    const QList<CollaboratorRecord> contacts = client->contacts();
    // Without contacts the panel would have nothing to offer, so it cannot be opened; setBusy
    // applies the same rule through the row count.
    checkCollaborate->setEnabled(!contacts.isEmpty());
    for (const CollaboratorRecord &contact : contacts) {
        auto *row = new QTreeWidgetItem(treeContacts, {contact.name, contact.email});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // A row shows a check box only once it has a check state; OnPublish reads it from this
        // column.
        row->setCheckState(0, Qt::Unchecked);
    }
    treeContacts->resizeColumnToContents(0);
}

QPublishDlg::~QPublishDlg()
{
    // A publication may still be running when the dialog goes. The worker has no parent, so Qt
    // does not delete it along with the child widgets.
    if (m_worker)
        m_worker->abandon();
}

void QPublishDlg::buildForm()
{
    setObjectName(QStringLiteral("QPublishDlgClass"));
    resize(486, 231);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    auto *horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    horizontalLayout_2->addWidget(label);
    editProject = new QLineEdit(this);
    editProject->setObjectName(QStringLiteral("editProject"));
    horizontalLayout_2->addWidget(editProject);
    verticalLayout->addLayout(horizontalLayout_2);

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    checkCollaborate = new QPushButton(this);
    checkCollaborate->setObjectName(QStringLiteral("checkCollaborate"));
    horizontalLayout->addWidget(checkCollaborate);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonPublish = new QPushButton(this);
    buttonPublish->setObjectName(QStringLiteral("buttonPublish"));
    // Makes Enter in the name field publish; otherwise the dialog would pick Collaborate, its
    // first button.
    buttonPublish->setDefault(true);
    horizontalLayout->addWidget(buttonPublish);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    horizontalLayout->addWidget(buttonCancel);
    verticalLayout->addLayout(horizontalLayout);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto *horizontalLayout_3 = new QHBoxLayout(groupBox);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(6);
    horizontalLayout_3->setContentsMargins(11, 11, 11, 11);
    treeContacts = new QTreeWidget(groupBox);
    treeContacts->setObjectName(QStringLiteral("treeContacts"));
    treeContacts->setColumnCount(2);
    horizontalLayout_3->addWidget(treeContacts);
    verticalLayout->addWidget(groupBox);
    retranslateUi();
}

void QPublishDlg::retranslateUi()
{
    // The lookup context has to stay QPublishDlgClass to match the translations; a text without
    // one is shown as written here.
    const auto tr = [](const char *text) { return QCoreApplication::translate("QPublishDlgClass", text); };
    setWindowTitle(tr("Save and publish project"));
    label->setText(tr("Enter project name:"));
    checkCollaborate->setText(tr("Collaborate >>"));
    buttonPublish->setText(tr("Publish"));
    buttonCancel->setText(tr("Cancel"));
    groupBox->setTitle(tr("Select contacts from your domain and share you project plan:"));
}

void QPublishDlg::OnTextChanged(const QString &) { buttonPublish->setEnabled(!editProject->text().isEmpty()); }

void QPublishDlg::OnCollaborateChanged(bool)
{
    // The button is not checkable, so the signal's argument is of no use and the state is kept in
    // m_panelShown.
    m_panelShown = !m_panelShown;
    checkCollaborate->setText(m_panelShown ? QStringLiteral("<< Collaborate") : QStringLiteral("Collaborate >>"));
    groupBox->setVisible(m_panelShown);
    // Grows the window for the panel or takes the space back after hiding it.
    adjustSize();
}

void QPublishDlg::setBusy(bool busy)
{
    editProject->setEnabled(!busy);
    // Going idle restores each control by its own condition: with an empty name Publish stays off,
    // and without contacts Collaborate does. Cancel is left usable throughout.
    buttonPublish->setEnabled(!busy && !editProject->text().isEmpty());
    checkCollaborate->setEnabled(!busy && treeContacts->topLevelItemCount() > 0);
    treeContacts->setEnabled(!busy);
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void QPublishDlg::OnPublish()
{
    if (m_worker || editProject->text().isEmpty())
        return;
    QList<CollaboratorRecord> collaborators;
    // Ticks in a closed panel are ignored: two contacts ticked and the panel closed again
    // publishes with no collaborators.
    if (m_panelShown) {
        for (int row = 0; row < treeContacts->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = treeContacts->topLevelItem(row);
            if (item->checkState(0) == Qt::Checked)
                collaborators.append({item->text(0), item->text(1)});
        }
    }
    m_worker = new QPublishThread;
    m_worker->setPublication(editProject->text(), m_projectId, m_filePath, collaborators);
    m_worker->clearError();
    // The worker's signal reaches the dialog through its event loop, so the slot may touch
    // widgets.
    connect(m_worker, &QThread::finished, this, &QPublishDlg::OnPublishFinished);
    setBusy(true);
    m_worker->start();
}

void QPublishDlg::OnPublishFinished()
{
    if (!m_worker)
        return;
    const QString error = m_worker->error();
    // Error and identifier are copied out before the worker is given up for deletion and m_worker
    // is cleared.
    const QString answeredId = m_worker->projectId();
    m_worker->deleteLater();
    m_worker = nullptr;
    setBusy(false);
    if (error.isEmpty()) {
        showShareBox(this, QMessageBox::Information, QStringLiteral("Google Apps"),
                     shareText("Your project is successfully published."));
        // Taken over only on success and before done, so a caller woken by the accepted dialog
        // reads the new identifier. After an error the old one stays for the next try.
        m_projectId = answeredId;
        done(QDialog::Accepted);
        return;
    }
    showShareBox(this, QMessageBox::Warning, shareText("Error"), error);
}

}  // namespace kvt::sharing

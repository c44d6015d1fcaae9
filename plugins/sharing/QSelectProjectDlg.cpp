/*
 * Lists the account's projects, shows the chosen one or its revisions, and downloads what the user
 * opens. Three workers do the waiting: the list worker starts in the constructor, the history
 * worker on demand, the open worker from OnOk. Each has a finished slot that copies the result,
 * clears its pointer and calls setIdle. m_projects holds the local records; tree nodes carry only
 * a project's id, and findLocal leads from that to the record. OnItemChanged redraws the
 * right-hand tree from this state, so the slots that change a record call it last.
 */
#include "plugins/sharing/QSelectProjectDlg.h"

#include "plugins/sharing/QGetProjectHistoryThread.h"
#include "plugins/sharing/QOpenProjectThread.h"
#include "plugins/sharing/QSelectProjectsThread.h"
#include "plugins/sharing/ShareMessageBox.h"
#include "plugins/sharing/ShareText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvt::sharing {

QSelectProjectDlg::QSelectProjectDlg(QWidget *parent) : QDialog(parent)
{
    buildForm();
    adjustSize();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonOk, &QPushButton::clicked, this, &QSelectProjectDlg::OnOk);
    connect(treeProjectLocation, &QTreeWidget::itemSelectionChanged, this, &QSelectProjectDlg::OnItemChanged);
    connect(treeProjects, &QTreeWidget::itemSelectionChanged, this, &QSelectProjectDlg::OnItemChanged2);
    connect(treeProjectLocation, &QTreeWidget::itemDoubleClicked, this, &QSelectProjectDlg::OnItemDoubleClicked);
    connect(checkAllVersions, &QCheckBox::stateChanged, this, &QSelectProjectDlg::OnCheckChanged);

    m_listWorker = new QSelectProjectsThread;
    connect(m_listWorker, &QThread::finished, this, &QSelectProjectDlg::OnProjectsReadFinished);
    // Reading starts at once, but the finished slot waits for the event loop and so cannot run
    // before this constructor is done.
    m_listWorker->start();
    setCursor(Qt::WaitCursor);

    treeProjectLocation->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    treeProjects->setHeaderLabels({shareText("Project Name"), shareText("Date Created"), shareText("Last Update")});
    // With nothing selected yet, this fits the empty columns and keeps the check box off.
    OnItemChanged();
}

QSelectProjectDlg::~QSelectProjectDlg()
{
    // Any of the workers may still run when the dialog closes. None has a parent, so each has to
    // be let go here rather than be deleted with the widgets.
    if (m_listWorker)
        m_listWorker->abandon();
    if (m_historyWorker)
        m_historyWorker->abandon();
    if (m_openWorker)
        m_openWorker->abandon();
}

void QSelectProjectDlg::buildForm()
{
    setObjectName(QStringLiteral("QSelectProjectDlgClass"));
    resize(545, 261);
    auto *verticalLayout_3 = new QVBoxLayout(this);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(6);
    verticalLayout_3->setContentsMargins(11, 11, 11, 11);
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *verticalLayout_2 = new QVBoxLayout(groupBox);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setContentsMargins(11, 11, 11, 11);
    treeProjectLocation = new QTreeWidget(groupBox);
    treeProjectLocation->setObjectName(QStringLiteral("treeProjectLocation"));
    treeProjectLocation->setHeaderHidden(true);
    // The trees, the check box and Open start disabled because there is nothing to choose until
    // the list has arrived.
    treeProjectLocation->setEnabled(false);
    verticalLayout_2->addWidget(treeProjectLocation);
    horizontalLayout->addWidget(groupBox);

    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto *verticalLayout = new QVBoxLayout(groupBox_2);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    treeProjects = new QTreeWidget(groupBox_2);
    treeProjects->setObjectName(QStringLiteral("treeProjects"));
    treeProjects->setColumnCount(3);
    treeProjects->setEnabled(false);
    verticalLayout->addWidget(treeProjects);
    horizontalLayout->addWidget(groupBox_2);
    verticalLayout_3->addLayout(horizontalLayout);

    labelProgress = new QLabel(this);
    labelProgress->setObjectName(QStringLiteral("labelProgress"));
    // This label also shows error texts; plain text keeps markup in them from being rendered.
    labelProgress->setTextFormat(Qt::PlainText);
    verticalLayout_3->addWidget(labelProgress);

    auto *horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    checkAllVersions = new QCheckBox(this);
    checkAllVersions->setObjectName(QStringLiteral("checkAllVersions"));
    checkAllVersions->setEnabled(false);
    horizontalLayout_2->addWidget(checkAllVersions);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setEnabled(false);
    horizontalLayout_2->addWidget(buttonOk);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    horizontalLayout_2->addWidget(buttonCancel);
    verticalLayout_3->addLayout(horizontalLayout_2);
    retranslateUi();
}

void QSelectProjectDlg::retranslateUi()
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("QSelectProjectDlgClass", text); };
    setWindowTitle(tr("Open Projects"));
    groupBox->setTitle(tr("Select project location:"));
    groupBox_2->setTitle(tr("Select project file:"));
    // Serves as the first progress text, since the constructor starts reading the list right away.
    labelProgress->setText(tr("Reading projects from server, please wait..."));
    checkAllVersions->setText(tr("See all versions of the project"));
    buttonOk->setText(tr("Open"));
    buttonCancel->setText(tr("Cancel"));
}

// A worker counts until its finished slot clears the pointer, even if its thread has already
// ended.
bool QSelectProjectDlg::workerRunning() const { return m_listWorker || m_historyWorker || m_openWorker; }

QString QSelectProjectDlg::selectedKey() const
{
    const QList<QTreeWidgetItem *> selected = treeProjectLocation->selectedItems();
    // Only project nodes carry an id. The account, "Google Docs" and "My Projects" nodes yield an
    // empty key, which callers treat as no project chosen.
    return selected.isEmpty() ? QString() : selected.first()->data(0, Qt::UserRole).toString();
}

// Returns a pointer into m_projects, valid only until that list is replaced, or null for an id
// that is not in it.
ProjectRecord *QSelectProjectDlg::findLocal(const QString &id)
{
    for (ProjectRecord &record : m_projects) {
        if (record.id() == id)
            return &record;
    }
    return nullptr;
}

void QSelectProjectDlg::setBrowsingEnabled(bool enabled)
{
    // Open is switched on without a look at the selection, which is why OnOk tests the key itself.
    buttonOk->setEnabled(enabled);
    treeProjects->setEnabled(enabled);
    treeProjectLocation->setEnabled(enabled);
}

void QSelectProjectDlg::setBusy(const QString &progress)
{
    labelProgress->setText(progress);
    setCursor(Qt::WaitCursor);
    // The check box is not covered here, so OnCheckChanged has to test for a running worker.
    setBrowsingEnabled(false);
}

void QSelectProjectDlg::setIdle()
{
    unsetCursor();
    setBrowsingEnabled(true);
    // Wipes the label, so a slot that wants to show an error there has to set it after this call.
    labelProgress->clear();
}

void QSelectProjectDlg::OnProjectsReadFinished()
{
    const QString error = m_listWorker ? m_listWorker->error() : QString();
    if (m_listWorker) {
        m_projects = m_listWorker->projects();
        auto *root = new QTreeWidgetItem(treeProjectLocation, {m_listWorker->accountName()});
        auto *docs = new QTreeWidgetItem(root, {shareText("Google Docs")});
        auto *mine = new QTreeWidgetItem(docs, {shareText("My Projects")});
        for (const ProjectRecord &record : std::as_const(m_projects)) {
            auto *node = new QTreeWidgetItem(mine, {record.name()});
            // This id is what selectedKey reads back; names would not do, as two projects may
            // share one.
            node->setData(0, Qt::UserRole, record.id());
        }
        root->setExpanded(true);
        docs->setExpanded(true);
        mine->setExpanded(true);
        m_listWorker->deleteLater();
    }
    m_listWorker = nullptr;
    setIdle();
    // Set after setIdle, which would clear it. The tree has been built even so, from whatever
    // projects the worker holds.
    if (!error.isEmpty())
        labelProgress->setText(shareText("The projects could not be read: %1").arg(error));
    OnItemChanged();
}

void QSelectProjectDlg::startHistory(const ProjectRecord &record)
{
    setBusy(shareText("Getting project revision history, please wait..."));
    m_historyWorker = new QGetProjectHistoryThread;
    m_historyWorker->setProject(record);
    // Connected before start so the end of a short fetch is not missed. OnHistoryFinished then
    // redraws the rows.
    connect(m_historyWorker, &QThread::finished, this, &QSelectProjectDlg::OnHistoryFinished);
    m_historyWorker->start();
}

void QSelectProjectDlg::OnItemChanged()
{
    treeProjects->clear();
    const QString key = selectedKey();
    if (!key.isEmpty()) {
        if (const ProjectRecord *record = findLocal(key)) {
            const bool all = checkAllVersions->isChecked();
            // Fetches only if the history is wanted, not loaded, has not failed before and no
            // worker runs. Without the m_historyFailed test a failing project would loop:
            // OnHistoryFinished calls this method, which would start the same fetch again.
            if (!record->historyLoaded() && all && !m_historyFailed.contains(key) && !workerRunning()) {
                // The return below skips the last line of this method, so the check box is enabled
                // here.
                checkAllVersions->setEnabled(true);
                startHistory(*record);
                return;
            }
            // A history that is empty or could not be loaded falls through to the single row, so a
            // chosen project still shows something.
            if (all && !record->history().isEmpty()) {
                for (const ProjectHistoryRecord &revision : record->history()) {
                    auto *row = new QTreeWidgetItem(treeProjects);
                    row->setText(0, revision.name());
                    row->setData(1, Qt::DisplayRole, revision.created());
                    row->setData(2, Qt::DisplayRole, revision.updated());
                    // OnOk passes this id on as the revision to open. The single row below carries
                    // none, which reads back as empty and means the latest version.
                    row->setData(0, Qt::WhatsThisRole, revision.id());
                }
            } else {
                auto *row = new QTreeWidgetItem(treeProjects);
                row->setText(0, record->name());
                row->setData(1, Qt::DisplayRole, record->created());
                row->setData(2, Qt::DisplayRole, record->updated());
            }
        }
    }
    for (int column = 0; column < treeProjects->columnCount(); ++column)
        treeProjects->resizeColumnToContents(column);
    // The box applies to one project, so it is off while an account or folder node, or nothing, is
    // selected.
    checkAllVersions->setEnabled(!key.isEmpty());
}

// Open depends on the project in the left tree; no row has to be selected here, since OnOk then
// opens the latest version.
void QSelectProjectDlg::OnItemChanged2() { buttonOk->setEnabled(!selectedKey().isEmpty()); }

void QSelectProjectDlg::OnItemDoubleClicked(QTreeWidgetItem *item, int)
{
    // A double click on a project opens it, as Open would.
    if (item && !item->data(0, Qt::UserRole).toString().isEmpty() && buttonOk->isEnabled())
        OnOk();
}

void QSelectProjectDlg::OnHistoryFinished()
{
    if (m_historyWorker) {
        const std::optional<ProjectRecord> fetched = m_historyWorker->project();
        const QString error = m_historyWorker->error();
        if (fetched) {
            // The worker filled its own copy, so the listed record is found again by id before it
            // is updated.
            if (ProjectRecord *record = findLocal(fetched->id())) {
                // After an error the listed record keeps what it had instead of taking a partly
                // filled copy.
                if (error.isEmpty())
                    *record = *fetched;
                // Judged by the record, not by the error: a fetch that reports none but leaves the
                // history unloaded is marked too, and is not repeated by itself.
                if (!record->historyLoaded())
                    m_historyFailed.insert(record->id());
            }
        }
        m_historyWorker->deleteLater();
        // Cleared before OnItemChanged, whose test for running workers would otherwise still count
        // this one.
        m_historyWorker = nullptr;
        setIdle();
        if (!error.isEmpty())
            labelProgress->setText(shareText("The revision history could not be read: %1").arg(error));
    } else {
        setIdle();
    }
    OnItemChanged();
}

void QSelectProjectDlg::OnCheckChanged(int)
{
    const QString key = selectedKey();
    ProjectRecord *record = key.isEmpty() ? nullptr : findLocal(key);
    if (!record || workerRunning())
        return;
    // Nothing has to be fetched when the box was cleared or the revisions are already there;
    // redrawing is enough.
    if (!checkAllVersions->isChecked() || record->historyLoaded()) {
        OnItemChanged();
        return;
    }
    // The user asked again: a fetch that failed before is tried once more.
    m_historyFailed.remove(key);
    startHistory(*record);
}

void QSelectProjectDlg::OnOk()
{
    const QString key = selectedKey();
    if (key.isEmpty() || workerRunning())
        return;
    const ProjectRecord *record = findLocal(key);
    if (!record) {
        m_selected.reset();
        return;
    }
    // Holds the listed record for now; a successful download replaces it in OnProjectLoadFinished.
    m_selected = *record;
    setBusy(shareText("Reading project from server, please wait..."));
    m_openWorker = new QOpenProjectThread;
    m_openWorker->clearError();
    // A revision is passed only with the box ticked and a row selected. Ticked with no row, or not
    // ticked, leaves it empty and so opens the latest version.
    if (checkAllVersions->isChecked()) {
        const QList<QTreeWidgetItem *> rows = treeProjects->selectedItems();
        if (!rows.isEmpty())
            m_openWorker->setRevision(rows.first()->data(0, Qt::WhatsThisRole).toString());
    }
    m_openWorker->setProject(*record);
    // Cancel stays enabled during the download, so the dialog may go first; its destructor then
    // abandons this worker.
    connect(m_openWorker, &QThread::finished, this, &QSelectProjectDlg::OnProjectLoadFinished);
    m_openWorker->start();
}

void QSelectProjectDlg::OnProjectLoadFinished()
{
    if (!m_openWorker) {
        setIdle();
        return;
    }
    const QString error = m_openWorker->error();
    // Takes the downloaded copy before the worker is given up, and only if it reported no error.
    if (error.isEmpty())
        m_selected = m_openWorker->project();
    m_openWorker->deleteLater();
    // Has to be null before the error box, because OnOk refuses to start while a worker is set.
    m_openWorker = nullptr;
    setIdle();
    if (error.isEmpty()) {
        // Callers see Accepted only once m_selected holds the downloaded project.
        done(QDialog::Accepted);
        return;
    }
    // The dialog stays open and idle, so the user can try again or pick another project.
    showShareBox(this, QMessageBox::Warning, shareText("Error"), error);
}

}  // namespace kvt::sharing

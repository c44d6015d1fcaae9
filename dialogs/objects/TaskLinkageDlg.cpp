#include "dialogs/objects/TaskLinkageDlg.h"

#include "engine/IDocument.h"
#include "fields/DurationParser.h"
#include "fields/EditorData.h"
#include "fields/ResourceNamesText.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskLink.h"
#include "storage/IConfig.h"
#include "ui/MessageBox.h"
#include "views/sheet/editing/SpinBoxEditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>
#include <exception>

namespace {

QString linkTr(const char *text) { return QCoreApplication::translate("taskLinkageDialog", text); }

ITask *taskOf(IProject *project, const DBOID &id) {
    if (!project || !isValid(id))
        return nullptr;
    try {
        return project->GetTask(id);
    } catch (const std::exception &) {
        return nullptr;  // a vanished task
    }
}

QString taskText(const ITask *task) {
    if (!task)
        return {};
    if (!task->GetName().isEmpty())
        return task->GetName();
    return linkTr("Task ID: ") + QString::number(task->GetNumber());
}

QLabel *linkLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

CTaskLinkageDlg::CTaskLinkageDlg(QWidget *parent, IDocument *document, const DBOID &predecessor, const DBOID &successor)
    : CKvtModalDialog(parent), m_document(document), m_predecessor(predecessor), m_successor(successor) {
    buildForm();
    loadLink();
    connect(m_deleteButton, &QPushButton::clicked, this, &CTaskLinkageDlg::onDeleteButtonClicked);
    adjustSize();
    setFixedSize(minimumSizeHint());
}

bool CTaskLinkageDlg::isLinked(IDocument *document, const DBOID &predecessor, const DBOID &successor) {
    IProject *project = document ? document->GetProject() : nullptr;
    if (!taskOf(project, predecessor) || !taskOf(project, successor))
        return false;
    return project->FindTaskLink(predecessor, successor) != nullptr;
}

void CTaskLinkageDlg::buildForm() {
    setObjectName(QStringLiteral("taskLinkageDialog"));
    setWindowTitle(linkTr("Task Dependency"));
    resize(339, 146);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *rows = new QVBoxLayout;
    rows->setObjectName(QStringLiteral("vboxLayout"));
    grid->addLayout(rows, 0, 0);

    QFont underlined = font();
    underlined.setUnderline(true);
    underlined.setBold(false);
    underlined.setKerning(false);

    auto *from = new QHBoxLayout;
    from->setObjectName(QStringLiteral("hboxLayout"));
    QLabel *fromLabel = linkLabel(linkTr("From:"), this);
    fromLabel->setObjectName(QStringLiteral("label_2"));
    m_labelFrom = new QLabel(linkTr("TextLabel"), this);
    m_labelFrom->setObjectName(QStringLiteral("labelFrom"));
    m_labelFrom->setFont(underlined);
    from->addWidget(fromLabel);
    from->addWidget(m_labelFrom);
    from->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    rows->addLayout(from);

    auto *to = new QHBoxLayout;
    to->setObjectName(QStringLiteral("hboxLayout1"));
    QLabel *toLabel = linkLabel(linkTr("To:"), this);
    toLabel->setObjectName(QStringLiteral("label_4"));
    m_labelTo = new QLabel(linkTr("TextLabel"), this);
    m_labelTo->setObjectName(QStringLiteral("labelTo"));
    m_labelTo->setMinimumHeight(23);
    m_labelTo->setFont(underlined);
    to->addWidget(toLabel);
    to->addWidget(m_labelTo);
    to->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    rows->addLayout(to);

    auto *edit = new QHBoxLayout;
    edit->setObjectName(QStringLiteral("hboxLayout2"));
    QLabel *typeLabel = linkLabel(linkTr("Type:"), this);
    typeLabel->setObjectName(QStringLiteral("label_5"));
    typeLabel->setMinimumSize(std::max(27, typeLabel->sizeHint().width()), 23);
    m_comboBoxType = new QComboBox(this);
    m_comboBoxType->setObjectName(QStringLiteral("comboBoxType"));
    QLabel *lagLabel = linkLabel(linkTr("Lag (days):"), this);
    lagLabel->setObjectName(QStringLiteral("label_6"));
    m_spinBox = new CSpinBoxEditor(this);
    m_spinBox->setObjectName(QStringLiteral("spinBox"));
    typeLabel->setBuddy(m_comboBoxType);
    lagLabel->setBuddy(m_spinBox);
    edit->addWidget(typeLabel);
    edit->addWidget(m_comboBoxType);
    edit->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    edit->addWidget(lagLabel);
    edit->addWidget(m_spinBox);
    rows->addLayout(edit);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("hboxLayout3"));
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_deleteButton = new QPushButton(linkTr("Delete"), this);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(buttonBox);
    rows->addLayout(buttons);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CTaskLinkageDlg::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CTaskLinkageDlg::reject);

    setTabOrder(m_comboBoxType, m_spinBox);
    setTabOrder(m_spinBox, m_deleteButton);
    setTabOrder(m_deleteButton, buttonBox);
}

ITask *CTaskLinkageDlg::successorTask() const {
    return taskOf(m_document ? m_document->GetProject() : nullptr, m_successor);
}

const TaskLink *CTaskLinkageDlg::currentLink() const {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (!taskOf(project, m_predecessor) || !taskOf(project, m_successor))
        return nullptr;
    return project->FindTaskLink(m_predecessor, m_successor);
}

void CTaskLinkageDlg::loadLink() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    ITask *predecessor = taskOf(project, m_predecessor);
    ITask *successor = taskOf(project, m_successor);
    m_labelFrom->setText(taskText(predecessor));
    m_labelTo->setText(taskText(successor));
    for (unsigned int type = TaskLink::FinishToStart; type <= TaskLink::StartToFinish; ++type)
        m_comboBoxType->addItem(linkTypeName(type));

    const TaskLink *link = currentLink();
    const int lag = link ? link->Lag : 0;
    CBaseDurationParser lagText(Duration(lag), DurationType(EDurationType::None), true);
    CSpinBoxEditorData data(nullptr, QModelIndex(), lagText.toString());
    if (IConfig *config = m_document ? m_document->GetConfig() : nullptr)
        data.decimals = config->GetProperty(QStringLiteral("@duration_precision"), 2).toInt();
    m_spinBox->setEditorData(QVariant::fromValue(data));

    m_storedType = link ? link->LinkType : TaskLink::FinishToStart;
    const bool known = m_storedType >= TaskLink::FinishToStart && m_storedType <= TaskLink::StartToFinish;
    m_comboBoxType->setCurrentIndex(known ? m_storedType - 1 : -1);
    if (link)
        m_linkId = link->ID;

    if (successor && (successor->GetPercentComplete() > 0 || successor->GetPercentWorkComplete() > 0)) {
        m_comboBoxType->setEnabled(false);
        m_spinBox->setEnabled(false);
        m_deleteButton->setEnabled(false);
    }
}

void CTaskLinkageDlg::accept() {
    CBaseDurationParser lag(m_spinBox->text(), true, DurationType(EDurationType::Day));
    if (!lag.isValid()) {
        showWarningMessage(linkTr("You have entered invalid lag data"));
        m_spinBox->selectAll();
        m_spinBox->setFocus();
        return;
    }
    ITask *successor = successorTask();
    if (!successor || !currentLink()) {
        reject();  // the link went away under the dialog
        return;
    }
    TaskLink link;
    link.ID = m_linkId;
    link.PredecessorID = m_predecessor;
    link.SuccessorID = m_successor;
    const int index = m_comboBoxType->currentIndex();
    link.LinkType = index >= 0 ? index + 1 : m_storedType;
    link.Lag = static_cast<std::int32_t>(lag.getValue().value());
    try {
        successor->EditLink(link);
    } catch (const std::exception &error) {
        showWarningMessage(QString::fromUtf8(error.what()));
        return;
    }
    QDialog::accept();
}

void CTaskLinkageDlg::onDeleteButtonClicked() {
    ITask *successor = successorTask();
    if (!successor || !currentLink()) {
        reject();
        return;
    }
    try {
        successor->RemovePredecessor(m_predecessor);
    } catch (const std::exception &error) {
        showWarningMessage(QString::fromUtf8(error.what()));
        return;
    }
    QDialog::accept();
}

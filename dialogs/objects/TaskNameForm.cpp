#include "dialogs/objects/TaskNameForm.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/sheet/task/TaskCreation.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QString nameFormTr(const char *text) { return QCoreApplication::translate("CTaskNameFormClass", text); }
}  // namespace

CTaskNameForm::CTaskNameForm(QWidget *parent) : CBaseTaskForm(parent) {
    setObjectName(QStringLiteral("CTaskNameFormClass"));
    setWindowTitle(nameFormTr("Form"));
    resize(486, 54);
    setLayoutDirection(Qt::LeftToRight);
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setSpacing(6);
    m_name = new CKvtSpellCheckingLineEdit(this);
    m_name->setObjectName(QStringLiteral("eName"));
    m_nameLabel = new QLabel(nameFormTr("Name: "), this);
    m_nameLabel->setObjectName(QStringLiteral("lbName"));
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameLabel->setBuddy(m_name);
    m_previous = new QPushButton(nameFormTr("Previous"), this);
    m_previous->setObjectName(QStringLiteral("pbPrevious"));
    m_previous->setAutoRepeat(true);
    m_next = new QPushButton(nameFormTr("Next"), this);
    m_next->setObjectName(QStringLiteral("pbNext"));
    m_next->setAutoRepeat(true);
    row->addWidget(m_nameLabel);
    row->addWidget(m_name);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    m_grid->addLayout(row, 0, 0, 1, 2);
}

const QUuid &CTaskNameForm::getViewClassId() {
    static const QUuid id = ViewId::TaskNameForm;
    return id;
}

const QString &CTaskNameForm::settingsKey() {
    static const QString key = QStringLiteral("TaskNameForm");
    return key;
}

QLineEdit *CTaskNameForm::nameEdit() { return m_name; }

void CTaskNameForm::addGrids(QWidget *splitter) {
    m_grid->addWidget(splitter, 1, 0, 1, 2);
    m_grid->setRowStretch(1, 1);
}

void CTaskNameForm::applyObject(int number) {
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project || !document()->GetConfig() || !m_name->isEnabled())
        return;
    ITask *task = project->GetTaskByNumber(number);
    if (!task)
        task = createTask(document(), number);
    if (task)
        task->SetName(m_name->text());
}

void CTaskNameForm::connectChangeSignals() {
    CBaseTaskForm::connectChangeSignals();
    connect(m_name, &QLineEdit::textEdited, this, &CBaseFormView::onUiStateIsChanged, Qt::UniqueConnection);
}

void CTaskNameForm::disconnectChangeSignals() {
    CBaseTaskForm::disconnectChangeSignals();
    disconnect(m_name, &QLineEdit::textEdited, this, &CBaseFormView::onUiStateIsChanged);
}

void CTaskNameForm::updateEditability(bool locked, int) {
    m_nameLabel->setEnabled(!locked);
    m_name->setEnabled(!locked);
}

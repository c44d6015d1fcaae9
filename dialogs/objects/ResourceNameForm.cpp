#include "dialogs/objects/ResourceNameForm.h"

#include "dialogs/objects/ResourceFormView.h"
#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "ui/ViewIds.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CResourceNameForm::CResourceNameForm(QWidget *parent) : CBaseResourceForm(parent) {
    setObjectName(QStringLiteral("CResourceNameFormClass"));
    setWindowTitle(QCoreApplication::translate("CResourceNameFormClass", "CResourceNameForm"));
    resize(381, 47);
    m_vertical = new QVBoxLayout(this);
    m_vertical->setObjectName(QStringLiteral("verticalLayout"));
    m_vertical->setSpacing(6);
    m_vertical->setContentsMargins(11, 11, 11, 11);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    m_name = new CKvtSpellCheckingLineEdit(this);
    m_name->setObjectName(QStringLiteral("edName"));
    m_nameLabel = new QLabel(QCoreApplication::translate("CResourceNameFormClass", "Name:"), this);
    m_nameLabel->setObjectName(QStringLiteral("lbName"));
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nameLabel->setBuddy(m_name);
    m_previous = new QPushButton(QCoreApplication::translate("CResourceNameFormClass", "Previous"), this);
    m_previous->setObjectName(QStringLiteral("pbPrevious"));
    m_next = new QPushButton(QCoreApplication::translate("CResourceNameFormClass", "Next"), this);
    m_next->setObjectName(QStringLiteral("pbNext"));
    row->addWidget(m_nameLabel);
    row->addWidget(m_name);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    m_vertical->addLayout(row);
}

const QUuid &CResourceNameForm::getViewClassId() {
    static const QUuid id = ViewId::ResourceNameForm;
    return id;
}

const QString &CResourceNameForm::settingsKey() {
    static const QString key = QStringLiteral("ResourceNameForm");
    return key;
}

QLineEdit *CResourceNameForm::nameEdit() { return m_name; }

std::shared_ptr<CBaseResourceFormsViewTasks> CResourceNameForm::createGridView() {
    auto grid = std::make_shared<CResourceNameFormView>(this);
    m_vertical->addWidget(grid.get(), 1);
    return grid;
}

void CResourceNameForm::loadObject(int number) {
    CBaseResourceForm::loadObject(number);
    IProject *project = document() ? document()->GetProject() : nullptr;
    if (!project)
        return;
    IResource *resource = project->GetResourceByNumber(number);
    m_name->setText(resource ? resource->GetName() : QString());
}

void CResourceNameForm::applyObject(int number) {
    if (!document() || !document()->GetProject() || !m_name->isEnabled())
        return;
    if (IResource *resource = resourceForApply(number))
        resource->SetName(m_name->text());
}

void CResourceNameForm::connectChangeSignals() {
    CBaseResourceForm::connectChangeSignals();
    connect(m_name, &QLineEdit::textEdited, this, &CBaseFormView::onUiStateIsChanged, Qt::UniqueConnection);
}

void CResourceNameForm::disconnectChangeSignals() {
    CBaseResourceForm::disconnectChangeSignals();
    disconnect(m_name, &QLineEdit::textEdited, this, &CBaseFormView::onUiStateIsChanged);
}

void CResourceNameForm::updateEditability(bool locked, int) {
    m_nameLabel->setEnabled(!locked);
    m_name->setEnabled(!locked);
}

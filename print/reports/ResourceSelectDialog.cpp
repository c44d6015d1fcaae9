/*
 * Offers the project's resources in a combo box and returns the identifier of the chosen one. The
 * constructor fills the box first, then connects the slot that enables OK, and finally sets the
 * default button and the size, which depend on the entries. Callers read selectedResourceId()
 * after the dialog was accepted.
 */
#include "print/reports/ResourceSelectDialog.h"

#include "engine/IDocument.h"
#include "model/IProject.h"
#include "model/IResource.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CResourseSelectDialog::CResourseSelectDialog(QWidget *parent, IDocument *document)
    : CKvtModalDialog(parent),
      m_resources(new QComboBox(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                     Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("ResourceSelectDialog"));
    setWindowTitle(tr("Select Resource"));
    resize(348, 78);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_resources->setObjectName(QStringLiteral("comboBoxResources"));
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->setStyleSheet(
        QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(m_resources);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Without a document or project the box stays empty, which leaves Cancel as the only usable
    // button.
    IProject *project = document ? document->GetProject() : nullptr;
    if (project) {
        // The identifier travels as item data, so resources with equal names remain distinct.
        for (IResource *resource : project->GetResourcesList())
            if (resource && resource->GetID() != DBOID(1))
                m_resources->addItem(resource->GetName(), resource->GetID().value());
    }
    connect(m_resources, &QComboBox::currentIndexChanged, this,
            &CResourseSelectDialog::onCurrentIndexChanged);
    // The first entry became current before the connection existed, and an empty box emits
    // nothing, so the slot is called once by hand. With no entries the index is -1 and OK is
    // disabled.
    onCurrentIndexChanged(m_resources->currentIndex());

    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    QPushButton *cancel = m_buttons->button(QDialogButtonBox::Cancel);
    if (m_resources->count() > 0) {
        ok->setDefault(true);
        m_resources->setFocus();
    } else {
        cancel->setDefault(true);
        m_buttons->setFocus();
    }
    adjustSize();
    // The size is fixed last, because the combo box's size hint can depend on its entries.
    setFixedSize(minimumSizeHint());
}

void CResourseSelectDialog::onCurrentIndexChanged(int index) {
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(index != -1);
}

int CResourseSelectDialog::selectedResourceId() const {
    return m_resources->currentIndex() < 0 ? 0 : m_resources->currentData(Qt::UserRole).toInt();
}

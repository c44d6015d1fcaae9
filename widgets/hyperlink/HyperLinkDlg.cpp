#include "widgets/hyperlink/HyperLinkDlg.h"

#include "widgets/hyperlink/HyperLinkEditPanel.h"
#include "widgets/hyperlink/HyperLinkPlace.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CHyperLinkDlg::CHyperLinkDlg(QWidget *parent, IDocument *document, const QString &hyperLink)
    : CKvtModalDialog(parent), m_addressEdit(new QLineEdit(this)) {
    initHyperLinkResources();
    setWindowTitle(QCoreApplication::translate("CHyperLinkDlg", "Edit Hyperlink"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/hyperlink.png")));

    auto *layout = new QVBoxLayout(this);
    auto *addressRow = new QHBoxLayout;
    auto *label = new QLabel(QCoreApplication::translate("CHyperLinkDlg", "Address:"), this);
    label->setBuddy(m_addressEdit);
    m_addressEdit->setObjectName(QStringLiteral("addressEdit"));
    addressRow->addWidget(label);
    addressRow->addWidget(m_addressEdit, 1);
    layout->addLayout(addressRow);

    m_panel = new CHyperLinkEditPanel(document, hyperLink, this);
    m_panel->layout()->setContentsMargins(0, 0, 0, 0);
    m_panel->setAddressEdit(m_addressEdit);
    m_addressEdit->setText(m_panel->hyperLink());
    layout->addWidget(m_panel, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(layout->minimumSize().width() + 20);
}

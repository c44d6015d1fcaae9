#include "app/dialogs/ShareResourceDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QString shareResourceDlgText(const char *text) { return QCoreApplication::translate("shareResourceDlg", text); }

template <class T>
T *shareResourceDlgChild(QWidget *parent, const char *name) {
    auto *child = new T(parent);
    child->setObjectName(QLatin1String(name));
    return child;
}

}  // namespace

CShareResourceDlg::CShareResourceDlg(const QStringList &sharedFiles, QString *poolPath, bool *poolTakesPrecedence,
                                     bool *shareOwnResources, QWidget *parent)
    : QDialog(parent),
      m_poolPath(poolPath),
      m_poolTakesPrecedence(poolTakesPrecedence),
      m_shareOwnResources(shareOwnResources) {
    setupForm();
    const bool inPool = !m_poolPath->isEmpty();
    for (const QString &file : sharedFiles) {
        m_sharedFiles->addItem(file);
        if (!inPool)
            m_poolName->addItem(file);
    }
    if (inPool) {
        m_poolName->addItem(*m_poolPath);
        m_poolName->setEditable(false);
    }
}

void CShareResourceDlg::setupForm() {
    setObjectName(QStringLiteral("shareResourceDlg"));
    resize(329, 232);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    QGroupBox *resources = shareResourceDlgChild<QGroupBox>(this, "groupBox");
    auto *resourcesLayout = new QVBoxLayout(resources);
    resourcesLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *ownRow = new QHBoxLayout;
    ownRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_ownResources = shareResourceDlgChild<QRadioButton>(resources, "radioButtonOwnResources");
    m_ownResources->setChecked(true);
    ownRow->addWidget(m_ownResources);
    m_poolName = shareResourceDlgChild<QComboBox>(resources, "comboBoxPoolName");
    m_poolName->setEditable(true);
    ownRow->addWidget(m_poolName);
    resourcesLayout->addLayout(ownRow);
    m_sharedResources = shareResourceDlgChild<QRadioButton>(resources, "radioButtonSharedResources");
    resourcesLayout->addWidget(m_sharedResources);
    auto *fromRow = new QHBoxLayout;
    fromRow->setObjectName(QStringLiteral("horizontalLayout"));
    fromRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    QLabel *from = shareResourceDlgChild<QLabel>(resources, "label");
    from->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    fromRow->addWidget(from);
    m_sharedFiles = shareResourceDlgChild<QComboBox>(resources, "comboBoxSharedResources");
    m_sharedFiles->setEnabled(false);
    m_sharedFiles->setEditable(false);
    fromRow->addWidget(m_sharedFiles);
    resourcesLayout->addLayout(fromRow);
    layout->addWidget(resources);

    QGroupBox *conflicts = shareResourceDlgChild<QGroupBox>(this, "groupBox_2");
    auto *conflictsLayout = new QVBoxLayout(conflicts);
    conflictsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    m_poolPrecedence = shareResourceDlgChild<QRadioButton>(conflicts, "radioButtonPoolPrecedence");
    m_poolPrecedence->setChecked(true);
    conflictsLayout->addWidget(m_poolPrecedence);
    m_sharerPrecedence = shareResourceDlgChild<QRadioButton>(conflicts, "radioButtonSharerPrecedence");
    conflictsLayout->addWidget(m_sharerPrecedence);
    layout->addWidget(conflicts);

    auto *buttons = shareResourceDlgChild<QDialogButtonBox>(this, "buttonBox");
    buttons->setOrientation(Qt::Horizontal);
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CShareResourceDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ownResources, &QRadioButton::toggled, m_sharedFiles, &QWidget::setDisabled);
    connect(m_sharedResources, &QRadioButton::toggled, m_sharedFiles, &QWidget::setEnabled);
    connect(m_sharedResources, &QRadioButton::toggled, m_poolName, &QWidget::setDisabled);
    retranslateForm();
}

void CShareResourceDlg::retranslateForm() {
    setWindowTitle(shareResourceDlgText("Share Resources"));
    findChild<QGroupBox *>(QStringLiteral("groupBox"))->setTitle(shareResourceDlgText("Resources"));
    m_ownResources->setText(shareResourceDlgText("Share own resources to:"));
    m_sharedResources->setText(shareResourceDlgText("Use resources"));
    findChild<QLabel *>(QStringLiteral("label"))->setText(shareResourceDlgText("From:"));
    findChild<QGroupBox *>(QStringLiteral("groupBox_2"))
        ->setTitle(shareResourceDlgText("On conflict with calendar or resource information"));
    m_poolPrecedence->setText(shareResourceDlgText("Pool takes precedence"));
    m_sharerPrecedence->setText(shareResourceDlgText("Sharer takes precedence"));
}

void CShareResourceDlg::accept() {
    *m_poolTakesPrecedence = m_poolPrecedence->isChecked();
    if (m_sharedResources->isChecked()) {
        *m_shareOwnResources = false;
        *m_poolPath = m_sharedFiles->currentText();
    } else {
        *m_shareOwnResources = true;
        *m_poolPath = m_poolName->currentText();
    }
    QDialog::accept();
}

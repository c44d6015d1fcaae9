#include "dialogs/objects/GoToDialog.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
QString goToText(const char *text) { return QCoreApplication::translate("goToDialog", text); }
}  // namespace

CGoToDialog::CGoToDialog(QWidget *parent, bool dateMode, const QDate &today)
    : CKvtModalDialog(parent), m_dateMode(dateMode) {
    setObjectName(QStringLiteral("goToDialog"));
    setWindowTitle(goToText("Go To"));
    resize(212, 153);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto *group = new QGroupBox(goToText("Go To"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *inner = new QGridLayout(group);
    inner->setObjectName(QStringLiteral("gridLayout1"));
    m_id = new QLineEdit(group);
    m_id->setObjectName(QStringLiteral("id"));
    m_date = new QDateEdit(group);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setCalendarPopup(true);
    auto *idLabel = new QLabel(goToText("ID:"), group);
    idLabel->setObjectName(QStringLiteral("labelID"));
    idLabel->setBuddy(m_id);
    auto *dateLabel = new QLabel(goToText("Date:"), group);
    dateLabel->setObjectName(QStringLiteral("labelDate"));
    dateLabel->setBuddy(m_date);
    inner->addWidget(idLabel, 0, 0);
    inner->addWidget(m_id, 0, 1, 1, 2);
    inner->addWidget(dateLabel, 1, 0);
    inner->addWidget(m_date, 1, 1, 1, 2);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    grid->addWidget(group, 0, 0);
    grid->addWidget(buttons, 1, 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGoToDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGoToDialog::reject);

    if (m_dateMode) {
        m_date->setDate(today);
    } else {
        m_date->setEnabled(false);
        dateLabel->setEnabled(false);
    }
    connect(m_id, &QLineEdit::textEdited, this, &CGoToDialog::onIdEdited);
    connect(m_date, &QDateEdit::editingFinished, this, &CGoToDialog::dateEdited);
    adjustSize();
    setFixedSize(minimumSizeHint());
}

void CGoToDialog::onIdEdited(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    m_identifier = ok ? value : 0;
}

void CGoToDialog::dateEdited() {
    if (m_dateMode)
        m_dateEdited = true;
}

void CGoToDialog::accept() {
    if (m_identifier > 0)
        emit IdSelected(m_identifier);
    if (m_dateMode && m_dateEdited)
        emit DateSelected(m_date->date());
    CKvtModalDialog::accept();
}

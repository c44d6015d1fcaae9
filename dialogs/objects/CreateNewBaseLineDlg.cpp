/*
 * Collects a name and optional comments for a new baseline and creates nothing itself; the caller
 * reads both after exec(). The OK button follows the name field through onBaseLineNameChanged, so
 * the dialog cannot be accepted by that button while the name is empty.
 */
#include "dialogs/objects/CreateNewBaseLineDlg.h"

#include "widgets/SpellCheckingTextControl.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

QString createBaselineTr(const char *text) { return QCoreApplication::translate("CreateNewBaseLineDlgClass", text); }

// The text comes in untranslated, and the literals at the calls are marked with QT_TRANSLATE_NOOP
// so that they are still found for translation.
QLabel *createBaselineCaption(QWidget *parent, const char *name, const char *text, QWidget *buddy) {
    auto *label = new QLabel(createBaselineTr(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

CCreateNewBaseLineDlg::CCreateNewBaseLineDlg() : CKvtModalDialog(nullptr) {
    setObjectName(QStringLiteral("CreateNewBaseLineDlgClass"));
    setWindowTitle(createBaselineTr("Create new baseline"));
    resize(340, 128);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    m_name = new CKvtSpellCheckingLineEdit(this);
    m_name->setObjectName(QStringLiteral("editName"));
    m_comments = new CKvtSpellCheckingTextEdit(this);
    m_comments->setObjectName(QStringLiteral("editComments"));
    // Pasted text loses its formatting on entry, which matches baseLineComments handing out plain
    // text only.
    m_comments->setAcceptRichText(false);
    grid->addWidget(createBaselineCaption(this, "label", QT_TRANSLATE_NOOP("CreateNewBaseLineDlgClass", "Name:"), m_name), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(createBaselineCaption(this, "Comments", QT_TRANSLATE_NOOP("CreateNewBaseLineDlgClass", "Comments:"), m_comments), 1, 0);
    // The comments box spans rows 1 and 2. This spacer takes up the extra height in row 2 of the
    // caption column, so the caption stays level with the top of the box instead of its middle.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    grid->addWidget(m_comments, 1, 1, 2, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->addStretch();
    // Kept as a member because the slot has to find the OK button again on each change of the
    // name.
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->setStyleSheet(createBaselineTr("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    bottom->addWidget(m_buttons);
    grid->addLayout(bottom, 3, 0, 1, 2);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setDefaultWindowIcon(this);
    connect(m_name, &QLineEdit::textChanged, this, &CCreateNewBaseLineDlg::onBaseLineNameChanged);
    // The name starts empty and textChanged has not fired yet, so the first state must be set by
    // hand.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
}

QString CCreateNewBaseLineDlg::baseLineName() const { return m_name->text(); }
QString CCreateNewBaseLineDlg::baseLineComments() const { return m_comments->toPlainText(); }

// Only the length counts: a name of a single space enables OK, and deleting the last character
// disables it again.
void CCreateNewBaseLineDlg::onBaseLineNameChanged(const QString &name) {
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!name.isEmpty());
}

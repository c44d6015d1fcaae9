/*
 * Fills a combo box with one entry per baseline, in the project's own order, so that the combo
 * index doubles as the position in GetBaseLines. Each entry carries its comments as item data,
 * which OnCurrentIndexChanged shows in the label whenever the selection moves. OnOk stores the
 * index before accepting; after a cancel the stored selection stays -1.
 */
#include "dialogs/objects/ChangeBaseLineDlg.h"

#include "model/BaseLine.h"
#include "model/IProject.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString changeBaselineTr(const char *text) { return QCoreApplication::translate("ChangeBaseLineDlgClass", text); }
}  // namespace

ChangeBaseLineDlg::ChangeBaseLineDlg(IProject *project) : CKvtModalDialog(nullptr), m_project(project) {
    setObjectName(QStringLiteral("ChangeBaseLineDlgClass"));
    setWindowTitle(changeBaselineTr("Change current baseline"));
    resize(264, 99);
    auto *rows = new QVBoxLayout(this);
    rows->setObjectName(QStringLiteral("verticalLayout"));
    rows->setSpacing(6);
    rows->setContentsMargins(11, 11, 11, 11);
    auto *choice = new QHBoxLayout;
    choice->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto *caption = new QLabel(changeBaselineTr("Baseline Name:"), this);
    caption->setObjectName(QStringLiteral("label"));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("comboBaseline"));
    choice->addWidget(caption);
    choice->addWidget(m_combo);
    rows->addLayout(choice);
    m_comments = new QLabel(this);
    m_comments->setObjectName(QStringLiteral("labelComments"));
    m_comments->setWordWrap(true);
    // Comments are the user's own text, so anything that looks like markup is shown literally.
    m_comments->setTextFormat(Qt::PlainText);
    rows->addWidget(m_comments);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch();
    auto *ok = new QPushButton(changeBaselineTr("Ok"), this);
    ok->setObjectName(QStringLiteral("buttonOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(changeBaselineTr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    rows->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &ChangeBaseLineDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setDefaultWindowIcon(this);

    // Stays -1 without a project or when no listed baseline is the current one; the combo box then
    // keeps the first entry, which it selects by itself when filled.
    int current = -1;
    if (project) {
        const CBaseLine *currentBaseline = project->GetCurrentBaseLine();
        int position = 0;
        for (const CBaseLine *baseline : project->GetBaseLines()) {
            // The text is for display only; entries are told apart by position.
            const QString text = baseline->GetName() +
                                 QCoreApplication::translate("ChangeBaseLineDlg", ", created on ") +
                                 baseline->GetDate().toString(Qt::TextDate);
            m_combo->addItem(text, baseline->GetComments());
            if (baseline == currentBaseline)
                current = position;
            // Must advance once per added item: if a baseline were ever skipped, position, combo
            // index and the caller's index would no longer agree.
            ++position;
        }
    }
    if (current >= 0)
        m_combo->setCurrentIndex(current);
    // Called by hand because the signal is connected only afterwards, so nothing else would show
    // the comments of the entry selected at opening.
    OnCurrentIndexChanged(m_combo->currentIndex());
    connect(m_combo, &QComboBox::currentIndexChanged, this, &ChangeBaseLineDlg::OnCurrentIndexChanged);
}

void ChangeBaseLineDlg::OnCurrentIndexChanged(int index) {
    // An empty list gives index -1, for which itemData is an invalid value and the text empty, so
    // the label is cleared.
    const QString comments = m_combo->itemData(index).toString();
    if (comments.isEmpty())
        m_comments->clear();
    else
        m_comments->setText(QStringLiteral("Comments: ") + comments);
}

void ChangeBaseLineDlg::OnOk() {
    m_selected = m_combo->currentIndex();
    accept();
}

/*
 * Lets the user mark levelling conflicts to keep as exceptions and choose how the next run treats
 * conflicts. Marks are toggled in the caller's map as rows are clicked, before OK is pressed.
 * accept stores the choice and then drops the unmarked entries, while reject empties the map, so
 * once the dialog has closed the map holds just the entries to skip.
 */
#include "dialogs/settings/LevelingExeptionsDialog.h"

#include "dialogs/settings/LevelingExceptionModel.h"
#include "storage/IConfig.h"
#include "ui/ExceptionReport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QString exceptionsFormText(const char *text) { return QCoreApplication::translate("levelingExeptionsDialog", text); }
}  // namespace

CLevelingExeptionsDialog::CLevelingExeptionsDialog(LevelingExceptionMap *exceptions, IConfig *config, QWidget *parent)
    : QDialog(parent), m_exceptions(exceptions), m_config(config) {
    setObjectName(QStringLiteral("levelingExeptionsDialog"));
    setWindowTitle(exceptionsFormText("Leveling Exeptions"));
    resize(418, 392);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(exceptionsFormText("Several conflicts accured during the leveling process. KVT wasn't "
                                                "able to solve them in automatic mode. Please, mark those of them "
                                                "which are preferable to omit in future "),
                             this);
    label->setObjectName(QStringLiteral("label"));
    label->setTextFormat(Qt::AutoText);
    label->setWordWrap(true);
    label->setScaledContents(false);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableView"));
    auto *group = new QGroupBox(exceptionsFormText("Next time"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto *groupLayout = new QVBoxLayout(group);
    m_askMe = new QRadioButton(exceptionsFormText("Ask me what to do"), group);
    m_askMe->setObjectName(QStringLiteral("radioButtonAskMe"));
    // Each opening starts on this choice; the stored setting is not read here. The three buttons
    // share the group box as parent, which makes them mutually exclusive.
    m_askMe->setChecked(true);
    m_exclude = new QRadioButton(exceptionsFormText("Overpass the conflicts in leveling process"), group);
    m_exclude->setObjectName(QStringLiteral("radioButtonExclude"));
    m_showMessage = new QRadioButton(exceptionsFormText("Show conflicts evidence message only"), group);
    m_showMessage->setObjectName(QStringLiteral("radioButtonShowToolTip"));
    for (QRadioButton *button : {m_askMe, m_exclude, m_showMessage})
        groupLayout->addWidget(button);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(label);
    layout->addWidget(m_table);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLevelingExeptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLevelingExeptionsDialog::reject);

    m_model = new CLevelingExceptionModel(m_exceptions, this);
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(m_table, &QTableView::clicked, m_model, &CLevelingExceptionModel::itemClicked);
}

void CLevelingExeptionsDialog::accept() {
    // The setting is written first: if that throws, no entry has been erased yet, the result is
    // false and the dialog stays open with the marks intact.
    const bool written = runReportingExceptions([this] {
        // 0 passes over the conflicts, 1 asks and 2 only shows a message; asking is also the
        // result when neither of the other two is checked.
        const int next = m_exclude->isChecked() ? 0 : m_showMessage->isChecked() ? 2 : 1;
        if (m_config)
            m_config->SetProperty(QStringLiteral("@leveling_exception"), next);
        // Of three entries with only the second marked, just the second is left for later
        // levelling runs.
        if (m_exceptions)
            std::erase_if(*m_exceptions, [](const auto &item) { return !item.second.Flag; });
    });
    if (written)
        QDialog::accept();
}

void CLevelingExeptionsDialog::reject() {
    // Escape and the window's close button also end here, so leaving the dialog in those ways
    // discards every entry, marked or not.
    if (m_exceptions)
        m_exceptions->clear();
    QDialog::reject();
}

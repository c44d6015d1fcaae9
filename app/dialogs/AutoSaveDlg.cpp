#include "app/dialogs/AutoSaveDlg.h"

#include "app/dialogs/AutoSaveDlgModel.h"
#include "engine/AutoSaveCopy.h"
#include "ui/ExceptionReport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

CAutoSaveDlg::CAutoSaveDlg(const QString &folder, const QString &pattern, QWidget *parent)
    : QDialog(parent), m_folder(folder) {
    setObjectName(QStringLiteral("AutoSaveDlg"));
    resize(460, 296);
    auto *layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    m_tableView = new QTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_tableView, 1, 0);
    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    m_buttonBox->setOrientation(Qt::Vertical);
    m_buttonBox->setStandardButtons(QDialogButtonBox::Open | QDialogButtonBox::Cancel | QDialogButtonBox::Discard);
    layout->addWidget(m_buttonBox, 1, 1);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    layout->addWidget(m_label, 0, 0);

    setWindowTitle(tr("KVT AutoSave"));
    m_label->setText(tr("The program did not end normally last time. ") + QLatin1Char('\n') +
                     tr("The following files were automatically saved: you can open them or delete. ") +
                     QLatin1Char('\n') + tr("If you do not need these files - push the \"Discard\" button."));
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &CAutoSaveDlg::buttonClicked);

    m_model = new CAutoSaveDlgModel(folder, pattern, this);
    m_tableView->setModel(m_model);
    m_tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

int CAutoSaveDlg::currentRow() const {
    const int row = m_tableView->currentIndex().row();
    return row >= 0 && row < m_model->rowCount() ? row : -1;
}

void CAutoSaveDlg::buttonClicked(QAbstractButton *button) {
    runReportingExceptions([&] {
        switch (m_buttonBox->standardButton(button)) {
        case QDialogButtonBox::Open:
            if (const int row = currentRow(); row >= 0)
                emit fileOpen(m_model->filePath(row));
            break;
        case QDialogButtonBox::Cancel:
            reject();
            break;
        case QDialogButtonBox::Discard:
            // Only the copy the user chose; one that cannot be deleted stays listed.
            if (const int row = currentRow(); row >= 0)
                AutoSaveCopy::removeLeftover(m_model->filePath(row));
            m_model->refresh();
            // Nothing left to offer: the box has done its work.
            if (m_model->rowCount() == 0)
                accept();
            break;
        default:
            break;
        }
    });
}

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
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &CAutoSaveDlg::buttonClicked);

    m_model = new CAutoSaveDlgModel(folder, pattern, this);
    // An abnormal end is told only when a copy shows one; copies offered before and kept (Cancel,
    // then a normal end) are offered again as what they are.
    QString offer;
    QString discard = tr("If you do not need these files - push the \"Discard\" button.");
    if (m_model->leftByAnAbnormalEnd()) {
        offer = tr("The program did not end normally last time. ") + QLatin1Char('\n') +
                tr("The following files were automatically saved: you can open them or delete. ");
    } else if (m_model->rowCount() == 1) {
        offer = tr("This recovery copy was kept when it was offered before: you can open it or delete it. ");
        discard = tr("If you do not need it - push the \"Discard\" button.");
    } else {
        offer = tr("These recovery copies were kept when they were offered before: you can open them or delete them. ");
    }
    m_label->setText(offer + QLatin1Char('\n') + discard);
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

#include "print/PrintDialogUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("printDialog", text); }

template <class T>
T *named(T *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}  // namespace

void Ui_printDialog::setupUi(QDialog *dialog) {
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->resize(413, 323);
    dialog->setWindowTitle(tr("Print"));
    dialog->setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/Print.PNG")));
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);

    gbPrinter = named(new QGroupBox(tr("Printer"), dialog), "gbPrinter");
    auto *printerGrid = new QGridLayout(gbPrinter);
    cbPrinters = named(new QComboBox(gbPrinter), "cbPrinters");
    cbPrinters->setEditable(false);
    cbPrinters->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnPrefs = named(new QPushButton(tr("&Properties"), gbPrinter), "btnPrefs");
    chxToPdf = named(new QCheckBox(tr("Print to PD&F file"), gbPrinter), "chxToPdf");
    chxColorPrint = named(new QCheckBox(tr("Print in color if available"), gbPrinter), "chxColorPrint");
    chxColorPrint->setChecked(true);
    printerGrid->addWidget(cbPrinters, 0, 0);
    printerGrid->addWidget(btnPrefs, 0, 1);
    printerGrid->addWidget(chxToPdf, 1, 0);
    printerGrid->addWidget(chxColorPrint, 2, 0);
    layout->addWidget(gbPrinter);

    auto *middle = new QHBoxLayout;
    gbPageRange = named(new QGroupBox(tr("Page Range"), dialog), "gbPageRange");
    auto *rangeGrid = new QGridLayout(gbPageRange);
    rbAllPages = named(new QRadioButton(tr("All"), gbPageRange), "rbAllPages");
    rbAllPages->setChecked(true);
    rbPageFrom = named(new QRadioButton(tr("From:"), gbPageRange), "rbPageFrom");
    spbPageFrom = named(new QSpinBox(gbPageRange), "spbPageFrom");
    spbPageFrom->setMinimum(1);
    spbPageFrom->setEnabled(false);
    lbPageTo = named(new QLabel(tr("To:"), gbPageRange), "lbPageTo");
    spbPageTo = named(new QSpinBox(gbPageRange), "spbPageTo");
    spbPageTo->setMinimum(1);
    spbPageTo->setEnabled(false);
    rangeGrid->addWidget(rbAllPages, 0, 0, 1, 4);
    rangeGrid->addWidget(rbPageFrom, 1, 0);
    rangeGrid->addWidget(spbPageFrom, 1, 1);
    rangeGrid->addWidget(lbPageTo, 1, 2);
    rangeGrid->addWidget(spbPageTo, 1, 3);
    middle->addWidget(gbPageRange);

    gbCopies = named(new QGroupBox(tr("Copies"), dialog), "gbCopies");
    auto *copiesGrid = new QGridLayout(gbCopies);
    lbNumCopies = named(new QLabel(tr("Number of copies:"), gbCopies), "lbNumCopies");
    spbNumCopies = named(new QSpinBox(gbCopies), "spbNumCopies");
    spbNumCopies->setMinimum(1);
    chxCollate = named(new QCheckBox(tr("Collate"), gbCopies), "chxCollate");
    chxCollate->setEnabled(false);
    copiesGrid->addWidget(lbNumCopies, 0, 0);
    copiesGrid->addWidget(spbNumCopies, 0, 1);
    copiesGrid->addWidget(chxCollate, 1, 0, 1, 2);
    middle->addWidget(gbCopies);
    layout->addLayout(middle);

    gbDateScale = named(new QGroupBox(tr("Date Scale"), dialog), "gbDateScale");
    auto *dateGrid = new QGridLayout(gbDateScale);
    rbEntireRange = named(new QRadioButton(tr("Entire range"), gbDateScale), "rbEntireRange");
    rbEntireRange->setChecked(true);
    rbDatesRange = named(new QRadioButton(tr("Dates from"), gbDateScale), "rbDatesRange");
    dateFrom = named(new QDateEdit(gbDateScale), "dateFrom");
    dateFrom->setCalendarPopup(true);
    dateFrom->setEnabled(false);
    lbDateTo = named(new QLabel(tr("To:"), gbDateScale), "lbDateTo");
    dateTo = named(new QDateEdit(gbDateScale), "dateTo");
    dateTo->setCalendarPopup(true);
    dateTo->setEnabled(false);
    dateGrid->addWidget(rbEntireRange, 0, 0, 1, 4);
    dateGrid->addWidget(rbDatesRange, 1, 0);
    dateGrid->addWidget(dateFrom, 1, 1);
    dateGrid->addWidget(lbDateTo, 1, 2);
    dateGrid->addWidget(dateTo, 1, 3);
    layout->addWidget(gbDateScale);

    auto *bottom = new QHBoxLayout;
    btnPageSetup = named(new QPushButton(tr("Page setup"), dialog), "btnPageSetup");
    btnPreview = named(new QPushButton(tr("Preview"), dialog), "btnPreview");
    btnPreview->setIcon(QIcon(QStringLiteral(":/GUI/Icons/Print Preveiw.png")));
    bottom->addWidget(btnPageSetup);
    bottom->addWidget(btnPreview);
    lbPagesCount = named(new QLabel(tr("TextLabel"), dialog), "lbPagesCount");
    lbPagesCount->setAlignment(Qt::AlignCenter);
    bottom->addWidget(lbPagesCount, 1);
    layout->addLayout(bottom);

    buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog), "buttonBox");
    buttonBox->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(buttonBox);
}

/*
 * Builds the controls of the Print dialog in code and stores their addresses in the struct, so
 * that the dialog can reach them without looking them up. The groups are stacked from top to
 * bottom: printer, page range beside copies, date scale, a row with page setup, preview and the
 * page count, and last the OK and Cancel buttons. Texts go through one translation context and
 * widgets through one naming helper. No signals are connected here; only the starting states are
 * set.
 */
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
// The context is passed explicitly because these texts are filed under "printDialog", not under a
// class name; a text without a translation comes back unchanged.
QString printDialogTr(const char *text) { return QCoreApplication::translate("printDialog", text); }

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression. The object names repeat the member names, which keeps lookups by name and style
// sheet selectors in step with the struct.
template <class T>
T *printNamed(T *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}
}  // namespace

// Call this once, before any member is read, since it is what gives the pointers their values. The
// widgets get the dialog or one of its group boxes as parent, so Qt deletes them together with the
// dialog.
void Ui_printDialog::setupUi(QDialog *dialog) {
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->resize(413, 323);
    dialog->setWindowTitle(printDialogTr("Print"));
    dialog->setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/Print.PNG")));
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);

    gbPrinter = printNamed(new QGroupBox(printDialogTr("Printer"), dialog), "gbPrinter");
    auto *printerGrid = new QGridLayout(gbPrinter);
    cbPrinters = printNamed(new QComboBox(gbPrinter), "cbPrinters");
    cbPrinters->setEditable(false);
    cbPrinters->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnPrefs = printNamed(new QPushButton(printDialogTr("&Properties"), gbPrinter), "btnPrefs");
    // The ampersand sits before the F, so the shortcut is Alt+F and does not collide with Alt+P of
    // the Properties button.
    chxToPdf = printNamed(new QCheckBox(printDialogTr("Print to PD&F file"), gbPrinter), "chxToPdf");
    chxColorPrint = printNamed(new QCheckBox(printDialogTr("Print in color if available"), gbPrinter), "chxColorPrint");
    chxColorPrint->setChecked(true);
    printerGrid->addWidget(cbPrinters, 0, 0);
    printerGrid->addWidget(btnPrefs, 0, 1);
    printerGrid->addWidget(chxToPdf, 1, 0);
    printerGrid->addWidget(chxColorPrint, 2, 0);
    layout->addWidget(gbPrinter);

    auto *middle = new QHBoxLayout;
    gbPageRange = printNamed(new QGroupBox(printDialogTr("Page Range"), dialog), "gbPageRange");
    auto *rangeGrid = new QGridLayout(gbPageRange);
    // Radio buttons with the same parent exclude one another. Parenting this pair to gbPageRange
    // and the date pair to gbDateScale keeps the two choices independent.
    rbAllPages = printNamed(new QRadioButton(printDialogTr("All"), gbPageRange), "rbAllPages");
    rbAllPages->setChecked(true);
    rbPageFrom = printNamed(new QRadioButton(printDialogTr("From:"), gbPageRange), "rbPageFrom");
    spbPageFrom = printNamed(new QSpinBox(gbPageRange), "spbPageFrom");
    // Pages are counted from 1 for the user. No maximum is set here, so Qt's default of 99 holds
    // until other code sets one.
    spbPageFrom->setMinimum(1);
    // Disabled to match the checked "All" button; the page numbers matter only for a range.
    spbPageFrom->setEnabled(false);
    lbPageTo = printNamed(new QLabel(printDialogTr("To:"), gbPageRange), "lbPageTo");
    spbPageTo = printNamed(new QSpinBox(gbPageRange), "spbPageTo");
    spbPageTo->setMinimum(1);
    spbPageTo->setEnabled(false);
    rangeGrid->addWidget(rbAllPages, 0, 0, 1, 4);
    rangeGrid->addWidget(rbPageFrom, 1, 0);
    rangeGrid->addWidget(spbPageFrom, 1, 1);
    rangeGrid->addWidget(lbPageTo, 1, 2);
    rangeGrid->addWidget(spbPageTo, 1, 3);
    middle->addWidget(gbPageRange);

    gbCopies = printNamed(new QGroupBox(printDialogTr("Copies"), dialog), "gbCopies");
    auto *copiesGrid = new QGridLayout(gbCopies);
    lbNumCopies = printNamed(new QLabel(printDialogTr("Number of copies:"), gbCopies), "lbNumCopies");
    spbNumCopies = printNamed(new QSpinBox(gbCopies), "spbNumCopies");
    spbNumCopies->setMinimum(1);
    chxCollate = printNamed(new QCheckBox(printDialogTr("Collate"), gbCopies), "chxCollate");
    // The copies box starts at 1, and a single copy leaves nothing to collate.
    chxCollate->setEnabled(false);
    copiesGrid->addWidget(lbNumCopies, 0, 0);
    copiesGrid->addWidget(spbNumCopies, 0, 1);
    copiesGrid->addWidget(chxCollate, 1, 0, 1, 2);
    middle->addWidget(gbCopies);
    layout->addLayout(middle);

    gbDateScale = printNamed(new QGroupBox(printDialogTr("Date Scale"), dialog), "gbDateScale");
    auto *dateGrid = new QGridLayout(gbDateScale);
    rbEntireRange = printNamed(new QRadioButton(printDialogTr("Entire range"), gbDateScale), "rbEntireRange");
    rbEntireRange->setChecked(true);
    rbDatesRange = printNamed(new QRadioButton(printDialogTr("Dates from"), gbDateScale), "rbDatesRange");
    dateFrom = printNamed(new QDateEdit(gbDateScale), "dateFrom");
    dateFrom->setCalendarPopup(true);
    // Both date fields start disabled because "Entire range" is the checked choice.
    dateFrom->setEnabled(false);
    lbDateTo = printNamed(new QLabel(printDialogTr("To:"), gbDateScale), "lbDateTo");
    dateTo = printNamed(new QDateEdit(gbDateScale), "dateTo");
    dateTo->setCalendarPopup(true);
    dateTo->setEnabled(false);
    dateGrid->addWidget(rbEntireRange, 0, 0, 1, 4);
    dateGrid->addWidget(rbDatesRange, 1, 0);
    dateGrid->addWidget(dateFrom, 1, 1);
    dateGrid->addWidget(lbDateTo, 1, 2);
    dateGrid->addWidget(dateTo, 1, 3);
    layout->addWidget(gbDateScale);

    auto *bottom = new QHBoxLayout;
    btnPageSetup = printNamed(new QPushButton(printDialogTr("Page setup"), dialog), "btnPageSetup");
    btnPreview = printNamed(new QPushButton(printDialogTr("Preview"), dialog), "btnPreview");
    btnPreview->setIcon(QIcon(QStringLiteral(":/GUI/Icons/Print Preveiw.png")));
    bottom->addWidget(btnPageSetup);
    bottom->addWidget(btnPreview);
    lbPagesCount = printNamed(new QLabel(printDialogTr("TextLabel"), dialog), "lbPagesCount");
    lbPagesCount->setAlignment(Qt::AlignCenter);
    // The stretch factor of 1 gives the label the spare width of the row, so the two buttons keep
    // their size at the left.
    bottom->addWidget(lbPagesCount, 1);
    layout->addLayout(bottom);

    buttonBox = printNamed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog), "buttonBox");
    // Asks for icons on OK and Cancel even where the platform style leaves them out.
    buttonBox->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(buttonBox);
}

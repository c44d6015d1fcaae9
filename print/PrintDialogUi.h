/*
 * Gives the Print dialog direct, typed access to its controls through plain pointers, which
 * setupUi() fills; the forward declarations keep the widget headers out of code that includes this
 * one.
 */
#pragma once
// The widgets of the Print dialog (form "printDialog", also the translation context of its texts).

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

struct Ui_printDialog {
    QGroupBox *gbPrinter;
    QComboBox *cbPrinters;
    QPushButton *btnPrefs;
    QCheckBox *chxToPdf;
    QCheckBox *chxColorPrint;
    QGroupBox *gbPageRange;
    QRadioButton *rbAllPages;
    QRadioButton *rbPageFrom;
    QSpinBox *spbPageFrom;
    QLabel *lbPageTo;
    QSpinBox *spbPageTo;
    QGroupBox *gbCopies;
    QLabel *lbNumCopies;
    QSpinBox *spbNumCopies;
    QCheckBox *chxCollate;
    QGroupBox *gbDateScale;
    QRadioButton *rbEntireRange;
    QRadioButton *rbDatesRange;
    QDateEdit *dateFrom;
    QLabel *lbDateTo;
    QDateEdit *dateTo;
    QPushButton *btnPageSetup;
    QPushButton *btnPreview;
    QLabel *lbPagesCount;
    QDialogButtonBox *buttonBox;

    // The members have no initial values, so this must run before any is used. The dialog passed
    // in owns the widgets, not this struct.
    void setupUi(QDialog *dialog);
};

/*
 * Gives the Page Setup dialog's code direct access to its widgets through one public pointer each,
 * so it can read, fill and connect them without lookups by object name. The struct owns nothing
 * itself and has no destructor. Call setupUi with the dialog before using a pointer: the members
 * have no initialisers, so a plain local or member object holds indeterminate addresses until they
 * are assigned.
 */
#pragma once
// The widgets of the Page Setup dialog (form "PageSetupDialog", also the translation context of
// its texts): five tabs for the page, margins, header, footer and view options.

class CPageSizeComboBox;
// Forward declarations are enough while the struct only holds pointers; a source file that calls
// into one of these widgets must include the widget's own header.
class CResizedGraphicsView;
class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QCheckBox;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

struct Ui_PageSetupDialog {
    QTabWidget *tabWidget;
    QWidget *tabPage;
    QWidget *tabMargins;
    QWidget *tabHeader;
    QWidget *tabFooter;
    QWidget *tabView;
    QGroupBox *gbOrient;
    QRadioButton *Portrait;
    QRadioButton *Lanscape;
    QGroupBox *gbScaling;
    QRadioButton *rbScaling;
    QSpinBox *spbScaling;
    QLabel *lbScaling;
    QRadioButton *rbFit;
    QSpinBox *spbFitByWide;
    QLabel *lbFit1;
    QSpinBox *spbFitByTall;
    QLabel *lbFit2;
    QGroupBox *gbOther;
    QLabel *lbFirstPN;
    QLineEdit *FirstPageNumber;
    QLabel *label_5;
    CPageSizeComboBox *PaperSize;
    QDoubleSpinBox *LeftMargin;
    QDoubleSpinBox *TopMargin;
    QDoubleSpinBox *RightMargin;
    QDoubleSpinBox *BottomMargin;
    QLabel *lbPageImage;
    QLabel *lbPreviewHeader;
    CResizedGraphicsView *HeaderView;
    QTabWidget *headerTabs;
    QTextEdit *LeftHeader;
    QTextEdit *CenterHeader;
    QTextEdit *RightHeader;
    // The H buttons serve the header and the F buttons further down mirror them for the footer, so
    // a change to one set usually needs its twin.
    QToolButton *insertPageNumberH;
    QToolButton *insertPageCountH;
    QToolButton *insertDateH;
    QToolButton *insertTimeH;
    QToolButton *insertFileNameH;
    QLabel *lbPreviewFooter;
    CResizedGraphicsView *footView;
    QTabWidget *footerTabs;
    QTextEdit *LeftFooter;
    QTextEdit *CenterFooter;
    QTextEdit *RightFooter;
    QToolButton *insertPageNumberF;
    QToolButton *insertPageCountF;
    QToolButton *insertDateF;
    QToolButton *insertTimeF;
    QToolButton *insertFileNameF;
    QCheckBox *ShowBorders;
    QCheckBox *PrintNotes;
    QCheckBox *PrintLegend;
    QDialogButtonBox *buttonBox;

    void setupUi(QDialog *dialog);
};

/*
 * Builds the widgets of the Page Setup form and the connections that need nothing but the form.
 * setupUi makes the tabs one after another and keeps the controls in members, so it must run
 * before the dialog touches them. The header and footer tabs share one helper, buildBand, which
 * hands its widgets back in a Band; the arrays passed in and out match by position. The values set
 * here are only starting ones, and the dialog loads the setup over them. The widgets belong to
 * their Qt parents, so nothing here deletes them.
 */
#include "print/PageSetupDialogUi.h"

#include "print/ResizedGraphicsView.h"
#include "widgets/PageSizeComboBox.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The translation context is the one autoText uses in the dialog, so Auto comes out the same in
// both places.
QString tr(const char *text) { return QCoreApplication::translate("PageSetupDialog", text); }

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// statement.
template <class T>
T *named(T *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The maximum is only a first, wide one: the dialog loads the stored margins and then limits them
// to the paper. The minimum stays at Qt's default of 0, so no margin is negative.
QDoubleSpinBox *marginBox(QWidget *parent, const char *name) {
    auto *box = named(new QDoubleSpinBox(parent), name);
    box->setDecimals(2);
    box->setSingleStep(1.0);
    box->setMaximum(99.99);
    box->setValue(1.27);
    return box;
}

// Disabled at first to match the checked rbScaling; a toggled connection in setupUi enables it
// with rbFit. The minimum of 1 rules out a fit to zero pages.
QSpinBox *pagesBox(QWidget *parent, const char *name) {
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(1, 16777215);
    box->setValue(1);
    box->setEnabled(false);
    return box;
}

// One band tab: preview strip, the left, centre and right texts, and the insert buttons.
struct Band {
    QLabel *preview;
    CResizedGraphicsView *view;
    QTabWidget *tabs;
    QTextEdit *edits[3];
    QToolButton *buttons[5];
};

// Fills the tab from top to bottom. The name arrays are read by position: editNames as left,
// centre, right, and buttonNames in the order of tips and icons below. Changing one order alone
// would give a button the wrong tooltip and icon.
Band buildBand(QWidget *tab, const char *previewName, const char *viewName, const char *tabsName,
               const char *const editNames[3], const char *const buttonNames[5]) {
    Band band;
    auto *layout = new QVBoxLayout(tab);
    band.preview = named(new QLabel(tr("Preview:"), tab), previewName);
    layout->addWidget(band.preview);
    band.view = named(new CResizedGraphicsView(tab), viewName);
    band.view->setFixedHeight(48);
    layout->addWidget(band.view);
    band.tabs = named(new QTabWidget(tab), tabsName);
    const char *const tabTexts[3] = {"Left", "Center", "Right"};
    for (int i = 0; i < 3; ++i) {
        band.edits[i] = named(new CKvtSpellCheckingTextEdit(band.tabs), editNames[i]);
        // The setup keeps plain text only, so the formatting of pasted text would be lost.
        band.edits[i]->setAcceptRichText(false);
        // The tab index equals the index in edits, which insertCode in the dialog relies on.
        band.tabs->addTab(band.edits[i], tr(tabTexts[i]));
    }
    layout->addWidget(band.tabs, 1);
    auto *row = new QHBoxLayout;
    const char *const tips[5] = {"Insert Page Number", "Insert Total Page Count", "Insert Date", "Insert Time",
                                 "Insert File Name"};
    const char *const icons[5] = {":/GUI/Icons/PageNumber.png", ":/GUI/Icons/PagesCount.png",
                                  ":/GUI/Icons/menu_milestone_date_rollup.png", ":/GUI/Icons/clock.png",
                                  ":/GUI/Icons/Import.png"};
    for (int i = 0; i < 5; ++i) {
        band.buttons[i] = named(new QToolButton(tab), buttonNames[i]);
        band.buttons[i]->setToolTip(tr(tips[i]));
        band.buttons[i]->setIcon(QIcon(QLatin1String(icons[i])));
        row->addWidget(band.buttons[i]);
    }
    row->addStretch(1);
    layout->addLayout(row);
    return band;
}
}  // namespace

// The radio buttons get their first state before the connections at the end exist, so the matching
// enabled states are set by hand.
void Ui_PageSetupDialog::setupUi(QDialog *dialog) {
    dialog->setObjectName(QStringLiteral("PageSetupDialog"));
    dialog->resize(407, 320);
    dialog->setWindowTitle(tr("Page Setup"));
    auto *layout = new QVBoxLayout(dialog);
    tabWidget = named(new QTabWidget(dialog), "tabWidget");
    layout->addWidget(tabWidget);

    // Page
    tabPage = named(new QWidget, "tabPage");
    auto *pageLayout = new QVBoxLayout(tabPage);
    gbOrient = named(new QGroupBox(tr("Page and Orientation"), tabPage), "gbOrient");
    auto *orientLayout = new QHBoxLayout(gbOrient);
    Portrait = named(new QRadioButton(tr("Portrait"), gbOrient), "Portrait");
    Portrait->setIconSize(QSize(32, 32));
    // Radio buttons with the same parent exclude each other, so this pair in gbOrient is
    // independent of the pair in gbScaling. One is checked from the start because readControls
    // takes an unchecked Portrait as landscape.
    Portrait->setChecked(true);
    Lanscape = named(new QRadioButton(tr("Landscape"), gbOrient), "Lanscape");
    Lanscape->setIconSize(QSize(32, 32));
    orientLayout->addWidget(Portrait);
    orientLayout->addWidget(Lanscape);
    orientLayout->addStretch(1);
    pageLayout->addWidget(gbOrient);

    gbScaling = named(new QGroupBox(tr("Scaling"), tabPage), "gbScaling");
    auto *scalingGrid = new QGridLayout(gbScaling);
    rbScaling = named(new QRadioButton(tr("&Adjust to:"), gbScaling), "rbScaling");
    rbScaling->setChecked(true);
    spbScaling = named(new QSpinBox(gbScaling), "spbScaling");
    // readControls clamps to the same 10 to 500, so the two must change together.
    spbScaling->setRange(10, 500);
    spbScaling->setValue(100);
    lbScaling = named(new QLabel(tr("% normal size"), gbScaling), "lbScaling");
    rbFit = named(new QRadioButton(tr("&Fit to:"), gbScaling), "rbFit");
    spbFitByWide = pagesBox(gbScaling, "spbFitByWide");
    lbFit1 = named(new QLabel(tr("pages wide by"), gbScaling), "lbFit1");
    lbFit1->setEnabled(false);
    spbFitByTall = pagesBox(gbScaling, "spbFitByTall");
    lbFit2 = named(new QLabel(tr("tall"), gbScaling), "lbFit2");
    lbFit2->setEnabled(false);
    scalingGrid->addWidget(rbScaling, 0, 0);
    scalingGrid->addWidget(spbScaling, 0, 1);
    // Spans columns 2 to 4, above the three fields that end the row of rbFit.
    scalingGrid->addWidget(lbScaling, 0, 2, 1, 3);
    scalingGrid->addWidget(rbFit, 1, 0);
    scalingGrid->addWidget(spbFitByWide, 1, 1);
    scalingGrid->addWidget(lbFit1, 1, 2);
    scalingGrid->addWidget(spbFitByTall, 1, 3);
    scalingGrid->addWidget(lbFit2, 1, 4);
    pageLayout->addWidget(gbScaling);

    gbOther = named(new QGroupBox(tr("Other"), tabPage), "gbOther");
    auto *otherGrid = new QGridLayout(gbOther);
    lbFirstPN = named(new QLabel(tr("First Page Number"), gbOther), "lbFirstPN");
    FirstPageNumber = named(new QLineEdit(tr("Auto"), gbOther), "FirstPageNumber");
    label_5 = named(new QLabel(tr("Paper Size:"), gbOther), "label_5");
    // The dialog fills the list, because the sizes depend on the printer.
    PaperSize = named(new CPageSizeComboBox(gbOther), "PaperSize");
    otherGrid->addWidget(lbFirstPN, 0, 0);
    otherGrid->addWidget(FirstPageNumber, 0, 1);
    otherGrid->addWidget(label_5, 1, 0);
    otherGrid->addWidget(PaperSize, 1, 1);
    pageLayout->addWidget(gbOther);
    pageLayout->addStretch(1);
    tabWidget->addTab(tabPage, tr("Page"));

    // Margins
    tabMargins = named(new QWidget, "tabMargins");
    auto *marginsLayout = new QHBoxLayout(tabMargins);
    auto *marginsGrid = new QGridLayout;
    const char *const labels[4] = {"Left:", "Top:", "Right:", "Bottom:"};
    LeftMargin = marginBox(tabMargins, "LeftMargin");
    TopMargin = marginBox(tabMargins, "TopMargin");
    RightMargin = marginBox(tabMargins, "RightMargin");
    BottomMargin = marginBox(tabMargins, "BottomMargin");
    // Same order as labels, since the loop pairs them by index.
    QDoubleSpinBox *const boxes[4] = {LeftMargin, TopMargin, RightMargin, BottomMargin};
    for (int i = 0; i < 4; ++i) {
        marginsGrid->addWidget(new QLabel(tr(labels[i]), tabMargins), i, 0);
        marginsGrid->addWidget(boxes[i], i, 1);
    }
    // Row 4 lies below the four rows in use and takes the spare height, which keeps the boxes at
    // the top.
    marginsGrid->setRowStretch(4, 1);
    marginsLayout->addLayout(marginsGrid);
    lbPageImage = named(new QLabel(tabMargins), "lbPageImage");
    // This leaves room for the page picture, which is drawn only when the label is larger than 10
    // pixels each way.
    lbPageImage->setMinimumSize(180, 166);
    lbPageImage->setAlignment(Qt::AlignCenter);
    marginsLayout->addWidget(lbPageImage, 1);
    tabWidget->addTab(tabMargins, tr("Margins"));

    // Header and footer
    tabHeader = named(new QWidget, "tabHeader");
    const char *const headerEdits[3] = {"LeftHeader", "CenterHeader", "RightHeader"};
    const char *const headerButtons[5] = {"insertPageNumberH", "insertPageCountH", "insertDateH", "insertTimeH",
                                          "insertFileNameH"};
    // Band holds only pointers and the widgets belong to the tab, so the local copy can go once
    // the members are set.
    const Band header = buildBand(tabHeader, "lbPreviewHeader", "HeaderView", "headerTabs", headerEdits, headerButtons);
    lbPreviewHeader = header.preview;
    HeaderView = header.view;
    headerTabs = header.tabs;
    LeftHeader = header.edits[0];
    CenterHeader = header.edits[1];
    RightHeader = header.edits[2];
    // The indexes follow headerButtons above; the footer uses the same order.
    insertPageNumberH = header.buttons[0];
    insertPageCountH = header.buttons[1];
    insertDateH = header.buttons[2];
    insertTimeH = header.buttons[3];
    insertFileNameH = header.buttons[4];
    tabWidget->addTab(tabHeader, tr("Header"));

    tabFooter = named(new QWidget, "tabFooter");
    const char *const footerEdits[3] = {"LeftFooter", "CenterFooter", "RightFooter"};
    const char *const footerButtons[5] = {"insertPageNumberF", "insertPageCountF", "insertDateF", "insertTimeF",
                                          "insertFileNameF"};
    const Band footer = buildBand(tabFooter, "lbPreviewFooter", "footView", "footerTabs", footerEdits, footerButtons);
    lbPreviewFooter = footer.preview;
    footView = footer.view;
    footerTabs = footer.tabs;
    LeftFooter = footer.edits[0];
    CenterFooter = footer.edits[1];
    RightFooter = footer.edits[2];
    insertPageNumberF = footer.buttons[0];
    insertPageCountF = footer.buttons[1];
    insertDateF = footer.buttons[2];
    insertTimeF = footer.buttons[3];
    insertFileNameF = footer.buttons[4];
    tabWidget->addTab(tabFooter, tr("Footer"));

    // View
    tabView = named(new QWidget, "tabView");
    auto *viewLayout = new QVBoxLayout(tabView);
    ShowBorders = named(new QCheckBox(tr("Show borders"), tabView), "ShowBorders");
    PrintNotes = named(new QCheckBox(tr("Print Notes"), tabView), "PrintNotes");
    PrintLegend = named(new QCheckBox(tr("Print Legend"), tabView), "PrintLegend");
    viewLayout->addWidget(ShowBorders);
    viewLayout->addWidget(PrintNotes);
    viewLayout->addWidget(PrintLegend);
    viewLayout->addStretch(1);
    tabWidget->addTab(tabView, tr("View"));
    tabWidget->setCurrentIndex(0);

    // Restore Defaults has neither the accept nor the reject role, so it leaves the dialog open
    // and is handled through clicked.
    buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                               QDialogButtonBox::RestoreDefaults,
                                           dialog),
                      "buttonBox");
    buttonBox->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(buttonBox);

    // The form's own connections.
    QObject::connect(rbScaling, &QRadioButton::toggled, spbScaling, &QWidget::setEnabled);
    // toggled is also sent when code checks a button, so loadControls gets the right fields
    // enabled without setting them itself.
    QObject::connect(rbScaling, &QRadioButton::toggled, lbScaling, &QWidget::setEnabled);
    for (QWidget *widget : {static_cast<QWidget *>(spbFitByWide), static_cast<QWidget *>(lbFit1),
                            static_cast<QWidget *>(spbFitByTall), static_cast<QWidget *>(lbFit2)})
        QObject::connect(rbFit, &QRadioButton::toggled, widget, &QWidget::setEnabled);
    // clicked is not sent by setChecked, so loading a setup does not move the focus. The spin box
    // is the context object, so the connection ends with it.
    QObject::connect(rbScaling, &QRadioButton::clicked, spbScaling, [box = spbScaling] {
        box->setFocus();
        box->selectAll();
    });
    QObject::connect(rbFit, &QRadioButton::clicked, spbFitByWide, [box = spbFitByWide] {
        box->setFocus();
        box->selectAll();
    });
    // accept is virtual, so this reaches the dialog's own override, which stores the setup before
    // closing.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

/*
 * Builds the widgets of the print preview in code: a bar of three control groups held apart by
 * stretches, above an empty frame that takes the remaining height. setupUi fills the pointers of
 * Ui_dlgPrintPreview with widgets parented to the dialog, so Qt deletes them with it. It connects
 * no signals, puts no entries in the zoom box and creates no QButtonGroup. The caller therefore
 * has to run setupUi first and wire up the behaviour afterwards.
 */
#include "print/PrintPreviewUi.h"

#include "print/QtPrintIcons.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The context string has to match the one in the translation catalogues; under another name the
// tool tips would stay untranslated.
QString printPreviewTr(const char *text) { return QCoreApplication::translate("dlgPrintPreview", text); }

// A push button showing a 16 x 16 icon; the tool tip (or text) is set by the dialog.
QPushButton *iconButton(QWidget *parent, const char *name, const QIcon &icon) {
    // The parent owns the button; adding it to a layout later only positions it.
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setAutoDefault(false);  // Return in the zoom or page box presses none of them
    return button;
}
}  // namespace

void Ui_dlgPrintPreview::setupUi(QDialog *dialog) {
    dialog->setObjectName(QStringLiteral("dlgPrintPreview"));
    dialog->resize(1148, 509);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/Print Preveiw.png")));
    auto *layout = new QVBoxLayout(dialog);
    // The bar is created without a parent and gets its owner when it is added to the dialog's
    // layout further down.
    auto *bar = new QHBoxLayout;

    ltLeft = new QHBoxLayout;
    ltLeft->setObjectName(QStringLiteral("ltLeft"));
    btnFitByWidth = iconButton(dialog, "btnFitByWidth", qtPreviewIcon("zoom-fit-width-24.png"));
    btnFitAll = iconButton(dialog, "btnFitAll", qtPreviewIcon("zoom-fit-page-24.png"));
    btnOnePageMode = iconButton(dialog, "btnOnePageMode", qtPreviewIcon("view-pages-single-24.png"));
    btnOnePageMode->setCheckable(true);
    // Marks single page as the starting mode. Nothing here makes the two mode buttons exclude each
    // other; that takes a button group.
    btnOnePageMode->setChecked(true);
    btnMultiplePagesMode = iconButton(dialog, "btnMultiplePagesMode", qtPreviewIcon("view-pages-overview-32.png"));
    btnMultiplePagesMode->setCheckable(true);
    cbZoom = new QComboBox(dialog);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    btnZoomIn = iconButton(dialog, "btnZoomIn", qtPreviewIcon("zoom-in-24.png"));
    btnZoomOut = iconButton(dialog, "btnZoomOut", qtPreviewIcon("zoom-out-24.png"));
    // The casts give the list one element type, which the braced loop needs because the pointers
    // differ in class. The order of the list is the order on the bar from left to right.
    for (QWidget *widget : {static_cast<QWidget *>(btnFitByWidth), static_cast<QWidget *>(btnFitAll),
                            static_cast<QWidget *>(btnOnePageMode), static_cast<QWidget *>(btnMultiplePagesMode),
                            static_cast<QWidget *>(cbZoom), static_cast<QWidget *>(btnZoomIn),
                            static_cast<QWidget *>(btnZoomOut)})
        ltLeft->addWidget(widget);
    bar->addLayout(ltLeft);
    // This stretch and the one after the centre group share the spare width equally, so the page
    // controls sit midway between the outer groups, which is the middle of the window only if
    // those are equally wide.
    bar->addStretch(1);

    ltCenter = new QHBoxLayout;
    ltCenter->setObjectName(QStringLiteral("ltCenter"));
    btnPageLeft = iconButton(dialog, "btnPageLeft", qtStyleIcon("left-16.png"));
    // A button shortcut works while another widget of the window has the focus and does nothing
    // while the button is disabled. Calling setText on the button later would replace it with the
    // text's mnemonic.
    btnPageLeft->setShortcut(QKeySequence(QStringLiteral("Alt+Left")));
    btnPageRight = iconButton(dialog, "btnPageRight", qtStyleIcon("right-16.png"));
    btnPageRight->setShortcut(QKeySequence(QStringLiteral("Alt+Right")));
    btnPageUp = iconButton(dialog, "btnPageUp", qtStyleIcon("up-16.png"));
    btnPageUp->setShortcut(QKeySequence(QStringLiteral("Alt+Up")));
    btnPageDown = iconButton(dialog, "btnPageDown", qtStyleIcon("down-16.png"));
    btnPageDown->setShortcut(QKeySequence(QStringLiteral("Alt+Down")));
    edPagesCount = new QSpinBox(dialog);
    edPagesCount->setObjectName(QStringLiteral("edPagesCount"));
    edPagesCount->setAlignment(Qt::AlignRight);
    // Without arrows the number is typed. The range is still QSpinBox's default of 0 to 99, so a
    // value of 120 is cut to 99 until a wider range is set.
    edPagesCount->setButtonSymbols(QAbstractSpinBox::NoButtons);
    lbPagesCount = new QLabel(dialog);
    lbPagesCount->setObjectName(QStringLiteral("lbPagesCount"));
    for (QWidget *widget : {static_cast<QWidget *>(btnPageLeft), static_cast<QWidget *>(btnPageRight),
                            static_cast<QWidget *>(btnPageUp), static_cast<QWidget *>(btnPageDown),
                            static_cast<QWidget *>(edPagesCount), static_cast<QWidget *>(lbPagesCount)})
        ltCenter->addWidget(widget);
    bar->addLayout(ltCenter);
    bar->addStretch(1);

    ltRight = new QHBoxLayout;
    ltRight->setObjectName(QStringLiteral("ltRight"));
    btnPortrait = iconButton(dialog, "btnPortrait", qtPreviewIcon("layout-portrait-24.png"));
    // Both orientation buttons start unchecked; the current orientation has to be shown by whoever
    // uses the form.
    btnPortrait->setCheckable(true);
    btnLandscape = iconButton(dialog, "btnLandscape", qtPreviewIcon("layout-landscape-24.png"));
    btnLandscape->setCheckable(true);
    btnPageSetup = iconButton(dialog, "btnPageSetup", qtPreviewIcon("page-setup-24.png"));
    btnPrint = iconButton(dialog, "btnPrint", qtPreviewIcon("printer-24.png"));
    btnbClose_n_Help = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, dialog);
    btnbClose_n_Help->setObjectName(QStringLiteral("btnbClose_n_Help"));
    // Makes the box show icons on its standard buttons even where the platform style would leave
    // them out.
    btnbClose_n_Help->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    for (QWidget *widget : {static_cast<QWidget *>(btnPortrait), static_cast<QWidget *>(btnLandscape),
                            static_cast<QWidget *>(btnPageSetup), static_cast<QWidget *>(btnPrint),
                            static_cast<QWidget *>(btnbClose_n_Help)})
        ltRight->addWidget(widget);
    bar->addLayout(ltRight);
    layout->addLayout(bar);

    frPreview = new QFrame(dialog);
    frPreview->setObjectName(QStringLiteral("frPreview"));
    frPreview->setFrameShape(QFrame::Box);
    frPreview->setFrameShadow(QFrame::Sunken);
    // The stretch of 1 gives the frame the extra height when the dialog grows, while the bar keeps
    // its own. The frame has no layout yet.
    layout->addWidget(frPreview, 1);

    btnPageLeft->setToolTip(printPreviewTr("Page Left"));
    btnPageRight->setToolTip(printPreviewTr("Page Right"));
    btnPageUp->setToolTip(printPreviewTr("Page Up"));
    btnPageDown->setToolTip(printPreviewTr("Page Down"));
}

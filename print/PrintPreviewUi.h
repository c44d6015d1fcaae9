/*
 * Gives named access to the preview's widgets, which setupUi creates and the dialog owns. The
 * pointers are uninitialised before that call and dangle once the dialog is destroyed.
 */
#pragma once
// The widgets of the print preview (form "dlgPrintPreview", also the translation context of the
// page tool tips).

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;

struct Ui_dlgPrintPreview {
    QHBoxLayout *ltLeft;
    QPushButton *btnFitByWidth;
    QPushButton *btnFitAll;
    QPushButton *btnOnePageMode;
    QPushButton *btnMultiplePagesMode;
    QComboBox *cbZoom;
    QPushButton *btnZoomIn;
    QPushButton *btnZoomOut;
    QHBoxLayout *ltCenter;
    QPushButton *btnPageLeft;
    QPushButton *btnPageRight;
    QPushButton *btnPageUp;
    QPushButton *btnPageDown;
    QSpinBox *edPagesCount;
    QLabel *lbPagesCount;
    QHBoxLayout *ltRight;
    QPushButton *btnPortrait;
    QPushButton *btnLandscape;
    QPushButton *btnPageSetup;
    QPushButton *btnPrint;
    QDialogButtonBox *btnbClose_n_Help;
    QFrame *frPreview;

    // Call it once per dialog, before reading any pointer; it installs the dialog's top-level
    // layout.
    void setupUi(QDialog *dialog);
};

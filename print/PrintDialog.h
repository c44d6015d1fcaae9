#pragma once
// CPrintDialog: the modal Print dialog over a renderer that the caller has prepared for one
// printable. The user picks the printer or PDF output, the pages, the date range of a dated view,
// opens the Page Setup dialog or a print preview, and OK prints through the renderer. Every
// choice that reaches the printer is written into the renderer's printer at once (page range) or
// at OK (collate); a date range goes into the view at once. The number of copies and the
// switches "Print to PDF file" and "Collate" carry over from one Print dialog to the next for
// the whole process.

#include "print/PrintDialogUi.h"

#include <QDate>
#include "widgets/KvtModalDialog.h"

#include <QDialog>
#include <QList>
#include <QPrinterInfo>
#include <QUuid>

class CPrintableObjRender;
class IDocument;

class CPrintDialog : public CKvtModalDialog {
    Q_OBJECT

public:
    // printerLocked keeps the renderer's printer (the print preview's); previewDisabled disables
    // Preview. The renderer and the document belong to the caller.
    CPrintDialog(QWidget *parent, CPrintableObjRender *renderer, const QUuid &viewId, bool printerLocked,
                 bool previewDisabled, IDocument *document);
    ~CPrintDialog() override;

    const Ui_printDialog &ui() const { return m_ui; }
    // The printers listed, in the order of the combo box (empty without installed printers).
    const QList<QPrinterInfo> &printers() const { return m_printers; }

signals:
    // OK is about to print.
    void printIsStarted();
    // The Page Setup dialog changed the renderer's page setup.
    void pageOptionsWasChanged();

public slots:
    // Prints with the chosen range and collate and closes; nothing to print closes without
    // printing; a failure rejects the dialog and is shown by the application.
    void accept() override;

private slots:
    void onChangePrinter(int index);
    void onPageRangeChanged(bool checked);
    void onNumCopiesChanged(int copies);
    void onSelectDateRange(bool checked);
    void onPreviewClick();
    void onPageSetupClick();
    void onPrinterSetupClick();
    void onFromPageChanged(int value);
    void onToPageChanged(int value);
    void onDateFromChanged(const QDate &date);
    void onDateToChanged(const QDate &date);

private:
    void setUpDateScale();
    void setUpPrinters();
    void refreshPagesCount();
    void acceptPrinting();

    Ui_printDialog m_ui;
    CPrintableObjRender *m_renderer;  // not owned
    IDocument *m_document;            // not owned; may be null
    QUuid m_viewId;                   // key of the stored page setup
    bool m_printerLocked;             // the printer cannot be changed
    QList<QPrinterInfo> m_printers;   // installed printers at construction
};

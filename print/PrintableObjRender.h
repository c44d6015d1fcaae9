#pragma once
// CPrintableObjRender: prints one IPrintable onto a printer, a print preview's printer or a PDF
// file. It owns the QPrinter (always in screen-resolution mode), a working copy of the view's page
// setup and the header and footer band renderers; it turns the page setup into printer settings
// and into the printable's page rectangle, and runs the page loop with bands, border, copies,
// page range, print cache, progress and cancel. One renderer per printout:
//
//   CPrintableObjRender render(printable, document->GetName());
//   render.setPrinter(currentPrinter);
//   render.loadViewPageSetup(document, viewId);
//   if (render.isPrintable())
//       render.print();            // or exportToPdf(), a print dialog or a preview
//
// Page geometry in device pixels, origin at the top-left of the printer's printable area P:
// content area P less 2 pixels right and bottom, less the header band at the top and the footer
// band at the bottom; page border (0, 0, P.width - 1, P.height - 1).
// Failures are thrown as translated QString messages. GUI thread only.

#include "print/PageSetupOptions.h"

#include <QObject>
#include <QPrinterInfo>
#include <QRect>
#include <QString>
#include <QUuid>

#include <memory>
#include <utility>

class CGapRender;
class IDocument;
class IPrintable;
class IPrintUi;
class QPainter;
class QPrinter;
struct IProgress;

class CPrintableObjRender : public QObject {
    Q_OBJECT

public:
    // printable is not owned and may be null; title is the document's name, also "&[File]".
    CPrintableObjRender(IPrintable *printable, const QString &title);
    ~CPrintableObjRender() override;

    IPrintable *printable() const { return m_printable; }
    const QString &title() const { return m_title; }
    QPrinter *printer() const { return m_printer.get(); }
    const QPrinterInfo &printerInfo() const { return m_printerInfo; }
    const CPageSetupOptions &pageSetup() const { return m_pageSetup; }

    // Creates the printer for info; without installed printers a PDF printer. Throws
    // "%1 is a invalid printer in the system" and keeps the previous printer on failure.
    void setPrinter(const QPrinterInfo &info);
    // Measures the bands and pushes the page setup into the printable and the printer.
    void updateLayout();
    // Takes the view's stored page setup when it differs from the working copy.
    void loadViewPageSetup(IDocument *document, const QUuid &viewId);
    void setPrinterAndViewPageSetup(const QPrinterInfo &info, const QUuid &viewId, IDocument *document);
    void setPageSetup(const CPageSetupOptions &options);
    // Lays out the page rectangle when the printable has none, then asks checkPrintable (which
    // may throw its message).
    bool isPrintable();
    // "<printable title> - <title>"; the printer's document name.
    QString jobName() const;
    // Prints on the printer behind a print progress window.
    void print();
    // Writes the PDF file named by the printer, asking for a name when it has none. The file is
    // replaced only by a whole PDF: one that cannot be written is thrown as "Cannot write the PDF
    // file %1: %2" with the cause, and the file there stays as it was.
    // False when no file was chosen (the user gave up the file prompt), there is nothing to export
    // or the export was cancelled: nothing was written then.
    bool exportToPdf();
    // The page loop: progress may be null, printer null means the renderer's; copies -1 means
    // the printer's copy count.
    void renderPages(IProgress *progress, QPrinter *printer, int copies);

    // The user interface used for prompts, warnings and progress windows; the registered one
    // (IPrintUi::instance) unless set.
    void setUi(IPrintUi *ui) { m_ui = ui; }
    // Header and footer heights of the working page setup, in pixels of the measuring pixmap.
    int headerHeight() const { return m_headerHeight; }
    int footerHeight() const { return m_footerHeight; }
    bool bandsOn() const { return m_bandsOn; }

    // How often the loop repeats the range: 1 for PDF and for a printer that makes its copies
    // itself; requested -1 takes printerCopies; 0 becomes 1.
    static int loopCopies(int requested, int printerCopies, bool printerMakesCopies, bool pdf);
    // A chosen PDF file name with ".pdf" appended unless it ends so in any letter case.
    static QString pdfFileName(const QString &chosen);
    // The printer's page range in page indices counted from 0. Qt counts page numbers from 1 and
    // takes a range from 0 for "no range", so the printer holds each index plus 1. setPageRange
    // puts the printer in page-range mode; a range whose last index is below its first is kept
    // as an empty range, which prints nothing.
    static void setPageRange(QPrinter *printer, int first, int last);
    // (first, last) of a printer in page-range mode; (0, -1) for an empty range.
    static std::pair<int, int> pageRange(const QPrinter &printer);

public slots:
    // Renders one copy for a print preview; a failure is shown as a warning.
    void onPreviewPaint(IProgress *progress, QPrinter *printer);

private:
    IPrintUi *ui() const;
    // Shows a non-empty message as a warning (the log without a user interface).
    void warn(const QString &message) const;
    void measureBands();
    void layoutPageRect();
    QRect printableArea(QPrinter *printer) const;
    void paintOnePage(int index, QPainter *painter, const QRect &area, bool border);
    void newPage(QPrinter *printer);

    IPrintable *m_printable;                 // not owned; may be null
    QString m_title;                         // the caller's title, "&[File]"
    std::unique_ptr<QPrinter> m_printer;     // null until a printer was set
    QPrinterInfo m_printerInfo;              // the printer last set successfully
    CPageSetupOptions m_pageSetup;           // working copy
    int m_headerHeight = 0;                  // band heights in device pixels
    int m_footerHeight = 0;
    bool m_bandsOn = false;                  // bands laid out on the page
    std::unique_ptr<CGapRender> m_header;    // while the bands are on
    std::unique_ptr<CGapRender> m_footer;
    IPrintUi *m_ui = nullptr;                // null: the registered one
};

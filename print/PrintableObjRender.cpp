/*
 * Prints one printable to a printer, a PDF file or a preview, with header and footer bands.
 * updateLayout applies the page setup: it measures the bands, passes scaling and options to the
 * printable, sets up the printer and lets layoutPageRect give the printable the space between the
 * bands. print, exportToPdf and onPreviewPaint all go through renderPages, which fills the print
 * cache if it is empty and paints each page with paintOnePage. Painting relies on the band heights
 * and m_bandsOn from the last layout. Errors are thrown, and onPreviewPaint turns them into
 * warnings.
 */
#include "print/PrintableObjRender.h"

#include "platform/ReplacingFile.h"
#include "storage/MessageError.h"
#include "print/GapRender.h"
#include "print/IPrintUi.h"
#include "print/IPrintable.h"
#include "print/IProgress.h"
#include "print/PageSetupStore.h"
#include "print/PaperSizes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

#include <algorithm>
#include <tuple>

namespace {
const QString kPdfExtension = QStringLiteral(".pdf");

bool isPdf(const QPrinter &printer) { return printer.outputFormat() == QPrinter::PdfFormat; }

// "Cannot write the PDF file <name>: <cause>"
QString cannotWritePdf(const QString &path, const QString &cause) {
    return QCoreApplication::translate("CPrintableObjRender", "Cannot write the PDF file %1: %2")
        .arg(QDir::toNativeSeparators(path), cause);
}

// Whether a written PDF file ends with its end-of-file marker: a write the disk cut short does not.
bool endsAsWholePdf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    // A file shorter than 64 bytes is read whole, which keeps the seek position from going
    // negative. Trimming removes the line break that may follow the marker.
    const qint64 tail = std::min<qint64>(file.size(), 64);
    if (!file.seek(file.size() - tail))
        return false;
    return file.read(tail).trimmed().endsWith("%%EOF");
}

// QRect's right edge is left + width - 1, so a rectangle of width 0 at x = 0 has right = -1 and
// counts as inverted too.
bool inverted(const QRect &rect) { return rect.right() < rect.left() || rect.bottom() < rect.top(); }

// The tallest of the three texts decides: heights of 14, 0 and 28 give 28. If all are empty the
// band has height 0.
int bandHeight(QPainter &painter, const QString &left, const QString &center, const QString &right) {
    int height = 0;
    const QPair<const QString *, int> texts[] = {
        {&left, Qt::AlignLeft}, {&center, Qt::AlignHCenter}, {&right, Qt::AlignRight}};
    for (const auto &[text, flag] : texts) {
        if (text->isEmpty())
            continue;
        QRect bounding;
        painter.drawText(QRect(), Qt::AlignTop | flag, *text, &bounding);
        height = std::max(height, bounding.height());
    }
    return height;
}
}  // namespace

CPrintableObjRender::CPrintableObjRender(IPrintable *printable, const QString &title)
    : m_printable(printable), m_title(title), m_pageSetup(CPageSetupOptions::printDefaults()) {
    // No printer is set yet, so this only measures the bands and configures the printable; the
    // page rectangle follows once a printer is set and the layout runs again.
    updateLayout();
}

CPrintableObjRender::~CPrintableObjRender() {
    // The printable is not deleted here, but it must still exist at this point.
    if (m_printable)
        m_printable->releasePrintCache();
}

// A service set on this renderer wins over the shared instance. Both may be null, so callers check
// the result.
IPrintUi *CPrintableObjRender::ui() const { return m_ui ? m_ui : IPrintUi::instance(); }

QString CPrintableObjRender::jobName() const {
    if (!m_printable)
        return QString();
    return m_printable->title() + QStringLiteral(" - ") + m_title;
}

void CPrintableObjRender::setPrinter(const QPrinterInfo &info) {
    // The new printer is prepared aside and stored only when valid, so a throw leaves the previous
    // printer in place. The page setup is not applied here; updateLayout has to follow.
    auto printer = std::make_unique<QPrinter>(info, QPrinter::ScreenResolution);
    IPrintUi *service = ui();
    const bool noPrinters = service ? service->availablePrinters().isEmpty() : QPrinterInfo::availablePrinters().isEmpty();
    if (!printer->isValid() && noPrinters) {
        // Without installed printers everything goes to PDF.
        printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    }
    if (!printer->isValid())
        throw CMessageError(tr("%1 is a invalid printer in the system").arg(info.printerName()));
    m_printer = std::move(printer);
    m_printer->setDocName(jobName());
    m_printerInfo = info;
}

void CPrintableObjRender::measureBands() {
    // The pixmap only lends a painter for measuring. The heights are in screen pixels and are
    // later subtracted from printer pixels, which fits because setPrinter opens the printer at
    // screen resolution.
    QPixmap pixmap(400, 500);
    QPainter painter(&pixmap);
    m_headerHeight = bandHeight(painter, m_pageSetup.LeftHeader, m_pageSetup.CenterHeader, m_pageSetup.RightHeader);
    m_footerHeight = bandHeight(painter, m_pageSetup.LeftFooter, m_pageSetup.CenterFooter, m_pageSetup.RightFooter);
}

void CPrintableObjRender::updateLayout() {
    measureBands();
    if (!m_printable)
        return;
    // Released explicitly because setScaling may return early on an equal scaling, although
    // margins, paper or legend have changed.
    m_printable->releasePrintCache();
    m_printable->setScaling(m_pageSetup.Scaling);
    if (auto *view = dynamic_cast<IPrintableView *>(m_printable)) {
        if (view->hasLegend())
            view->setPrintLegend(m_pageSetup.PrintLegend);
        if (view->hasNotes())
            view->setPrintNotes(m_pageSetup.PrintNotes);
    }
    if (m_printer) {
        // The setup holds centimetres: a margin of 1.5 becomes 15 mm.
        m_printer->setPageMargins(QMarginsF(m_pageSetup.LeftMargin * 10, m_pageSetup.TopMargin * 10,
                                            m_pageSetup.RightMargin * 10, m_pageSetup.BottomMargin * 10),
                                  QPageLayout::Millimeter);
        m_printer->setPageSize(QPageSize(pageSizeIdOfPaperCode(m_pageSetup.PaperSize)));
        m_printer->setPageOrientation(m_pageSetup.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    // Has to come last, as it reads the band heights and the printer layout set above.
    layoutPageRect();
}

QRect CPrintableObjRender::printableArea(QPrinter *printer) const {
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    // Moved to the origin because a painter on the printer starts at the corner of the area inside
    // the margins.
    return QRect(0, 0, page.width(), page.height());
}

void CPrintableObjRender::layoutPageRect() {
    if (!m_printable || !m_printer || !m_printer->isValid())
        return;
    m_header.reset();
    m_footer.reset();
    m_bandsOn = false;
    const QRect area = printableArea(m_printer.get());
    QRect content(0, 0, area.width() - 2, area.height() - 2);
    // Bands are used only if both fit. With an area 1000 high and bands of 20 and 30, the content
    // gets 998 - 50 = 948; if they do not fit, it keeps the full height and the page has no bands.
    if (content.height() - m_headerHeight - m_footerHeight >= 0) {
        m_bandsOn = true;
        content.setHeight(content.height() - m_headerHeight - m_footerHeight);
        m_header = std::make_unique<CGapRender>(m_title, true);
        m_footer = std::make_unique<CGapRender>(m_title, false);
    }
    m_printable->setPageRect(QRect(0, 0, content.width(), content.height()));
}

void CPrintableObjRender::loadViewPageSetup(IDocument *document, const QUuid &viewId) {
    if (!document || viewId.isNull())
        return;
    CPageSetupOptions stored = m_pageSetup;
    if (CPageSetupOptions::_settings::instance().find(document, viewId, stored) && stored != m_pageSetup)
        m_pageSetup = stored;
    // Runs even when nothing was stored or the setup is unchanged, so the printable is laid out
    // for the current printer in either case.
    updateLayout();
}

void CPrintableObjRender::setPrinterAndViewPageSetup(const QPrinterInfo &info, const QUuid &viewId,
                                                     IDocument *document) {
    // Comes first because it can throw; the page setup is then still untouched.
    setPrinter(info);
    CPageSetupOptions::_settings::instance().find(document, viewId, m_pageSetup);
    updateLayout();
}

void CPrintableObjRender::setPageSetup(const CPageSetupOptions &options) {
    if (options == m_pageSetup)
        return;
    m_pageSetup = options;
    updateLayout();
}

bool CPrintableObjRender::isPrintable() {
    if (!m_printable)
        return false;
    const QRect &rect = m_printable->pageRect();
    // An unusable rectangle means that no layout has reached the printable yet, so it is made up
    // for before the check.
    if (rect.isNull() || inverted(rect))
        layoutPageRect();
    return m_printable->checkPrintable();
}

int CPrintableObjRender::loopCopies(int requested, int printerCopies, bool printerMakesCopies, bool pdf) {
    if (pdf)
        return 1;
    // -1 means "as the printer is set". With a copy count of 3, a printer that makes copies itself
    // gets one pass and any other gets three. A request of 0 still gives one.
    if (requested == -1)
        requested = printerMakesCopies ? 1 : printerCopies;
    return std::max(requested, 1);
}

QString CPrintableObjRender::pdfFileName(const QString &chosen) {
    if (chosen.isEmpty() || chosen.endsWith(kPdfExtension, Qt::CaseInsensitive))
        return chosen;
    return chosen + kPdfExtension;
}

void CPrintableObjRender::setPageRange(QPrinter *printer, int first, int last) {
    printer->setPrintRange(QPrinter::PageRange);
    // Page indexes count from zero and the printer's from one: 2 to 4 is stored as 3 to 5.
    // pageRange converts back.
    if (first >= 0 && last >= first)
        printer->setFromTo(first + 1, last + 1);
    else
        printer->setFromTo(0, 0);  // clears the range
}

std::pair<int, int> CPrintableObjRender::pageRange(const QPrinter &printer) {
    if (printer.fromPage() < 1 || printer.toPage() < printer.fromPage())
        return {0, -1};
    return {printer.fromPage() - 1, printer.toPage() - 1};
}

void CPrintableObjRender::newPage(QPrinter *printer) {
    if (!printer->newPage())
        throw CMessageError(isPdf(*printer) ? tr("Failed in flushing page to disk, disk full?") : tr("Failed to to start a new page"));
}

void CPrintableObjRender::paintOnePage(int index, QPainter *painter, const QRect &area, bool border) {
    if (!painter->isActive() || !m_printable)
        return;
    int offset = 0;
    if (m_bandsOn) {
        // The base is one less than the number wanted: a first page number of 5 gives 4 for index
        // 0, just as automatic numbering (-1) gives 0.
        const int base = m_pageSetup.FirstPageNumber == -1 ? index : m_pageSetup.FirstPageNumber + index - 1;
        if (m_header)
            m_header->paint(painter, QRect(0, 0, area.width(), m_headerHeight), base);
        if (m_footer)
            m_footer->paint(painter, QRect(0, area.height() - m_footerHeight, area.width(), m_footerHeight), base);
        offset = m_headerHeight;
    }
    // The shift below the header must not carry over to the border or the next page, so it is
    // undone even when the printable throws.
    painter->save();
    painter->translate(0, offset);
    try {
        m_printable->paintPage(index, painter);
    } catch (...) {
        painter->restore();
        throw;
    }
    painter->restore();
    if (border)
        painter->drawRect(QRect(0, 0, area.width() - 1, area.height() - 1));
}

void CPrintableObjRender::renderPages(IProgress *progress, QPrinter *printer, int copies) {
    if (!printer)
        printer = m_printer.get();
    if (!m_printable || !printer || !printer->isValid())
        throw CMessageError(tr("Selected printer is a not valid in the system!"));
    const bool pdf = isPdf(*printer);
    copies = loopCopies(copies, printer->copyCount(), printer->supportsMultipleCopies(), pdf);

    int first = 0;
    // A printable without pages gives last = -1 and ends at the check below, before any print job
    // is started.
    int last = m_printable->pageCount() - 1;
    if (printer->printRange() == QPrinter::PageRange)
        std::tie(first, last) = pageRange(*printer);
    if (last < first)
        return;

    // The cache is built before the painter opens the printer, so a cancel or failure here leaves
    // no job begun.
    if (m_printable->isPrintCacheEmpty()) {
        if (progress)
            progress->setFormat(tr("Preparing %p% (page %v from  %m)"));
        m_printable->createPrintCache(progress);
        if (progress)
            progress->setValue(0);
    }
    if (progress && progress->wasCanceled())
        return;

    // The bands get the count of the whole printable, not of the selected range: printing pages 3
    // to 5 of 10 still passes 10.
    const int pageCount = m_printable->pageCount();
    if (m_header)
        m_header->prepare(Qt::AlignVCenter, m_pageSetup, pageCount);
    if (m_footer)
        m_footer->prepare(Qt::AlignVCenter, m_pageSetup, pageCount);

    QPainter painter;
    if (!painter.begin(printer))
        throw CMessageError(pdf ? tr("Failed to open PDF file, is it writable?") : tr("Failed to print or preview document"));
    const QRect area = printableArea(printer);
    const bool border = m_pageSetup.ShowBorders;
    if (progress) {
        progress->setFormat(tr("Rendering %p% (page %v from  %m)"));
        // One step per page painted: 2 copies of pages 2 to 4 make 6 steps.
        progress->setRange(copies * (last - first + 1));
        progress->setValue(0);
    }

    // Every way out of the loop below, including cancel and exceptions, ends the painter and then
    // calls endPrinting.
    m_printable->beginPrinting();
    try {
        bool canceled = false;
        for (int copy = 0; copy < copies && !canceled; ++copy) {
            // begin already supplies the first page, so breaks go only between pages. Two copies
            // of three pages need 2 + 1 + 2 = 5, and no blank page follows the last one.
            if (copy > 0)
                newPage(printer);
            for (int i = first; i <= last; ++i) {
                // Cancel takes effect between pages; those already painted stay in the job.
                if (progress && progress->wasCanceled()) {
                    canceled = true;
                    break;
                }
                paintOnePage(i, &painter, area, border);
                if (i != last)
                    newPage(printer);
                if (progress)
                    progress->step();
            }
        }
    } catch (...) {
        painter.end();
        m_printable->endPrinting();
        throw;
    }
    painter.end();
    m_printable->endPrinting();
}

void CPrintableObjRender::print() {
    if (!m_printable || !m_printer || !m_printer->isValid())
        return;
    // The progress window shows rich text, so a title containing "<" would otherwise be read as
    // markup.
    const QString text = tr("Print %1").arg(QStringLiteral("<b>") + m_printable->title().toHtmlEscaped() +
                                            QStringLiteral("</b>"));
    IPrintUi *service = ui();
    std::unique_ptr<IProgress> progress =
        service ? service->openProgress(IPrintUi::ProgressKind::Print, text) : nullptr;
    renderPages(progress.get(), m_printer.get(), -1);
}

bool CPrintableObjRender::exportToPdf() {
    if (!m_printable || !m_printer || !m_printer->isValid())
        return false;
    // The format and a chosen file name stay on m_printer, so a later export on it writes to the
    // same target without asking again.
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    IPrintUi *service = ui();
    if (m_printer->outputFileName().isEmpty() && service) {
        const QString chosen =
            service->getSaveFileName(tr("Save to PDF"), m_printable->title(), tr("PDF files (*%1)").arg(kPdfExtension));
        if (!chosen.isEmpty())
            m_printer->setOutputFileName(pdfFileName(chosen));
    }
    if (m_printer->outputFileName().isEmpty())
        return false;
    const QString text = tr("Export %1 to in PDF")
                             .arg(QStringLiteral("<b>") + m_printable->title().toHtmlEscaped() + QStringLiteral("</b>"));
    std::unique_ptr<IProgress> progress =
        service ? service->openProgress(IPrintUi::ProgressKind::PdfExport, text) : nullptr;
    // The file is written through a printer of its own with this printer's settings: this one
    // may be a preview's, which paints on it whenever the preview repaints, and a second export
    // from one preview must not depend on what became of it since the first.
    // The pages go to a file beside the target that replaces it only once it is written whole: a
    // write that fails (a folder that takes no files, a full disk) or is cancelled leaves the file
    // that was there as it was and no part of a PDF.
    const QString target = m_printer->outputFileName();
    ReplacingFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw CMessageError(cannotWritePdf(target, out.errorString()));
    QPrinter file(QPrinter::ScreenResolution);
    file.setOutputFormat(QPrinter::PdfFormat);
    file.setOutputFileName(out.fileName());
    // The page rectangle was laid out in m_printer's pixels; at another resolution the content
    // would no longer fill the page as laid out.
    file.setResolution(m_printer->resolution());
    file.setPageLayout(m_printer->pageLayout());
    file.setDocName(m_printer->docName());
    file.setColorMode(m_printer->colorMode());
    // renderPages reads the range from the printer it is given, so it has to be copied over.
    file.setPrintRange(m_printer->printRange());
    file.setFromTo(m_printer->fromPage(), m_printer->toPage());
    renderPages(progress.get(), &file, -1);
    // Checked before the commit because a cancelled run can still close a well-formed PDF with
    // fewer pages, which the marker check would accept.
    if (progress && progress->wasCanceled())
        return false;  // the temporary file goes with out
    // Also catches a failure on the last page, as renderPages does not look at the result of
    // ending the painter. An empty page range writes nothing and ends here as well.
    if (!endsAsWholePdf(out.fileName()))
        throw CMessageError(cannotWritePdf(target, tr("The file could not be written whole; is the disk full?")));
    if (!out.commit())
        throw CMessageError(cannotWritePdf(target, out.errorString()));
    return true;
}

void CPrintableObjRender::warn(const QString &message) const {
    if (message.isEmpty())
        return;
    if (IPrintUi *service = ui())
        service->showWarning(message);
    else
        qWarning("%s", qPrintable(message));
}

void CPrintableObjRender::onPreviewPaint(IProgress *progress, QPrinter *printer) {
    // Called while a preview repaints, where an exception must not travel back through Qt's signal
    // handling. The fixed single copy keeps the printer's copy count from repeating pages in the
    // preview.
    try {
        renderPages(progress, printer, 1);
    } catch (const CMessageError &error) {
        warn(error.message());
    } catch (const std::exception &error) {
        warn(QString::fromUtf8(error.what()));
    }
}

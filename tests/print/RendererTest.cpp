/*
 * Drives the print renderer against a fake printable, user interface and progress, then checks the
 * calls they recorded, the messages raised and the PDF files written. The fixture owns the fakes
 * and a temporary folder, and pdfRenderer hands out a renderer wired to them, with printer, page
 * setup, output file and layout set in that order. A test sets fields of the fakes to provoke a
 * case, clears the shared call log where earlier calls would blur it, runs the job, then reads the
 * log or the PDF itself. The last two tests need no fixture: they cover the progress window and
 * the stored page range.
 */
#include "PrintFakes.h"
#include "storage/MessageError.h"
#include "TestSupport.h"

#include "print/PrintProgressDialog.h"
#include "print/PrintableObjRender.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

using kvt::test::FakePrintable;
using kvt::test::FakePrintUi;
using kvt::test::FakeProgress;

namespace {

// Output of a poppler tool run on a file; empty when the tool is missing or fails.
QString runTool(const QString &tool, const QStringList &arguments) {
    // A missing tool gives the same empty string as a failed run, so a caller cannot tell them
    // apart; tests that depend on the text ask havePoppler first and skip.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return QString();
    QProcess process;
    process.start(tool, arguments);
    // The -1 waits without a time limit. A process that did not start makes the wait return false,
    // so its exit code is not looked at.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The three tools are looked for together, because the export test uses all of them and would
// otherwise stop halfway with empty output.
bool havePoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// GoogleTest builds a new fixture for each test, so the log, page count and answers of one test do
// not reach the next. Renderers call the printable once more from their destructor, so the fakes
// must outlive them; as fixture members they outlive the tests' local renderers.
class RendererTest : public ::testing::Test {
protected:
    // A renderer on a PDF printer writing to file (no printer needs to be installed).
    std::unique_ptr<CPrintableObjRender> pdfRenderer(const QString &file, const CPageSetupOptions &options = {}) {
        // The printer must be chosen before its format and file name can be set, since printer()
        // is used right after setPrinter. The layout comes last, because tests read the page
        // rectangle and band heights straight from the returned renderer.
        auto render = std::make_unique<CPrintableObjRender>(&printable, QStringLiteral("plan"));
        render->setUi(&ui);
        render->setPrinter(QPrinterInfo());
        render->setPageSetup(options);
        render->printer()->setOutputFormat(QPrinter::PdfFormat);
        render->printer()->setOutputFileName(file);
        render->updateLayout();
        return render;
    }

    kvt::test::TempDir dir;
    FakePrintable printable;
    FakePrintUi ui;
};

}  // namespace

TEST_F(RendererTest, CallsThePrintableInOrder) {
    const QString file = dir.file(QStringLiteral("order.pdf"));
    {
        // The inner scope destroys the renderer before the log is compared, which is how the
        // destructor's releasePrintCache gets into the expected list as its last entry.
        CPrintableObjRender render(&printable, QStringLiteral("plan"));
        render.setUi(&ui);
        EXPECT_EQ(printable.log, (QStringList{"releasePrintCache", "setScaling"}));  // no printer yet
        render.setPrinter(QPrinterInfo());
        render.printer()->setOutputFileName(file);
        // Drops what setPrinter logged, so the expected list below begins with the calls of
        // updateLayout.
        printable.log.clear();
        render.updateLayout();
        EXPECT_TRUE(render.isPrintable());
        FakeProgress progress;
        // Two copies of three pages would take six steps; the three counted below show that the
        // PDF job went through the pages once. The two formats belong to the two phases, building
        // the cache and painting.
        render.renderPages(&progress, nullptr, 2);  // PDF: one copy whatever the count
        EXPECT_EQ(progress.formats, (QStringList{"Preparing %p% (page %v from  %m)", "Rendering %p% (page %v from  %m)"}));
        EXPECT_EQ(progress.range(), 3);
        EXPECT_EQ(progress.steps, 3);
        // The cache survives for the next job of the same renderer.
        render.renderPages(nullptr, nullptr, 1);
    }
    // Each job asks for pageCount twice, before and after the cache check. The second job finds
    // the cache filled, so createPrintCache is missing from its part of the list.
    EXPECT_EQ(printable.log, (QStringList{
                                 "releasePrintCache", "setScaling", "setPageRect",      // layout
                                 "pageRect", "checkPrintable",                          // checks
                                 "pageCount", "isPrintCacheEmpty", "createPrintCache",  // job
                                 "pageCount", "beginPrinting", "paintPage 0", "paintPage 1", "paintPage 2",
                                 "endPrinting",
                                 "pageCount", "isPrintCacheEmpty", "pageCount", "beginPrinting",  // second job
                                 "paintPage 0", "paintPage 1", "paintPage 2", "endPrinting",
                                 "releasePrintCache",  // destructor
                             }));
}

TEST_F(RendererTest, CancelAndFailuresEndPrintingOnce) {
    auto render = pdfRenderer(dir.file(QStringLiteral("cancel.pdf")));

    // Cancelled while the cache is built: neither beginPrinting nor endPrinting, no file.
    printable.log.clear();
    // The cast holds because the job that runs with this hook is given a FakeProgress. The hook is
    // taken out again before later jobs, two of which pass no progress at all.
    printable.onCreateCache = [](IProgress *progress) { static_cast<FakeProgress *>(progress)->canceled = true; };
    FakeProgress early;
    // A count of -1 leaves the number of copies to the printer's own setting, which for PDF comes
    // to one.
    render->renderPages(&early, nullptr, -1);
    EXPECT_FALSE(printable.log.contains(QStringLiteral("beginPrinting")));
    EXPECT_FALSE(printable.log.contains(QStringLiteral("endPrinting")));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("cancel.pdf"))));

    // Cancelled after the first page: stops at the next page.
    printable.onCreateCache = nullptr;
    printable.log.clear();
    FakeProgress late;
    // The fake reports a cancel once one step is counted, so page 0 is painted and the renderer
    // has to notice before page 1. As beginPrinting has run by then, one endPrinting must follow.
    late.cancelAfterSteps = 1;
    render->renderPages(&late, nullptr, -1);
    EXPECT_EQ(printable.log.filter(QStringLiteral("paintPage")), QStringList{"paintPage 0"});
    EXPECT_EQ(printable.log.count(QStringLiteral("endPrinting")), 1);

    // A message raised by a page ends printing and is passed on.
    printable.log.clear();
    // Page index 1 is the second page, so the exception comes in the middle of a begun job:
    // endPrinting has to run on the way out and the message still has to reach the caller.
    printable.throwOnPage = 1;
    EXPECT_THROW(render->renderPages(nullptr, nullptr, -1), CMessageError);
    EXPECT_EQ(printable.log.count(QStringLiteral("endPrinting")), 1);

    // The preview shows it as a warning instead.
    render->onPreviewPaint(nullptr, nullptr);
    // throwOnPage is still set, so the preview meets the same message. It must turn up in the
    // warnings of the fake interface, since an exception leaving onPreviewPaint would fail the
    // test.
    EXPECT_EQ(ui.warnings, QStringList{"cannot paint"});
}

TEST_F(RendererTest, ErrorMessagesAndEmptyRanges) {
    // With neither a printable nor a printer, renderPages must raise a message before it touches
    // either pointer.
    CPrintableObjRender none(nullptr, QStringLiteral("plan"));
    try {
        none.renderPages(nullptr, nullptr, 1);
        // FAIL returns from the test function instead of throwing, so the handler below cannot
        // swallow it; the cases after it are then not run.
        FAIL();
    } catch (const CMessageError &error) {
        const QString message = error.message();
        EXPECT_EQ(message, QStringLiteral("Selected printer is a not valid in the system!"));
    }

    // The folder does not exist, so the printer cannot open its file. renderPages reports that in
    // general words, whereas exportToPdf, tested further down, names the file and the cause.
    auto unwritable = pdfRenderer(dir.file(QStringLiteral("missing/folder/x.pdf")));
    try {
        unwritable->renderPages(nullptr, nullptr, 1);
        FAIL();
    } catch (const CMessageError &error) {
        const QString message = error.message();
        EXPECT_EQ(message, QStringLiteral("Failed to open PDF file, is it writable?"));
    }

    printable.pages = 0;
    printable.log.clear();
    auto empty = pdfRenderer(dir.file(QStringLiteral("empty.pdf")));
    // Cleared again because building the renderer logs its layout calls. With no pages the last
    // index is -1, below the first index 0.
    printable.log.clear();
    empty->renderPages(nullptr, nullptr, 1);  // last index below the first: nothing, no message
    EXPECT_FALSE(printable.log.contains(QStringLiteral("beginPrinting")));
}

TEST_F(RendererTest, CopiesAndPdfFileNames) {
    // One line of the copies table: what the caller asks for, what the printer is set to and able
    // to do, and how often the renderer itself must go through the page range.
    struct Case {
        int requested, printerCopies;
        bool printerMakesCopies, pdf;
        int loops;
    } cases[] = {
        {-1, 3, false, false, 3},  // the loop repeats the range
        {-1, 3, true, false, 1},   // the printer makes the copies itself
        {-1, 3, false, true, 1},   // PDF: always one
        {0, 1, false, false, 1},
        {2, 1, true, false, 2},    // an explicit count is the caller's
    };
    // If the printer makes 3 copies itself and the loop ran 3 times as well, 9 would come out; the
    // second line therefore expects 1. A request of 0 still prints once.
    for (const Case &c : cases)
        EXPECT_EQ(CPrintableObjRender::loopCopies(c.requested, c.printerCopies, c.printerMakesCopies, c.pdf), c.loops);

    // The ending counts just at the end of the name and in either case: "a" gets ".pdf", "a.PDF"
    // stays as it is, and "a.pdf.txt" becomes "a.pdf.txt.pdf".
    EXPECT_EQ(CPrintableObjRender::pdfFileName(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a.pdf"));
    EXPECT_EQ(CPrintableObjRender::pdfFileName(QStringLiteral("/tmp/a.PDF")), QStringLiteral("/tmp/a.PDF"));
    EXPECT_EQ(CPrintableObjRender::pdfFileName(QStringLiteral("/tmp/a.pdf.txt")), QStringLiteral("/tmp/a.pdf.txt.pdf"));
}

TEST_F(RendererTest, ExportAsksForAFileNameOnlyWhenNoneIsSet) {
    CPrintableObjRender render(&printable, QStringLiteral("plan"));
    render.setUi(&ui);
    render.setPrinter(QPrinterInfo());
    // An empty output name is what makes exportToPdf ask. The fake's answer is still empty at the
    // first call, which stands for a cancelled prompt.
    render.printer()->setOutputFileName(QString());
    render.exportToPdf();  // cancelled prompt: nothing written, no progress window
    EXPECT_EQ(ui.prompts, QStringList{"Save to PDF|Gantt <Chart>|PDF files (*.pdf)"});
    EXPECT_TRUE(ui.progressTexts.isEmpty());

    ui.answer = dir.file(QStringLiteral("Report.PDF"));
    render.exportToPdf();
    // The answer already ends in a PDF suffix, in capitals, so it must be used unchanged and not
    // become "Report.PDF.pdf".
    EXPECT_EQ(render.printer()->outputFileName(), ui.answer);
    EXPECT_TRUE(QFileInfo::exists(ui.answer));
    // The progress text is rich text, so the angle brackets of the printable's name must be
    // escaped there, while the file prompt above and the job name below show the name plain.
    EXPECT_EQ(ui.progressTexts, QStringList{"1|Export <b>Gantt &lt;Chart&gt;</b> to in PDF"});
    EXPECT_EQ(render.jobName(), QStringLiteral("Gantt <Chart> - plan"));
}

// A PDF that cannot be written whole replaces nothing: the file there stays byte for byte, nothing
// is left beside it, and the cause is thrown in words naming the file; a cancelled export writes
// nothing and answers false.
TEST_F(RendererTest, APdfThatCannotBeWrittenWholeLeavesTheFileThereAsItWas) {
    const QByteArray earlier = "%PDF-1.4 an earlier printout";
    // A regular file used as if it were a folder: the path "notes.txt/plan.pdf" then fails with a
    // different system error than a folder that is missing.
    QFile notAFolder(dir.file(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly) && notAFolder.write("notes") == 5);
    notAFolder.close();
    // None means that no failure is forced, because the path itself cannot be written. The other
    // two fail a file that could be written, one by a size limit and one by a cancel during the
    // job.
    enum class Failure { None, FileSizeLimit, Cancelled };
    const struct {
        const char *name;
        Failure failure;
        const char *cause;  // in the message after the file's name; null when nothing is said
    } cases[] = {
        {"missing/plan.pdf", Failure::None, "No such file or directory"},
        {"notes.txt/plan.pdf", Failure::None, "Not a directory"},
        {"full.pdf", Failure::FileSizeLimit, "The file could not be written whole; is the disk full?"},
        {"cancelled.pdf", Failure::Cancelled, nullptr},
    };
    // Twelve pages make the PDF larger than the 4096 bytes allowed in the size limit case; the
    // last check of this test confirms it.
    printable.pages = 12;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.file(QString::fromUtf8(c.name));
        // The two cases marked None have no folder that could hold an earlier file, so there is
        // nothing to place for them and afterwards no file may exist.
        const bool placed = c.failure != Failure::None;
        if (placed) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        }
        // Taken after the earlier file is placed and before the renderer is built. Hidden entries
        // are listed too, so a temporary file left under a dotted name would show up in the
        // comparison below.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        auto render = pdfRenderer(target);
        // Set in each round because the interface fake is shared by all of them: two steps of the
        // twelve pages for the cancelled case, and -1 to switch the cancel off for the rest.
        ui.cancelAfterSteps = c.failure == Failure::Cancelled ? 2 : -1;
        QString said;
        // Starts as true so that the cancelled case passes just when exportToPdf really returns
        // false.
        bool answered = true;
        {
            rlimit old{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            // By default SIGXFSZ ends the process when a write goes past the size limit. Ignored,
            // it lets the write fail with an error that the export can report.
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            if (c.failure == Failure::FileSizeLimit) {
                // Copying the old limits lowers the soft limit alone; a lowered hard limit could
                // not be raised again by an ordinary user.
                rlimit limited = old;
                limited.rlim_cur = 4096;
                ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
            }
            try {
                answered = render->exportToPdf();
            } catch (const CMessageError &error) {
                said = error.message();
            }
            // The limit holds for the whole process, test output sent to a file included, so it is
            // lifted before the checks below can print anything.
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previousHandler);
        }
        if (c.cause) {
            // Giving both values in one arg call fills them in a single pass, so a percent sign in
            // the temporary path is not taken for a placeholder.
            EXPECT_EQ(said, QStringLiteral("Cannot write the PDF file %1: %2").arg(target, QString::fromUtf8(c.cause)));
        } else {
            EXPECT_EQ(said, QString());
            EXPECT_FALSE(answered) << "a cancelled export was reported as written";
        }
        if (placed) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), earlier) << "the file there was replaced";
        } else {
            EXPECT_FALSE(QFileInfo::exists(target));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before)
            << "something was left beside it";
    }
    ui.cancelAfterSteps = -1;

    // The same export with room to write replaces the file with the whole printout.
    const QString target = dir.file(QStringLiteral("full.pdf"));
    // Same target as in the size limit case, so this export has to replace the earlier text that
    // is still there.
    EXPECT_TRUE(pdfRenderer(target)->exportToPdf());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // A PDF ends with its end marker, usually followed by a line break, hence the trimming. Start
    // and end together show that the file was not cut short.
    EXPECT_TRUE(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF")) << bytes.left(40).toStdString();
    EXPECT_GT(bytes.size(), 4096) << "the limit above cut nothing short";
}

TEST_F(RendererTest, BandsTallerThanThePageAreLeftOut) {
    CPageSetupOptions options;
    // A header of 400 lines is higher than any page it could be printed on, so the bands are
    // dropped and the printable gets the full page.
    options.LeftHeader = QStringLiteral("line\n").repeated(400);
    auto render = pdfRenderer(dir.file(QStringLiteral("tall.pdf")), options);
    EXPECT_FALSE(render->bandsOn());
    const QRect full = printable.pageRect();

    options.LeftHeader = QStringLiteral("one line");
    options.LeftFooter = QStringLiteral("one line");
    // No updateLayout follows: setPageSetup on a renderer that has a printer must lay the page out
    // again by itself, as the checks below read the new heights at once.
    render->setPageSetup(options);
    EXPECT_TRUE(render->bandsOn());
    EXPECT_GT(render->headerHeight(), 0);
    // The bands take their height from the body and leave its width alone.
    EXPECT_EQ(printable.pageRect().height(), full.height() - render->headerHeight() - render->footerHeight());
    EXPECT_EQ(printable.pageRect().width(), full.width());
}

TEST_F(RendererTest, PdfExportWritesThePagesWithBandsAndPaperSize) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    CPageSetupOptions options;
    options.PaperSize = 2;  // Letter
    options.Orientation = 1;
    options.ShowBorders = true;
    options.CenterFooter = QStringLiteral("Page &[page] of &[Pages]");
    options.LeftHeader = QStringLiteral("&[File]");
    options.FirstPageNumber = 5;
    const QString file = dir.file(QStringLiteral("plan.pdf"));
    auto render = pdfRenderer(file, options);
    // Pages 3 and 4 of the job (indices 2 and 3) with the first page numbered 5.
    printable.pages = 4;
    // The range is given in indices from zero. Index 2 prints number 5 + 2 = 7 and index 3 prints
    // 8, while the total in the footer stays 4, the page count of the whole printable.
    CPrintableObjRender::setPageRange(render->printer(), 2, 3);
    render->exportToPdf();
    EXPECT_TRUE(ui.prompts.isEmpty());

    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    // The line break in the pattern pins the count to exactly 2; without it 20 pages would match
    // as well.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // Letter is 612 by 792 points upright, so the swapped numbers show that the orientation
    // reached the file.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts")))) << info.toStdString();

    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Page 7 of 4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 8 of 4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Body 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("plan")));

    // The first page rendered: kept in the build folder for a look, and not blank.
    const QString prefix = QStringLiteral("print_export_page");
    // At 40 dots per inch the 11 by 8.5 inch page becomes about 440 by 340 pixels. For a file of
    // fewer than ten pages pdftoppm adds a single digit, hence "-1.png" below.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), file, prefix});
    QImage page(prefix + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());  // landscape
    int blue = 0;
    // Counts strongly blue pixels. White paper is left out by its high red value and black text by
    // its low blue, so what counts is the body drawn by the printable, which must fill more than a
    // fifth of the page.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            blue += page.pixelColor(x, y).blue() > 150 && page.pixelColor(x, y).red() < 100;
    EXPECT_GT(blue, page.width() * page.height() / 5);
}

TEST_F(RendererTest, UntouchedPageSetupPrintsTheProjectNameAndPageNumbers) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    // No page setup stored or set: every page carries the name over and its number under.
    const QString file = dir.file(QStringLiteral("defaults.pdf"));
    // Built by hand instead of through pdfRenderer, which would call setPageSetup; here the
    // renderer's own defaults must supply the header and footer.
    CPrintableObjRender render(&printable, QStringLiteral("Warehouse Plan"));
    render.setUi(&ui);
    render.setPrinter(QPrinterInfo());
    render.printer()->setOutputFormat(QPrinter::PdfFormat);
    render.printer()->setOutputFileName(file);
    render.updateLayout();
    EXPECT_TRUE(render.bandsOn());
    EXPECT_GT(render.headerHeight(), 0);
    EXPECT_GT(render.footerHeight(), 0);
    printable.pages = 3;
    render.exportToPdf();
    // Each page is read alone, so a name or number printed on just one of them cannot satisfy the
    // check for the others.
    for (int page = 1; page <= 3; ++page) {
        const QString text = runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                      QString::number(page), file, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Warehouse Plan"))) << page << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 3").arg(page))) << page << text.toStdString();
    }
}

TEST_F(RendererTest, WithoutInstalledPrintersEverythingGoesToPdf) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "printers are installed";
    CPrintableObjRender render(&printable, QStringLiteral("plan"));
    // No output format is set in this test, so the PDF format read below is the renderer's own
    // choice for an empty printer info.
    render.setPrinter(QPrinterInfo());
    ASSERT_NE(render.printer(), nullptr);
    EXPECT_EQ(render.printer()->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(render.printer()->docName(), QStringLiteral("Gantt <Chart> - plan"));
}

TEST(PrintProgressWindowTest, CancelStopsTheJobAndTheBarCountsSteps) {
    std::unique_ptr<IProgress> progress = showPrintProgress(IPrintUi::ProgressKind::Print, QStringLiteral("Print <b>x</b>"));
    // showPrintProgress returns the plain interface; the cast reaches the window behind it, so
    // that its look and its button can be tested.
    auto *dialog = dynamic_cast<CPrintProgressDialog *>(progress.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    progress->setRange(4);
    progress->step();
    progress->step();
    EXPECT_EQ(progress->range(), 4);
    EXPECT_EQ(progress->value(), 2);
    EXPECT_FALSE(progress->wasCanceled());
    auto *box = dialog->findChild<QDialogButtonBox *>();
    ASSERT_NE(box, nullptr);
    // Presses the real button, which must both set the flag and hide the window. A job learns of
    // the cancel by asking wasCanceled.
    box->button(QDialogButtonBox::Cancel)->click();
    EXPECT_TRUE(progress->wasCanceled());
    EXPECT_FALSE(dialog->isVisible());

    auto pdf = showPrintProgress(IPrintUi::ProgressKind::PdfExport, QStringLiteral("Export"));
    EXPECT_NE(dynamic_cast<CPdfExportDialog *>(pdf.get()), nullptr);
}

TEST(RendererPageRangeTest, IndicesFromZeroSurviveThePrinter) {
    QPrinter printer(QPrinter::ScreenResolution);
    struct Case {
        int first, last;
        std::pair<int, int> read;
    };
    // QPrinter counts pages from 1 and takes 0 as unset, so index 0 must be stored shifted to
    // survive. Ranges that cannot be printed, such as 3 to 1 or -1 to -1, all read back as 0 to
    // -1, whose last index lies below its first.
    const Case cases[] = {{0, 0, {0, 0}}, {0, 4, {0, 4}}, {2, 3, {2, 3}}, {3, 1, {0, -1}}, {-1, -1, {0, -1}}};
    for (const Case &c : cases) {
        CPrintableObjRender::setPageRange(&printer, c.first, c.last);
        EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
        EXPECT_EQ(CPrintableObjRender::pageRange(printer), c.read) << c.first << ".." << c.last;
    }
}

// The column settings dialog and the print pagination of the test sheet: the dialog's values and
// writes, page counting and fit checks, page contents, the print cache, and a PDF written through
// the print renderer (page count by pdfinfo, a page rendered by pdftoppm is not blank).

#include "PrintFakes.h"
#include "SheetDocumentFixture.h"
#include "TestSheet.h"
#include "TestSupport.h"
#include "engine/IDocument.h"
#include "print/PrintableObjRender.h"
#include "views/sheet/table/BaseTableViewHeader.h"
#include "views/sheet/table/ColumnViewsDialog.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>

using namespace kvt::test;

namespace {

// Binds a CTestSheet to a document built from SQL and checks it in two groups that share
// SheetFixture. The dialog tests open a small plan and read or press the widgets of a
// CColumnViewsDialog made on the sheet's models. The pagination tests open a plan of 120 tasks,
// fix scaling and page rectangle through layout(), then compare the sheet's page counts and cached
// pages with figures worked out by hand. The PDF test takes its layout from the renderer's
// updateLayout() instead and measures the written file with outside tools.
constexpr int kPrintNameType = 0x0003, kPrintDurationType = 0x0018, kPrintStartType = 0x0016, kPrintCostType = 0x1011;

// An empty result stands for a missing tool, a failed run or a non-zero exit alike, so a caller
// that must tell a missing tool apart has to look for it first, as the PDF test does.
QString runTool(const QString &tool, const QStringList &arguments) {
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return QString();
    QProcess process;
    process.start(tool, arguments);
    // -1 waits without a time limit. A process that could not start also returns false here, so
    // the exit code is read only after a finished run.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class SheetFixture : public ::testing::Test {
protected:
    // The sheet is shown and the pending events are handled before a test measures anything, so
    // that widths and heights are those of a laid-out view.
    void open(const QString &sql) {
        document = sheetDocumentFromSql(dir.file(QStringLiteral("plan.kvt")), sql);
        sheet = std::make_unique<CTestSheet>();
        sheet->initView(&frame, document.get());
        sheet->resize(900, 500);
        sheet->show();
        QCoreApplication::processEvents();
    }
    // The runner is set outside the fixture and its lambda captures locals of the test by
    // reference, so it is cleared before another test could call it. The sheet goes next, and the
    // undo steps are deleted while the document is still alive.
    void TearDown() override {
        setColumnViewsDialogRunner({});
        sheet.reset();
        if (document)
            document->GetUndoStack()->clear();
    }
    // Gives the model column, not the place on screen, so the result can be used for headerData()
    // and index() whatever order the columns are shown in.
    int column(int type) const { return sheet->taskModel->columns().positionOf(type); }
    QString title(int type) const { return sheet->model()->headerData(column(type), Qt::Horizontal).toString(); }
    int alignment(int type) const {
        return sheet->model()->headerData(column(type), Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    }

    TempDir dir;
    CTestCallDispatcher dispatcher;
    CTestFrame frame;
    std::shared_ptr<CBaseDocument> document;
    std::unique_ptr<CTestSheet> sheet;
};

// --- column settings dialog -----------------------------------------------------------------------

class ColumnSettingsTest : public SheetFixture {
protected:
    void SetUp() override { open(QString::fromUtf8(kSheetPlanSql)); }
    // The dialog is built but not shown, with the column of the given type asked for as the
    // selection. It works on the sheet's models, so it has to be gone before the sheet; as a local
    // of the test it is.
    std::unique_ptr<CColumnViewsDialog> dialog(int type) {
        return std::make_unique<CColumnViewsDialog>(&sheet->taskModel->columns(), sheet.get(), sheet->model(), type);
    }
    // Goes through the real button so that the dialog's own connections run. QAbstractButton
    // ignores click() while it is disabled.
    static void click(CColumnViewsDialog &d, QDialogButtonBox::StandardButton which) {
        d.buttonBox()->button(which)->click();
    }
};

TEST_F(ColumnSettingsTest, ListsTheActiveTableAndShowsTheColumnsHeader) {
    auto d = dialog(kPrintDurationType);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Column Settings Dialog"));
    QStringList items;
    for (int i = 0; i < d->columnBox()->count(); ++i)
        items << d->columnBox()->itemText(i);
    EXPECT_EQ(items.size(), 8);  // Entry: Ind., Name and six more
    QStringList sorted = items;
    // The expected order follows the locale's collation, the same rule the list is held to; a
    // plain QString comparison would order by code units and could differ.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    EXPECT_EQ(items, sorted);
    // The entry's data holds the column type, so the selection is checked without relying on a
    // title the user may have changed.
    EXPECT_EQ(d->columnBox()->currentData().toInt(), kPrintDurationType);
    EXPECT_EQ(d->titleEdit()->text(), title(kPrintDurationType));
    EXPECT_TRUE(d->headerGroup()->isEnabled());
    EXPECT_EQ(d->alignmentBox()->currentIndex(), CColumnViewsDialog::indexOfAlignment(alignment(kPrintDurationType)));
    d->show();
    // save() does not create folders, so the folder is made first. The picture is for looking at;
    // nothing is asserted about it.
    QDir().mkpath(QStringLiteral("shots"));
    d->grab().save(QStringLiteral("shots/column_settings_dialog.png"));
}

TEST_F(ColumnSettingsTest, AppliesTitleAndAlignmentAndRestoresDefaults) {
    // The values are Qt alignment flags: 128 is vertical centring, and left adds 1, right 2,
    // centre 4. So index 0 gives 128 + 1 = 129, index 1 gives 132, index 2 gives 130, and no
    // selection leaves the bare 128.
    struct Case {
        int index;
        int value;
    } cases[] = {{0, 129}, {1, 132}, {2, 130}, {-1, 128}};
    for (const Case &c : cases)
        EXPECT_EQ(CColumnViewsDialog::alignmentOfIndex(c.index), c.value);
    EXPECT_EQ(CColumnViewsDialog::indexOfAlignment(130), 2);
    EXPECT_EQ(CColumnViewsDialog::indexOfAlignment(128), -1);

    auto d = dialog(kPrintNameType);
    // The spy sits on the task model behind the proxy, where a header write shows up even if it
    // stores the value that was already there.
    QSignalSpy writes(sheet->taskModel, &QAbstractItemModel::headerDataChanged);
    click(*d, QDialogButtonBox::Apply);  // nothing changed: nothing written
    EXPECT_EQ(writes.count(), 0);

    d->titleEdit()->setText(QStringLiteral("Job"));
    d->alignmentBox()->setCurrentIndex(0);
    click(*d, QDialogButtonBox::Apply);
    EXPECT_EQ(title(kPrintNameType), QStringLiteral("Job"));
    EXPECT_EQ(alignment(kPrintNameType), 129);

    // Restoring defaults fills the dialog's widgets and leaves the model alone. The box goes to
    // index 1, centred, and the next Apply turns that into 132.
    click(*d, QDialogButtonBox::RestoreDefaults);
    EXPECT_EQ(title(kPrintNameType), QStringLiteral("Job"));  // nothing written before Apply
    EXPECT_EQ(d->alignmentBox()->currentIndex(), 1);
    click(*d, QDialogButtonBox::Apply);
    EXPECT_EQ(title(kPrintNameType), sheet->taskModel->getColumnName(kPrintNameType, true));
    EXPECT_EQ(alignment(kPrintNameType), 132);

    d->alignmentBox()->setCurrentIndex(-1);
    click(*d, QDialogButtonBox::Apply);
    EXPECT_EQ(alignment(kPrintNameType), 128);
}

TEST_F(ColumnSettingsTest, AColumnOutsideTheTableLeavesNoSelection) {
    // Cost is a column of the model but not of the active table, so no entry of the box carries
    // its type. With no column chosen there is nothing to write to, hence the disabled header
    // group and Apply button.
    auto d = dialog(kPrintCostType);
    EXPECT_EQ(d->columnBox()->currentIndex(), -1);
    EXPECT_FALSE(d->headerGroup()->isEnabled());
    EXPECT_FALSE(d->buttonBox()->button(QDialogButtonBox::Apply)->isEnabled());
    EXPECT_TRUE(d->titleEdit()->text().isEmpty());
}

TEST_F(ColumnSettingsTest, OpensFromTheCommandWithTheSelectedColumn) {
    // Starts at a value no column type has, so the comparison below also fails if the runner is
    // never called.
    int opened = -1;
    QString styleWhileOpen;
    // The runner gets the dialog in place of a user. The header's style is read inside it because
    // the highlight lasts just as long as the dialog is open and is gone once execute() returns.
    setColumnViewsDialogRunner([&](CColumnViewsDialog &d) {
        opened = d.columnBox()->currentData().toInt();
        styleWhileOpen = sheet->columnHeader()->styleSheet();
    });
    sheet->setCurrentIndex(sheet->model()->index(1, column(kPrintStartType)));
    sheet->execute(QStringLiteral("{7F43E58D-B74D-437c-B50F-AB7AC856CB52}"), {});
    EXPECT_EQ(opened, kPrintStartType);
    EXPECT_TRUE(styleWhileOpen.contains(QStringLiteral("#616161")));
    EXPECT_TRUE(sheet->columnHeader()->styleSheet().isEmpty());
}

// --- print pagination -----------------------------------------------------------------------------

class TablePrintTest : public SheetFixture {
protected:
    // 121 rows of 25 px come to 3025 px at full size, which takes several pages at the 600 px
    // height used below.
    void SetUp() override { open(largePlanSql(120)); }
    double scale() const { return sheet->scaling().scaleFactor(); }
    // The page rectangle is in printed pixels: the sheet is scaled to fit it, not the other way
    // round, which is why rowsPerPage() scales header and rows before dividing.
    void layout(int width, int height, int percent = 100) {
        CPageScaling scaling;
        scaling.percent = quint32(percent);
        sheet->setScaling(scaling);
        sheet->setPageRect(QRect(0, 0, width, height));
    }
    // Pages down by hand: rows (all 25 px) per page under the header band.
    int rowsPerPage(int height) const {
        // Header and row are each rounded up before the division, so a 25 px row at scale 0.5
        // takes 13 px, not 12.5. The integer division drops a row that would fit only in part.
        const int header = int(std::ceil(scale() * sheet->printColumnHeaderHeight()));
        return (height - header) / int(std::ceil(scale() * 25));
    }
};

TEST_F(TablePrintTest, PagesFollowTheGridAndRowsAreNeverCut) {
    layout(700, 600);
    ASSERT_TRUE(sheet->checkPrintable());
    const int lastRow = sheet->lastPrintRow();
    EXPECT_EQ(lastRow, 120);  // rows 0..120 hold tasks, the rest are empty
    const int perPage = rowsPerPage(600);
    // Division rounded up: 121 rows at 22 per page give (121 + 21) / 22 = 6 pages.
    const int down = (lastRow + 1 + perPage - 1) / perPage;
    EXPECT_EQ(sheet->verticalPagesCount(sheet->scaling(), 600, 0), down);
    const int across = sheet->horizontalPagesCount(sheet->scaling(), 700, false, 0);
    // Two page columns are needed for the lookup of page (0, 1) further down.
    EXPECT_GE(across, 2);
    EXPECT_EQ(sheet->horizontalPageCount(), across);
    EXPECT_EQ(sheet->verticalPageCount(), down);
    EXPECT_EQ(sheet->pageCount(), across * down);

    sheet->createPrintCache(nullptr);
    const auto *cache = sheet->printCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(int(cache->pages.size()), across * down);
    // The page row comes first and the page column second: (0, 1) is to the right of the first
    // page, (1, 0) is under it.
    const auto *first = CBaseTableViewPrintable::findPageInfo(0, 0, cache);
    const auto *second = CBaseTableViewPrintable::findPageInfo(0, 1, cache);
    const auto *below = CBaseTableViewPrintable::findPageInfo(1, 0, cache);
    ASSERT_TRUE(first && second && below);
    EXPECT_EQ(first->rows.size(), perPage);
    // Neighbouring pages join without a gap or an overlap, so no row is lost or printed twice
    // between them.
    EXPECT_EQ(below->rows.first(), first->rows.last() + 1);
    EXPECT_EQ(second->columns.first(), first->columns.last() + 1);
    // Page column 1 has no row header: its content width is its columns only.
    int widths = 0;
    for (int visual : second->columns)
        widths += second->columnWidth(visual);
    EXPECT_EQ(second->contentWidth, widths);
    // Pages in the first page column print the row header, so its width is added to that of their
    // columns.
    EXPECT_EQ(first->contentWidth, sheet->printRowHeaderWidth() + [&] {
        int sum = 0;
        for (int visual : first->columns)
            sum += first->columnWidth(visual);
        return sum;
    }());
    EXPECT_LE(first->contentHeight, 600);
}

TEST_F(TablePrintTest, HiddenRowsTakeNoSpaceAndScalingResetsTheCaches) {
    layout(700, 600);
    // This call makes the sheet work out the last row, so the next check would get the old 120
    // back if hiding a row did not reset it.
    EXPECT_EQ(sheet->lastPrintRow(), 120);
    sheet->setRowHidden(120, true);
    EXPECT_EQ(sheet->lastPrintRow(), 119);  // a resize of the rows reset the cache
    sheet->setRowHidden(3, true);
    sheet->setScaling(sheet->scaling());
    sheet->createPrintCache(nullptr);
    const auto *first = CBaseTableViewPrintable::findPageInfo(0, 0, sheet->printCache());
    ASSERT_NE(first, nullptr);
    // A page lists visual row numbers, which have to be translated before they are compared with
    // the hidden model row.
    for (int visual : first->rows)
        EXPECT_NE(first->logicalRow(visual), 3);
    EXPECT_EQ(first->logicalRow(3), 4);  // visual row 3 is logical row 4

    // At 50 % twice the rows fit on a page.
    layout(700, 600, 50);
    EXPECT_EQ(sheet->verticalPagesCount(sheet->scaling(), 600, 0),
              (sheet->lastPrintRow() + 1 + rowsPerPage(600) - 1) / rowsPerPage(600));
}

TEST_F(TablePrintTest, CheckPrintableExplainsWhatDoesNotFit) {
    // checkPrintable() reports a misfit by throwing a QString. The helper returns the first line
    // of it, or an empty string when nothing was thrown.
    auto messageOf = [&] {
        try {
            sheet->checkPrintable();
        } catch (const QString &message) {
            return message.section(QLatin1Char('\n'), 0, 0);
        }
        return QString();
    };
    layout(700, 600);
    EXPECT_EQ(messageOf(), QString());
    // A column exactly as wide as the page less the row header is too wide.
    const int name = column(kPrintNameType);
    sheet->setColumnWidth(name, 700 - sheet->printRowHeaderWidth());
    EXPECT_EQ(messageOf(), QStringLiteral("The columns are to wide or there are too many columns to print per page."));
    // One pixel less fits. With a 40 px row header, 660 is refused and 659 is accepted.
    sheet->setColumnWidth(name, 699 - sheet->printRowHeaderWidth());
    EXPECT_EQ(messageOf(), QString());
    // The width goes back to a fitting one so that the next message can come from the rows alone.
    sheet->setColumnWidth(name, 170);
    sheet->verticalHeader()->resizeSection(5, 150);
    // The space under the column header is exactly the 150 px of row 5, and an exact fit is
    // refused for rows as it is for columns.
    layout(700, 150 + sheet->printColumnHeaderHeight());
    EXPECT_EQ(messageOf(), QStringLiteral("The rows are to tall or there are too many rows to print per page."));
    // The flag alone tells the sheet nothing, so the state change is announced as well. Row 5 is
    // still too tall, which shows that missing data is reported ahead of it.
    sheet->allEmpty = true;
    sheet->onModelStateIsChanged();
    EXPECT_EQ(messageOf(), QStringLiteral("There is no data for you to print"));
}

TEST_F(TablePrintTest, ACancelledCacheKeepsThePagesBuilt) {
    layout(700, 600);
    FakeProgress progress;
    progress.cancelAfterSteps = 2;
    sheet->createPrintCache(&progress);
    ASSERT_NE(sheet->printCache(), nullptr);
    EXPECT_EQ(sheet->printCache()->pages.size(), 3u);  // the third page reports the cancel
    // The range is the index of the last page, not the number of pages: six pages give 5.
    EXPECT_EQ(progress.range(), sheet->pageCount() - 1);
    // A cancelled cache still counts as filled until it is released.
    EXPECT_FALSE(sheet->isPrintCacheEmpty());
    sheet->releasePrintCache();
    EXPECT_TRUE(sheet->isPrintCacheEmpty());
}

TEST_F(TablePrintTest, PdfHasTheComputedPagesAndTheyAreNotBlank) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    const QString file = dir.file(QStringLiteral("sheet.pdf"));
    FakePrintUi ui;
    CPrintableObjRender render(sheet.get(), QStringLiteral("plan"));
    render.setUi(&ui);
    // An empty QPrinterInfo names no printer, so the test does not depend on one being installed.
    // The format and file name are set on the renderer's printer afterwards, and updateLayout()
    // follows once they are known.
    render.setPrinter(QPrinterInfo());
    render.printer()->setOutputFormat(QPrinter::PdfFormat);
    render.printer()->setOutputFileName(file);
    render.updateLayout();
    ASSERT_TRUE(render.isPrintable());
    // Read before the export, so the file is compared with what the layout promised.
    const int pages = sheet->horizontalPageCount() * sheet->verticalPageCount();
    EXPECT_GE(pages, 2);
    render.exportToPdf();
    EXPECT_TRUE(ui.warnings.isEmpty()) << ui.warnings.join('\n').toStdString();

    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(count.hasMatch()) << info.toStdString();
    EXPECT_EQ(count.captured(1).toInt(), pages);

    QDir().mkpath(QStringLiteral("shots"));
    const QString prefix = QStringLiteral("shots/table_print_page");
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), file, prefix});
    // pdftoppm pads the page number to the digits of the page count: page 1 is "-1" in a file of 6
    // pages and "-01" in one of 12.
    QImage page(prefix + QStringLiteral("-1.png"));
    if (page.isNull())
        page.load(prefix + QStringLiteral("-01.png"));
    ASSERT_FALSE(page.isNull());
    // Counts pixels of less than half lightness. More than one in 200 must be dark, so a page of
    // 500 by 700 pixels needs over 1750.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += page.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, page.width() * page.height() / 200);
}

}  // namespace

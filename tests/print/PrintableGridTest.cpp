#include "print/HtmlTableGenerator.h"
#include "storage/MessageError.h"
#include "print/Printable.h"
#include "print/PrintableTextDocument.h"
#include "print/PrintableView.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A chart with a fixed grid at 100 % that records the grid positions it paints.
class FakeChart : public CPrintable {
public:
    bool isTallerThanWide() override { return false; }
    QString title() override { return QStringLiteral("chart"); }
    QDate defaultDateFrom() override { return {}; }
    QDate defaultDateTo() override { return {}; }
    bool usesDateRange() override { return false; }

    QStringList painted;
    int rows = 3;
    int columns = 2;

protected:
    int rowCount(const QRect &) override { return rows; }
    int columnCount(const QRect &) override { return columns; }
    void paintGridPage(int row, int column, QPainter *, const QRect &) override {
        painted << QStringLiteral("%1,%2").arg(row).arg(column);
    }
};

// A sheet whose grid at 100 % is naturalColumns x naturalRows pages and shrinks with the scale.
class FakeSheet : public CPrintableView {
public:
    bool isTallerThanWide() override { return false; }
    QString title() override { return QStringLiteral("sheet"); }
    QDate defaultDateFrom() override { return QDate(2026, 1, 1); }
    QDate defaultDateTo() override { return QDate(2026, 12, 31); }
    bool usesDateRange() override { return dated; }

    QStringList painted;
    QList<QSize> fixedPages;  // when set, the grid is exactly these pages
    int fixedColumns = -1;
    int naturalColumns = 3;
    int naturalRows = 2;
    bool dated = false;
    int gridComputations = 0;
    NotesList notes;
    using CPrintableView::notesDocument;

protected:
    void computeDatedPageGrid(const QSize &size, const CPageScaling &scaling, const QDate &, const QDate &,
                              QList<QSize> &pages, int &columns) override {
        computePageGrid(size, scaling, pages, columns);
    }
    void computePageGrid(const QSize &size, const CPageScaling &scaling, QList<QSize> &pages, int &columns) override {
        ++gridComputations;
        if (!fixedPages.isEmpty()) {
            pages = fixedPages;
            columns = fixedColumns;
            return;
        }
        columns = int(std::ceil(naturalColumns * scaling.scaleFactor() - 1e-9));
        const int rows = int(std::ceil(naturalRows * scaling.scaleFactor() - 1e-9));
        for (int i = 0; i < columns * rows; ++i)
            pages << size;
    }
    void paintGridPage(int row, int column, QPainter *, const QRect &) override {
        painted << QStringLiteral("%1,%2").arg(row).arg(column);
    }
    void collectNotes(NotesList &out) override { out = notes; }
};

CPageScaling fitTo(quint32 wide, quint32 tall) {
    CPageScaling s;
    s.mode = 1;
    s.pagesWide = wide;
    s.pagesTall = tall;
    return s;
}

CPageScaling percent(quint32 value) {
    CPageScaling s;
    s.percent = value;
    return s;
}

QString manyParagraphs(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Paragraph %1 of the printed report.\n").arg(i);
    return text;
}

}  // namespace

TEST(PrintableChartTest, ScalesRowAndColumnCountsAndNumbersPagesRowByRow) {
    FakeChart chart;
    chart.setPageRect(QRect(0, 0, 500, 700));
    EXPECT_EQ(chart.pageCount(), 6);
    chart.paintPage(3, nullptr);
    chart.paintPage(4, nullptr);
    EXPECT_EQ(chart.painted, (QStringList{"1,1", "2,0"}));

    chart.setScaling(percent(50));
    EXPECT_EQ(chart.verticalPageCount(), 2);    // ceil(0.5 * 3)
    EXPECT_EQ(chart.horizontalPageCount(), 1);  // ceil(0.5 * 2)
    EXPECT_EQ(chart.pageCount(), 2);

    // Fit to one page across: the natural counts are the grid at 100 %.
    chart.setScaling(fitTo(1, 3));
    EXPECT_EQ(chart.horizontalPageCount(), 1);
    EXPECT_EQ(chart.scaling().naturalPagesWide, 2u);
    EXPECT_EQ(chart.verticalPageCount(), 2);  // ceil(0.5 * 3)
    chart.setPageRect(QRect(0, 0, 500, 700));
    EXPECT_EQ(chart.pageCount(), 2);
}

TEST(PrintableViewTest, PageGridRowsAndPositions) {
    FakeSheet sheet;
    sheet.fixedPages = QList<QSize>(5, QSize(100, 100));
    sheet.fixedColumns = 2;
    sheet.setPageRect(QRect(0, 0, 100, 100));
    EXPECT_EQ(sheet.horizontalPageCount(), 2);
    EXPECT_EQ(sheet.verticalPageCount(), 2);
    EXPECT_EQ(sheet.pageCount(), 5);
    sheet.paintPage(4, nullptr);
    sheet.paintPage(5, nullptr);  // beyond the last page: nothing
    EXPECT_EQ(sheet.painted, QStringList{"2,0"});
    sheet.paintPageAt(2, 0, nullptr);  // outside the 2 x 2 grid
    EXPECT_EQ(sheet.painted.size(), 1);

    FakeSheet wide;
    wide.fixedPages = QList<QSize>(1, QSize(100, 100));
    wide.fixedColumns = 3;
    wide.setPageRect(QRect(0, 0, 100, 100));
    EXPECT_EQ(wide.verticalPageCount(), 1);

    // A null rectangle changes nothing.
    const int computed = sheet.gridComputations;
    sheet.setPageRect(QRect());
    EXPECT_EQ(sheet.pageRect(), QRect(0, 0, 100, 100));
    sheet.pageCount();
    EXPECT_EQ(sheet.gridComputations, computed);
}

TEST(PrintableViewTest, FitToPagesMeasuresTheGridAtFullSize) {
    FakeSheet sheet;
    sheet.setPageRect(QRect(0, 0, 100, 100));
    EXPECT_EQ(sheet.pageCount(), 6);
    sheet.setScaling(fitTo(1, 1));
    EXPECT_EQ(sheet.scaling().naturalPagesWide, 3u);
    EXPECT_EQ(sheet.scaling().naturalPagesTall, 2u);
    EXPECT_EQ(sheet.scaling().pagesWide, 1u);
    EXPECT_EQ(sheet.pageCount(), 1);
    sheet.setScaling(fitTo(0, 2));  // 0 pages wide counts as 1
    EXPECT_EQ(sheet.scaling().pagesWide, 1u);
    EXPECT_EQ(sheet.pageCount(), 1);
    sheet.setScaling(fitTo(3, 2));
    EXPECT_EQ(sheet.pageCount(), 6);
}

TEST(PrintableViewTest, DateRangeKeepsTheEndGivenAsNull) {
    FakeSheet sheet;
    sheet.dated = true;
    sheet.setDateRange(QDate(2026, 3, 1), QDate(2026, 4, 1));
    sheet.setDateRange(QDate(), QDate(2026, 5, 1));
    EXPECT_EQ(sheet.dateFrom(), QDate(2026, 3, 1));
    EXPECT_EQ(sheet.dateTo(), QDate(2026, 5, 1));
}

TEST(PrintableViewTest, NotesTableShowsUserTextsAsText) {
    const CPrintableView::NotesList notes = {
        {QStringLiteral("<img src=x>"), QStringLiteral("first line\nsecond & last")},
        {QStringLiteral("No notes"), QString()},
        {QStringLiteral("Roof"), QStringLiteral("<b>not bold</b>")},
    };
    const QStringList expected = {
        "<table width=\"100%\">",
        "<tr>",
        "<td align=\"center\"><b>1</b></td>",
        "<td align=\"left\"><b>&lt;img src=x&gt;</b></td>",
        "</tr>",
        "<tr>",
        "<td></td>",
        "<td align=\"justify\">first line<br>second &amp; last</td>",
        "</tr>",
        "<tr><td colspan=\"2\"></td></tr>",
        "<hr width=\"100%\"/>",
        "<tr>",
        "<td align=\"center\"><b>2</b></td>",
        "<td align=\"left\"><b>Roof</b></td>",
        "</tr>",
        "<tr>",
        "<td></td>",
        "<td align=\"justify\">&lt;b&gt;not bold&lt;/b&gt;</td>",
        "</tr>",
        "</table>",
    };
    EXPECT_EQ(CPrintableView::notesTableLines(notes), expected);
    EXPECT_TRUE(CPrintableView::notesTableLines({{QStringLiteral("a"), QString()}}).isEmpty());
}

TEST(PrintableViewTest, NotesPagesFollowTheGrid) {
    FakeSheet sheet;
    sheet.setPageRect(QRect(0, 0, 400, 300));
    sheet.notes = {{QStringLiteral("<img src=x>"), manyParagraphs(40)}};
    sheet.setPrintNotes(true);
    ASSERT_TRUE(sheet.printNotes());
    const int notesPages = sheet.pageCount() - 6;
    EXPECT_GT(notesPages, 1);
    // The name was set as text: the document shows it literally.
    EXPECT_TRUE(sheet.notesDocument()->document()->toPlainText().contains(QStringLiteral("<img src=x>")));
    sheet.setPrintNotes(false);
    EXPECT_EQ(sheet.pageCount(), 6);

    FakeSheet silent;
    silent.setPageRect(QRect(0, 0, 400, 300));
    silent.notes = {{QStringLiteral("Task"), QString()}};
    silent.setPrintNotes(true);
    EXPECT_EQ(silent.pageCount(), 6);
}

TEST(PrintableTextDocumentTest, LaysOutAtTheScaleAndFitsOntoTheCallersPages) {
    CPrintableTextDocument text;
    EXPECT_EQ(text.pageCount(), 0);  // no page rectangle yet
    text.document()->setPlainText(manyParagraphs(60));
    text.setPageRect(QRect(0, 0, 400, 300));
    const int natural = text.pageCount();
    ASSERT_GE(natural, 3);

    text.setScaling(percent(200));
    EXPECT_DOUBLE_EQ(text.document()->textWidth(), 200.0);
    EXPECT_EQ(text.document()->pageSize(), QSizeF(200, 150));

    text.setScaling(fitTo(1, 1));
    EXPECT_EQ(text.scaling().naturalPagesTall, quint32(natural));
    EXPECT_DOUBLE_EQ(text.scaling().scaleFactor(), 1.0 / natural);
    EXPECT_EQ(text.pageCount(), 1);

    // The caller's pages tall are kept.
    text.setScaling(fitTo(1, 2));
    EXPECT_EQ(text.scaling().pagesTall, 2u);
    EXPECT_DOUBLE_EQ(text.scaling().scaleFactor(), 2.0 / natural);
    EXPECT_LE(text.pageCount(), 2);
}

TEST(PrintableTextDocumentTest, EmptyDocumentRefusesAndTextIsPaintedBlack) {
    CPrintableTextDocument text;
    try {
        text.checkPrintable();
        FAIL() << "an empty document printed";
    } catch (const CMessageError &error) {
        const QString message = error.message();
        EXPECT_EQ(message, QStringLiteral("There is no data for you to print"));
    }
    const QPalette saved = QGuiApplication::palette();
    QPalette red = saved;
    red.setColor(QPalette::Text, Qt::red);
    QGuiApplication::setPalette(red);
    text.document()->setHtml(QStringLiteral("<p style=\"font-size:40pt\">XXXXXXXX</p>"));
    text.setPageRect(QRect(0, 0, 400, 200));
    EXPECT_TRUE(text.checkPrintable());
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::red);
        text.paintPage(0, &painter);
    }
    QGuiApplication::setPalette(saved);
    int dark = 0, reddish = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            dark += c.lightness() < 100;
            reddish += c.red() > c.green() + 80;
        }
    }
    EXPECT_GT(dark, 100);
    EXPECT_EQ(reddish, 0);
}

TEST(PrintableTextDocumentTest, NarrowTableColumnsBreakBetweenWordsOnly) {
    // Ten columns on a narrow page: each heading wraps at spaces at most, never inside a word.
    CPrintableTextDocument text;
    QString row;
    for (int column = 0; column < 10; ++column)
        row += QStringLiteral("<th>Predecessors Names</th>");
    text.document()->setHtml(QStringLiteral("<table width=\"100%\" border=\"1\"><tr>") + row +
                             QStringLiteral("</tr></table>"));
    text.setPageRect(QRect(0, 0, 600, 800));
    text.pageCount();
    int headings = 0;
    for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
        if (!block.text().startsWith(QStringLiteral("Predecessors")))
            continue;
        ++headings;
        const QTextLayout *layout = block.layout();
        ASSERT_NE(layout, nullptr);
        for (int line = 0; line < layout->lineCount(); ++line) {
            const QTextLine shown = layout->lineAt(line);
            const QString part = block.text().mid(shown.textStart(), shown.textLength()).trimmed();
            EXPECT_TRUE(part == QStringLiteral("Predecessors") || part == QStringLiteral("Names") ||
                        part == QStringLiteral("Predecessors Names"))
                << part.toStdString();
        }
    }
    EXPECT_EQ(headings, 10);
}

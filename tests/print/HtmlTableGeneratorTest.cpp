/*
 * Compares the lines CHtmlTableGenerator puts out with the exact HTML expected. A test sets cells
 * and table properties first and then reads htmlLines, which gives the style sheet, the table tag,
 * the caption, the header row, the cells row by row and the footer row, leaving out the parts not
 * set. The attributes of the table tag have a fixed order, whatever the order of the setter calls.
 * The static helpers at the end need no table.
 */
#include "print/HtmlTableGenerator.h"

#include <gtest/gtest.h>

TEST(HtmlTableGeneratorTest, EmptyAndSmallTables) {
    CHtmlTableGenerator empty;
    // A table without rows still has its opening and closing tags, and the width of 100% is
    // written though nothing set it.
    EXPECT_EQ(empty.htmlLines(), (QStringList{"<table width=\"100%\">", "</table>"}));

    CHtmlTableGenerator table(1, 2);
    table.setCellText(0, 0, QStringLiteral("a"));
    table.setCellText(0, 1, QStringLiteral("b"));
    EXPECT_EQ(table.htmlLines(),
              (QStringList{"<table width=\"100%\">", "<tr>", "<td>a</td>", "<td>b</td>", "</tr>", "</table>"}));
    // html joins the same lines with newlines and puts none after the last.
    EXPECT_EQ(table.html(), table.htmlLines().join(QLatin1Char('\n')));
}

TEST(HtmlTableGeneratorTest, CellAttributesStylesAndFonts) {
    CHtmlTableGenerator table(2, 2);
    table.setCellText(0, 0, QStringLiteral("Name"));
    // Header cells are chosen by column and affect the first row only: (0, 0) becomes a th, while
    // (1, 0) below it stays a plain td.
    table.setHeaderCell(0);
    table.setHeaderCellBackground(0, QColor(0x12, 0xab, 0xef));
    // The width is written once, on the first cell of the first row; the cell below carries no
    // width.
    table.setFirstColumnWidth(80);
    table.setCellAlignment(0, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    // The newline in the text comes out as a br element inside the bold markup.
    table.setCellText(0, 1, QStringLiteral("one\ntwo"));
    table.setCellBold(0, 1);
    // A cell outside the 2 by 2 table is ignored: the table does not grow, and the text appears
    // nowhere in the result.
    table.setCellText(5, 5, QStringLiteral("ignored"));
    table.setCellText(1, 1, QStringLiteral("<img src=\"a.png\" />"));  // program markup is kept
    // Zero is a value of its own: border="0" is written, where a table whose border was never set
    // has no such attribute.
    table.setBorder(0);
    table.setCellPadding(2);
    table.setAlignment(Qt::AlignRight);
    table.setStyleSheet(QStringLiteral("td { color: black; }"));
    table.setCaption(QStringLiteral("Costs"));
    // The title style wraps the caption in font size 6, bold and italic; without it the caption is
    // bare text, as the test of clear shows.
    table.setCaptionTitleStyle();
    table.setCaptionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    EXPECT_EQ(table.htmlLines(), (QStringList{
                                     "<style type=\"text/css\">",
                                     "td { color: black; }",
                                     "</style>",
                                     "<table align=\"right\" width=\"100%\" border=\"0\" cellpadding=\"2\">",
                                     "<caption align=\"left\" valign=\"bottom\"><font size=\"6\"><b><i>Costs</i></b></font></caption>",
                                     "<tr>",
                                     "<th width=\"80\" bgcolor=\"#12abef\" align=\"center\" valign=\"middle\">Name</th>",
                                     "<td><b>one<br>two</b></td>",
                                     "</tr>",
                                     "<tr>",
                                     "<td></td>",
                                     "<td><img src=\"a.png\" /></td>",
                                     "</tr>",
                                     "</table>",
                                 }));
}

TEST(HtmlTableGeneratorTest, HeaderFooterRulesAndResizing) {
    CHtmlTableGenerator table(2, 2);
    table.setCellText(0, 0, QStringLiteral("kept"));
    table.setCellText(1, 1, QStringLiteral("dropped"));
    // The header and footer rows lie outside the cell grid: each is one cell spanning both
    // columns, and "kept" stays at (0, 0).
    table.setHeaderRowEnabled(true);
    table.setHeaderRowText(QStringLiteral("Head"));
    table.setHeaderRowAlignment(Qt::AlignCenter);
    table.setFooterRowEnabled(true);
    table.setFooterRowText(QStringLiteral("Foot"));
    table.addRuleAfterRow(0);
    table.addRuleAfterRow(2);  // not below the row count
    // A width over 100 does not get through: the table tag still says 100%.
    table.setWidth(150);
    // Each rule is two lines, an empty row spanning the columns and then the hr. Three are
    // expected: one from addRuleAfterRow(0), below "kept", and two that set the header and footer
    // rows off from the cells.
    EXPECT_EQ(table.htmlLines(), (QStringList{
                                     "<table width=\"100%\">",
                                     "<tr>",
                                     "<td colspan=\"2\" align=\"center\" valign=\"middle\">Head</td>",
                                     "</tr>",
                                     "<tr><td colspan=\"2\"></td></tr>",
                                     "<hr width=\"100%\"/>",
                                     "<tr>",
                                     "<td>kept</td>",
                                     "<td></td>",
                                     "</tr>",
                                     "<tr><td colspan=\"2\"></td></tr>",
                                     "<hr width=\"100%\"/>",
                                     "<tr>",
                                     "<td></td>",
                                     "<td>dropped</td>",
                                     "</tr>",
                                     "<tr><td colspan=\"2\"></td></tr>",
                                     "<hr width=\"100%\"/>",
                                     "<tr>",
                                     "<td colspan=\"2\">Foot</td>",
                                     "</tr>",
                                     "</table>",
                                 }));

    table.setSize(1, 1);  // shrinking deletes the cell at (1, 1)
    // Growing again adds empty cells, so the text lost at (1, 1) does not come back, while (0, 0)
    // lay inside the smaller size and keeps its text.
    table.setSize(2, 2);
    const QStringList grown = table.htmlLines();
    EXPECT_TRUE(grown.contains(QStringLiteral("<td>kept</td>")));
    EXPECT_FALSE(grown.contains(QStringLiteral("<td>dropped</td>")));

    table.setCaption(QStringLiteral("Title"));
    // clear removes the cells, the rules and the header and footer rows, but the caption set
    // before it stays.
    table.clear();
    EXPECT_EQ(table.htmlLines(),
              (QStringList{"<table width=\"100%\">", "<caption>Title</caption>", "</table>"}));
    table.setHeaderRowText(QStringLiteral("disabled"));  // no row: nothing happens
    // The three lines are the table tag, the caption and the closing tag, the same as before the
    // call.
    EXPECT_EQ(table.htmlLines().size(), 3);
}

TEST(HtmlTableGeneratorTest, FontElementAndTextHelpers) {
    CHtmlTableGenerator table(1, 1);
    table.setCellText(0, 0, QStringLiteral("x"));
    EXPECT_EQ(table.htmlLines().at(2), QStringLiteral("<td>x</td>"));
    table.setBackgroundColor(QColor(255, 255, 255));
    table.setBorderColor(QColor(1, 2, 3));
    table.setCellSpacing(0);
    // Color parts are padded to two hex digits, so (1, 2, 3) gives #010203. The spacing was set
    // last but is written before the colors.
    EXPECT_EQ(table.htmlLines().at(0),
              QStringLiteral("<table width=\"100%\" cellspacing=\"0\" bgcolor=\"#ffffff\" bordercolor=\"#010203\">"));

    EXPECT_EQ(CHtmlTableGenerator::imageTag(QStringLiteral(":/GUI/Bitmaps/task.png"), QStringLiteral("split task")),
              QStringLiteral("<img src=\":/GUI/Bitmaps/task.png\" alt=\"split task\" />"));
    // Without an alternative text the alt attribute is left out, not written empty.
    EXPECT_EQ(CHtmlTableGenerator::imageTag(QStringLiteral("a.png")), QStringLiteral("<img src=\"a.png\" />"));
    // 15 has its four lowest bits set, and all four styles come out, nested in a fixed order with
    // bold outermost.
    EXPECT_EQ(CHtmlTableGenerator::styledText(15, QStringLiteral("t")), QStringLiteral("<b><i><u><s>t</s></u></i></b>"));
    EXPECT_EQ(CHtmlTableGenerator::italic(QStringLiteral("t")), QStringLiteral("<i>t</i>"));
}

// The workbook model enters and shows cells as a spreadsheet does, in the "." and "," locales.

#include "plugins/spreadsheet/Workbook.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// One entry and what the sheet must give back for it. The formula and value keep the "." decimal
// in both locales, while the text follows the locale: "2,5" entered in the German one gives
// formula and value "2.5" but text "2,5d".
struct ModelCase {
    // A string goes through the locale's reading of typed input, while a number is already a
    // number and needs no parsing.
    QVariant entered;
    QString format;  // set after entering; empty: none
    WorkbookCell::Kind kind;
    const char *formula;
    const char *text;
    const char *value;
};

// Runs the cases on one sheet, each in a row of its own in column 2, so a format set for one case
// cannot reach the next. The locale must be set before the call, since both entering and showing
// depend on it.
void checkCases(const std::vector<ModelCase> &cases) {
    Worksheet sheet(QStringLiteral("S"));
    int row = 1;
    for (const ModelCase &c : cases) {
        sheet.setFormulaR1C1(row, 2, c.entered);
        if (!c.format.isEmpty())
            sheet.setNumberFormat(row, 2, c.format);
        // Stops before the null pointer would be used below. It also requires that entering an
        // empty string leaves a cell that can be looked up, with kind Empty. A failure leaves this
        // function at once and skips the remaining cases.
        ASSERT_NE(sheet.cell(row, 2), nullptr);
        EXPECT_EQ(sheet.cell(row, 2)->kind, c.kind) << c.entered.toString().toStdString();
        EXPECT_EQ(sheet.formulaR1C1(row, 2), QString::fromUtf8(c.formula)) << c.entered.toString().toStdString();
        EXPECT_EQ(sheet.text(row, 2), QString::fromUtf8(c.text)) << c.entered.toString().toStdString();
        EXPECT_EQ(sheet.value(row, 2), QString::fromUtf8(c.value)) << c.entered.toString().toStdString();
        ++row;
    }
}

}  // namespace

// The default locale is shared by the whole process, so a test that changes it must put it back or
// later tests would read numbers differently.
class LocaleModel : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(m_saved); }
    // A default-constructed QLocale takes the default in force at that moment. The fixture is
    // built anew before each test body, so this holds the locale from before the change.
    QLocale m_saved;
};

TEST_F(LocaleModel, EnteredCellsInThePointLocale) {
    QLocale::setDefault(QLocale::c());
    // "#" shows no digit where there is nothing to show, but the decimal point stays: 3 becomes
    // "3.d" and 0 becomes ".d".
    const QString days = QStringLiteral("#.###\"d\"");
    // Input that only resembles a number or date must stay text: a lone "%", "nan", "2,5" in this
    // locale, and month 13. "=1+1" is kept as typed and not calculated. "12.5%" is stored as 0.125
    // and shown with two decimals, and 9876543210 is beyond 32 bits. 2010.03.28 02:30:00 lies in
    // the hour that Central European clocks skipped, yet must come back unshifted. The "_)" in the
    // last format leaves the trailing space in "12.50 ".
    checkCases({
        {QStringLiteral("2.5"), days, WorkbookCell::Number, "2.5", "2.5d", "2.5"},
        {QStringLiteral("2.99"), QStringLiteral("#.###\"d?\""), WorkbookCell::Number, "2.99", "2.99d?", "2.99"},
        {QStringLiteral("3"), days, WorkbookCell::Number, "3", "3.d", "3"},
        {QStringLiteral("0"), days, WorkbookCell::Number, "0", ".d", "0"},
        {QStringLiteral("150%"), {}, WorkbookCell::Number, "1.5", "150%", "1.5"},
        {QStringLiteral("12.5%"), {}, WorkbookCell::Number, "0.125", "12.50%", "0.125"},
        {QStringLiteral("%"), {}, WorkbookCell::Text, "%", "%", "%"},
        {QStringLiteral("5 kg"), {}, WorkbookCell::Text, "5 kg", "5 kg", "5 kg"},
        {QStringLiteral("9876543210"), {}, WorkbookCell::Number, "9876543210", "9876543210", "9876543210"},
        {QStringLiteral("2010.05.03 08:00:00"), {}, WorkbookCell::Date, "2010-05-03T08:00:00", "2010.05.03 08:00:00", "2010-05-03T08:00:00"},
        {QStringLiteral("2010.03.28 02:30:00"), {}, WorkbookCell::Date, "2010-03-28T02:30:00", "2010.03.28 02:30:00", "2010-03-28T02:30:00"},
        {QStringLiteral("2010.10.17 00:30:00"), {}, WorkbookCell::Date, "2010-10-17T00:30:00", "2010.10.17 00:30:00", "2010-10-17T00:30:00"},
        {QStringLiteral("2010.13.03 08:00:00"), {}, WorkbookCell::Text, "2010.13.03 08:00:00", "2010.13.03 08:00:00", "2010.13.03 08:00:00"},
        {QStringLiteral("=1+1"), {}, WorkbookCell::Text, "=1+1", "=1+1", "=1+1"},
        {QStringLiteral("nan"), {}, WorkbookCell::Text, "nan", "nan", "nan"},
        {QStringLiteral("2,5"), {}, WorkbookCell::Text, "2,5", "2,5", "2,5"},
        {12.5, QStringLiteral("#,##0.00_);(#,##0.00)"), WorkbookCell::Number, "12.5", "12.50 ", "12.5"},
        {1234567.891, QStringLiteral("#,##0.00_);(#,##0.00)"), WorkbookCell::Number, "1234567.891", "1,234,567.89 ", "1234567.891"},
        {7, {}, WorkbookCell::Number, "7", "7", "7"},
        {QString(), {}, WorkbookCell::Empty, "", "", ""},
    });
}

TEST_F(LocaleModel, EnteredCellsInTheCommaLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString days = QStringLiteral("#.###\"d\"");
    // "1.234" stays text: the group separator is not accepted in typed input. The format itself is
    // written with "," and "." in either locale, and only the shown text swaps them, giving
    // "1.234.567,89 ".
    checkCases({
        {QStringLiteral("2,5"), days, WorkbookCell::Number, "2.5", "2,5d", "2.5"},
        {QStringLiteral("150%"), {}, WorkbookCell::Number, "1.5", "150%", "1.5"},
        {QStringLiteral("1.234"), {}, WorkbookCell::Text, "1.234", "1.234", "1.234"},
        {QStringLiteral("3"), days, WorkbookCell::Number, "3", "3,d", "3"},
        {1234567.891, QStringLiteral("#,##0.00_);(#,##0.00)"), WorkbookCell::Number, "1234567.891", "1.234.567,89 ", "1234567.891"},
    });
}

TEST(WorkbookModel, UsedRangeAddressesAndBounds) {
    Worksheet sheet(QStringLiteral("S"));
    // An empty sheet still reports one row, not zero.
    EXPECT_EQ(sheet.usedRange().rowCount, 1);
    sheet.setFormulaR1C1(3, 2, QStringLiteral("x"));
    sheet.setFormulaR1C1(5, 4, 1);
    sheet.setBold(9, 9, true);  // formatting alone does not widen the used range
    // The range is the box around the two entered cells: rows 3 to 5 and columns 2 to 4, three of
    // each. The bold cell at 9, 9 stays outside.
    const UsedRange range = sheet.usedRange();
    EXPECT_EQ(range.firstRow, 3);
    EXPECT_EQ(range.firstColumn, 2);
    EXPECT_EQ(range.rowCount, 3);
    EXPECT_EQ(range.columnCount, 3);
    EXPECT_EQ(sheet.formulaR1C1(5, 5), QString());  // past the last column: empty
    // A far cell widens the used range without making its row wide.
    Worksheet far(QStringLiteral("F"));
    far.setFormulaR1C1(2, 3, QStringLiteral("a"));
    far.setFormulaR1C1(4, 16384, QStringLiteral("far"));
    EXPECT_EQ(far.usedRange().columnCount, 16384 - 3 + 1);
    EXPECT_EQ(far.usedRange().rowCount, 3);
    EXPECT_EQ(far.text(4, 16384), QStringLiteral("far"));
    // A row is a list of column and cell pairs, so its size counts stored cells, and a position in
    // it is not a column number.
    ASSERT_EQ(far.row(4).size(), size_t(1));  // the row holds its one cell, not the columns before it
    EXPECT_EQ(far.row(4).front().first, 16384);
    EXPECT_EQ(far.cellCount(), 2);
    EXPECT_EQ(sheet.cell(100, 100), nullptr);

    int row = 0;
    int column = 0;
    EXPECT_TRUE(Worksheet::parseAddress(QStringLiteral("B7"), &row, &column));
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 2);
    // The last valid cell. The letters count in base 26 with A as 1: 24 * 676 + 6 * 26 + 4 =
    // 16384.
    EXPECT_TRUE(Worksheet::parseAddress(QStringLiteral("XFD1048576"), &row, &column));
    EXPECT_EQ(column, 16384);
    // XFE is column 16385 and 1048577 is one row too many. Rows start at 1, letters must be
    // capitals and come first, both parts are required, and nothing may follow the digits.
    for (const char *bad : {"XFE1", "A0", "A1048577", "7B", "b7", "", "A", "A1x"})
        EXPECT_FALSE(Worksheet::parseAddress(QString::fromLatin1(bad), &row, &column)) << bad;
    EXPECT_EQ(Worksheet::columnName(1), QStringLiteral("A"));
    EXPECT_EQ(Worksheet::columnName(27), QStringLiteral("AA"));
    EXPECT_EQ(Worksheet::columnName(16384), QStringLiteral("XFD"));
    // The limits are inclusive: row 1048576, column 16384 and 32767 characters are the last
    // accepted, and one more throws.
    EXPECT_THROW(sheet.setFormulaR1C1(1048577, 1, 1), std::out_of_range);
    EXPECT_THROW(sheet.setFormulaR1C1(1, 16385, 1), std::out_of_range);
    EXPECT_THROW(sheet.setFormulaR1C1(1, 1, QString(32768, u'x')), std::length_error);
    EXPECT_NO_THROW(sheet.setFormulaR1C1(1, 1, QString(32767, u'x')));
}

TEST(WorkbookModel, FontsWidthsAndSheets) {
    Workbook book;
    Worksheet &info = book.addSheet(QStringLiteral("Info_Table"));
    // A cell that was never touched answers with the default size, so a caller can read it and add
    // to it, as the next line does.
    EXPECT_DOUBLE_EQ(info.fontSize(1, 1), 11);
    info.setFontSize(1, 1, info.fontSize(1, 1) + 2);
    EXPECT_DOUBLE_EQ(info.fontSize(1, 1), 13);
    info.setColumnWidth(2, 1.5);
    EXPECT_DOUBLE_EQ(info.columnWidth(2), 1.5);
    // 0 means that no width was set for the column.
    EXPECT_DOUBLE_EQ(info.columnWidth(3), 0);
    // Sheet names are matched without regard to case, and the lookup returns the same object that
    // addSheet handed out, not a copy.
    EXPECT_EQ(book.sheet(QStringLiteral("info_table")), &info);
    EXPECT_EQ(book.sheet(QStringLiteral("Other")), nullptr);
}

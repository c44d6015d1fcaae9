// The read-back of a written .xlsx file: the file is whole only when every part is complete XML and
// each worksheet holds the cells written to it. A temporary file of the writer cut short leaves a
// part that ends early, one left empty, or a sheet that ends cleanly after fewer rows.

#include "SpreadsheetTestSupport.h"

#include "plugins/spreadsheet/XlsxPartsCheck.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMap>
#include <QString>

#include <vector>

using namespace SpreadsheetTest;

namespace {

const QByteArray kRows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>ID</t></is></c><c r="B1"><v>1</v></c></row>)"
                         R"(<row r="2"><c r="A2" t="inlineStr"><is><t>Dig</t></is></c></row>)";

}  // namespace

TEST(XlsxPartsCheck, OnlyAFileWithEveryPartWholeAndEveryCellPasses) {
    QMap<QString, QByteArray> cutShort = minimalParts(kRows);
    cutShort[QStringLiteral("xl/worksheets/sheet1.xml")].chop(20);
    QMap<QString, QByteArray> emptyPart = minimalParts(kRows);
    emptyPart[QStringLiteral("xl/workbook.xml")].clear();
    const struct {
        const char *name;
        QByteArray bytes;
        std::vector<qint64> cells;
        bool whole;
    } cases[] = {
        {"every part whole", makeXlsx(minimalParts(kRows)), {3}, true},
        {"stored without compression", makeXlsx(minimalParts(kRows), false), {3}, true},
        {"a sheet ending cleanly after its first row", makeXlsx(minimalParts(kRows)), {4}, false},
        {"a sheet cut short", makeXlsx(cutShort), {3}, false},
        {"a part left empty", makeXlsx(emptyPart), {3}, false},
        {"a sheet written and missing", makeXlsx(minimalParts(kRows)), {3, 1}, false},
        {"no zip", QByteArray("PK\x03\x04 not a zip"), {3}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("plan.xlsx"));
        ASSERT_TRUE(kvt::test::writeFile(path, c.bytes));
        EXPECT_EQ(xlsxPartsComplete(path, c.cells), c.whole);
    }
}

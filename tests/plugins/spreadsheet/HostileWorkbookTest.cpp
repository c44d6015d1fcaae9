// Workbooks the import refuses: a message naming the part, sheet or cell, and no tree.

#include "SpreadsheetTestSupport.h"

#include "plugins/spreadsheet/WorkbookRefusal.h"
#include "plugins/spreadsheet/XlsExporter.h"
#include "plugins/spreadsheet/XlsxReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace SpreadsheetTest;

namespace {

// Imports the bytes from an .xlsx file; the refusal's message, or "accepted".
QString importMessage(const QByteArray &data, CXmlNode *root) {
    return importRefusal(data, QStringLiteral("hostile.xlsx"), root);
}

const QByteArray kHeader = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>ID</t></is></c></row>)";

}  // namespace

TEST(HostileWorkbook, RefusedWithAMessageAndNoTree) {
    const QByteArray big(10 << 20, 'x');
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<x>";
    struct Case {
        const char *what;
        QByteArray sheet;
        QByteArray strings;
        const char *message;
    } const cases[] = {
        {"formula", kHeader + R"(<row r="2"><c r="B2"><f>1+1</f><v>2</v></c></row>)", {}, "cell B2 holds a formula"},
        {"shared formula", kHeader + R"(<row r="2"><c r="C2"><v>2</v><f t="shared" si="0"/></c></row>)", {}, "cell C2 holds a formula"},
        {"10 MB cell", kHeader + "<row r=\"2\"><c r=\"H2\" t=\"inlineStr\"><is><t>" + big + "</t></is></c></row>", {}, "32,767"},
        {"10 MB shared text", kHeader + R"(<row r="2"><c r="H2" t="s"><v>0</v></c></row>)", "<si><t>" + big + "</t></si>", "32,767"},
        {"number holding text", kHeader + R"(<row r="2"><c r="A2" t="n"><v>abc</v></c></row>)", {}, "cell A2 is stored as a number"},
        {"truth value holding 7", kHeader + R"(<row r="2"><c r="A2" t="b"><v>7</v></c></row>)", {}, "cell A2 is stored as a truth value"},
        {"missing shared text", kHeader + R"(<row r="2"><c r="A2" t="s"><v>5</v></c></row>)", {}, "cell A2 refers to a shared text"},
        {"unknown type", kHeader + R"(<row r="2"><c r="A2" t="zz"><v>5</v></c></row>)", {}, "unknown type"},
        {"row past the sheet", kHeader + R"(<row r="1048577"><c t="inlineStr"><is><t>x</t></is></c></row>)", {}, "1,048,576"},
        {"column past the sheet", kHeader + R"(<row r="2"><c r="XFE2"><v>1</v></c></row>)", {}, "16,384"},
        {"deep XML", kHeader + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is>" + deep + "</is></c></row>", {}, "nested more than"},
        {"not well-formed", kHeader + "<row r=\"2\"><c r=\"A2\">", {}, "not well-formed"},
    };
    for (const Case &c : cases) {
        CXmlNode root = treeFromXml("<xml><Kept/></xml>");
        const QString message = importMessage(makeXlsx(minimalParts(c.sheet, c.strings)), &root);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.what << ": " << message.toStdString();
        EXPECT_EQ(root.childCount(), 1u) << c.what;  // the root as it was
    }
}

TEST(HostileWorkbook, DeclarationsBombsLiesAndDamagedArchives) {
    CXmlNode root = treeFromXml("<xml><Kept/></xml>");
    QMap<QString, QByteArray> parts = minimalParts(kHeader);
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] =
        R"(<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]><worksheet><sheetData><row r="2"><c t="inlineStr"><is><t>&b;</t></is></c></row></sheetData></worksheet>)";
    EXPECT_TRUE(importMessage(makeXlsx(parts), &root).contains(QStringLiteral("document type declaration")));

    // 40 MB of blanks packed to a few kilobytes.
    parts = minimalParts(kHeader + QByteArray(40 << 20, ' '));
    EXPECT_TRUE(importMessage(makeXlsx(parts), &root).contains(QStringLiteral("times its packed size")));

    // An entry whose stored sizes claim less than it holds (stored, so the data stays readable).
    parts = minimalParts(kHeader + R"(<row r="2"><c r="A2" t="inlineStr"><is><t>lying</t></is></c></row>)");
    QByteArray lying = makeXlsx(parts, false);
    const QByteArray sheetName = "xl/worksheets/sheet1.xml";
    for (qsizetype at = lying.indexOf("PK\x01\x02"); at >= 0; at = lying.indexOf("PK\x01\x02", at + 4)) {
        if (lying.mid(at + 46, sheetName.size()) == sheetName) {
            quint32 size = 0;
            memcpy(&size, lying.constData() + at + 24, 4);
            size -= 20;
            memcpy(lying.data() + at + 24, &size, 4);
            memcpy(lying.data() + at + 20, &size, 4);
        }
    }
    const QString lie = importMessage(lying, &root);
    EXPECT_NE(lie, QStringLiteral("accepted"));
    EXPECT_TRUE(lie.contains(QStringLiteral("sheet1.xml")) || lie.contains(QStringLiteral("not a readable"))) << lie.toStdString();

    // A written workbook cut in half, and an .xls file.
    QTemporaryDir dir;
    CXmlNode tree = treeFromXml(sampleProjectXml());
    XlsExporter exporter(&tree);
    ASSERT_TRUE(exporter.exportTo(dir.filePath(QStringLiteral("plan.xlsx"))));
    QFile written(dir.filePath(QStringLiteral("plan.xlsx")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray whole = written.readAll();
    EXPECT_TRUE(importMessage(whole.left(whole.size() / 2), &root).contains(QStringLiteral("not a readable .xlsx workbook")));
    // An .xls signature over nothing an .xls holds goes to the .xls reader, which says what is wrong.
    EXPECT_TRUE(importMessage(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0'), &root)
                    .startsWith(QStringLiteral("The workbook cannot be imported: the file is damaged.")));
    EXPECT_THROW(XlsxReader::readData(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0')), XlsxError);
    EXPECT_EQ(root.childCount(), 1u);
    EXPECT_THROW(XlsxReader::readData(QByteArray()), XlsxError);

    // Thousands of rows each with a cell in the last column read without wide rows.
    QByteArray farRows;
    for (int row = 2; row < 5000; ++row)
        farRows += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"XFD" + QByteArray::number(row) + "\"><v>1</v></c></row>";
    const Workbook far = XlsxReader::readData(makeXlsx(minimalParts(kHeader + farRows)));
    EXPECT_EQ(far.sheetAt(0).usedRange().columnCount, 16384);
    EXPECT_EQ(far.sheetAt(0).formulaR1C1(4999, 16384), QStringLiteral("1"));
    EXPECT_THROW(XlsxReader::readData(QByteArray("PK\x03\x04garbage")), XlsxError);
}

// The bound on the cells both readers store: a cell written again counts once, and the first cell
// past the bound refuses the workbook naming its sheet and row.
TEST(HostileWorkbook, TheCellPastTheBoundIsRefusedNamingItsSheetAndRow) {
    Worksheet sheet(QStringLiteral("Task_Table"));
    WorkbookCell cell;
    cell.kind = WorkbookCell::Number;
    cell.number = 1;
    qsizetype cells = XlsxReader::kMaxCells - 1;
    WorkbookRefusal::storeCounted(sheet, 2, 1, cell, cells);
    WorkbookRefusal::storeCounted(sheet, 2, 1, cell, cells);
    EXPECT_EQ(cells, XlsxReader::kMaxCells);
    QString message;
    try {
        WorkbookRefusal::storeCounted(sheet, 3, 1, cell, cells);
    } catch (const XlsxError &error) {
        message = QString::fromUtf8(error.what());
    }
    EXPECT_EQ(message, QStringLiteral("The workbook holds more than 4,000,000 cells in the sheets read (sheet \"Task_Table\", "
                                      "row 3); split it into smaller workbooks."));
}

// The workbook export: the four sheets as the model holds them, and the written .xlsx as openpyxl
// and LibreOffice read it.

#include "SpreadsheetTestSupport.h"

#include "plugins/spreadsheet/XlsExporter.h"
#include "plugins/spreadsheet/XlsxReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

using namespace SpreadsheetTest;

namespace {

// Prints one JSON object with the sheet names, the cells keyed like "Task_Table!C2" and the column
// widths. Dates are turned into ISO text because json cannot write a datetime, and cells without a
// value are left out.
const char kOpenpyxlDump[] = R"(
import json, sys, openpyxl, datetime
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": book.sheetnames, "cells": {}, "widths": {}}
for ws in book.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value.isoformat() if isinstance(c.value, datetime.datetime) else c.value
            out["cells"][ws.title + "!" + c.coordinate] = {"v": v, "t": c.data_type, "f": c.number_format,
                "b": bool(c.font.b), "sz": float(c.font.sz or 0), "wrap": bool(c.alignment.wrap_text)}
    for key, dim in ws.column_dimensions.items():
        if dim.width:
            out["widths"][ws.title + "!" + key] = dim.width
print(json.dumps(out))
)";

// Gives the text a cell displays, not its stored value. Rows and columns count from 1, so "D2" is
// row 2, column 4.
QString cellText(Worksheet &sheet, const char *address) {
    int row = 0;
    int column = 0;
    Worksheet::parseAddress(QString::fromLatin1(address), &row, &column);
    return sheet.text(row, column);
}

}  // namespace

TEST(WorkbookExport, SheetsRowsAndSkipRules) {
    // The default locale belongs to the whole process and other tests change it, so it is set
    // here; the expected texts need a decimal point.
    QLocale::setDefault(QLocale::c());
    CXmlNode tree = treeFromXml(sampleProjectXml());
    XlsExporter exporter(&tree);
    exporter.buildWorkbook();
    // A reference into the exporter, which therefore has to outlive it.
    const Workbook &book = exporter.workbook();
    ASSERT_EQ(book.sheetCount(), 4);
    EXPECT_EQ(book.sheetAt(0).name(), QStringLiteral("Task_Table"));
    EXPECT_EQ(book.sheetAt(3).name(), QStringLiteral("Info_Table"));
    // A copy, since cellText takes a sheet it may change and the workbook is const here.
    Worksheet tasks = book.sheetAt(0);
    // ID 0 is skipped: ID 1 takes row 2.
    const std::vector<std::pair<const char *, const char *>> expected = {
        {"A1", "ID"}, {"H1", "Notes"}, {"A2", "1"}, {"B2", "Design & plan"}, {"C2", "2.5d"}, {"D2", "2010.05.03 08:00:00"},
        {"F2", ""}, {"G2", "1"}, {"H2", "Grüße <b> & more"}, {"C3", "3.d?"}, {"F3", "1"}, {"C4", "16.h"}, {"F4", "1SS;2FF"},
        {"A5", ""}};
    // Link types show as suffixes: type 1 gives the bare ID "1" in F3, while types 3 and 0 give
    // "1SS;2FF" in F4. The format #.### keeps its point when there are no decimals, hence "3.d?"
    // for 3 estimated days.
    for (const auto &[address, text] : expected)
        EXPECT_EQ(cellText(tasks, address), QString::fromUtf8(text)) << address;
    // The same cell as D2 above: its value stays ISO text while its displayed text follows the
    // date format.
    EXPECT_EQ(tasks.value(2, 4), QStringLiteral("2010-05-03T08:00:00"));

    // MaxUnits 1.5 shows as 150%, and the material resource has a label but no maximum. CostPerUse
    // counts hundredths, so 230 becomes 2.30; the trailing space comes from the "_)" in the number
    // format.
    Worksheet resources = book.sheetAt(1);
    const std::vector<std::pair<const char *, const char *>> resourceCells = {
        {"D2", "Work"}, {"I2", "150%"}, {"J2", "10.5"}, {"K2", "12.50 "}, {"D3", "Material"}, {"I3", ""}, {"E3", "kg"}, {"K3", "2.30 "}};
    for (const auto &[address, text] : resourceCells)
        EXPECT_EQ(cellText(resources, address), QString::fromUtf8(text)) << address;
    // K2 holds a real number, 1250 / 100, so the spreadsheet can calculate with it.
    EXPECT_DOUBLE_EQ(resources.cell(2, 11)->number, 12.5);

    // PT20H30M0S reads as 20.5 hrs and one unit as 100%. For a material, both work and units show
    // the quantity with its label, so 5 units of Cement give "5 kg" twice.
    Worksheet assignments = book.sheetAt(2);
    // The assignment of resource -65535 takes no row.
    const std::vector<std::pair<const char *, const char *>> assignmentCells = {
        {"A2", "Design & plan"}, {"C2", "50%"}, {"D2", "20.5 hrs"}, {"E2", "100%"}, {"A3", "Build"}, {"B3", "Cement"},
        {"D3", "5 kg"}, {"E3", "5 kg"}, {"A4", ""}};
    for (const auto &[address, text] : assignmentCells)
        EXPECT_EQ(cellText(assignments, address), QString::fromUtf8(text)) << address;

    Worksheet info = book.sheetAt(3);
    EXPECT_TRUE(info.cell(1, 1)->bold);
    EXPECT_DOUBLE_EQ(info.fontSize(1, 1), 13);
    EXPECT_TRUE(info.cell(3, 1)->wrap);
    // The number is larger than 32 bits hold (4294967295 at most), and must come out with all its
    // digits and no exponent.
    EXPECT_EQ(info.formulaR1C1(1, 4), QStringLiteral("9876543210"));
    EXPECT_DOUBLE_EQ(info.columnWidth(2), 1.5);
}

TEST(WorkbookExport, ProjectWithoutListsGivesHeaderRowsOnly) {
    // Project sits inside an xml element here, whereas the sample has it outermost; the exporter
    // has to find it in both places.
    CXmlNode tree = treeFromXml("<xml><Project><Name>p</Name></Project></xml>");
    XlsExporter exporter(&tree);
    exporter.buildWorkbook();
    // The heading counts of the task, resource and assignment sheets in sheet order. The loop
    // stops before the fourth sheet, which holds no project list.
    const int columns[] = {8, 12, 5};
    for (int i = 0; i < 3; ++i) {
        const UsedRange range = exporter.workbook().sheetAt(i).usedRange();
        EXPECT_EQ(range.rowCount, 1) << i;
        EXPECT_EQ(range.columnCount, columns[i]) << i;
    }
}

TEST(WorkbookExport, RefusesTreesWithoutProjectAndWritesXlsTargets) {
    QTemporaryDir dir;
    // The tree has a Tasks element but no Project above it, so it is refused for the missing
    // Project and not for being empty.
    CXmlNode empty = treeFromXml("<Other><Tasks/></Other>");
    XlsExporter exporter(&empty);
    try {
        exporter.exportTo(dir.filePath(QStringLiteral("out.xlsx")));
        // Reached when exportTo returns normally; FAIL then leaves the test.
        FAIL() << "no exception";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "Document is empty or does not have a correct format.");
    }
    // A refused export must not leave even an empty file at the target.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.xlsx"))));
    CXmlNode tree = treeFromXml(sampleProjectXml());
    XlsExporter xls(&tree);
    // Here the .xls name is checked for being accepted and written; the content is not read back.
    EXPECT_TRUE(xls.exportTo(dir.filePath(QStringLiteral("out.xls"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out.xls"))));
    // The tree read is never changed by the export.
    EXPECT_EQ(QByteArray(tree.toString().c_str()), QByteArray(treeFromXml(sampleProjectXml()).toString().c_str()));
}

TEST(WorkbookExport, FailedSaveKeepsTheTargetAndSaysSo) {
    QTemporaryDir dir;
    CXmlNode tree = treeFromXml(sampleProjectXml());
    XlsExporter exporter(&tree);
    // The parent folder does not exist. The same exporter is used again below, so a failed save
    // must leave it able to export.
    EXPECT_THROW(exporter.exportTo(dir.filePath(QStringLiteral("missing/out.xlsx"))), std::runtime_error);
    const QString target = dir.filePath(QStringLiteral("plan.xlsx"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Three bytes of old content: a size above 3 after the save shows that they were replaced.
    old.write("old");
    old.close();
    EXPECT_TRUE(exporter.exportTo(target));  // an existing file is replaced by a good save
    EXPECT_GT(QFileInfo(target).size(), 3);
    // Hidden files are counted too, since a temporary file may have a name starting with a dot.
    // The one entry is plan.xlsx.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left

    // A text other than a note longer than a cell holds is cut to the cell and named as a note is:
    // the save goes on.
    QByteArray xml = sampleProjectXml();
    // 40,000 characters exceed the 32,767 that a spreadsheet cell can hold.
    xml.replace("<Group>Dev</Group>", "<Group>" + QByteArray(40000, 'n') + "</Group>");
    CXmlNode longGroup = treeFromXml(xml);
    XlsExporter cutting(&longGroup);
    EXPECT_TRUE(cutting.exportTo(target));
    // Row 2, column 6 is F2, the Group of the first resource. The workbook kept by the exporter
    // already has the cut text, so it matches what was written.
    EXPECT_EQ(cutting.workbook().sheet(QStringLiteral("Resource_Table"))->text(2, 6), QString(32767, u'n'));
    // The entry gives the cell and the length before the cut, so a user can tell how much was
    // lost.
    EXPECT_TRUE(cutting.changes().join(u'\n').contains(QStringLiteral("Resource_Table!F2 (40,000 characters)")))
        << cutting.changes().join(u'\n').toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(WorkbookExport, OpenpyxlReadsSheetsValuesTypesFormatsFontsWidthsAndWrap) {
    if (!hasOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/deps installs it)";
    // German writes 2.5 as "2,5"; a number formatted with the default locale during the export
    // would therefore show up as a wrong value below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // the file must not depend on it
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    CXmlNode tree = treeFromXml(sampleProjectXml());
    XlsExporter exporter(&tree);
    ASSERT_TRUE(exporter.exportTo(path));
    QLocale::setDefault(QLocale::c());
    QString error;
    const QByteArray json = runPython(QString::fromLatin1(kOpenpyxlDump), {path}, &error);
    // A null array means that the script failed, and error then holds what Python printed.
    ASSERT_FALSE(json.isNull()) << error.toStdString();
    const QJsonObject dump = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(dump[QStringLiteral("sheets")].toArray(),
              QJsonArray({QStringLiteral("Task_Table"), QStringLiteral("Resource_Table"), QStringLiteral("Assignment_Table"), QStringLiteral("Info_Table")}));
    const QJsonObject cells = dump[QStringLiteral("cells")].toObject();
    // A key that is not in the dump gives an empty object, whose values read as 0, "" or false, so
    // a missing cell fails the comparisons with real values instead of stopping the test.
    auto cell = [&](const char *key) { return cells[QString::fromLatin1(key)].toObject(); };
    // The duration is the plain number 2.5 of type "n"; the unit lives in the number format alone.
    // An estimated duration differs by the "d?" in its format.
    EXPECT_EQ(cell("Task_Table!C2")[QStringLiteral("v")].toDouble(), 2.5);
    EXPECT_EQ(cell("Task_Table!C2")[QStringLiteral("t")].toString(), QStringLiteral("n"));
    EXPECT_EQ(cell("Task_Table!C2")[QStringLiteral("f")].toString(), QStringLiteral("#.###\"d\""));
    EXPECT_EQ(cell("Task_Table!C3")[QStringLiteral("f")].toString(), QStringLiteral("#.###\"d?\""));
    EXPECT_EQ(cell("Task_Table!B2")[QStringLiteral("v")].toString(), QStringLiteral("Design & plan"));
    EXPECT_EQ(cell("Task_Table!H2")[QStringLiteral("v")].toString(), QStringLiteral("Grüße <b> & more"));
    EXPECT_EQ(cell("Task_Table!D2")[QStringLiteral("v")].toString(), QStringLiteral("2010-05-03T08:00:00"));
    EXPECT_EQ(cell("Task_Table!A2")[QStringLiteral("v")].toDouble(), 1);
    // The stored number is the fraction 1.5, which the format 0% multiplies by 100 for display.
    EXPECT_EQ(cell("Resource_Table!I2")[QStringLiteral("v")].toDouble(), 1.5);
    EXPECT_EQ(cell("Resource_Table!I2")[QStringLiteral("f")].toString(), QStringLiteral("0%"));
    EXPECT_EQ(cell("Resource_Table!K2")[QStringLiteral("v")].toDouble(), 12.5);
    // The part after the semicolon applies to negative amounts and shows them in parentheses; "_)"
    // leaves positive ones the width of a parenthesis so that the digits line up.
    EXPECT_EQ(cell("Resource_Table!K2")[QStringLiteral("f")].toString(), QStringLiteral("#,##0.00_);(#,##0.00)"));
    EXPECT_EQ(cell("Resource_Table!J2")[QStringLiteral("v")].toDouble(), 10.5);
    // A quantity with its material label is written as text, unlike durations and rates.
    EXPECT_EQ(cell("Assignment_Table!D3")[QStringLiteral("v")].toString(), QStringLiteral("5 kg"));
    EXPECT_EQ(cell("Assignment_Table!D3")[QStringLiteral("t")].toString(), QStringLiteral("s"));
    EXPECT_TRUE(cell("Info_Table!A1")[QStringLiteral("b")].toBool());
    EXPECT_EQ(cell("Info_Table!A1")[QStringLiteral("sz")].toDouble(), 13);
    EXPECT_TRUE(cell("Info_Table!A3")[QStringLiteral("wrap")].toBool());
    EXPECT_FALSE(cell("Info_Table!C1")[QStringLiteral("wrap")].toBool());
    // A double holds whole numbers exactly up to 2^53, so this comparison needs no tolerance.
    EXPECT_EQ(cell("Info_Table!D1")[QStringLiteral("v")].toDouble(), 9876543210.0);
    const QJsonObject widths = dump[QStringLiteral("widths")].toObject();
    // Widths may differ by one character, because the width stored in a file includes cell
    // padding.
    EXPECT_NEAR(widths[QStringLiteral("Info_Table!A")].toDouble(), 50, 1);
    EXPECT_NEAR(widths[QStringLiteral("Info_Table!B")].toDouble(), 1.5, 1);
}

TEST(WorkbookExport, LibreOfficeShowsTheWrittenFormats) {
    const QString office = libreOfficeCommand();
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/deps installs libreoffice-calc-nogui)";
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
    CXmlNode tree = treeFromXml(sampleProjectXml());
    XlsExporter exporter(&tree);
    ASSERT_TRUE(exporter.exportTo(path));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    // A profile of its own inside the temporary folder keeps the run apart from the user's
    // settings and from a LibreOffice already open. In the filter options 44 is the comma, 34 the
    // double quote and 76 UTF-8; the final -1 writes every sheet to a file of its own, named
    // plan-<sheet>.csv.
    process.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")), QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true,false,false,-1"),
                           QStringLiteral("--outdir"), dir.filePath(QStringLiteral("csv")), path});
    // Allows three minutes, as a first start also has to create the profile. Whether the
    // conversion worked is seen from the files opened below.
    ASSERT_TRUE(process.waitForFinished(180000));
    QFile tasks(dir.filePath(QStringLiteral("csv/plan-Task_Table.csv")));
    QFile resources(dir.filePath(QStringLiteral("csv/plan-Resource_Table.csv")));
    // On failure both output streams of LibreOffice are shown, since the missing file alone would
    // not tell the reason.
    ASSERT_TRUE(tasks.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString() << process.readAllStandardOutput().toStdString();
    ASSERT_TRUE(resources.open(QIODevice::ReadOnly));
    const QString taskCsv = QString::fromUtf8(tasks.readAll());
    const QString resourceCsv = QString::fromUtf8(resources.readAll());
    // The first four cells of row 2 in one piece, which checks that the formats for durations and
    // dates display in another program as the model says.
    EXPECT_TRUE(taskCsv.contains(QStringLiteral("1,Design & plan,2.5d,2010.05.03 08:00:00"))) << taskCsv.toStdString();
    // (An integral duration shows as "3d?" there and as "3.d?" in the spreadsheet the model follows.)
    EXPECT_TRUE(taskCsv.contains(QStringLiteral(",3d?,")) || taskCsv.contains(QStringLiteral(",3.d?,"))) << taskCsv.toStdString();
    EXPECT_TRUE(resourceCsv.contains(QStringLiteral(",150%,"))) << resourceCsv.toStdString();
}

// A target whose folder cannot be: the refusal says whether the folder is missing or is a file.
TEST(WorkbookExport, ATargetInsideAFileNamesTheFile) {
    QTemporaryDir dir;
    CXmlNode tree = treeFromXml(sampleProjectXml());
    XlsExporter exporter(&tree);
    const QString plan = dir.filePath(QStringLiteral("x.kvt"));
    QFile file(plan);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Leaves an existing file of 0 bytes, which the second and third targets treat as a folder.
    file.close();
    // In the third case the direct parent, x.kvt/deeper, does not exist either, yet the message
    // has to name x.kvt, the file further up that blocks the path.
    const struct {
        QString target;
        QString reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing/out.xlsx")), QStringLiteral("The folder %1 does not exist.").arg(dir.filePath(QStringLiteral("missing")))},
        {plan + QStringLiteral("/out.xlsx"), QStringLiteral("%1 is a file, not a folder: nothing can be saved inside it.").arg(plan)},
        {plan + QStringLiteral("/deeper/out.xlsx"), QStringLiteral("%1 is a file, not a folder: nothing can be saved inside it.").arg(plan)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // Stays empty if nothing is thrown, and then the check below fails because each reason has
        // text.
        QString message;
        try {
            exporter.exportTo(c.target);
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        // Only the end is compared, so the message may begin with other words before the reason.
        EXPECT_TRUE(message.endsWith(c.reason)) << message.toStdString();
    }
    // The file in the way must be left as it was, still 0 bytes long.
    EXPECT_EQ(QFileInfo(plan).size(), 0);
}

// .xls workbooks. The files in data/ are workbooks the program exported as .xlsx (plan, long) or
// python3-openpyxl wrote (merged), each converted to .xls by LibreOffice in headless mode
// ("soffice --headless --convert-to xls"); formula.xls holds a formula in C4. Each .xls imports as
// the same plan as the .xlsx it was made from; damaged, protected and older files are refused in
// words, with the root as it was.

#include "plugins/spreadsheet/CompoundDocument.h"
#include "plugins/spreadsheet/XlsImporter.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "sdk/XmlNode.h"
#include "CompoundWriter.h"
#include "SpreadsheetTestSupport.h"
#include "TestSupport.h"
#include "ToolRun.h"
#include "XlsWriter.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>

namespace {

const QString kData = QStringLiteral(KVT_SPREADSHEET_TEST_DATA "/");

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The imported tree as text and what the import left out, or the refusal.
struct Imported {
    QString tree;
    QString losses;
    QString refusal;
};

Imported importFile(const QString &path) {
    Imported result;
    CXmlNode root;
    XlsImporter importer(&root);
    importer.setStartTime(QStringLiteral("08:00:00"));
    importer.setEndTime(QStringLiteral("17:00:00"));
    try {
        importer.importFrom(path);
    } catch (const XlsxError &error) {
        result.refusal = QString::fromUtf8(error.what());
        return result;
    }
    result.tree = QString::fromUtf8(root.toString(0).c_str());
    result.losses = importer.lossMessage();
    return result;
}

// The bytes written to an .xls file, imported; the refusal or "accepted".
QString refusalOf(const QByteArray &bytes, CXmlNode *root) {
    return SpreadsheetTest::importRefusal(bytes, QStringLiteral("hostile.xls"), root);
}

quint16 half(const QByteArray &bytes, qsizetype at) { return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); }

// The offset of the first record of a type in the workbook stream's global records; -1 when none.
qsizetype recordAt(const QByteArray &stream, quint16 type) {
    for (qsizetype at = 0; at + 4 <= stream.size(); at += 4 + half(stream, at + 2)) {
        if (half(stream, at) == type)
            return at;
        if (half(stream, at) == 0x000A)
            break;
    }
    return -1;
}

QByteArray container(const QMap<QString, QByteArray> &streams) {
    kvt::test::CompoundWriter writer;
    for (auto it = streams.cbegin(); it != streams.cend(); ++it)
        writer.addStream(it.key(), it.value());
    return writer.write();
}

}  // namespace

TEST(XlsWorkbook, ImportsAsTheSamePlanAsTheXlsxItWasMadeFrom) {
    for (const char *name : {"plan", "long", "merged"}) {
        SCOPED_TRACE(name);
        const Imported xlsx = importFile(kData + QLatin1String(name) + QStringLiteral(".xlsx"));
        const Imported xls = importFile(kData + QLatin1String(name) + QStringLiteral(".xls"));
        ASSERT_TRUE(xlsx.refusal.isEmpty()) << xlsx.refusal.toStdString();
        ASSERT_TRUE(xls.refusal.isEmpty()) << xls.refusal.toStdString();
        EXPECT_TRUE(xlsx.tree.contains(QStringLiteral("<Task>")));
        EXPECT_EQ(xls.tree.toStdString(), xlsx.tree.toStdString());
        EXPECT_EQ(xls.losses.toStdString(), xlsx.losses.toStdString());
    }
    // Every cell of the three sheets reads the same, value and shown text.
    const QStringList sheets{QStringLiteral("Task_Table"), QStringLiteral("Resource_Table"), QStringLiteral("Assignment_Table")};
    const Workbook xlsx = XlsxReader::read(kData + QStringLiteral("long.xlsx"), sheets);
    const Workbook xls = XlsReader::read(kData + QStringLiteral("long.xls"), sheets);
    ASSERT_EQ(xls.sheetCount(), 3);
    for (const QString &name : sheets) {
        const Worksheet &a = *xlsx.sheet(name);
        const Worksheet &b = *xls.sheet(name);
        ASSERT_EQ(b.usedRange().rowCount, a.usedRange().rowCount) << name.toStdString();
        for (int row = 1; row <= a.rowCount(); ++row) {
            for (const auto &[column, cell] : a.row(row)) {
                EXPECT_EQ(b.value(row, column), a.value(row, column)) << name.toStdString() << " " << row << ":" << column;
                EXPECT_EQ(b.text(row, column), a.text(row, column)) << name.toStdString() << " " << row << ":" << column;
            }
        }
    }
}

TEST(XlsWorkbook, DamagedProtectedAndOlderFilesAreRefusedInWords) {
    const QByteArray plan = fileBytes(kData + QStringLiteral("plan.xls"));
    ASSERT_FALSE(plan.isEmpty());
    const QByteArray stream = CompoundDocument(plan).stream(QStringLiteral("Workbook"));
    ASSERT_EQ(half(stream, 0), 0x0809);

    // A password: the protection record follows the first one, as the spreadsheet program writes it.
    QByteArray locked = stream;
    const qsizetype second = 4 + half(stream, 2);
    locked[second] = 0x2F;
    locked[second + 1] = 0x00;
    // The task sheet placed past the end of the stream.
    QByteArray lost = stream;
    const qsizetype sheetRecord = recordAt(stream, 0x0085);
    ASSERT_GT(sheetRecord, 0);
    lost[sheetRecord + 4 + 3] = char(0x7F);
    const qsizetype taskSheet = qsizetype(half(stream, sheetRecord + 4)) | qsizetype(half(stream, sheetRecord + 6)) << 16;
    ASSERT_EQ(half(stream, taskSheet), 0x0809);
    // A beginning record of the Excel 5.0/95 format.
    QByteArray biff5 = stream;
    biff5[4] = 0x00;
    biff5[5] = 0x05;
    // A shared text index past the table.
    QByteArray badText = stream;
    qsizetype label = -1;
    for (qsizetype at = recordAt(stream, 0x000A); at >= 0 && at + 4 <= stream.size(); at += 4 + half(stream, at + 2)) {
        if (half(stream, at) == 0x00FD) {
            label = at;
            break;
        }
    }
    ASSERT_GT(label, 0);
    std::memset(badText.data() + label + 4 + 6, 0x7F, 4);
    // A cell in column IW (index 256), right of the 256 columns an .xls sheet has.
    QByteArray wide = stream;
    wide[label + 4 + 2] = 0x00;
    wide[label + 4 + 3] = 0x01;
    // An Excel 4.0 worksheet: its records alone, with no container (beginning and end of file).
    const QByteArray excel4 = QByteArray::fromHex("0904060000001000000000000a000000");

    const struct {
        const char *what;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"the first 100 bytes", plan.left(100), "the file is cut short"},
        {"half the file", plan.left(plan.size() / 2), "the file is cut short"},
        {"all but its last sector", plan.left(plan.size() - 512), "the file is cut short"},
        {"a stream cut inside the task sheet", container({{QStringLiteral("Workbook"), stream.left(taskSheet + 30)}}), "the file is cut short"},
        {"no workbook stream", container({{QStringLiteral("Sheet1"), stream}}), "its workbook stream is missing"},
        {"a sheet placed past the end", container({{QStringLiteral("Workbook"), lost}}), "the sheet \"Task_Table\" is missing"},
        {"a password", container({{QStringLiteral("Workbook"), locked}}), "protected by a password"},
        {"a protected .xlsx", container({{QStringLiteral("EncryptionInfo"), QByteArray(200, '\1')}, {QStringLiteral("EncryptedPackage"), QByteArray(5000, '\2')}}),
         "protected by a password"},
        {"an Excel 5.0/95 book", container({{QStringLiteral("Book"), biff5}}), "Excel 5.0/95 format"},
        {"an Excel 5.0/95 record in a workbook stream", container({{QStringLiteral("Workbook"), biff5}}), "Excel 5.0/95 format"},
        {"a shared text index past the table", container({{QStringLiteral("Workbook"), badText}}), "refers to a shared text"},
        {"a formula", fileBytes(kData + QStringLiteral("formula.xls")), "Sheet \"Task_Table\", cell C4 holds a formula"},
        {"a compound document's header alone", plan.left(512), "the file is cut short"},
        {"an Excel 4.0 worksheet", excel4, "saved in the Excel 2.0 to 4.0 format"},
        {"an Excel 2.0 worksheet", QByteArray::fromHex("090004000200100000000a000000"), "saved in the Excel 2.0 to 4.0 format"},
        {"an empty file", QByteArray(), "cannot be imported: the file is empty."},
        {"a text file", QByteArray("ID;Name;Duration\n1;One;1d\n"), "cannot be imported: it is neither an .xls nor an .xlsx workbook."},
        {"a cell in column 257", container({{QStringLiteral("Workbook"), wide}}),
         "Sheet \"Task_Table\" has a cell in column 257, outside the 256 columns of an .xls sheet."},
    };
    for (const auto &c : cases) {
        CXmlNode root;
        root.addChild("Kept");
        const QString message = refusalOf(c.bytes, &root);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.what << ": " << message.toStdString();
        EXPECT_EQ(root.childCount(), 1u) << c.what;
    }
    // Rewrapped whole, the same stream is a good workbook again.
    CXmlNode root;
    EXPECT_EQ(refusalOf(container({{QStringLiteral("Workbook"), stream}}), &root), QStringLiteral("accepted"));
}

namespace {

// A task sheet of one task row under the header, named as given.
kvt::test::XlsSheet taskSheet(const QString &name, const QString &task) {
    return {name,
            {{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Duration"), QStringLiteral("Start"),
              QStringLiteral("Finish"), QStringLiteral("Predecessors"), QStringLiteral("Outline Level")},
             {QStringLiteral("1"), task, QStringLiteral("1d"), QStringLiteral("@date:2031-01-06T08:00:00"),
              QStringLiteral("@date:2031-01-06T17:00:00"), QString(), QStringLiteral("1")}}};
}

// The same task sheet as .xlsx sheet XML.
QByteArray taskSheetXml(const QByteArray &task) {
    return R"(<row r="1"><c r="A1" t="inlineStr"><is><t>ID</t></is></c><c r="B1" t="inlineStr"><is><t>Name</t></is></c></row>)"
           R"(<row r="2"><c r="A2"><v>1</v></c><c r="B2" t="inlineStr"><is><t>)" + task +
           R"(</t></is></c><c r="C2" t="inlineStr"><is><t>1d</t></is></c><c r="D2"><v>47854.3333333333</v></c>)"
           R"(<c r="E2"><v>47854.7083333333</v></c><c r="G2"><v>1</v></c></row>)";
}

// An .xlsx workbook whose list names "Task_Table" twice, each with a sheet of its own.
QByteArray xlsxListingTheTaskSheetTwice() {
    QMap<QString, QByteArray> parts = SpreadsheetTest::minimalParts(taskSheetXml("Survey"));
    parts.insert(QStringLiteral("xl/workbook.xml"),
                 R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                 R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
                 R"(<sheet name="Task_Table" sheetId="1" r:id="rId1"/><sheet name="Task_Table" sheetId="2" r:id="rId2"/>)"
                 R"(</sheets></workbook>)");
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"),
                 R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                 R"(<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>)"
                 R"(<Relationship Id="rId2" Type="worksheet" Target="worksheets/sheet2.xml"/></Relationships>)");
    parts.insert(QStringLiteral("xl/worksheets/sheet2.xml"),
                 R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
                     taskSheetXml("Survey again") + "</sheetData></worksheet>");
    return SpreadsheetTest::makeXlsx(parts);
}

}  // namespace

// A workbook whose list of sheets names a sheet more than once is read as the spreadsheet program
// reads it, by name: the first is read once, and the import says which names were listed again and
// how often. Two names whose entries place them on the same bytes make the file damaged. The same
// through the import the wizard runs and through kvt-tool as a process.
TEST(XlsWorkbook, ASheetListedAgainIsReadOnceAndNamed) {
    kvt::test::XlsSheet repeated = taskSheet(QStringLiteral("Task_Table"), QStringLiteral("Survey"));
    repeated.entries = 3;
    repeated.fillerRecords = 50;
    kvt::test::XlsSheet shared = taskSheet(QStringLiteral("Resource_Table"), QStringLiteral("Crew"));
    shared.placeOf = 0;
    const QString listedThrice =
        QStringLiteral("Sheets the workbook lists more than once, of which only the first was read: \"Task_Table\" (listed 3 times).");
    const QString listedTwice =
        QStringLiteral("Sheets the workbook lists more than once, of which only the first was read: \"Task_Table\" (listed 2 times).");
    const QString listedTwiceInCapitals = QString(listedTwice).replace(QStringLiteral("\"Task_Table\""), QStringLiteral("\"TASK_TABLE\""));
    const struct {
        const char *what;
        QString file;
        QByteArray bytes;
        QString refusal;  // empty: imported
        QString losses;   // the loss message of an import
    } cases[] = {
        {"an .xls entry listed three times at one place", QStringLiteral("thrice.xls"), kvt::test::xlsWorkbook({repeated}), {}, listedThrice},
        {"two .xls sheets of one name", QStringLiteral("twice.xls"),
         kvt::test::xlsWorkbook({taskSheet(QStringLiteral("Task_Table"), QStringLiteral("Survey")),
                                 taskSheet(QStringLiteral("TASK_TABLE"), QStringLiteral("Survey again"))}),
         {}, listedTwiceInCapitals},
        {"two .xlsx sheets of one name", QStringLiteral("twice.xlsx"), xlsxListingTheTaskSheetTwice(), {}, listedTwice},
        {"two .xls names on the same bytes", QStringLiteral("shared.xls"),
         kvt::test::xlsWorkbook({taskSheet(QStringLiteral("Task_Table"), QStringLiteral("Survey")), shared}),
         QStringLiteral("The workbook cannot be imported: the file is damaged."), {}},
    };
    kvt::test::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.file(c.file);
        ASSERT_TRUE(kvt::test::writeFile(path, c.bytes));
        const Imported imported = importFile(path);
        const kvt::test::ToolRun run = kvt::test::runTool({QStringLiteral("schedule"), path});
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(imported.refusal.startsWith(c.refusal)) << imported.refusal.toStdString();
            EXPECT_TRUE(imported.refusal.contains(QStringLiteral("\"Task_Table\" and \"Resource_Table\"")))
                << imported.refusal.toStdString();
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.startsWith(c.refusal)) << run.err.toStdString();
            continue;
        }
        ASSERT_EQ(imported.refusal, QString());
        EXPECT_EQ(imported.losses, c.losses);
        EXPECT_TRUE(imported.tree.contains(QStringLiteral("<Name>Survey</Name>"))) << imported.tree.toStdString();
        EXPECT_FALSE(imported.tree.contains(QStringLiteral("Survey again")));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.warnings(), QStringList{c.losses}) << run.err.toStdString();
    }
}

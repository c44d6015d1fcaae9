// Plans written as Excel 97-2003 workbooks (.xls) beside the .xlsx export of the same plans: the
// project's own readers give the same cells from both; python3-xlrd reads the .xls as
// python3-openpyxl reads the .xlsx; LibreOffice turns both into the same workbook. A plan larger
// than an .xls sheet is refused before anything is written.

#include "engine/Document.h"
#include "pluginhost/ProjectXmlTool.h"
#include "pluginhost/XlsPlanRows.h"
#include "pluginhost/XlsSheetRows.h"
#include "plugins/spreadsheet/CompoundDocument.h"
#include "plugins/spreadsheet/CompoundDocumentWriter.h"
#include "plugins/spreadsheet/XlsExporter.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsWriter.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "sdk/XmlNode.h"
#include "storage/ComObject.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

using namespace SpreadsheetTest;

namespace {

QByteArray exportedBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// A plan of `count` tasks, each with a resource assignment: names with letters outside ASCII,
// every tenth exactly 255 characters long, notes of some hundred characters.
QByteArray largePlanXml(int count) {
    const QString letters = QStringLiteral("Ünïcødé Задача 任务 ✓ ");
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks>");
    for (int id = 1; id <= count; ++id) {
        QString name = QStringLiteral("%1 %2").arg(letters).arg(id);
        if (id % 10 == 0)
            name = name.leftJustified(255, QChar(u'é'));
        xml += QStringLiteral("<Task><ID>%1</ID><Name>%2</Name><DurationNumber>%3</DurationNumber><DurationFormat>%4</DurationFormat>"
                              "<Estimated>%5</Estimated><Start>2031-01-%6T08:00:00</Start><Finish>2031-02-%6T17:00:00</Finish>"
                              "<OutlineLevel>%7</OutlineLevel><Notes>%8</Notes>")
                   .arg(id)
                   .arg(escaped(name))
                   .arg(id % 3 == 0 ? QStringLiteral("2.5") : QString::number(id % 17))
                   .arg(id % 2 ? 7 : 39)
                   .arg(id % 5 == 0 ? 1 : 0)
                   .arg(1 + id % 28, 2, 10, QLatin1Char('0'))
                   .arg(1 + id % 3)
                   .arg(escaped(QStringLiteral("Note <%1> & Grüße ").arg(id).repeated(1 + id % 9)));
        if (id > 1)
            xml += QStringLiteral("<PredecessorLink><TaskID>%1</TaskID><Type>%2</Type></PredecessorLink>").arg(id - 1).arg(id % 4);
        xml += QStringLiteral("</Task>");
    }
    xml += QStringLiteral("</Tasks><Resources>"
                          "<Resource><ID>1</ID><Name>Åsa Ørsted</Name><Type>1</Type><MaxUnits>1</MaxUnits><StandardRate>12.5</StandardRate>"
                          "<CostPerUse>1250</CostPerUse></Resource>"
                          "<Resource><ID>2</ID><Name>Бетон</Name><Type>0</Type><MaterialLabel>кг</MaterialLabel></Resource>"
                          "</Resources><Assignments>");
    for (int id = 1; id <= count; ++id)
        xml += QStringLiteral("<Assignment><ResourceUID>%1</ResourceUID><ResourceName>%2</ResourceName><TaskName>%3</TaskName>"
                              "<PercentWorkComplete>%4</PercentWorkComplete><Work>PT%5H30M0S</Work><Units>%6</Units></Assignment>")
                   .arg(id % 2 + 1)
                   .arg(id % 2 ? QStringLiteral("Бетон") : QStringLiteral("Åsa Ørsted"))
                   .arg(QStringLiteral("Task %1").arg(id))
                   .arg(id % 101)
                   .arg(id % 40)
                   .arg(id % 2 ? QStringLiteral("5") : QStringLiteral("0.5"));
    xml += QStringLiteral("</Assignments></Project>");
    return xml.toUtf8();
}

// Every cell of a workbook as one line: where, kind, value, number format, bold, wrap, font size.
// Numbers to 15 digits: the .xlsx file keeps no more of them, the .xls file keeps the whole double.
QString cellsText(const Workbook &book) {
    QStringList lines;
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Worksheet &sheet = book.sheetAt(i);
        lines << QStringLiteral("sheet %1").arg(sheet.name());
        for (int r = 1; r <= sheet.rowCount(); ++r)
            for (const auto &[column, cell] : sheet.row(r))
                lines << QStringLiteral("%1%2 %3 [%4] %5 [%6] %7 %8 %9")
                             .arg(Worksheet::columnName(column))
                             .arg(r)
                             .arg(int(cell.kind))
                             .arg(cell.text)
                             .arg(QString::number(cell.number, 'g', 15), cell.format)
                             .arg(cell.bold)
                             .arg(cell.wrap)
                             .arg(cell.fontSize);
    }
    return lines.join(u'\n');
}

struct Exported {
    QString xls;
    QString xlsx;
};

// The plan exported to plan.xls and plan.xlsx in dir.
Exported exportBoth(const QByteArray &xml, const QTemporaryDir &dir) {
    CXmlNode tree = treeFromXml(xml);
    Exported paths{dir.filePath(QStringLiteral("plan.xls")), dir.filePath(QStringLiteral("plan.xlsx"))};
    XlsExporter(&tree).exportTo(paths.xls);
    XlsExporter(&tree).exportTo(paths.xlsx);
    return paths;
}

struct ExportPlan {
    const char *name;
    std::function<QByteArray()> xml;
};

std::vector<ExportPlan> exportPlans() {
    return {{"sample", [] { return sampleProjectXml(); }},
            {"300 tasks", [] { return largePlanXml(300); }},
            {"mspditimephased", [] { return exportedBytes(QStringLiteral(KVT_TESTDATA_DIR "/mspdi/mspditimephased.xml")); }}};
}

// Cells as python3 sees them: xlrd for .xls, openpyxl for .xlsx; one JSON line per cell with a
// value, sorted, then the column widths in quarters of a character (LibreOffice converts widths to
// its own unit, a few 1/256 of a character apart between the two kinds of file).
const char kDumpScript[] = R"(
import sys, json, datetime
path = sys.argv[1]
lines = []
if path.endswith('.xls'):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                xf = book.xf_list[cell.xf_index]
                font = book.font_list[xf.font_index]
                value = cell.value if cell.ctype == xlrd.XL_CELL_TEXT else round(float(cell.value), 7)
                lines.append(json.dumps([sheet.name, r, c, value, book.format_map[xf.format_key].format_str,
                                         bool(font.bold), bool(xf.alignment.text_wrapped), font.height / 20], ensure_ascii=False))
        for c, info in sorted(sheet.colinfo_map.items()):
            lines.append(json.dumps([sheet.name, 'width', c, round(info.width / 64)]))
else:
    import openpyxl
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                value = cell.value
                if value is None or value == '':
                    continue
                if isinstance(value, datetime.datetime):
                    value = (value - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
                if not isinstance(value, str):
                    value = round(float(value), 7)
                lines.append(json.dumps([sheet.title, cell.row - 1, cell.column - 1, value, cell.number_format,
                                         bool(cell.font.b), bool(cell.alignment.wrap_text), cell.font.sz], ensure_ascii=False))
        for letter, dimension in sorted(sheet.column_dimensions.items()):
            if dimension.width:
                lines.append(json.dumps([sheet.title, 'width', openpyxl.utils.column_index_from_string(letter) - 1,
                                         round(dimension.width * 4)]))
print('\n'.join(sorted(lines)))
)";

bool hasXlrd() {
    QString error;
    return !runPython(QStringLiteral("import xlrd; print('ok')"), {}, &error).isNull();
}

QString dumped(const QString &path) {
    QString error;
    const QByteArray out = runPython(QString::fromLatin1(kDumpScript), {path}, &error);
    EXPECT_FALSE(out.isNull()) << path.toStdString() << ": " << error.toStdString();
    return QString::fromUtf8(out);
}

// LibreOffice, headless, converts the file into outDir as .xlsx; the converted path.
QString convertedByLibreOffice(const QString &office, const QString &path, const QString &outDir) {
    QDir().mkpath(outDir);
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // One profile for the conversions of a test, beside their folders.
    const QString profile = QFileInfo(outDir).path() + QStringLiteral("/profile");
    process.start(office, {QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), outDir, path});
    process.waitForFinished(180000);
    return outDir + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral(".xlsx");
}

}  // namespace

TEST(XlsExport, TheSamePlansGiveTheSameCellsAsTheXlsxExport) {
    QLocale::setDefault(QLocale::c());
    for (const ExportPlan &plan : exportPlans()) {
        SCOPED_TRACE(plan.name);
        const QByteArray xml = plan.xml();
        if (xml.isEmpty()) {
            std::cout << "[  SKIPPED ] " << plan.name << ": the shared test data folder is missing (" KVT_TESTDATA_DIR ")\n";
            continue;
        }
        QTemporaryDir dir;
        const Exported file = exportBoth(xml, dir);
        const QString fromXls = cellsText(XlsReader::read(file.xls));
        EXPECT_GT(fromXls.count(u'\n'), 40);
        EXPECT_EQ(fromXls.toStdString(), cellsText(XlsxReader::read(file.xlsx)).toStdString());
        EXPECT_TRUE(XlsReader::looksLikeXls(exportedBytes(file.xls).left(8)));
    }
}

// The texts of the 300-task plan fill several records: the table of shared texts goes on in
// continuation records, and names of 255 characters outside ASCII come back whole.
TEST(XlsExport, LongTextTablesGoOnInContinuationRecords) {
    QTemporaryDir dir;
    const Exported file = exportBoth(largePlanXml(300), dir);
    const QByteArray bytes = exportedBytes(file.xls);
    const QByteArray stream = CompoundDocument(bytes).stream(QStringLiteral("Workbook"));
    int continued = 0;
    bool inTable = false;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const int type = quint8(stream[at]) | quint8(stream[at + 1]) << 8;
        const int length = quint8(stream[at + 2]) | quint8(stream[at + 3]) << 8;
        if (type == 0x00FC)
            inTable = true;
        else if (type == 0x003C && inTable)
            ++continued;
        else
            inTable = false;
        if (type == 0x000A)
            break;
        at += 4 + length;
    }
    EXPECT_GE(continued, 5);
    const Workbook book = XlsReader::read(file.xls, {QStringLiteral("Task_Table")});
    const Worksheet *tasks = book.sheet(QStringLiteral("Task_Table"));
    ASSERT_NE(tasks, nullptr);
    for (int id : {10, 150, 300}) {
        SCOPED_TRACE(id);
        const QString name = tasks->formulaR1C1(id + 1, 2);
        EXPECT_EQ(name.size(), 255);
        EXPECT_TRUE(name.startsWith(QStringLiteral("Ünïcødé Задача 任务 ✓  %1é").arg(id)));
    }
}

TEST(XlsExport, XlrdReadsTheXlsAsOpenpyxlReadsTheXlsx) {
    if (!hasXlrd() || !hasOpenpyxl())
        GTEST_SKIP() << "python3-xlrd or python3-openpyxl is not installed (Debian packages of those names)";
    QLocale::setDefault(QLocale::c());
    for (const ExportPlan &plan : exportPlans()) {
        SCOPED_TRACE(plan.name);
        const QByteArray xml = plan.xml();
        if (xml.isEmpty())
            continue;
        QTemporaryDir dir;
        const Exported file = exportBoth(xml, dir);
        const QString fromXls = dumped(file.xls);
        EXPECT_TRUE(fromXls.contains(QStringLiteral("\"Info_Table\", \"width\", 0, 203"))) << fromXls.right(600).toStdString();
        EXPECT_EQ(fromXls.toStdString(), dumped(file.xlsx).toStdString());
    }
}

TEST(XlsExport, LibreOfficeMakesTheSameWorkbookOfTheXlsAndTheXlsx) {
    const QString office = libreOfficeCommand();
    if (office.isEmpty() || !hasOpenpyxl())
        GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) or python3-openpyxl is not installed";
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const Exported file = exportBoth(largePlanXml(300), dir);
    const QString fromXls = convertedByLibreOffice(office, file.xls, dir.filePath(QStringLiteral("from-xls")));
    const QString fromXlsx = convertedByLibreOffice(office, file.xlsx, dir.filePath(QStringLiteral("from-xlsx")));
    ASSERT_TRUE(QFile::exists(fromXls)) << "LibreOffice did not read " << file.xls.toStdString();
    ASSERT_TRUE(QFile::exists(fromXlsx));
    const QString cells = dumped(fromXls);
    EXPECT_TRUE(cells.contains(QStringLiteral("Задача"))) << cells.left(400).toStdString();
    EXPECT_EQ(cells.toStdString(), dumped(fromXlsx).toStdString());
}

// A sheet holds 65,536 rows and 256 columns in an .xls workbook: one more is refused, naming the
// sheet and the count and pointing to .xlsx, and the file at the target stays as it was.
TEST(XlsExport, SheetsLargerThanAnXlsSheetAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        int row;
        int column;
        const char *refusal;
    };
    const Case cases[] = {
        {65536, 256, ""},
        {65537, 1,
         "The plan does not fit in an Excel 97-2003 workbook (.xls): the sheet \"Task_Table\" would have 65,537 rows, and an "
         ".xls sheet holds 65,536. Save it as an .xlsx workbook, whose sheets hold 1,048,576 rows."},
        {1, 257,
         "The plan does not fit in an Excel 97-2003 workbook (.xls): the sheet \"Task_Table\" would have 257 columns, and an "
         ".xls sheet holds 256. Save it as an .xlsx workbook, whose sheets hold 16,384 columns."},
    };
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("big.xls"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
        old.close();
        Workbook book;
        book.addSheet(QStringLiteral("Task_Table")).setFormulaR1C1(c.row, c.column, QStringLiteral("last"));
        std::string refusal;
        try {
            XlsWriter::save(book, target);
        } catch (const std::runtime_error &error) {
            refusal = error.what();
        }
        EXPECT_EQ(refusal, c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(exportedBytes(target), QByteArray("kept"));
        } else {
            EXPECT_EQ(XlsReader::read(target).sheetAt(0).formulaR1C1(c.row, c.column), QStringLiteral("last"));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
    }
}

// Through the exporter: a plan of 65,536 tasks needs 65,537 rows with the titles.
TEST(XlsExport, APlanOfMoreTasksThanAnXlsSheetHoldsIsRefusedByTheExporter) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<Project><Tasks>";
    for (int id = 1; id <= 65536; ++id)
        xml += "<Task><ID>" + QByteArray::number(id) + "</ID><Name>T</Name></Task>";
    xml += "</Tasks></Project>";
    CXmlNode tree = treeFromXml(xml);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("plan.xls"));
    try {
        XlsExporter(&tree).exportTo(target);
        FAIL() << "not refused";
    } catch (const std::runtime_error &error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(QStringLiteral("\"Task_Table\" would have 65,537 rows"))) << error.what();
        EXPECT_TRUE(text.contains(QStringLiteral(".xlsx"))) << error.what();
    }
    EXPECT_FALSE(QFile::exists(target));
    // The same plan goes into an .xlsx workbook.
    EXPECT_TRUE(XlsExporter(&tree).exportTo(dir.filePath(QStringLiteral("plan.xlsx"))));
}

// The refusal comes from counting, before a cell is built: in the tree for each sheet, and in the
// plan itself (as the window and kvt-tool count before writing the project XML) with the same words.
TEST(XlsExport, AnXlsRefusalIsCountedBeforeAnyCellIsBuilt) {
    struct Case {
        const char *list;
        const char *item;
        const char *fields;
        int count;
        const char *refusal;  // empty: fits
    };
    const Case cases[] = {
        {"Tasks", "Task", "<ID>1</ID>", 65535, ""},
        {"Tasks", "Task", "<ID>1</ID>", 65536, "\"Task_Table\" would have 65,537 rows"},
        {"Resources", "Resource", "<ID>1</ID>", 65536, "\"Resource_Table\" would have 65,537 rows"},
        {"Assignments", "Assignment", "<ResourceUID>1</ResourceUID>", 65536, "\"Assignment_Table\" would have 65,537 rows"},
        // The placeholder's assignments and the project's own row are not written, nor counted.
        {"Assignments", "Assignment", "<ResourceUID>-65535</ResourceUID>", 65536, ""},
        {"Tasks", "Task", "<ID>0</ID>", 65536, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.count) + " " + c.fields);
        QByteArray xml = QByteArray("<?xml version=\"1.0\"?><Project><") + c.list + ">";
        for (int i = 0; i < c.count; ++i)
            xml += QByteArray("<") + c.item + ">" + c.fields + "</" + c.item + ">";
        xml += QByteArray("</") + c.list + "></Project>";
        CXmlNode tree = treeFromXml(xml);
        QTemporaryDir dir;
        XlsExporter exporter(&tree);
        QString refusal;
        try {
            exporter.exportTo(dir.filePath(QStringLiteral("plan.xls")));
        } catch (const std::runtime_error &error) {
            refusal = QString::fromUtf8(error.what());
        }
        if (*c.refusal == 0) {
            EXPECT_EQ(refusal, QString());
            continue;
        }
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
        EXPECT_EQ(exporter.workbook().sheetCount(), 0);
    }

    // The plan's own count: the tasks but the project's row, the heading, in the writer's words.
    for (const int tasks : {65535, 65536}) {
        SCOPED_TRACE(tasks);
        QString xml = QStringLiteral("<?xml version=\"1.0\"?><Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks>");
        for (int id = 1; id <= tasks; ++id)
            xml += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>T</Name><Duration>PT8H0M0S</Duration></Task>").arg(id);
        xml += QStringLiteral("</Tasks></Project>");
        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).importFromText(xml);
        QString refusal;
        try {
            IETool::refuseXlsTaskSheetPastRows(document->GetScheduleEngine(), QStringLiteral("plan.XLS"));
        } catch (const std::runtime_error &error) {
            refusal = QString::fromUtf8(error.what());
        }
        EXPECT_EQ(refusal, tasks == 65535 ? QString() : XlsSheetRows::refusal(QStringLiteral("Task_Table"), 65537));
        EXPECT_NO_THROW(IETool::refuseXlsTaskSheetPastRows(document->GetScheduleEngine(), QStringLiteral("plan.xlsx")));
    }
}

// The container: a stream too large for the header's 109 table sectors lists the others in
// extension sectors, and the stream comes back whole; a stream as short as 4,096 bytes too.
TEST(XlsExport, TheContainerHoldsLargeAndSmallStreams) {
    for (const qsizetype size : {qsizetype(4096), qsizetype(4097), qsizetype(8) << 20}) {
        SCOPED_TRACE(size);
        QByteArray data(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char((i * 131) >> 3);
        const QByteArray file = CompoundDocumentWriter::singleStream(QStringLiteral("Workbook"), data);
        const CompoundDocument document(file);
        EXPECT_EQ(document.streamNames(), QStringList{QStringLiteral("Workbook")});
        EXPECT_TRUE(document.stream(QStringLiteral("Workbook")) == data);
        const quint32 extensions = quint8(file[0x48]) | quint8(file[0x49]) << 8;
        EXPECT_EQ(extensions, size > (7 << 20) ? 1u : 0u);
    }
    EXPECT_THROW(CompoundDocumentWriter::singleStream(QStringLiteral("Workbook"), QByteArray(4095, 'x')), std::invalid_argument);
}

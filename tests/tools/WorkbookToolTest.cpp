// kvt-tool reading workbooks as File > Open does: an .xls file LibreOffice made from an .xlsx
// schedules as the same plan; rows left out, and what refers to them, are said on standard error
// with their sheet, row and cell, and stray cells right of a table cost no row. "export" writes
// workbooks as Save As does.

#include "TestSupport.h"
#include "ToolRun.h"

#include "CompoundWriter.h"
#include "plugins/spreadsheet/CompoundDocument.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "plugins/spreadsheet/Workbook.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "plugins/spreadsheet/XlsxWriter.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "tools/WorkbookCommands.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFile>
#include <QMap>

#include <iterator>
#include <string>
#include <vector>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

// The literal from the build already ends in a slash here, so file names are appended to it
// directly.
const QString kData = QStringLiteral(KVT_SPREADSHEET_TEST_DATA "/");

// Writes the rows (row 1 the header) into a sheet as a person types them; empty texts stay empty.
void typeRows(Worksheet &sheet, const std::vector<QStringList> &rows) {
    // The sheet counts rows and columns from 1 and the vectors from 0, so rows[0][0] lands in A1
    // and rows[2][1] in B3. Rows may differ in length: a short one just leaves the cells to its
    // right untouched.
    for (int row = 0; row < int(rows.size()); ++row)
        for (int column = 0; column < rows[size_t(row)].size(); ++column)
            if (!rows[size_t(row)][column].isEmpty())
                sheet.setFormulaR1C1(row + 1, column + 1, rows[size_t(row)][column]);
}

// taskRow gives its values in this order, so a change here needs the same change there. Duration
// is the third column, which is why the expected warnings about durations name cells in column C.
const QStringList kTaskHeader{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Duration"), QStringLiteral("Start"),
                              QStringLiteral("Finish"), QStringLiteral("Predecessors"), QStringLiteral("Outline Level")};

// A task row starting on Monday 6 January 2031.
QStringList taskRow(int id, const QString &name, const QString &duration, const QString &links, int level) {
    // Start and Finish are the same for each row whatever its duration, so a finish that differs
    // in the schedule comes from the Duration cell: "0.5" ends at 12:00 although the Finish cell
    // says 17:00.
    return {QString::number(id), name, duration, QStringLiteral("2031.01.06 08:00:00"), QStringLiteral("2031.01.06 17:00:00"), links,
            QString::number(level)};
}

// plan.xls with its first text cell moved to column IW, right of the 256 columns of an .xls sheet.
QByteArray xlsWithACellInColumn257() {
    // The cell is moved by patching the bytes of the file: the workbook stream is taken out of its
    // container, walked record by record up to the first text cell, given another column number
    // there, and put into a new container.
    QFile file(kData + QStringLiteral("plan.xls"));
    // An unreadable file gives no bytes. The caller then writes an empty file, whose refusal is
    // worded differently, so the case about column 257 fails instead of passing unnoticed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray stream = CompoundDocument(file.readAll()).stream(QStringLiteral("Workbook"));
    // Reads a 16-bit number stored low byte first: the bytes FD 00 give 0x00FD. The casts matter
    // because a plain char may be signed, and 0xFD would then become a negative number. It checks
    // no bounds, so the caller has to keep both bytes inside the stream.
    const auto half = [&](qsizetype at) { return int(quint8(stream[at]) | quint8(stream[at + 1]) << 8); };
    // The stream starts with the records that describe the workbook as a whole, ended by a record
    // of type 0x000A. The cells of the sheets come after it, so nothing is patched before that
    // record has been seen.
    bool pastGlobals = false;
    // Each record is a two-byte type, a two-byte length and then that many bytes of data, so the
    // next one starts 4 + length bytes further on. The condition makes sure that the four header
    // bytes can be read before they are used.
    for (qsizetype at = 0; at + 4 <= stream.size(); at += 4 + half(at + 2)) {
        pastGlobals = pastGlobals || half(at) == 0x000A;
        // A record of type 0x00FD is a cell that refers to a shared text. Its data starts with the
        // row at offset 4 and the column at offset 6, two bytes each.
        if (pastGlobals && half(at) == 0x00FD) {
            // The bytes 00 01 are 0x0100, or 256. Columns are counted from 0 in the file, so this
            // is the 257th, IW. The record keeps its length, so no other record of the stream
            // moves.
            stream[at + 6] = 0x00;
            stream[at + 7] = 0x01;
            // One moved cell is enough: the refusal expected for this file names a single cell.
            break;
        }
    }
    // The new container holds the workbook stream alone, under the same name, since that is the
    // name it was read by above.
    kvt::test::CompoundWriter writer;
    writer.addStream(QStringLiteral("Workbook"), stream);
    return writer.write();
}

}  // namespace

// Both files of a pair go through the same command, and exit code, output and error text are
// compared with each other. The words themselves are not spelled out here, so a reworded message
// passes as long as both kinds of workbook give it.
TEST(WorkbookToolTest, AnXlsWorkbookSchedulesAsTheXlsxItWasMadeFrom) {
    // "plan" links a task to its own summary, which the schedule refuses: in the same words for both.
    for (const char *name : {"plan", "long"}) {
        SCOPED_TRACE(name);
        const ToolRun xlsx = runTool({QStringLiteral("schedule"), kData + QLatin1String(name) + QStringLiteral(".xlsx")});
        const ToolRun xls = runTool({QStringLiteral("schedule"), kData + QLatin1String(name) + QStringLiteral(".xls")});
        // qstrcmp gives 0 for equal texts, so "plan" has to be refused with 1 and "long" has to
        // schedule with 0. Fixing the code for the .xlsx keeps two equal but wrong results from
        // passing.
        EXPECT_EQ(xlsx.exitCode, qstrcmp(name, "plan") == 0 ? 1 : 0) << xlsx.err.toStdString();
        EXPECT_EQ(xls.exitCode, xlsx.exitCode);
        EXPECT_EQ(xls.out.toStdString(), xlsx.out.toStdString());
        EXPECT_EQ(xls.err.toStdString(), xlsx.err.toStdString());
    }
    const ToolRun scheduled = runTool({QStringLiteral("schedule"), kData + QStringLiteral("long.xls")});
    // Counts line ends: 1 header + 1 project row + 100 tasks = 102. This pins the size of the
    // plan, which the comparison of the two files with each other would not.
    EXPECT_EQ(scheduled.out.count(u'\n'), 102) << "a header and the project's row, then 100 tasks";
}

// Each case: the workbook, the exit code, what standard error holds (every line), what it must not.
TEST(WorkbookToolTest, RowsLeftOutAndStrayCellsAreSaidWithTheirPlaces) {
    kvt::test::TempDir dir;
    const QString stray = dir.file(QStringLiteral("stray.xlsx"));
    {
        // The workbook is built and saved inside this block, so the file is complete before a case
        // reads it.
        Workbook book;
        Worksheet &tasks = book.addSheet(QStringLiteral("Task_Table"));
        const QStringList rows[] = {
            {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Duration"), QStringLiteral("Start"), QStringLiteral("Finish"),
             QStringLiteral("Predecessors"), QStringLiteral("Outline Level")},
            {QStringLiteral("1"), QStringLiteral("One"), QStringLiteral("1d"), QStringLiteral("2031.01.06 08:00:00"),
             QStringLiteral("2031.01.06 17:00:00"), QString(), QStringLiteral("1")},
            {QStringLiteral("2"), QStringLiteral("Two"), QStringLiteral("1d"), QStringLiteral("2031.01.07 08:00:00"),
             QStringLiteral("2031.01.07 17:00:00"), QStringLiteral("1"), QStringLiteral("1")}};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < rows[row].size(); ++column)
                if (!rows[row][column].isEmpty())
                    tasks.setFormulaR1C1(row + 1, column + 1, rows[row][column]);
        // AA1000 is column 27 of row 1000: 20 columns right of the last header in G and 997 rows
        // below the last task. The case for it expects exit code 0 and an empty standard error, so
        // the distant cell may cause neither a refusal nor a warning.
        int aaRow = 0, aaColumn = 0;
        ASSERT_TRUE(Worksheet::parseAddress(QStringLiteral("AA1000"), &aaRow, &aaColumn));
        tasks.setFormulaR1C1(aaRow, aaColumn, QStringLiteral("stray"));
        XlsxWriter::save(book, stray);
    }
    // A merged range keeps its value in its top left cell, so with B3:C3 merged the duration in C3
    // counts as empty and row 3 is left out. That takes away ID 2, which row 4 follows, so the
    // second warning results from the first. Both are warnings only: the exit code stays 0.
    const QString merged =
        "warning: Rows not imported because a required cell is empty: Task_Table row 3 (cell C3 is merged into B3:C3).\n"
        "warning: Links not imported because the task they follow was not imported: Task_Table row 4 (ID 2 is on "
        "Task_Table row 3, which was not imported).\n";
    // A formula is treated differently from an empty required cell: it refuses the whole workbook
    // with exit code 1 and a message without "warning:", while a row left out still lets the rest
    // be scheduled.
    const struct {
        const char *what;
        QString path;
        int exitCode;
        QString err;
    } cases[] = {
        {"a cell in AA1000", stray, 0, QString()},
        {"a merged cell over a duration, .xlsx", kData + QStringLiteral("merged.xlsx"), 0, merged},
        {"a merged cell over a duration, .xls", kData + QStringLiteral("merged.xls"), 0, merged},
        {"a formula", kData + QStringLiteral("formula.xls"), 1,
         QStringLiteral("Sheet \"Task_Table\", cell C4 holds a formula; formulas are not imported.\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = runTool({QStringLiteral("schedule"), c.path});
        EXPECT_EQ(run.exitCode, c.exitCode);
        // The whole error text is compared, so one extra line fails the case as surely as a
        // missing one.
        EXPECT_EQ(run.err.toStdString(), c.err.toStdString());
        if (c.exitCode == 0)
            EXPECT_FALSE(run.out.isEmpty());
    }
}

// "kvt-tool export" writes an Excel 97-2003 workbook for a target ending in ".xls" and .xlsx for
// ".xlsx", each holding the same cells, and both schedule again as the same plan.
TEST(WorkbookToolTest, ExportWritesXlsForAnXlsTargetWithTheCellsOfTheXlsx) {
    // This project comes from the shared test data, which may be absent, so the test is skipped
    // without it. The workbooks below kData have no such check.
    const QString source = kvt::test::testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << kvt::test::testDataSkipReason(source);
    kvt::test::TempDir dir;
    // The project XML is turned into a plan once, and both workbooks are exported from that same
    // plan, so differences between them can only come from the export or from reading them back.
    const QString plan = dir.file(QStringLiteral("plan.kvt"));
    ASSERT_EQ(runTool({QStringLiteral("import"), source, plan}).exitCode, 0);
    // The order counts: index 0 is the .xls file and index 1 the .xlsx file in the reads and
    // schedules below.
    QString files[2] = {dir.file(QStringLiteral("plan.xls")), dir.file(QStringLiteral("plan.xlsx"))};
    for (const QString &file : files) {
        const ToolRun run = runTool({QStringLiteral("export"), plan, file});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    // Each file is opened with the reader of its own format, so a file written in the other format
    // under this name would not do.
    const Workbook xls = XlsReader::read(files[0]);
    const Workbook xlsx = XlsxReader::read(files[1]);
    // These stop the test at once, because the loop below asks both workbooks for sheets 0 to 3.
    ASSERT_EQ(xls.sheetCount(), 4);
    ASSERT_EQ(xlsx.sheetCount(), 4);
    for (int s = 0; s < 4; ++s) {
        const Worksheet &a = xls.sheetAt(s);
        const Worksheet &b = xlsx.sheetAt(s);
        EXPECT_EQ(a.name(), b.name());
        // The row counts have to agree first. The cells are then walked row by row as the .xlsx
        // holds them, and each is looked up at the same place in the .xls.
        ASSERT_EQ(a.rowCount(), b.rowCount()) << a.name().toStdString();
        for (int r = 1; r <= b.rowCount(); ++r)
            for (const auto &[column, cell] : b.row(r))
                EXPECT_EQ(a.formulaR1C1(r, column), b.formulaR1C1(r, column)) << a.name().toStdString() << " row " << r;
    }
    // Guards against a comparison of nearly empty workbooks, which would agree without showing
    // anything.
    EXPECT_GT(xls.sheetAt(0).rowCount(), 5);
    const ToolRun fromXls = runTool({QStringLiteral("schedule"), files[0]});
    const ToolRun fromXlsx = runTool({QStringLiteral("schedule"), files[1]});
    EXPECT_EQ(fromXls.exitCode, 0) << fromXls.err.toStdString();
    EXPECT_EQ(fromXls.out.toStdString(), fromXlsx.out.toStdString());
}

// A note longer than a cell holds is cut to the cell, and kvt-tool says so with the cell; the
// workbook then imports with the note as written.
TEST(WorkbookToolTest, ANoteLongerThanACellIsCutAndSaid) {
    kvt::test::TempDir dir;
    const QString source = dir.file(QStringLiteral("plan.xml"));
    // The note has 40,000 characters, 7,233 more than the 32,767 a cell holds.
    QFile xml(source);
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<?xml version=\"1.0\"?><Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks><Task><UID>1</UID><ID>1</ID>"
              "<Name>Survey</Name><Duration>PT8H0M0S</Duration><Notes>" + QByteArray(40000, 'n') + "</Notes></Task></Tasks></Project>");
    // The file has to be closed before the import runs, or part of its text might still be in the
    // buffer and not on disk.
    xml.close();
    const QString plan = dir.file(QStringLiteral("plan.kvt"));
    ASSERT_EQ(runTool({QStringLiteral("import"), source, plan}).exitCode, 0);
    for (const char *name : {"book.xls", "book.xlsx"}) {
        SCOPED_TRACE(name);
        const QString book = dir.file(QString::fromLatin1(name));
        const ToolRun written = runTool({QStringLiteral("export"), plan, book});
        ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        // The notes are in column H, and row 2 is the first task below the header. The length
        // given is that of the note before the cut, and as the whole text is compared, no other
        // warning may appear.
        EXPECT_EQ(written.err, QStringLiteral("warning: Texts: 1 text(s) longer than the 32,767 characters a cell holds were "
                                              "cut to them: Task_Table!H2 (40,000 characters).\n"));
        const ToolRun read = runTool({QStringLiteral("import"), book, dir.file(QStringLiteral("back.kvt"))});
        EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
        // The plan read back is exported as project XML so that the note can be checked as plain
        // text.
        const ToolRun dumped = runTool({QStringLiteral("export"), dir.file(QStringLiteral("back.kvt")), dir.file(QStringLiteral("back.xml"))});
        ASSERT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
        QFile back(dir.file(QStringLiteral("back.xml")));
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        // The tags on both sides make the length exact: with 32,766 or 32,768 letters between them
        // the text would not be found.
        EXPECT_TRUE(back.readAll().contains("<Notes>" + QByteArray(32767, 'n') + "</Notes>"));
    }
}

// A Duration cell reads as the same text typed into the task sheet's Duration cell (a bare number
// in days), so the task takes that long; one that reads as no duration is named by its cell.
TEST(WorkbookToolTest, DurationCellsScheduleAsTypedIntoTheTaskSheet) {
    // Finishes are counted in working days of 8 hours from Monday 6 January. "8" means days, not
    // hours: five days up to Friday the 10th, then the 13th, 14th and 15th. "0.5" is four hours
    // and ends at 12:00, and "abc" counts as 0, so that task finishes the moment it starts.
    const struct {
        const char *cell;
        const char *finish;
    } cases[] = {
        {"1", "2031-01-06T17:00:00"},        {"0.5", "2031-01-06T12:00:00"},     {"8", "2031-01-15T17:00:00"},
        {"24", "2031-02-06T17:00:00"},       {"60", "2031-03-28T17:00:00"},      {"480", "2032-11-05T17:00:00"},
        {"1 day", "2031-01-06T17:00:00"},    {"3 hrs", "2031-01-06T11:00:00"},   {"abc", "2031-01-06T08:00:00"},
    };
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("durations.xlsx"));
    Workbook book;
    // The header is already in the vector when the tasks are added, so its size is the next ID: 1
    // for the first task, then 2, and so on. A task therefore sits on the sheet row after its ID.
    std::vector<QStringList> rows{kTaskHeader};
    for (const auto &c : cases)
        rows.push_back(taskRow(int(rows.size()), QStringLiteral("Task %1").arg(rows.size()), QString::fromUtf8(c.cell), QString(), 1));
    typeRows(book.addSheet(QStringLiteral("Task_Table")), rows);
    XlsxWriter::save(book, path);

    const ToolRun run = runTool({QStringLiteral("schedule"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // "abc" is the ninth case, so it has ID 9 and row 10, hence C10. The other eight cells, bare
    // numbers included, have to be read without a warning.
    EXPECT_EQ(run.err.toStdString(),
              "warning: Durations read as 0 because they are no duration (such as 3, 2.5d, 8h or 1 day): Task_Table!C10.\n");
    QMap<QString, QString> finishes;
    // In the printed table field 2 is the name and field 5 the finish. Lines with fewer fields,
    // such as the empty piece after the last line end, are passed over.
    for (const QString &line : run.out.split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() > 5)
            finishes.insert(fields[2], fields[5]);
    }
    // A task missing from the output gives an empty text from value(), which equals none of the
    // expected finishes, so it fails here too.
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(finishes.value(QStringLiteral("Task %1").arg(i + 1)).toStdString(), cases[i].finish) << cases[i].cell;
}

// Workbooks refused, or imported with a row left out, say in words what the file is, which tasks
// or which cell, and what is kept.
TEST(WorkbookToolTest, RefusalsAndRowsLeftOutNameWhatTheyMean) {
    kvt::test::TempDir dir;
    // Builds a workbook of three sheets and returns its path. The resource is the same in each:
    // the header names two columns only, but the values stand where the full table has them, with
    // type in D, units in I, rate in J and cost per use in K.
    const auto workbook = [&](const QString &name, const std::vector<QStringList> &tasks, const std::vector<QStringList> &assignments) {
        Workbook book;
        typeRows(book.addSheet(QStringLiteral("Task_Table")), tasks);
        typeRows(book.addSheet(QStringLiteral("Resource_Table")),
                 {{QStringLiteral("ID"), QStringLiteral("Name")},
                  {QStringLiteral("1"), QStringLiteral("Ann"), QString(), QStringLiteral("Work"), QString(), QString(), QString(), QString(),
                   QStringLiteral("100%"), QStringLiteral("10"), QStringLiteral("0")}});
        typeRows(book.addSheet(QStringLiteral("Assignment_Table")), assignments);
        XlsxWriter::save(book, dir.file(name));
        return dir.file(name);
    };
    // EXPECT_TRUE is used because ASSERT_TRUE returns without a value, which does not compile in a
    // lambda that returns a path.
    const auto file = [&](const QString &name, const QByteArray &bytes) {
        EXPECT_TRUE(kvt::test::writeFile(dir.file(name), bytes));
        return dir.file(name);
    };
    const QStringList assignmentHeader{QStringLiteral("Task Name"), QStringLiteral("Resource Name"), QStringLiteral("% Work Complete"),
                                       QStringLiteral("Work"), QStringLiteral("Units")};
    // The assignment names its task and resource by name, so "One" and "Ann" must match the task
    // row and the resource row. The last case uses this row twice, on sheet rows 2 and 3, and the
    // second one is reported.
    const QStringList annOnOne{QStringLiteral("One"), QStringLiteral("Ann"), QStringLiteral("0"), QStringLiteral("8 hrs"), QStringLiteral("100%")};
    const QString excel4 = file(QStringLiteral("old.xls"), QByteArray::fromHex("0904060000001000000000000a000000"));
    // The files are written while this table is filled, so they exist before the first run. In the
    // third workbook "Draw" is at level 3 below "Design", itself below "Phase": its link goes to a
    // summary two levels up and is refused just like a direct one.
    const struct {
        const char *what;
        QString path;
        int exitCode;
        std::string err;
    } cases[] = {
        {"an Excel 4.0 worksheet", excel4, 1,
         "The workbook is saved in the Excel 2.0 to 4.0 format, which this program does not read: open it in the "},
        {"an .xls cut to nothing", file(QStringLiteral("empty.xls"), QByteArray()), 1,
         "The workbook \"" + dir.file(QStringLiteral("empty.xls")).toStdString() + "\" cannot be imported: the file is empty.\n"},
        {"a cell in column 257", file(QStringLiteral("wide.xls"), xlsWithACellInColumn257()), 1,
         "Sheet \"Task_Table\" has a cell in column 257, outside the 256 columns of an .xls sheet.\n"},
        {"a summary linked to its subtask",
         workbook(QStringLiteral("summary.xlsx"),
                  {kTaskHeader, taskRow(1, QStringLiteral("Phase"), QStringLiteral("1d"), QStringLiteral("2"), 1),
                   taskRow(2, QStringLiteral("Design"), QStringLiteral("1d"), QString(), 2)},
                  {assignmentHeader}),
         1,
         "You have entered task predecessor(s) that create a cycle. Summary task 1 \"Phase\" follows its own subtask 2 "
         "\"Design\": a summary task and its subtasks cannot be linked. Remove that link.\n"},
        {"a subtask linked to its summary",
         workbook(QStringLiteral("subtask.xlsx"),
                  {kTaskHeader, taskRow(1, QStringLiteral("Phase"), QStringLiteral("1d"), QString(), 1),
                   taskRow(2, QStringLiteral("Design"), QStringLiteral("1d"), QString(), 2),
                   taskRow(3, QStringLiteral("Draw"), QStringLiteral("1d"), QStringLiteral("1"), 3)},
                  {assignmentHeader}),
         1,
         "You have entered task predecessor(s) that create a cycle. Task 3 \"Draw\" follows its own summary task 1 "
         "\"Phase\": a summary task and its subtasks cannot be linked. Remove that link.\n"},
        {"a resource assigned twice to a task",
         workbook(QStringLiteral("twice.xlsx"), {kTaskHeader, taskRow(1, QStringLiteral("One"), QStringLiteral("1d"), QString(), 1)},
                  {assignmentHeader, annOnOne, annOnOne}),
         0,
         "warning: Assignments not imported because their resource is already assigned to their task (change the units "
         "of the row imported to give the resource more work there): Assignment_Table row 3 (resource \"Ann\" to task 1 "
         "\"One\", as on row 2, which was imported).\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = runTool({QStringLiteral("schedule"), c.path});
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Only the start of the error text is compared, as long as the expected one, because the
        // first case gives just the beginning of its message. Output shorter than expected still
        // differs and fails.
        EXPECT_EQ(run.err.toStdString().substr(0, c.err.size()), c.err);
        // Only the workbook with the repeated assignment gets here: the row left out must not cost
        // the task, so header, project row and task make three lines.
        if (c.exitCode == 0)
            EXPECT_EQ(run.out.count(u'\n'), 3) << "a header, the project's row and the task";
    }
}

// Without arguments the tool prints its usage on standard error and ends with 2, a code apart from
// the 1 of a refused workbook.
TEST(WorkbookToolTest, TheUsageNamesWorkbooksForSchedule) {
    const ToolRun run = runTool({});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("kvt-tool schedule FILE.xml|FILE.kvt|FILE.mpp|FILE.xlsx|FILE.xls\n"))) << run.err.toStdString();
}

// A cost per use beyond what the plan computes with (1,000,000,000) or a standard rate beyond
// 1,000,000 per hour is not kept and is named with its cell and resource, read by kvt-tool as a
// process and in this process as the window reads it; amounts up to it are kept whole, however
// many cents they hold.
TEST(WorkbookToolTest, ACostPerUseOrRateBeyondWhatThePlanComputesWithIsNamedNotKept) {
    // The %1 stays open and is filled by each case with the amount as its cell holds it. K2 is the
    // cost per use of the first resource row, and J2 its standard rate.
    const QString refused = QStringLiteral("Costs per use not kept because they are negative or above 1,000,000,000, the "
                                           "largest the plan computes with: Resource_Table!K2 (resource \"Ann\", %1).");
    const QString refusedRate = QStringLiteral("Standard rates not kept because they are negative or above 1,000,000 per "
                                               "hour, the largest the plan computes with: Resource_Table!J2 (resource "
                                               "\"Ann\", %1).");
    // The limits themselves are kept and the next step is not: 1000000000 against 1000000000.01,
    // and 1000000 against 1000000.5. Cases that leave out the last two values test the cost beside
    // a rate of 10, which has to survive when the cost is refused. Likewise the cost of 5 stays
    // when the rate is refused.
    const struct {
        const char *cell;
        double kept;
        QString warning;  // empty: none
        const char *rate = "10";
        bool rateKept = true;
    } cases[] = {
        {"1000000000.01", 0, refused.arg(QStringLiteral("1000000000.01"))},
        {"-2.5", 0, refused.arg(QStringLiteral("-2.5"))},
        {"1000000000", 1e9, QString()},
        {"30000000.25", 30000000.25, QString()},
        {"5", 5, refusedRate.arg(QStringLiteral("1000000.5")), "1000000.5", false},
        {"5", 5, refusedRate.arg(QStringLiteral("-1")), "-1", false},
        {"5", 5, QString(), "1000000", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.rate);
        // A new folder for each case, so no workbook or plan of the case before can be read by
        // mistake.
        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("costs.xlsx"));
        {
            Workbook book;
            Worksheet &tasks = book.addSheet(QStringLiteral("Task_Table"));
            const QStringList taskRows[] = {
                {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Duration"), QStringLiteral("Start"),
                 QStringLiteral("Finish"), QStringLiteral("Predecessors"), QStringLiteral("Outline Level")},
                {QStringLiteral("1"), QStringLiteral("One"), QStringLiteral("1d"), QStringLiteral("2031.01.06 08:00:00"),
                 QStringLiteral("2031.01.06 17:00:00"), QString(), QStringLiteral("1")}};
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < taskRows[row].size(); ++column)
                    if (!taskRows[row][column].isEmpty())
                        tasks.setFormulaR1C1(row + 1, column + 1, taskRows[row][column]);
            Worksheet &resources = book.addSheet(QStringLiteral("Resource_Table"));
            const QStringList header = {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Initials"),
                                        QStringLiteral("Type"), QStringLiteral("Material Label"), QStringLiteral("Group"),
                                        QStringLiteral("Email Address"), QStringLiteral("Windows User Account"),
                                        QStringLiteral("Max Units"), QStringLiteral("Standard Rate"),
                                        QStringLiteral("Cost Per Use"), QStringLiteral("Notes")};
            for (int column = 0; column < header.size(); ++column)
                resources.setFormulaR1C1(1, column + 1, header[column]);
            resources.setFormulaR1C1(2, 1, QStringLiteral("1"));
            resources.setFormulaR1C1(2, 2, QStringLiteral("Ann"));
            resources.setFormulaR1C1(2, 4, QStringLiteral("Work"));
            resources.setFormulaR1C1(2, 9, QStringLiteral("100%"));
            // Column 10 is J and column 11 is K, the cells named in the expected warnings. A
            // change in the order of columns has to be made there as well.
            resources.setFormulaR1C1(2, 10, QString::fromUtf8(c.rate));
            resources.setFormulaR1C1(2, 11, QString::fromUtf8(c.cell));
            XlsxWriter::save(book, path);
        }
        // warnings() is compared without the "warning: " in front, while the text read in this
        // process further down carries it, so it is added there.
        const QStringList expected = c.warning.isEmpty() ? QStringList() : QStringList{c.warning};

        const ToolRun run = runTool({QStringLiteral("import"), path, dir.file(QStringLiteral("costs.kvt"))});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.warnings(), expected) << run.err.toStdString();

        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        QString left;
        QTextStream leftOut(&left);
        // The second way in: the workbook is turned into project XML, with its warnings going to
        // the stream, and that XML is imported straight into the open document. It must end in the
        // same warning as the run of the tool.
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr, IETool::SourceSpreadsheet)
            .importFromText(workbookProjectXml(path, leftOut));
        leftOut.flush();
        EXPECT_EQ(left, c.warning.isEmpty() ? QString() : QStringLiteral("warning: ") + c.warning + u'\n');
        // Takes the last resource of the list as the imported one. The check of its name stops the
        // test if that is another resource, before its amounts are judged.
        const IResource *ann = document->GetProject()->GetResourcesList().back();
        ASSERT_EQ(ann->GetName(), QStringLiteral("Ann"));
        EXPECT_DOUBLE_EQ(ann->GetCostPerUse(), c.kept);
        // Only zero or not zero is checked: a refused rate has to leave 0 behind, and one within
        // the limit something else.
        EXPECT_EQ(ann->GetStandardRate() != 0, c.rateKept) << ann->GetStandardRate();
    }
}

// A plan written to a workbook and imported back by kvt-tool keeps every task, the one without a
// name too, with its links, and every name and note as it was: neither step says a word.
TEST(WorkbookToolTest, EveryTaskAndEveryTextComeBackWithoutAWord) {
    kvt::test::TempDir dir;
    const QString source = dir.file(QStringLiteral("unnamed.xml"));
    QFile xml(source);
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // The texts are ones that a cell could turn into numbers: 007 would come back as 7, 1e3 as
    // 1000, -0 as 0 and 50% as 0.5. The task without a name is the middle one of the chain 1, 2,
    // 3, so losing it would lose both links as well.
    xml.write("<?xml version=\"1.0\"?><Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks>"
              "<Task><UID>1</UID><ID>1</ID><Name>007</Name><Duration>PT8H0M0S</Duration><Notes>1e3</Notes></Task>"
              "<Task><UID>2</UID><ID>2</ID><Duration>PT8H0M0S</Duration><Notes>-0</Notes>"
              "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink></Task>"
              "<Task><UID>3</UID><ID>3</ID><Name>50%</Name><Duration>PT8H0M0S</Duration>"
              "<PredecessorLink><PredecessorUID>2</PredecessorUID><Type>1</Type></PredecessorLink></Task>"
              "</Tasks></Project>");
    xml.close();
    const QString plan = dir.file(QStringLiteral("plan.kvt"));
    ASSERT_EQ(runTool({QStringLiteral("import"), source, plan}).exitCode, 0);
    // The plan as project XML, with what the tasks hold in it.
    const auto dump = [&](const QString &kvt) {
        // Each call writes the same file again and reads it at once, so the result has to be taken
        // as the returned list and not from the file later.
        const QString out = dir.file(QStringLiteral("dump.xml"));
        EXPECT_EQ(runTool({QStringLiteral("export"), kvt, out}).exitCode, 0);
        QFile file(out);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Counts whole elements with their tags, so a name or note that changed by one character
        // is no longer counted.
        return QStringList{QString::number(text.count("<Task>")) + QStringLiteral(" tasks"),
                           QString::number(text.count("<PredecessorLink>")) + QStringLiteral(" links"),
                           QString::number(text.count("<Name>007</Name>")) + QStringLiteral(" named 007"),
                           QString::number(text.count("<Name>50%</Name>")) + QStringLiteral(" named 50%"),
                           QString::number(text.count("<Notes>1e3</Notes>")) + QStringLiteral(" noted 1e3"),
                           QString::number(text.count("<Notes>-0</Notes>")) + QStringLiteral(" noted -0")};
    };
    const QStringList expected = dump(plan);
    // The count of tasks is left out here by mid(1) and only has to be the same after the round
    // trip. The other counts are fixed first, so that an import which lost a text or link before
    // any workbook was written cannot pass. The extra parentheses keep the commas of the list from
    // splitting the macro's arguments.
    ASSERT_EQ(expected.mid(1), (QStringList{QStringLiteral("2 links"), QStringLiteral("1 named 007"), QStringLiteral("1 named 50%"),
                                            QStringLiteral("1 noted 1e3"), QStringLiteral("1 noted -0")}));
    for (const char *name : {"book.xls", "book.xlsx"}) {
        SCOPED_TRACE(name);
        const QString book = dir.file(QString::fromLatin1(name));
        const ToolRun written = runTool({QStringLiteral("export"), plan, book});
        EXPECT_EQ(written.exitCode, 0);
        // Standard error has to be empty, not just free of failures: a task without a name and
        // texts that look like numbers are no reason for a warning.
        EXPECT_EQ(written.err.toStdString(), "");
        const QString back = dir.file(QStringLiteral("back.kvt"));
        const ToolRun read = runTool({QStringLiteral("import"), book, back});
        EXPECT_EQ(read.exitCode, 0);
        EXPECT_EQ(read.err.toStdString(), "");
        // Joined into one text, so a failure shows all the counts of both plans side by side.
        EXPECT_EQ(dump(back).join(QStringLiteral(", ")).toStdString(), expected.join(QStringLiteral(", ")).toStdString());
    }
}

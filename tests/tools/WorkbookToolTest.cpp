// kvt-tool reading workbooks as File > Open does: an .xls file LibreOffice made from an .xlsx
// schedules as the same plan; rows left out, and what refers to them, are said on standard error
// with their sheet, row and cell, and stray cells right of a table cost no row. "export" writes
// workbooks as Save As does.

#include "TestSupport.h"
#include "ToolRun.h"

#include "plugins/spreadsheet/Workbook.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "plugins/spreadsheet/XlsxWriter.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

const QString kData = QStringLiteral(KVT_SPREADSHEET_TEST_DATA "/");

}  // namespace

TEST(WorkbookToolTest, AnXlsWorkbookSchedulesAsTheXlsxItWasMadeFrom) {
    // "plan" links a task to its own summary, which the schedule refuses: in the same words for both.
    for (const char *name : {"plan", "long"}) {
        SCOPED_TRACE(name);
        const ToolRun xlsx = runTool({QStringLiteral("schedule"), kData + QLatin1String(name) + QStringLiteral(".xlsx")});
        const ToolRun xls = runTool({QStringLiteral("schedule"), kData + QLatin1String(name) + QStringLiteral(".xls")});
        EXPECT_EQ(xlsx.exitCode, qstrcmp(name, "plan") == 0 ? 1 : 0) << xlsx.err.toStdString();
        EXPECT_EQ(xls.exitCode, xlsx.exitCode);
        EXPECT_EQ(xls.out.toStdString(), xlsx.out.toStdString());
        EXPECT_EQ(xls.err.toStdString(), xlsx.err.toStdString());
    }
    const ToolRun scheduled = runTool({QStringLiteral("schedule"), kData + QStringLiteral("long.xls")});
    EXPECT_EQ(scheduled.out.count(u'\n'), 102) << "a header and the project's row, then 100 tasks";
}

// Each case: the workbook, the exit code, what standard error holds (every line), what it must not.
TEST(WorkbookToolTest, RowsLeftOutAndStrayCellsAreSaidWithTheirPlaces) {
    kvt::test::TempDir dir;
    const QString stray = dir.file(QStringLiteral("stray.xlsx"));
    {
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
        int aaRow = 0, aaColumn = 0;
        ASSERT_TRUE(Worksheet::parseAddress(QStringLiteral("AA1000"), &aaRow, &aaColumn));
        tasks.setFormulaR1C1(aaRow, aaColumn, QStringLiteral("stray"));
        XlsxWriter::save(book, stray);
    }
    const QString merged =
        "warning: Rows not imported because a required cell is empty: Task_Table row 3 (cell C3 is merged into B3:C3).\n"
        "warning: Links not imported because the task they follow was not imported: Task_Table row 4 (ID 2 is on "
        "Task_Table row 3, which was not imported).\n";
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
        EXPECT_EQ(run.err.toStdString(), c.err.toStdString());
        if (c.exitCode == 0)
            EXPECT_FALSE(run.out.isEmpty());
    }
}

// "kvt-tool export" writes an Excel 97-2003 workbook for a target ending in ".xls" and .xlsx for
// ".xlsx", each holding the same cells, and both schedule again as the same plan.
TEST(WorkbookToolTest, ExportWritesXlsForAnXlsTargetWithTheCellsOfTheXlsx) {
    const QString source = kvt::test::testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << kvt::test::testDataSkipReason(source);
    kvt::test::TempDir dir;
    const QString plan = dir.file(QStringLiteral("plan.kvt"));
    ASSERT_EQ(runTool({QStringLiteral("import"), source, plan}).exitCode, 0);
    QString files[2] = {dir.file(QStringLiteral("plan.xls")), dir.file(QStringLiteral("plan.xlsx"))};
    for (const QString &file : files) {
        const ToolRun run = runTool({QStringLiteral("export"), plan, file});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    const Workbook xls = XlsReader::read(files[0]);
    const Workbook xlsx = XlsxReader::read(files[1]);
    ASSERT_EQ(xls.sheetCount(), 4);
    ASSERT_EQ(xlsx.sheetCount(), 4);
    for (int s = 0; s < 4; ++s) {
        const Worksheet &a = xls.sheetAt(s);
        const Worksheet &b = xlsx.sheetAt(s);
        EXPECT_EQ(a.name(), b.name());
        ASSERT_EQ(a.rowCount(), b.rowCount()) << a.name().toStdString();
        for (int r = 1; r <= b.rowCount(); ++r)
            for (const auto &[column, cell] : b.row(r))
                EXPECT_EQ(a.formulaR1C1(r, column), b.formulaR1C1(r, column)) << a.name().toStdString() << " row " << r;
    }
    EXPECT_GT(xls.sheetAt(0).rowCount(), 5);
    const ToolRun fromXls = runTool({QStringLiteral("schedule"), files[0]});
    const ToolRun fromXlsx = runTool({QStringLiteral("schedule"), files[1]});
    EXPECT_EQ(fromXls.exitCode, 0) << fromXls.err.toStdString();
    EXPECT_EQ(fromXls.out.toStdString(), fromXlsx.out.toStdString());
}

// kvt-tool reading workbooks as File > Open does: an .xls file LibreOffice made from an .xlsx
// schedules as the same plan; rows left out, and what refers to them, are said on standard error
// with their sheet, row and cell, and stray cells right of a table cost no row.

#include "TestSupport.h"
#include "ToolRun.h"

#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "plugins/spreadsheet/Workbook.h"
#include "plugins/spreadsheet/XlsxWriter.h"
#include "pluginhost/ProjectXmlTool.h"
#include "storage/ComObject.h"
#include "tools/WorkbookCommands.h"

#include <QTextStream>

#include <gtest/gtest.h>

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

// A cost per use beyond what the plan computes with (1,000,000,000) is not kept and is named with
// its cell and resource, read by kvt-tool as a process and in this process as the window reads it;
// amounts up to it are kept whole, however many cents they hold.
TEST(WorkbookToolTest, ACostPerUseBeyondWhatThePlanComputesWithIsNamedNotKept) {
    const QString refused = QStringLiteral("Costs per use not kept because they are negative or above 1,000,000,000, the "
                                           "largest the plan computes with: Resource_Table!K2 (resource \"Ann\", %1).");
    const struct {
        const char *cell;
        double kept;
        QString warning;  // empty: none
    } cases[] = {
        {"1000000000.01", 0, refused.arg(QStringLiteral("1000000000.01"))},
        {"-2.5", 0, refused.arg(QStringLiteral("-2.5"))},
        {"1000000000", 1e9, QString()},
        {"30000000.25", 30000000.25, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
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
            resources.setFormulaR1C1(2, 10, QStringLiteral("10"));
            resources.setFormulaR1C1(2, 11, QString::fromUtf8(c.cell));
            XlsxWriter::save(book, path);
        }
        const QStringList expected = c.warning.isEmpty() ? QStringList() : QStringList{c.warning};

        const ToolRun run = runTool({QStringLiteral("import"), path, dir.file(QStringLiteral("costs.kvt"))});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.warnings(), expected) << run.err.toStdString();

        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        QString left;
        QTextStream leftOut(&left);
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr, IETool::SourceSpreadsheet)
            .importFromText(workbookProjectXml(path, leftOut));
        leftOut.flush();
        EXPECT_EQ(left, c.warning.isEmpty() ? QString() : QStringLiteral("warning: ") + c.warning + u'\n');
        const IResource *ann = document->GetProject()->GetResourcesList().back();
        ASSERT_EQ(ann->GetName(), QStringLiteral("Ann"));
        EXPECT_DOUBLE_EQ(ann->GetCostPerUse(), c.kept);
    }
}

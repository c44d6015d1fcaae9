// A plan too large for the task sheet of an Excel 97-2003 workbook (.xls): kvt-tool counts its tasks
// in the stored file and refuses it before loading it, in the spreadsheet writer's words, writing
// nothing. A file the storage cannot count that way is loaded as before, which says what is wrong.

#include "DamagedDocuments.h"
#include "TestSupport.h"
#include "ToolRun.h"

#include "engine/Document.h"
#include "pluginhost/XlsPlanRows.h"
#include "pluginhost/XlsSheetRows.h"
#include "storage/ComObject.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

// The small plan of DamagedDocuments.h (tasks 1 to 3 under the project's own row 0) grown to
// `tasks` numbered tasks in its image, as a large plan is stored, then changed by sql.
void writePlanOfTasks(const QString &path, int tasks, const QString &sql = QString()) {
    kvt::test::writeDamagedPlan(path);
    kvt::test::editDocumentImage(
        path, QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 4 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
                             "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) "
                             "SELECT n + 1, 1, n, 'T' || n, 'false', 'false' FROM seq;")
                      .arg(tasks) +
                  sql);
}

// What opening repairs and says (an actual finish on a task not started): a load would print it.
const QString kRepairedOnLoad =
    QStringLiteral("UPDATE Tasks SET Actual_Start = NULL, Actual_Finish = '2010-03-02T17:00:00' WHERE ID = 2;");
// What only the load refuses (a stop before the actual start).
const QString kRefusedOnLoad =
    QStringLiteral("UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Stop = '2010-02-26T15:00:00' WHERE ID = 2;");
// An image that fails SQLite's integrity check (a priority its CHECK rule forbids), its tasks readable.
const QString kDamagedImage =
    QStringLiteral("PRAGMA ignore_check_constraints = ON; UPDATE Tasks SET Priority = 5000 WHERE ID = 3;");
// The project row stored on a row of its own past the tasks: opening moves it back to row 1.
const QString kProjectRowElsewhere =
    QStringLiteral("UPDATE Tasks SET ID = 70000 WHERE ID = 1; UPDATE Tasks SET Parent_ID = 70000 WHERE Parent_ID = 1;"
                   "UPDATE Tasks_Attributes SET Task_ID = 70000 WHERE Task_ID = 1;"
                   "UPDATE Assignments SET Task_ID = 70000 WHERE Task_ID = 1;");
// Two tasks under a summary task the file does not hold: opening moves them to the top.
const QString kUnderAMissingSummary = QStringLiteral("UPDATE Tasks SET Parent_ID = 99999 WHERE ID IN (10, 20);");
// A task taken out of the project row as well: two rows without a parent, the project's numbered 0.
const QString kTwoTopRows = QStringLiteral("UPDATE Tasks SET Parent_ID = NULL WHERE ID = 10;");

}  // namespace

// kvt-tool export of a plan whose task sheet would pass 65,536 rows: the refusal alone, before
// anything of a load is said, and the target kept byte for byte. A plan that fits, and a file the
// storage cannot count (a damaged image, a plan under a name read as project XML), are loaded as
// before: the .xls export says what the .xlsx export of the same file says, or writes the plan.
// The project row stored on another row is the project's all the same, not a task of the sheet.
TEST(XlsTaskRowsToolTest, APlanPastTheRowsOfAnXlsSheetIsRefusedBeforeItIsLoaded) {
    enum Outcome {
        Refused,  // the .xls refusal, counting the tasks and the heading
        AsXlsx,   // what the load says, as for .xlsx
        Written,  // the workbook is written
    };
    struct Case {
        const char *name;
        int tasks;
        QString sql;
        const char *source;  // the name the plan is given
        Outcome outcome;
        const char *said = "";  // a text the error output holds besides
    };
    const Case cases[] = {
        {"65,536 tasks, a note on loading", 65536, kRepairedOnLoad, "plan.kvt", Refused},
        {"65,536 tasks, a row only the load refuses", 65536, kRefusedOnLoad, "plan.kvt", Refused},
        {"65,535 tasks fit: loaded", 65535, kRefusedOnLoad, "plan.kvt", AsXlsx},
        // Tasks whose numbers are no IDs are tasks all the same: opening gives them IDs.
        {"65,537 tasks, two of them numbered 0", 65537, QStringLiteral("UPDATE Tasks SET Task_Number = 0 WHERE ID IN (10, 20);"),
         "plan.kvt", Refused},
        {"65,536 tasks in a damaged image", 65536, kDamagedImage, "plan.kvt", AsXlsx},
        {"65,536 tasks under a project XML name", 65536, QString(), "plan.xml", AsXlsx},
        {"65,535 tasks, the project row stored on another row", 65535, kProjectRowElsewhere, "plan.kvt", Written,
         "it is on its own row again"},
        {"65,537 tasks, the project row stored on another row", 65537, kProjectRowElsewhere, "plan.kvt", Refused},
        {"65,535 tasks, the project row stored on another row, two under a missing summary", 65535,
         kProjectRowElsewhere + kUnderAMissingSummary, "plan.kvt", Written, "it is now at the top of the outline"},
        {"65,535 tasks, the project row stored on another row beside a task without a parent", 65535,
         kProjectRowElsewhere + kTwoTopRows, "plan.kvt", Written, "it is on its own row again"},
        {"65,536 tasks, the project row stored on another row beside a task without a parent", 65536,
         kProjectRowElsewhere + kTwoTopRows, "plan.kvt", Refused},
    };
    const QByteArray kept("kept: an earlier workbook");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvt::test::TempDir dir;
        const QString plan = dir.file(QString::fromLatin1(c.source));
        const QString stored = dir.file(QStringLiteral("stored.kvt"));
        writePlanOfTasks(stored, c.tasks, c.sql);
        ASSERT_TRUE(QFile::copy(stored, plan) || plan == stored);
        const QByteArray planBytes = kvt::test::readFile(plan);
        const QString target = dir.file(QStringLiteral("out.xls"));
        ASSERT_TRUE(kvt::test::writeFile(target, kept));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        const ToolRun run = runTool({QStringLiteral("export"), plan, target});
        EXPECT_TRUE(run.err.contains(QLatin1String(c.said))) << run.err.toStdString();
        EXPECT_EQ(kvt::test::readFile(plan), planBytes);
        if (c.outcome == Written) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(QStringLiteral("Excel 97-2003"))) << run.err.toStdString();
            EXPECT_NE(kvt::test::readFile(target), kept);
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        if (c.outcome == Refused) {
            EXPECT_EQ(run.err.toStdString(),
                      XlsSheetRows::refusal(QStringLiteral("Task_Table"), c.tasks + 1).toStdString() + "\n");
        } else {
            const ToolRun xlsx = runTool({QStringLiteral("export"), plan, dir.file(QStringLiteral("out.xlsx"))});
            EXPECT_EQ(xlsx.exitCode, 1) << xlsx.err.toStdString();
            EXPECT_EQ(run.err.toStdString(), xlsx.err.toStdString());
            EXPECT_FALSE(run.err.contains(QStringLiteral("Excel 97-2003"))) << run.err.toStdString();
        }
        EXPECT_EQ(kvt::test::readFile(target), kept);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files) << "nothing written beside";
    }
}

// The count taken in the stored file is the count on the loaded plan, whatever the file holds in
// the number column (opening gives a task without a sound number an ID, and the project's own row
// 0); a file the storage would refuse is not counted.
TEST(XlsTaskRowsToolTest, TheStoredCountIsTheCountOfTheLoadedPlan) {
    struct Case {
        const char *name;
        QString sql;
        std::optional<qint64> rows;  // the heading and tasks 1 to 3 unless changed; nothing: not counted
    };
    const Case cases[] = {
        {"as saved", QString(), 4},
        {"a number of text", QStringLiteral("UPDATE Tasks SET Task_Number = 'x2' WHERE ID = 3;"), 4},
        {"a number of bytes", QStringLiteral("UPDATE Tasks SET Task_Number = X'7A' WHERE ID = 3;"), 4},
        {"a fraction below 1", QStringLiteral("UPDATE Tasks SET Task_Number = 0.25 WHERE ID = 3;"), 4},
        {"a negative number", QStringLiteral("UPDATE Tasks SET Task_Number = -2 WHERE ID = 3;"), 4},
        {"a number past 32 bits", QStringLiteral("UPDATE Tasks SET Task_Number = 4294967298 WHERE ID = 3;"), 4},
        {"a number of another task", QStringLiteral("UPDATE Tasks SET Task_Number = 1 WHERE ID = 3;"), 4},
        {"the project row numbered", QStringLiteral("UPDATE Tasks SET Task_Number = 2 WHERE ID = 1;"), 4},
        {"the project row stored on another row", kProjectRowElsewhere, 4},
        {"the project row stored on another row, numbered",
         kProjectRowElsewhere + QStringLiteral("UPDATE Tasks SET Task_Number = 2 WHERE ID = 70000;"), 4},
        {"the project row stored on another row beside a task without a parent",
         kProjectRowElsewhere + QStringLiteral("UPDATE Tasks SET Parent_ID = NULL WHERE ID = 3;"), 4},
        {"a damaged image", kDamagedImage, std::nullopt},
        {"the tasks in a view", QStringLiteral("ALTER TABLE Tasks RENAME TO Tasks_Kept; CREATE VIEW Tasks AS SELECT * FROM Tasks_Kept;"),
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("plan.kvt"));
        kvt::test::writeDamagedPlan(path);
        if (!c.sql.isEmpty())
            kvt::test::editDocumentImage(path, c.sql);
        const QByteArray bytes = kvt::test::readFile(path);
        EXPECT_EQ(IETool::storedXlsTaskSheetRows(path), c.rows);
        EXPECT_EQ(kvt::test::readFile(path), bytes) << "the count writes nothing";
        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        try {
            document->Open(path);
        } catch (const std::exception &error) {
            EXPECT_FALSE(c.rows.has_value()) << error.what();
            continue;
        }
        EXPECT_TRUE(c.rows.has_value()) << "the document opens";
        EXPECT_EQ(IETool::xlsTaskSheetRows(document->GetScheduleEngine()), c.rows.value_or(-1));
    }
    // No container of a document at all.
    kvt::test::TempDir dir;
    const QString garbage = dir.file(QStringLiteral("garbage.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(garbage, QByteArray(500, 'Z')));
    EXPECT_EQ(IETool::storedXlsTaskSheetRows(garbage), std::nullopt);
    EXPECT_EQ(IETool::storedXlsTaskSheetRows(dir.file(QStringLiteral("missing.kvt"))), std::nullopt);
    const QString sqlite = dir.file(QStringLiteral("bare.kvt"));
    kvt::test::writeSqliteFile(sqlite, "CREATE TABLE Projects (ID integer); CREATE TABLE Tasks (ID integer, Task_Number integer);");
    EXPECT_EQ(IETool::storedXlsTaskSheetRows(sqlite), std::nullopt);
}

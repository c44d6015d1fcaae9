// kvt-tool export names every text it left characters out of, however many, in project XML as in
// both workbooks: a few in the warning that says so, a longer list one a warning line under it.

#include "TaskPlanFile.h"
#include "TestSupport.h"
#include "ToolRun.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>

using kvt::test::runTool;
using kvt::test::ToolRun;

// The numbers place captures in the warning lines, one for each place named; no line names more
// than ten.
std::multiset<int> namedPlaces(const QStringList &warnings, const QRegularExpression &place) {
    std::multiset<int> named;
    for (const QString &line : warnings) {
        int inLine = 0;
        for (auto it = place.globalMatch(line); it.hasNext(); ++inLine)
            named.insert(it.next().captured(1).toInt());
        EXPECT_LE(inLine, 10) << line.toStdString();
    }
    return named;
}

TEST(ExportNamesEveryPlaceTool, EveryTextLeftCharactersOutOfIsNamed) {
    kvt::test::TempDir dir;
    for (const int tasks : {3, 10, 11, 62}) {
        const QString plan = dir.file(QStringLiteral("names%1.kvt").arg(tasks));
        kvt::test::saveTaskPlan(plan, tasks, QStringLiteral("T%1\x01"));
        const struct {
            const char *ending;
            const char *place;    // how a task's name is named, its number captured
            const char *heading;  // the warning's start
        } exports[] = {
            {"xml", "[Tt]ask (\\d+) \"T\\d+\" \\(Name\\)", "Characters: %1 text(s) held characters project XML cannot hold (U+0001)"},
            {"xlsx", "Task_Table!B(\\d+)", "Characters: %1 cell(s) held characters a workbook cannot hold (U+0001)"},
            {"xls", "Task_Table!B(\\d+)", "Characters: %1 cell(s) held characters a workbook cannot hold (U+0001)"},
        };
        for (const auto &e : exports) {
            SCOPED_TRACE(testing::Message() << tasks << " tasks to ." << e.ending);
            const ToolRun run = runTool({QStringLiteral("export"), plan, dir.file(QStringLiteral("out.") + QLatin1String(e.ending))});
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QStringList warnings = run.warnings();
            ASSERT_FALSE(warnings.isEmpty());
            EXPECT_TRUE(warnings.first().startsWith(QString::fromUtf8(e.heading).arg(tasks))) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(QStringLiteral(" more"))) << run.err.toStdString();
            const std::multiset<int> named = namedPlaces(warnings, QRegularExpression(QString::fromUtf8(e.place)));
            // Each task once: by its number in project XML, by its row (the heading's row 1 above) in a workbook.
            std::multiset<int> expected;
            for (int n = 1; n <= tasks; ++n)
                expected.insert(QLatin1String(e.ending) == QLatin1String("xml") ? n : n + 1);
            EXPECT_EQ(named, expected) << run.err.toStdString();
        }
    }
}

// What project XML does not carry is named in full too: every task whose hyperlink address was
// not written, every baseline.
TEST(ExportNamesEveryPlaceTool, EveryThingProjectXmlDoesNotCarryIsNamed) {
    kvt::test::TempDir dir;
    for (const int count : {2, 12}) {
        SCOPED_TRACE(count);
        const QString plan = dir.file(QStringLiteral("links%1.kvt").arg(count));
        kvt::test::saveTaskPlan(plan, count, QStringLiteral("T%1"), QStringLiteral(", Task_Hyperlink, Task_Address"),
                                QStringLiteral(", 'site', 'http://example.org'"));
        const ToolRun run = runTool({QStringLiteral("export"), plan, dir.file(QStringLiteral("out.xml"))});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral(" more"))) << run.err.toStdString();
        const QStringList warnings = run.warnings();
        ASSERT_FALSE(warnings.isEmpty());
        EXPECT_TRUE(warnings.first().startsWith(
            QStringLiteral("Hyperlinks: the address and sub-address of %1 task(s) were not written").arg(count)))
            << run.err.toStdString();
        const std::multiset<int> named =
            namedPlaces(warnings, QRegularExpression(QStringLiteral("[Tt]ask (\\d+) \"T(\\d+)\"")));
        std::multiset<int> expected;
        for (int n = 1; n <= count; ++n)
            expected.insert(n);
        EXPECT_EQ(named, expected) << run.err.toStdString();
    }
}

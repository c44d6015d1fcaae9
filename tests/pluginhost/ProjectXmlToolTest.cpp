// kvt-tool import, export and schedule on a hand-written project XML file.

#include "ProjectXmlFixture.h"
#include "storage/ISqlStorage.h"
#include "ToolRun.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/resource.h>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

// Two tasks joined by one link, with an escaped ampersand in the first name. The other tests
// derive their input from this text by replacing "<Tasks>" or "</Project>", or by cutting it in
// half, so both strings must stay in it exactly once; a replacement that finds nothing would leave
// the plain plan under test.
const char *kPlan = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<Project xmlns="http://schemas.microsoft.com/project">
 <Tasks>
  <Task><UID>1</UID><ID>1</ID><Name>Dig &amp; pour</Name><OutlineNumber>1</OutlineNumber>
   <Start>2031-01-06T09:00:00</Start><Finish>2031-01-07T18:00:00</Finish></Task>
  <Task><UID>2</UID><ID>2</ID><Name>Walls</Name><OutlineNumber>2</OutlineNumber>
   <Start>2031-01-08T09:00:00</Start><Finish>2031-01-08T18:00:00</Finish>
   <PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type><LinkLag>0</LinkLag></PredecessorLink></Task>
 </Tasks>
</Project>
)XML";

}  // namespace

// Takes one plan through the whole chain: XML to .kvt, .kvt back to XML, then a schedule from each
// of the two. Each step needs the file of the step before, so the exit codes are asserted and a
// failure ends the test there.
TEST(KvtToolProjectXml, ImportExportAndSchedule) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("plan.xml"));
    ASSERT_TRUE(kvt::test::writeFile(xml, kPlan));
    const QString kvt = dir.file(QStringLiteral("plan.kvt"));
    ToolRun run = runTool({QStringLiteral("import"), xml, kvt});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QString out = dir.file(QStringLiteral("out.xml"));
    run = runTool({QStringLiteral("export"), kvt, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray written = kvt::test::readFile(out);
    // The name has to be escaped again on export; a bare "&" would make the written file
    // malformed.
    EXPECT_TRUE(written.contains("<Name>Dig &amp; pour</Name>"));
    EXPECT_TRUE(written.contains("<PredecessorUID>"));

    // The schedule is read once straight from the XML and once from the imported document, and
    // both must pass the same checks.
    for (const QString &source : {xml, kvt}) {
        run = runTool({QStringLiteral("schedule"), source});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The header and three rows, one row more than the plan has tasks; Walls comes last, at
        // index 3.
        ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("id\tuid\tname\toutline\tstart\tfinish\tearly_start\tearly_finish\tlate_start\t"
                                           "late_finish\ttotal_slack\tfree_slack\tcritical"));
        const QStringList walls = lines[3].split(QLatin1Char('\t'));
        // Empty cells are kept by this split, so the indexes match the header: 0 is id, 2 name, 4
        // start and 12 critical.
        ASSERT_EQ(walls.size(), 13);
        EXPECT_EQ(walls[0], QStringLiteral("2"));
        EXPECT_EQ(walls[2], QStringLiteral("Walls"));
        EXPECT_EQ(walls[4], QStringLiteral("2031-01-08T09:00:00"));
        // Walls ends the chain of two tasks, so it has no slack and is critical.
        EXPECT_EQ(walls[12], QStringLiteral("1"));
    }
}

TEST(KvtToolProjectXml, FailuresGoToStandardErrorWithStatusOne) {
    kvt::test::TempDir dir;
    const QString bad = dir.file(QStringLiteral("bad.xml"));
    // Well-formed XML without a single task, refused with the same message as the truncated file
    // further down.
    ASSERT_TRUE(kvt::test::writeFile(bad, "<Project><Tasks/></Project>"));
    // All three imports of this test write to this path. The first two must leave nothing there;
    // only the last one, which succeeds, may create it.
    const QString kvt = dir.file(QStringLiteral("never.kvt"));
    ToolRun run = runTool({QStringLiteral("import"), bad, kvt});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(), QStringLiteral("Document is empty or does not have a correct format."));
    EXPECT_FALSE(QFileInfo::exists(kvt));

    // A truncated file is refused as a whole, and the report of a good one is printed.
    const QString truncated = dir.file(QStringLiteral("truncated.xml"));
    // The closing tags of Tasks and Project stand at the very end, so half of the text always
    // leaves both elements open.
    ASSERT_TRUE(kvt::test::writeFile(truncated, QByteArray(kPlan).left(int(std::strlen(kPlan)) / 2)));
    run = runTool({QStringLiteral("import"), truncated, kvt});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(), QStringLiteral("Document is empty or does not have a correct format."));
    EXPECT_FALSE(QFileInfo::exists(kvt));
    const QString reported = dir.file(QStringLiteral("reported.xml"));
    // An unkept property is no error: the import ends with status 0 and still writes to standard
    // error, so a caller cannot take output there for a failure.
    ASSERT_TRUE(kvt::test::writeFile(reported, QByteArray(kPlan).replace("</Project>", "<Title>t</Title></Project>")));
    run = runTool({QStringLiteral("import"), reported, kvt});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("warning: 1 project property is not kept: Title\ndetail: Skipped element "
                                                "\"Project/Title\""))) << run.err.toStdString();

    run = runTool({QStringLiteral("schedule"), dir.file(QStringLiteral("missing.xml"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Can't open file "))) << run.err.toStdString();
}

TEST(KvtToolProjectXml, ScheduleStopsOnALinkCycleWithStatusOne) {
    // A document whose stored links run in a circle (tasks 2 -> 4 -> 2): no schedule to print.
    kvt::test::TempDir dir;
    {
        // The inner block ends the document's life before the tool opens the saved file in its own
        // process.
        auto document = kvt::test::newXmlDocument();
        // The link is written to the table by SQL. The small plan has to supply the link 2 -> 4
        // that this row, 4 -> 2, closes into a circle, and must not use link ID 5 itself.
        document->GetStorage()->ExecuteScript(QString::fromUtf8(kvt::test::kSmallPlanSql) +
                                              QStringLiteral("INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, "
                                                             "Successor_Task_ID, Linkage_Type, Lag) VALUES (5, 4, 2, 1, 0);"));
        document->Save(dir.file(QStringLiteral("fixture.kvt")));
    }
    const ToolRun run = runTool({QStringLiteral("schedule"), dir.file(QStringLiteral("fixture.kvt"))});
    EXPECT_EQ(run.exitCode, 1);
    // Not even the header line may appear, so a caller never gets the beginning of a table that
    // has no rows to follow.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // Refused on open, naming the tasks of the circle once.
    EXPECT_EQ(run.err.count(QStringLiteral("follow one another in a circle of links")), 1) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("DAG"))) << run.err.toStdString();
}

TEST(KvtToolProjectXml, ScheduleWritesOnlyItsTableToStandardOutput) {
    // Calendar exceptions in the file: the calendar's trace lines go to its log, not to the table.
    const QString xml = kvt::test::testDataDir() +
                        QStringLiteral("/mspdi/calendar-recurring-exceptions/calendar-recurring-exceptions-project2016-mspdi.xml");
    if (!QFileInfo::exists(xml))
        GTEST_SKIP() << kvt::test::testDataSkipReason(xml);
    const ToolRun run = runTool({QStringLiteral("schedule"), xml});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("id\tuid\tname\t"))) << lines[0].toStdString();
    // Thirteen columns make twelve tabs. A trace line that strayed into the output would have
    // another number of tabs and fail here.
    for (const QString &line : lines)
        EXPECT_EQ(line.count(QLatin1Char('\t')), 12) << line.toStdString();
}

TEST(KvtToolProjectXml, ImportKeepsTheWorkingTimeSettingsAndWarnsOfAFinishSchedule) {
    // A file saved with 7.5-hour days, 37.5-hour weeks and 21-day months, scheduled from its finish.
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("settings.xml"));
    QByteArray text(kPlan);
    // The settings are put ahead of the tasks, directly under Project. In hours they are 450 / 60
    // = 7.5 a day and 2250 / 60 = 37.5 a week.
    text.replace("<Tasks>", "<MinutesPerDay>450</MinutesPerDay><MinutesPerWeek>2250</MinutesPerWeek>"
                            "<DaysPerMonth>21</DaysPerMonth><ScheduleFromStart>0</ScheduleFromStart>\n <Tasks>");
    ASSERT_TRUE(kvt::test::writeFile(xml, text));
    const QString kvt = dir.file(QStringLiteral("settings.kvt"));
    ToolRun run = runTool({QStringLiteral("import"), xml, kvt});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("scheduled from its finish (ScheduleFromStart 0)"))) << run.err.toStdString();
    // None of the four may be reported as skipped: three are stored, and ScheduleFromStart has the
    // warning of its own checked above.
    for (const char *element : {"MinutesPerDay", "MinutesPerWeek", "DaysPerMonth", "ScheduleFromStart"})
        EXPECT_FALSE(run.err.contains(QStringLiteral("Skipped element \"Project/%1\"").arg(QLatin1String(element))))
            << element;

    run = runTool({QStringLiteral("dump"), kvt});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The line break at the end of each row closes the value, so 7.5 does not match a longer
    // number such as 7.55.
    for (const char *row : {"| 'hours_per_day' | 7.5\n", "| 'hours_per_week' | 37.5\n", "| 'days_per_month' | 21\n"})
        EXPECT_TRUE(run.out.contains(QLatin1String(row))) << row;

    // Values no calendar can hold are reported and not kept; a file scheduled from its start says nothing.
    text = kPlan;
    // A day has 1440 minutes, so 2000 is out of range, while "x" is no number at all. Both lead to
    // a warning and the import still succeeds.
    text.replace("<Tasks>", "<MinutesPerDay>2000</MinutesPerDay><DaysPerMonth>x</DaysPerMonth>"
                            "<ScheduleFromStart>1</ScheduleFromStart>\n <Tasks>");
    ASSERT_TRUE(kvt::test::writeFile(xml, text));
    // A second document, so that the rows stored by the first import cannot show up in this dump.
    const QString other = dir.file(QStringLiteral("other.kvt"));
    run = runTool({QStringLiteral("import"), xml, other});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Malformed value \"2000\" of \"MinutesPerDay\""))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Malformed value \"x\" of \"DaysPerMonth\""))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("ScheduleFromStart")));
    run = runTool({QStringLiteral("dump"), other});
    // The rows are missing altogether; no default value is stored in place of a refused one.
    EXPECT_FALSE(run.out.contains(QStringLiteral("'hours_per_day'")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("'days_per_month'")));
}

// A file-size limit (ulimit -f) smaller than the document: the tool says so and leaves no file,
// instead of being ended by the signal.
TEST(KvtToolProjectXml, AWriteBeyondTheFileSizeLimitIsReported) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("plan.xml"));
    ASSERT_TRUE(kvt::test::writeFile(xml, kPlan));
    const QString kvt = dir.file(QStringLiteral("plan.kvt"));
    QProcess process;
    // The modifier runs in the child after the fork and before the tool starts, so the limit holds
    // for the tool and not for the test process. Little is allowed at that point, hence the single
    // system call.
    process.setChildProcessModifier([] {
        // Soft and hard limit are both 4096 bytes, so the test relies on the saved document being
        // larger than that.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(KVT_TOOL_PATH), {QStringLiteral("import"), xml, kvt});
    ASSERT_TRUE(process.waitForFinished(120000));
    // A process ended by SIGXFSZ, the signal for passing this limit, would show as CrashExit, and
    // its exit code would mean nothing.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains(QLatin1String("The file is larger than the size this process may write."))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(kvt));
}

// The same files through kvt-tool: import and schedule each print the refusal once, and nothing
// is saved.
TEST(KvtToolProjectXml, ALinkTypeTheFormatDoesNotHaveIsRefusedNamingTheLink) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("link.xml"));
    const QString kvt = dir.file(QStringLiteral("link.kvt"));
    for (const QString &type : kvt::test::kBadLinkTypes) {
        SCOPED_TRACE(type.toStdString());
        ASSERT_TRUE(kvt::test::writeFile(xml, kvt::test::linkTypeXml(type).toUtf8()));
        for (const QStringList &arguments : {QStringList{QStringLiteral("import"), xml, kvt}, QStringList{QStringLiteral("schedule"), xml}}) {
            const ToolRun run = runTool(arguments);
            EXPECT_EQ(run.exitCode, 1);
            // The whole of standard error is compared, so a refusal printed twice or an additional
            // warning fails.
            EXPECT_EQ(run.err, kvt::test::badLinkTypeMessage(type) + QLatin1Char('\n'));
            EXPECT_FALSE(QFileInfo::exists(kvt));
        }
    }
}

// A name stored with NULs ("a\0b\0") goes to project XML, .xlsx and .xls as "ab", and kvt-tool
// names each place it left them out of; each file reads back as written.
TEST(KvtToolProjectXml, AStoredNulIsLeftOutOfEachExportAndSaid) {
    kvt::test::TempDir dir;
    // One NUL stands inside the name and one at its end: code that stops at the first NUL would
    // give "a", not "ab". char(0) makes them within SQL, so the script text itself holds none.
    kvt::test::documentFromSql(dir, QString::fromUtf8(kvt::test::kSmallPlanSql) +
                                        QStringLiteral("UPDATE Tasks SET Task_Name = 'a' || char(0) || 'b' || char(0) WHERE ID = 2;"));
    const QString plan = dir.file(QStringLiteral("fixture.kvt"));
    // Each text is the complete standard error of one export. The count is of texts or cells, not
    // characters, so two NULs in one name give 1. The row with ID 2 is task 1 in the XML warning
    // and cell B2 in the workbooks.
    const struct {
        const char *file;
        const char *said;
    } cases[] = {
        {"out.xml", "warning: Characters: 1 text(s) held characters project XML cannot hold (U+0000); they were left out: "
                    "task 1 \"ab\" (Name).\n"},
        {"out.xlsx", "warning: Characters: 1 cell(s) held characters a workbook cannot hold (U+0000); they were left out: "
                     "Task_Table!B2.\n"},
        {"out.xls", "warning: Characters: 1 cell(s) held characters a workbook cannot hold (U+0000); they were left out: "
                    "Task_Table!B2.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString out = dir.file(QString::fromLatin1(c.file));
        // The three exports differ only in the ending of the file name, which is what selects the
        // format.
        const ToolRun written = runTool({QStringLiteral("export"), plan, out});
        ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
        EXPECT_EQ(written.err, QString::fromUtf8(c.said));
        const QString back = dir.file(QStringLiteral("back.kvt"));
        // The cases share this name, so the document of the case before is removed first; in the
        // first case there is nothing to remove, and the result is ignored.
        QFile::remove(back);
        const ToolRun read = runTool({QStringLiteral("import"), out, back});
        ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
        const ToolRun dumped = runTool({QStringLiteral("schedule"), back});
        ASSERT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
        // The tabs on both sides make this the entire name cell, so neither a shortened name nor
        // one with characters left over would match.
        EXPECT_TRUE(dumped.out.contains(QStringLiteral("\tab\t"))) << dumped.out.toStdString();
    }
}

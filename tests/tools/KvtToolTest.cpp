// Runs kvt-tool on a saved document and on files it cannot open.

#include "DamagedDocuments.h"
#include "FarDateDocuments.h"
#include "InProcessImport.h"
#include "ProjectFileWriter.h"
#include "TestSupport.h"
#include "ToolRun.h"

#include "model/BaseLine.h"
#include "model/Project.h"
#include "platform/ReplacingFile.h"
#include "plugins/spreadsheet/Workbook.h"
#include "plugins/spreadsheet/XlsReader.h"
#include "plugins/spreadsheet/XlsxReader.h"
#include "storage/SqlQuery.h"
#include "storage/SqlStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <utility>
#include <vector>

using kvt::test::runTool;
using kvt::test::ToolRun;
using kvt::test::ToolSetting;

TEST(KvtToolTest, DumpsASavedDocument) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("plan.kvt"));
    {
        CSqlStorage storage(nullptr);
        storage.Open(QString());
        CSqlQueryPtr rename = storage.GetQuery(QStringLiteral("UPDATE Tasks SET Task_Name = :name WHERE ID = 1;"));
        rename->bindValue(QStringLiteral(":name"), QStringLiteral("Проект\nтест"));
        rename->execute();
        rename.reset();
        CProject project(nullptr);
        project.CreateBaseLine(QStringLiteral("План"), QStringLiteral("first"));
        storage.Save(path, &project);
    }
    const ToolRun run = runTool({QStringLiteral("dump"), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    for (const char *expected : {"header\n  version 5\n", "name baseline_0\n", "name baseline_0_BaseLinesData\n",
                                 "table Tasks rows 1\n", "'Проект\\nтест'", "table Project_Config rows",
                                 "baselines 1 current 0\n", "baseline 0 name 'План'"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(expected))) << expected << "\n" << run.out.left(2000).toStdString();
}

TEST(KvtToolTest, FilesThatCannotBeOpenedReportTheStoragesMessage) {
    kvt::test::TempDir dir;
    const QString garbage = dir.file(QStringLiteral("garbage.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(garbage, QByteArray(500, '\x5a')));
    const QString truncated = dir.file(QStringLiteral("truncated.kvt"));
    {
        CSqlStorage storage(nullptr);
        storage.Open(QString());
        storage.Save(truncated);
    }
    const QByteArray whole = kvt::test::readFile(truncated);
    ASSERT_TRUE(kvt::test::writeFile(truncated, whole.left(whole.size() / 2)));

    for (const QString &path : {garbage, truncated}) {
        SCOPED_TRACE(path.toStdString());
        const ToolRun run = runTool({QStringLiteral("dump"), path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.trimmed(), QStringLiteral("Cannot open the file: it is not a Kavetra project, or it is damaged."));
    }
    // A file of another kind is named with the kinds the tool reads.
    const QString text = dir.file(QStringLiteral("notes.txt"));
    ASSERT_TRUE(kvt::test::writeFile(text, "a note"));
    for (const char *command : {"dump", "schedule"}) {
        const ToolRun run = runTool({QLatin1String(command), text});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_TRUE(run.err.contains(QStringLiteral("kvt-tool reads Kavetra projects (.kvt), project XML (.xml)")))
            << command << ": " << run.err.toStdString();
    }
    const ToolRun missing = runTool({QStringLiteral("dump"), dir.file(QStringLiteral("missing.kvt"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.trimmed(), QStringLiteral("Cannot open the file. The file does not exist."));
    const ToolRun folder = runTool({QStringLiteral("dump"), dir.path()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.err.trimmed(), QStringLiteral("Cannot open the file. The path names a folder, not a file."));
    QFile::setPermissions(truncated, QFile::WriteOwner);
    if (!QFileInfo(truncated).isReadable()) {  // root reads anything
        const ToolRun unreadable = runTool({QStringLiteral("dump"), truncated});
        EXPECT_EQ(unreadable.exitCode, 1);
        EXPECT_EQ(unreadable.err.trimmed(), QStringLiteral("Cannot open the file. There is no permission to read the file."));
    }
    EXPECT_EQ(runTool({QStringLiteral("list")}).exitCode, 2);
}

// A database image that fails its check is not dumped in part: the tool says why and exits 1.
TEST(KvtToolTest, DumpOfADamagedImageFails) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("plan.kvt"));
    {
        CSqlStorage storage(nullptr);
        storage.Open(QString());
        storage.Save(path);
    }
    QByteArray bytes = kvt::test::readFile(path);
    const qsizetype image = bytes.indexOf(QByteArray("SQLite format 3\0", 16));
    ASSERT_GT(image, 0);
    const int pageSize = (uchar(bytes[image + 16]) << 8) | uchar(bytes[image + 17]);
    for (int i = 0; i < 8; ++i)
        bytes[image + 2 * pageSize + i] = char(0xff);
    ASSERT_TRUE(kvt::test::writeFile(path, bytes));
    const ToolRun run = runTool({QStringLiteral("dump"), path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("The file is damaged and cannot be opened: "))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("table ")));
}

TEST(KvtToolTest, Mpp2XmlWritesTheXmlOrSaysWhyNot) {
    kvt::test::TempDir dir;
    const QString garbage = dir.file(QStringLiteral("garbage.mpp"));
    ASSERT_TRUE(kvt::test::writeFile(garbage, QByteArray(1024, 'g')));
    const ToolRun refused = runTool({QStringLiteral("mpp2xml"), garbage});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Mpp file failed to open.\nThe file is not a compound document")))
        << refused.err.toStdString();
    const ToolRun scheduled = runTool({QStringLiteral("schedule"), garbage});
    EXPECT_EQ(scheduled.exitCode, 1);
    EXPECT_TRUE(scheduled.err.startsWith(QStringLiteral("Mpp file failed to open.\n"))) << scheduled.err.toStdString();

    const QString data = kvt::test::testDataDir();
    const QString real = data + QStringLiteral("/mpp/task-text/task-text-project2007-mpp12.mpp");
    if (data.isEmpty() || !QFile::exists(real))
        GTEST_SKIP() << kvt::test::testDataSkipReason(real);
    const ToolRun converted = runTool({QStringLiteral("mpp2xml"), real});
    EXPECT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    EXPECT_TRUE(converted.out.startsWith(QStringLiteral("<xml encoding=\"UTF-8\" version=\"1.0\">\n <Project")));
    EXPECT_TRUE(converted.out.endsWith(QStringLiteral(" </Project>\n</xml>\n")));
}

// What a foreign file holds and the project XML does not carry is named on the error output: the
// assignments of budget resources to the project's summary row. The actual dates of tasks and the
// overtime work of assignments are carried, and so not named.
TEST(KvtToolTest, Mpp2XmlNamesWhatItLeavesOut) {
    const QString data = kvt::test::testDataDir();
    const QString folder = data + QStringLiteral("/mpp-more/misc");
    if (data.isEmpty() || !QFileInfo(folder).isDir())
        GTEST_SKIP() << kvt::test::testDataSkipReason(folder);
    const struct {
        const char *file;
        const char *warning;
    } cases[] = {
        {"mpp12assignmentfields.mpp", "warning: assignment to the project summary task: 2 left out\n"},
    };
    for (const auto &c : cases) {
        const ToolRun run = runTool({QStringLiteral("mpp2xml"), folder + QLatin1Char('/') + QLatin1String(c.file)});
        EXPECT_EQ(run.exitCode, 0) << c.file << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.warning))) << c.file << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("actual start and finish"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("overtime work"))) << run.err.toStdString();
    }
}

// The completed task of a foreign file keeps its actual dates (its resource worked on a weekend),
// a task its percent complete and actual duration, and an assignment its overtime work entered and
// worked, in the project XML and in the schedule.
TEST(KvtToolTest, Mpp2XmlCarriesWorkDoneAndOvertime) {
    const QString data = kvt::test::testDataDir();
    const QString folder = data + QStringLiteral("/mpp-more/misc");
    if (data.isEmpty() || !QFileInfo(folder).isDir())
        GTEST_SKIP() << kvt::test::testDataSkipReason(folder);
    const struct {
        const char *file;
        const char *written;
    } cases[] = {
        {"mpp9resource.mpp", "<ActualStart>2006-08-26T08:00:00</ActualStart>"},
        {"mpp9resource.mpp", "<ActualFinish>2006-08-29T17:00:00</ActualFinish>"},
        {"mpp12resource.mpp", "<ActualStart>2006-08-26T08:00:00</ActualStart>"},
        {"mpp9assignmentfields.mpp", "<OvertimeWork>PT9H0M0S</OvertimeWork>"},
        {"mpp12assignmentfields.mpp", "<OvertimeWork>PT20H0M0S</OvertimeWork>"},
        {"mpp9assignmentfields.mpp", "<ActualOvertimeWork>PT1H6M0S</ActualOvertimeWork>"},
        {"mpp12assignmentfields.mpp", "<ActualOvertimeWork>PT2H0M0S</ActualOvertimeWork>"},
        {"mpp9assignmentfields.mpp", "<OutlineNumber>1</OutlineNumber>\n    <PercentComplete>6</PercentComplete>"},
        {"mpp12assignmentfields.mpp", "<ActualDuration>PT4H27M0S</ActualDuration>"},
    };
    for (const auto &c : cases) {
        const ToolRun run = runTool({QStringLiteral("mpp2xml"), folder + QLatin1Char('/') + QLatin1String(c.file)});
        EXPECT_EQ(run.exitCode, 0) << c.file << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1String(c.written))) << c.file << ": " << c.written;
    }
    for (const char *file : {"mpp9resource.mpp", "mpp12resource.mpp"}) {
        const ToolRun run = runTool({QStringLiteral("schedule"), folder + QLatin1Char('/') + QLatin1String(file)});
        EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("\tCompleted Task\t3\t2006-08-26T08:00:00\t2006-08-29T17:00:00\t")))
            << file << ": " << run.out.toStdString();
    }
}

// A task of a foreign file flagged as a milestone that has a duration keeps the duration and its
// dates in the converted project XML and in the schedule; the flag, which here would make it a
// task without duration, is named as left out.
TEST(KvtToolTest, AMilestoneFlagKeepsTheDurationAndDatesOfItsTask) {
    const QString data = kvt::test::testDataDir();
    const QString file = data + QStringLiteral("/mpp-new/misc/mpp9task.mpp");
    if (data.isEmpty() || !QFileInfo::exists(file))
        GTEST_SKIP() << kvt::test::testDataSkipReason(file);
    const ToolRun converted = runTool({QStringLiteral("mpp2xml"), file});
    ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    EXPECT_TRUE(converted.err.contains(QStringLiteral("warning: milestone flag of a task with a duration")))
        << converted.err.toStdString();
    const qsizetype task = converted.out.indexOf(QStringLiteral("<Name>Task #1</Name>"));
    ASSERT_GE(task, 0) << converted.out.toStdString();
    const qsizetype begin = converted.out.lastIndexOf(QStringLiteral("<Task>"), task);
    const QString element = converted.out.mid(begin, converted.out.indexOf(QStringLiteral("</Task>"), task) - begin);
    EXPECT_TRUE(element.contains(QStringLiteral("<Duration>PT40H0M0S</Duration>"))) << element.toStdString();
    EXPECT_TRUE(element.contains(QStringLiteral("<Finish>2006-08-29T17:00:00</Finish>"))) << element.toStdString();
    EXPECT_TRUE(element.contains(QStringLiteral("<Milestone>0</Milestone>"))) << element.toStdString();
    const ToolRun run = runTool({QStringLiteral("schedule"), file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\tTask #1\t1\t2006-08-23T08:00:00\t2006-08-29T17:00:00\t")))
        << run.out.toStdString();
}

// A name stored as a blob is no text: the document is refused with the table, row and column.
TEST(KvtToolTest, ATextColumnHoldingABlobIsRefusedByRow) {
    struct Case {
        const char *update, *message;
    } cases[] = {
        {"UPDATE Tasks SET Task_Name = x'00ff00fe' WHERE ID = 1;", "Tasks row 1: Task_Name holds binary data, not text."},
        {"UPDATE Resources SET Resource_Name = x'00ff' WHERE ID = 1;", "Resources row 1: Resource_Name holds binary data, not text."},
        {"UPDATE Calendars SET Name = x'ff00' WHERE ID = 1;", "Calendars row 1: Name holds binary data, not text."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.update);
        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("blob.kvt"));
        {
            CSqlStorage storage(nullptr);
            storage.Open(QString());
            storage.GetQuery(QString::fromLatin1(c.update))->execute();
            storage.Save(path);
        }
        const ToolRun run = runTool({QStringLiteral("schedule"), path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QChar(0)));
    }
}

// A project XML file with a task name of 8 MB: kvt-tool imports it with the name cut to 4,096
// characters, says so naming the task, and writes a small document.
TEST(KvtToolTest, AHugeTaskNameIsCutWithAWarning) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("long.xml"));
    const QString kvt = dir.file(QStringLiteral("long.kvt"));
    ASSERT_TRUE(kvt::test::writeFile(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks><Task><UID>7</UID><ID>1</ID>"
                                          "<Name>" + QByteArray(8 << 20, 'n') + "</Name></Task></Tasks></Project>\n"));
    const ToolRun run = runTool({QStringLiteral("import"), xml, kvt});
    ASSERT_EQ(run.exitCode, 0) << run.err.left(500).toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("warning: Task \"%1\u2026\" (UID 7): Name of 8388608 characters was cut to its first 4096")
                                     .arg(QString(100, QLatin1Char('n')))))
        << run.err.left(500).toStdString();
    EXPECT_LT(QFileInfo(kvt).size(), 1 << 20);
    const ToolRun schedule = runTool({QStringLiteral("schedule"), kvt});
    EXPECT_TRUE(schedule.out.contains(QStringLiteral("\t%1\t").arg(QString(4096, QLatin1Char('n'))))) << schedule.err.toStdString();
}

// Actual dates no edit writes (a finish before the start, a text or a number that is no date):
// the schedule is refused with the task in words (by the ID the sheet shows, not its row) and the
// stored row after "Details: ", never printed with the task and its successors moved. Dates in
// order schedule as before.
TEST(KvtToolTest, DamagedActualDatesAreRefusedNamingTheTask) {
    const char *plan =
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES "
        "  (2, 1, 1, 'Dig', 'false', 'false'), (3, 1, 2, 'Pour', 'false', 'false');"
        "INSERT INTO Tasks_Linkage (ID, Predecessor_Task_ID, Successor_Task_ID, Linkage_Type, Lag) VALUES (1, 2, 3, 1, 0);";
    struct Case {
        const char *update, *words, *details;  // words empty: the schedule is printed
    } cases[] = {
        {"UPDATE Tasks SET Actual_Start = '2010-03-01T10:00:00', Actual_Finish = '2010-03-01T08:00:00' WHERE ID = 2;",
         "Task 1 \"Dig\": its actual finish 2010-03-01 08:00 is before its actual start 2010-03-01 10:00.",
         "Tasks row 2: Actual_Finish \"2010-03-01T08:00:00\" is before Actual_Start \"2010-03-01T10:00:00\"."},
        {"UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Finish = 'notadate' WHERE ID = 2;",
         "Task 1 \"Dig\": the actual finish \"notadate\" is not a date.",
         "Tasks row 2: Actual_Finish holds \"notadate\", which is not a date."},
        {"UPDATE Tasks SET Actual_Start = 1267430400 WHERE ID = 3;", "Task 2 \"Pour\": the actual start \"1267430400\" is not a date.",
         "Tasks row 3: Actual_Start holds \"1267430400\", which is not a date."},
        {"UPDATE Tasks SET Actual_Start = '2010-03-02T08:00:00', Actual_Finish = '2010-03-01T08:00:00';",
         "Task 0 \"Summary\": its actual finish 2010-03-01 08:00 is before its actual start 2010-03-02 08:00.",
         "Tasks row 1: Actual_Finish \"2010-03-01T08:00:00\" is before Actual_Start \"2010-03-02T08:00:00\"."},
        {"UPDATE Tasks SET Actual_Start = '2010-03-01T08:00:00', Actual_Finish = '2010-03-01T17:00:00' WHERE ID = 2;", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.update);
        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("dates.kvt"));
        {
            CSqlStorage storage(nullptr);
            storage.Open(QString());
            storage.ExecuteScript(QString::fromLatin1(plan) + QString::fromLatin1(c.update));
            storage.Save(path);
        }
        const ToolRun run = runTool({QStringLiteral("schedule"), path});
        if (!*c.words) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.contains(QStringLiteral("\tDig\t"))) << run.out.toStdString();
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("The project could not be loaded: %1\nDetails: %2\n")
                                         .arg(QString::fromUtf8(c.words), QString::fromUtf8(c.details))))
            << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("\tDig\t")));
    }
}

// Import and export onto existing files whose names are 249 to 255 bytes long, the longest the
// file system takes: each is replaced with the new content, and nothing else is left beside it.
TEST(KvtToolTest, ImportAndExportReplaceFilesWithTheLongestNames) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("in.xml"));
    ASSERT_TRUE(kvt::test::writeFile(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks><Task><UID>7</UID><ID>1</ID>"
                                          "<Name>Survey</Name></Task></Tasks></Project>\n"));
    for (const int length : {249, 252, 255}) {
        SCOPED_TRACE(length);
        kvt::test::TempDir target;
        const QString kvt = target.file(QString(length - 4, QLatin1Char('k')) + QStringLiteral(".kvt"));
        const QString exported = target.file(QString(length - 4, QLatin1Char('x')) + QStringLiteral(".xml"));
        ASSERT_TRUE(kvt::test::writeFile(kvt, "old")) << "the file system takes the name";
        ASSERT_TRUE(kvt::test::writeFile(exported, "old"));

        const ToolRun import = runTool({QStringLiteral("import"), xml, kvt});
        EXPECT_EQ(import.exitCode, 0) << import.err.toStdString();
        const ToolRun schedule = runTool({QStringLiteral("schedule"), kvt});
        EXPECT_TRUE(schedule.out.contains(QStringLiteral("\tSurvey\t"))) << schedule.err.toStdString();

        const ToolRun exportRun = runTool({QStringLiteral("export"), kvt, exported});
        EXPECT_EQ(exportRun.exitCode, 0) << exportRun.err.toStdString();
        EXPECT_TRUE(kvt::test::readFile(exported).contains("<Name>Survey</Name>"));
        EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

namespace {

// The tasks a schedule lists, "ID name" in the order of the IDs (the project's own row, ID 0,
// left out).
QStringList scheduledTasks(const QString &out) {
    std::vector<std::pair<int, QString>> tasks;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() > 2 && fields[1] != QLatin1String("1"))
            tasks.emplace_back(fields[0].toInt(), fields[2]);
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList listed;
    for (const auto &[id, name] : tasks)
        listed << QStringLiteral("%1 %2").arg(id).arg(name);
    return listed;
}

// One damaged document through kvt-tool schedule as a user runs it: a refusal is printed once, in
// words first and the stored names after "Details: ", with status 1; a document that is not
// refused schedules, each repair opening made printed as a warning. A repaired document is also
// exported and dumped, and no command writes the document.
void expectScheduledOrRefusedInWords(const kvt::test::DamagedDocumentCase &c) {
    SCOPED_TRACE(c.name);
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("damaged.kvt"));
    c.make(path);
    const QByteArray stored = kvt::test::readFile(path);
    const ToolRun run = runTool({QStringLiteral("schedule"), path});
    if (c.words.isEmpty()) {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("\tDig\t"))) << run.err.toStdString();
        EXPECT_EQ(run.warnings(), c.repairs) << run.err.toStdString();
        if (c.repairs.isEmpty())
            return;
        const QString xml = dir.file(QStringLiteral("repaired.xml"));
        const ToolRun exported = runTool({QStringLiteral("export"), path, xml});
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        // The repairs, then what the file does not carry: Ann's assignment, where the plan keeps
        // it, holds no work.
        const QStringList notes = exported.warnings();
        EXPECT_EQ(notes.mid(0, c.repairs.size()), c.repairs) << exported.err.toStdString();
        ASSERT_EQ(notes.size(), c.repairs.size() + (c.assignmentKept ? 1 : 0)) << exported.err.toStdString();
        if (c.assignmentKept)
            EXPECT_TRUE(notes.back().startsWith(
                QStringLiteral("Assignments: 1 assignment(s) without work were not written: \"Ann\" on task ")))
                << notes.back().toStdString();
        if (!c.exported.isEmpty())
            EXPECT_TRUE(kvt::test::readFile(xml).contains(c.exported)) << "the repair is exported: " << c.exported.constData();
        if (!c.notExported.isEmpty())
            EXPECT_FALSE(kvt::test::readFile(xml).contains(c.notExported)) << "what was not kept: " << c.notExported.constData();
        if (!c.tasks.isEmpty()) {
            // Every task under the ID the sheet shows: scheduled, and on the task sheet of each
            // workbook.
            EXPECT_EQ(scheduledTasks(run.out), c.tasks) << run.out.toStdString();
            for (const char *workbook : {"repaired.xlsx", "repaired.xls"}) {
                SCOPED_TRACE(workbook);
                const QString file = dir.file(QString::fromLatin1(workbook));
                const ToolRun written = runTool({QStringLiteral("export"), path, file});
                EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
                EXPECT_EQ(written.warnings(), c.repairs) << written.err.toStdString();
                const Workbook book = file.endsWith(QLatin1String(".xls")) ? XlsReader::read(file) : XlsxReader::read(file);
                const Worksheet *sheet = book.sheet(QStringLiteral("Task_Table"));
                ASSERT_NE(sheet, nullptr);
                // The sheet lists the tasks in the order the plan holds them, each with its ID.
                std::vector<std::pair<int, QString>> rows;
                for (int row = 2; row <= sheet->rowCount(); ++row)
                    rows.emplace_back(sheet->value(row, 1).toInt(), sheet->value(row, 1) + QLatin1Char(' ') + sheet->value(row, 2));
                std::sort(rows.begin(), rows.end());
                QStringList listed;
                for (const auto &row : rows)
                    listed << row.second;
                EXPECT_EQ(listed, c.tasks);
            }
        }
        const ToolRun dumped = runTool({QStringLiteral("dump"), path});
        EXPECT_EQ(dumped.exitCode, 0) << dumped.err.toStdString();
        EXPECT_TRUE(dumped.out.contains(QStringLiteral("'Dig'"))) << dumped.err.toStdString();
        EXPECT_EQ(kvt::test::readFile(path), stored);
        return;
    }
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_TRUE(kvt::test::messageMatches(run.err.trimmed(), c.message())) << run.err.toStdString();
    EXPECT_EQ(run.err.count(c.words.left(40)), 1) << run.err.toStdString();
    EXPECT_EQ(kvt::test::internalTextInWords(run.err), QString()) << run.err.toStdString();
}

}  // namespace

// The shared table of damaged documents, through kvt-tool.
TEST(KvtToolTest, DamagedDocumentsAreRefusedInWordsOnce) {
    for (const kvt::test::DamagedDocumentCase &c : kvt::test::damagedDocumentCases())
        expectScheduledOrRefusedInWords(c);
}

// A calendar without any working time: the document opens (so that the calendar can be mended),
// and the schedule names the task, the calendar and the date it searched from.
TEST(KvtToolTest, NoWorkingTimeNamesTheTaskCalendarAndDate) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("nowork.kvt"));
    kvt::test::writeDamagedPlan(path);
    kvt::test::editDocumentImage(path, QStringLiteral("DELETE FROM Time_Shifts WHERE Day_Calendar_ID IN "
                                                      "(SELECT ID FROM Day_Calendars WHERE Work_Week_ID = 1);"));
    const ToolRun run = runTool({QStringLiteral("schedule"), path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(kvt::test::messageMatches(
        run.err.trimmed(), QStringLiteral("Working time is absent in the current calendar.\nTask 1 \"Dig\" cannot be "
                                          "scheduled: the project calendar \"Standard\" has no working time from * on. "
                                          "Give the calendar working time in Change Working Time, or the task another "
                                          "calendar.\nDetails: *")))
        << run.err.toStdString();
}

// Plans whose schedule finds no working time, also for a stored task date outside the years the
// calendars search (an actual start in year 1, a stop or constraint date in year 9999): the
// calendars' first sentence, then the task, the calendar and the date searched from in words, the
// stored identifiers after "Details: ", status 1. Whole working days written 00:00 to 24:00
// schedule.
TEST(KvtToolTest, NoWorkingTimeIsNamedWhateverItsCause) {
    for (const kvt::test::DamagedDocumentCase &c : kvt::test::noWorkingTimeCases())
        expectScheduledOrRefusedInWords(c);
    for (const kvt::test::DamagedDocumentCase &c : kvt::test::farDateCases())
        expectScheduledOrRefusedInWords(c);
}

// Project XML whose calendar leaves no working time (no working day, or working times that end
// before they start, which are dropped): the import stops with the calendars' first sentence and
// then the task, the calendar and the date searched from, in this process as the window imports
// and through kvt-tool.
TEST(KvtToolTest, NoWorkingTimeInAnImportedFileIsNamed) {
    const auto plan = [](const char *day) {
        QString days;
        for (int number = 1; number <= 7; ++number)
            days += QStringLiteral("<WeekDay><DayType>%1</DayType>%2</WeekDay>").arg(number).arg(QLatin1String(day));
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><CalendarUID>1</CalendarUID><Calendars>"
                              "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><WeekDays>%1"
                              "</WeekDays></Calendar></Calendars><Tasks><Task><UID>1</UID><ID>1</ID><Name>T1</Name>"
                              "<OutlineNumber>1</OutlineNumber><OutlineLevel>1</OutlineLevel>"
                              "<Start>2031-01-06T08:00:00</Start><Finish>2031-01-08T17:00:00</Finish>"
                              "<Duration>PT24H0M0S</Duration></Task></Tasks></Project>")
            .arg(days);
    };
    const QString named = QStringLiteral("Working time is absent in the current calendar.\nTask 1 \"T1\" cannot be "
                                         "scheduled: * has no working time from * on. "
                                         "Give the calendar working time in Change Working Time, or the task another "
                                         "calendar.\nDetails: task ID *, calendar ID *: no working time from * to 2054-12-31.");
    const struct {
        const char *name;
        QString xml;
    } cases[] = {
        {"no working day", plan("<DayWorking>0</DayWorking>")},
        {"working times reversed",
         plan("<DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>17:00:00</FromTime>"
              "<ToTime>08:00:00</ToTime></WorkingTime></WorkingTimes>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("nowork.xml"));
        ASSERT_TRUE(kvt::test::writeFile(path, c.xml.toUtf8()));
        QString failure;
        try {
            kvt::test::importInProcess(path);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        EXPECT_TRUE(kvt::test::messageMatches(failure, named)) << failure.toStdString();
        const ToolRun run = runTool({QStringLiteral("import"), path, dir.file(QStringLiteral("nowork.kvt"))});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(kvt::test::messageMatches(run.err.trimmed(), QStringLiteral("*") + named)) << run.err.toStdString();
    }
}

namespace {

// kvt-tool run with a limit on the size of the files it writes (ulimit -f).
ToolRun runToolWithFileSizeLimit(const QStringList &arguments, rlim_t bytes) {
    QProcess process;
    process.setChildProcessModifier([bytes] {
        rlimit limit{bytes, bytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(KVT_TOOL_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace

// A target that cannot be written: export names the cause in the words import gives for the same
// target (a missing folder, a read-only folder, a file-size limit), and the previous file stays.
TEST(KvtToolTest, ExportNamesWhyItCannotWriteAsImportDoes) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("in.xml"));
    QByteArray tasks;
    for (int i = 1; i <= 40; ++i)
        tasks += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Task number %1</Name></Task>").arg(i).toUtf8();
    ASSERT_TRUE(kvt::test::writeFile(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks>" + tasks +
                                              "</Tasks></Project>\n"));
    const QString kvt = dir.file(QStringLiteral("plan.kvt"));
    ASSERT_EQ(runTool({QStringLiteral("import"), xml, kvt}).exitCode, 0);

    const auto both = [&](const QString &folder, const std::function<ToolRun(const QStringList &)> &run) {
        const ToolRun imported = run({QStringLiteral("import"), xml, folder + QStringLiteral("/again.kvt")});
        const ToolRun exported = run({QStringLiteral("export"), kvt, folder + QStringLiteral("/plan.xml")});
        EXPECT_EQ(imported.exitCode, 1);
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_EQ(exported.err, imported.err);
        return exported.err.trimmed();
    };
    const auto plain = [](const QStringList &arguments) { return runTool(arguments); };
    const QString missing = dir.file(QStringLiteral("missing"));
    EXPECT_EQ(both(missing, plain), QStringLiteral("Cannot save the file. The folder %1 does not exist.").arg(missing));
    // A file where the folder should be is named as what it is.
    EXPECT_EQ(both(kvt, plain), QStringLiteral("Cannot save the file. %1 is a file, not a folder: nothing can be saved inside it.").arg(kvt));
    EXPECT_EQ(both(kvt + QStringLiteral("/deeper"), plain),
              QStringLiteral("Cannot save the file. %1 is a file, not a folder: nothing can be saved inside it.").arg(kvt));

    const QString limited = dir.file(QStringLiteral("limited"));
    ASSERT_TRUE(QDir().mkpath(limited));
    EXPECT_EQ(both(limited, [](const QStringList &arguments) { return runToolWithFileSizeLimit(arguments, 2048); }),
              QStringLiteral("Cannot save the file. The file is larger than the size this process may write."));
    EXPECT_EQ(QDir(limited).entryList(QDir::Files | QDir::Hidden), QStringList());

    const QString readOnly = dir.file(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(kvt::test::writeFile(readOnly + QStringLiteral("/plan.xml"), "previous"));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(readOnly).isWritable()) {  // root writes anywhere
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "the folder stays writable for this user";
    }
    EXPECT_EQ(both(readOnly, plain), QStringLiteral("Cannot save the file. There is no permission to write the file."));
    EXPECT_EQ(kvt::test::readFile(readOnly + QStringLiteral("/plan.xml")), QByteArray("previous"));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A save killed before its temporary file was renamed leaves that file beside the target: the
// next save of the same target removes it, and nothing else (another target's, one whose writer
// still holds it, names of another pattern).
TEST(KvtToolTest, ASaveRemovesWhatAKilledSaveOfTheSameFileLeft) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("in.xml"));
    ASSERT_TRUE(kvt::test::writeFile(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks><Task><UID>7</UID>"
                                          "<ID>1</ID><Name>Survey</Name></Task></Tasks></Project>\n"));
    const QString kvt = dir.file(QStringLiteral("plan.kvt"));
    const QString exported = dir.file(QStringLiteral("plan.xml"));
    const auto leftover = [](const QString &target, const char *random) {
        return ReplacingFile::temporaryPatternFor(target).replace(QLatin1Char('*'), QLatin1String(random));
    };
    const QString killedImport = leftover(kvt, "0badf00d");
    const QString killedExport = leftover(exported, "12345678");
    const QString held = leftover(kvt, "feedbeef");
    const QString other = leftover(dir.file(QStringLiteral("other.kvt")), "0badf00d");
    const QString oldStyle = dir.file(QStringLiteral(".kvt-0badf00d.tmp"));
    const QString mine = dir.file(QStringLiteral("notes.tmp"));
    for (const QString &path : {killedImport, killedExport, held, other, oldStyle, mine})
        ASSERT_TRUE(kvt::test::writeFile(path, "half a save"));
    // A save still under way in another process holds its file locked.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    EXPECT_EQ(runTool({QStringLiteral("import"), xml, kvt}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(killedImport));
    EXPECT_TRUE(QFileInfo::exists(killedExport));
    EXPECT_EQ(runTool({QStringLiteral("export"), kvt, exported}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(killedExport));
    for (const QString &path : {held, other, oldStyle, mine})
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    ::close(fd);
    EXPECT_EQ(runTool({QStringLiteral("import"), xml, kvt}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(held));
    EXPECT_TRUE(QFileInfo::exists(other));
}

// An export killed while its file was half written beside the target: the next start of kvt-tool,
// whatever it is asked to do, removes that file, and leaves the target and a file of the user's
// own named like it alone. The writer and the tool keep their list of writes under way in one
// data folder, as the program and the tool do.
TEST(KvtToolTest, TheNextStartRemovesWhatAKilledExportLeft) {
    kvt::test::TempDir dir;
    const QString data = dir.file(QStringLiteral("data"));
    const QByteArray previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    QStandardPaths::setTestModeEnabled(false);
    const QString target = dir.file(QStringLiteral("plan.xlsx"));
    ASSERT_TRUE(kvt::test::writeFile(target, "the last export"));
    const pid_t child = ::fork();
    if (child == 0) {
        ReplacingFile file(target);
        if (file.open(QIODevice::WriteOnly) && file.write("half an export") > 0 && file.flush())
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    const bool killed = child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
    QStandardPaths::setTestModeEnabled(true);
    if (previousData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previousData);
    ASSERT_TRUE(killed);
    const auto temporaries = [&] {
        return QDir(dir.path()).entryList({QStringLiteral(".kvt-*.tmp")}, QDir::Files | QDir::Hidden, QDir::Name);
    };
    ASSERT_EQ(temporaries().size(), 1);
    const QString users = QStringLiteral(".kvt-00000000-00000000.tmp");
    ASSERT_TRUE(kvt::test::writeFile(dir.file(users), "the user's own"));

    ToolSetting setting;
    setting.environment = {{QStringLiteral("XDG_DATA_HOME"), data}};
    runTool({QStringLiteral("schedule"), dir.file(QStringLiteral("no such plan.kvt"))}, setting);
    EXPECT_EQ(temporaries(), QStringList{users});
    EXPECT_EQ(kvt::test::readFile(target), QByteArray("the last export"));
}

// A binary project file whose task record stream ends 1 to 7 bytes early: kvt-tool says in its
// report that the file ends early and by how many bytes, never that the layout is unknown.
TEST(KvtToolTest, ABinaryFileEndingEarlyIsSaidToEndEarly) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("cut.mpp"));
    for (int cut = 1; cut <= 7; ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(kvt::test::writeFile(path, kvt::test::wholeProjectFile(4, cut)));
        const ToolRun run = runTool({QStringLiteral("mpp2xml"), path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("warning: 1 of 5 task records could not be read: the file ends early, %1 "
                                                    "short of the end of the last of them")
                                         .arg(cut == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(cut))))
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QLatin1String("layout"))) << run.err.toStdString();
    }
}

namespace {

// Gives the saved plan at path a baseline holding values for the stored rows 2 to 4 and for the
// project's row, stored as `projectRow`: each row's values are its own, told apart by their work.
void writeBaselineOfRows(const QString &path, int projectRow) {
    CSqlStorage storage(nullptr);
    storage.Open(path);
    CProject project(nullptr);
    project.CreateBaseLine(QStringLiteral("Agreed"), QString());
    for (const int row : {projectRow, 2, 3, 4}) {
        CBaseLine::Entry entry;
        entry.taskId = row;
        entry.start = QDateTime(QDate(2010, 3, 1), QTime(8, 0), Qt::UTC);
        entry.finish = QDateTime(QDate(2010, 3, row), QTime(17, 0), Qt::UTC);
        entry.work = Duration(3600 * row);
        entry.cost = 10.5 * row;
        project.GetBaseLines().front()->SetEntry(entry);
    }
    storage.Save(path, &project);
}

// The baseline entries kvt-tool dump lists, "task <row> ..." each.
QStringList baselineEntries(const QString &path) {
    const ToolRun dump = runTool({QStringLiteral("dump"), path});
    EXPECT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    QStringList entries;
    for (const QString &line : dump.out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("    task ")))
            entries << line.trimmed();
    return entries;
}

}  // namespace

// A plan whose project row is damaged opens repaired, and the repaired plan is a plan like any
// other: it exports to project XML and to both workbooks, and saved, it opens as it is, without a
// repair to make, its baseline values where its rows now are. Files of earlier versions keep the
// task numbers in a UNIQUE index: the repair moves the row there too.
TEST(KvtToolTest, ARepairedProjectRowExportsAndSavesSound) {
    const auto numbered = [](const char *given) {
        return QStringLiteral("The project summary task \"Summary\": the file gave it the ID %1; as the project's own "
                              "row it has the ID 0 again.")
            .arg(QLatin1String(given));
    };
    const QString moved = QStringLiteral("The project summary task \"Summary\": the file stored it on row 9, not on the "
                                         "project's own row; it is on its own row again.");
    const char *const elsewhere = "UPDATE Tasks SET ID = 9 WHERE ID = 1; UPDATE Tasks SET Parent_ID = 9 WHERE Parent_ID = 1;"
                                  "UPDATE Assignments SET Task_ID = 9 WHERE Task_ID = 1;";
    const QString uniqueNumbers = QStringLiteral("CREATE UNIQUE INDEX Earlier_Task_Numbers ON Tasks (Task_Number);");
    const struct {
        const char *name;
        QString sql;
        QStringList repairs;
        int projectRow = 1;  // the row the file stores the project on
    } cases[] = {
        {"numbered past the tasks", QStringLiteral("UPDATE Tasks SET Task_Number = 4 WHERE ID = 1;"), {numbered("4")}},
        {"numbered as the first task", QStringLiteral("UPDATE Tasks SET Task_Number = 1 WHERE ID = 1;"), {numbered("1")}},
        {"numbered as a later task", QStringLiteral("UPDATE Tasks SET Task_Number = 2 WHERE ID = 1;"), {numbered("2")}},
        {"numbered negative", QStringLiteral("UPDATE Tasks SET Task_Number = -1 WHERE ID = 1;"), {numbered("-1")}},
        {"numbered with text", QStringLiteral("UPDATE Tasks SET Task_Number = 'x' WHERE ID = 1;"), {numbered("\"x\"")}},
        {"stored on another row", QString::fromLatin1(elsewhere), {moved}, 9},
        {"stored on another row with a number",
         QString::fromLatin1(elsewhere) + QStringLiteral("UPDATE Tasks SET Task_Number = 4 WHERE ID = 9;"),
         {moved, numbered("4")}, 9},
        {"stored on another row, numbers uniquely indexed", QString::fromLatin1(elsewhere) + uniqueNumbers, {moved}, 9},
        {"stored on another row with a number, numbers uniquely indexed",
         QString::fromLatin1(elsewhere) + QStringLiteral("UPDATE Tasks SET Task_Number = 4 WHERE ID = 9;") + uniqueNumbers,
         {moved, numbered("4")}, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("damaged.kvt"));
        kvt::test::writeDamagedPlan(path);
        writeBaselineOfRows(path, c.projectRow);
        kvt::test::editDocumentImage(path, c.sql);
        // The baseline as the file holds it, the project's values under the row it is stored on:
        // once repaired, they are under its own row.
        QStringList baseline = baselineEntries(path);
        ASSERT_EQ(baseline.size(), 4);
        const QString stored = QStringLiteral("task %1 ").arg(c.projectRow);
        for (QString &entry : baseline)
            if (entry.startsWith(stored))
                entry.replace(0, stored.size(), QStringLiteral("task 1 "));
        std::sort(baseline.begin(), baseline.end());
        const ToolRun opened = runTool({QStringLiteral("schedule"), path});
        ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
        EXPECT_EQ(opened.warnings(), c.repairs);
        for (const char *target : {"out.xml", "out.xlsx", "out.xls"}) {
            SCOPED_TRACE(target);
            const ToolRun exported = runTool({QStringLiteral("export"), path, dir.file(QString::fromLatin1(target))});
            EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        }
        const QString saved = dir.file(QStringLiteral("saved.kvt"));
        const ToolRun save = runTool({QStringLiteral("import"), path, saved});
        ASSERT_EQ(save.exitCode, 0) << save.err.toStdString();
        const ToolRun reopened = runTool({QStringLiteral("schedule"), saved});
        EXPECT_EQ(reopened.exitCode, 0) << reopened.err.toStdString();
        EXPECT_EQ(reopened.warnings(), QStringList()) << "the saved file needs no repair";
        EXPECT_EQ(reopened.out, opened.out);
        EXPECT_EQ(baselineEntries(saved).join(u'\n').toStdString(), baseline.join(u'\n').toStdString())
            << "the project's baseline values on its own row";
        const ToolRun exported = runTool({QStringLiteral("export"), saved, dir.file(QStringLiteral("saved.xml"))});
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    }
}

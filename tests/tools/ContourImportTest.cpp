// Contoured work from real files, by both routes into the program (project XML and the binary
// project file through its converter): the task keeps the duration and finish its file gives and
// its work, and the report says how the contour changed. Each file is read as the window reads it
// (in this process) and by kvt-tool as a process, whose saved plan is scheduled again on opening,
// written out and read back.

#include "InProcessImport.h"
#include "TestSupport.h"
#include "ToolRun.h"

#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

struct ContourCase {
    const char *file;        // under the test data folder
    const char *task;
    std::int64_t duration;   // the file's Duration, in seconds
    std::int64_t tolerance;  // seconds the duration may differ by (time without work the file leaves out)
    const char *finish;      // the file's Finish
    std::int64_t work;       // the file's Work, in seconds
    const char *line;        // the report line
};

const ContourCase kCases[] = {
    {"mspdi/mspditimephased.xml", "Task 2", 125 * 3600, 0, "2008-12-11T15:00:00", 75 * 3600,
     "Assignment of \"Resource 2\" to task \"Task 2\": its work contour cannot be held: its 75 h of work were spread "
     "evenly over the same 125 h of working time, so that it keeps its dates; its units changed from 100 % to 60 %"},
    {"mpp-more/misc/mpp9timephased.mpp", "Task 2", 125 * 3600, 0, "2008-12-11T15:00:00", 75 * 3600,
     "Assignment of \"Resource 2\" to task \"Task 2\": its work contour cannot be held: its 75 h of work were spread "
     "evenly over the same 125 h of working time, so that it keeps its dates; its units changed from 100 % to 60 %"},
    // The file leaves a few seconds out between its stretches, some 3 minutes in all: time without
    // work, which the duration does not count.
    {"mspdi/misc/mspdiresource.xml", "Contoured Task", 57 * 3600 + 8 * 60 + 24, 300, "2006-09-08T09:08:24", 40 * 3600,
     "Assignment of \"Wade Golden\" to task \"Contoured Task\": its work contour cannot be held: its 40 h of work were "
     "spread evenly over the same 57.08 h of working time, so that it keeps its dates; its units changed from "
     "100 % to 70.073 %"},
    {"mpp-more/misc/mpp9resource.mpp", "Contoured Task", 57 * 3600 + 8 * 60 + 24, 5, "2006-09-08T09:08:24", 40 * 3600,
     "Assignment of \"Wade Golden\" to task \"Contoured Task\": its work contour cannot be held: its 40 h of work were "
     "spread evenly over the same 57.14 h of working time, so that it keeps its dates; its units changed from 100 % "
     "to 70.004 %"},
    {"mpp-more/misc/mpp12resource.mpp", "Contoured Task", 57 * 3600 + 8 * 60 + 24, 5, "2006-09-08T09:08:24",
     40 * 3600,
     "Assignment of \"Wade Golden\" to task \"Contoured Task\": its work contour cannot be held: its 40 h of work were "
     "spread evenly over the same 57.14 h of working time, so that it keeps its dates; its units changed from 100 % "
     "to 70.004 %"},
};

ITask *taskNamed(IProject *project, const QString &name) {
    for (ITask *task : project->GetTasksList())
        if (task && task->GetName() == name)
            return task;
    return nullptr;
}

// The finish kvt-tool's schedule gives the task, to the minute (reading a plan back may give or
// take a second); empty when the task is not there.
QString scheduledFinish(const QString &path, const QString &task) {
    const ToolRun run = runTool({QStringLiteral("schedule"), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const QString &line : run.out.split(QLatin1Char('\n'))) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() > 5 && cells[2] == task)
            return cells[5].left(16);
    }
    return {};
}

}  // namespace

TEST(ContourImport, TheTaskKeepsTheFilesDurationFinishAndWork) {
    const QString data = kvt::test::testDataDir();
    if (data.isEmpty())
        GTEST_SKIP() << kvt::test::missingTestDataMessage();
    kvt::test::TempDir dir;
    int index = 0;
    for (const ContourCase &c : kCases) {
        SCOPED_TRACE(c.file);
        const QString path = data + QLatin1Char('/') + QLatin1String(c.file);
        if (!QFileInfo::exists(path)) {
            ADD_FAILURE() << kvt::test::testDataSkipReason(path);
            continue;
        }
        const QString task = QLatin1String(c.task);
        const QString finish = QLatin1String(c.finish);
        const QString line = QString::fromUtf8(c.line);
        ++index;

        // In this process, as the window reads the file.
        const kvt::test::InProcessImport read = kvt::test::importInProcess(path);
        EXPECT_TRUE(read.warnings.contains(line)) << read.warnings.join(QLatin1Char('\n')).toStdString();
        ITask *imported = taskNamed(read.document->GetProject(), task);
        ASSERT_NE(imported, nullptr);
        EXPECT_LE(std::llabs(imported->GetDuration().value() - c.duration), c.tolerance)
            << imported->GetDuration().value();
        EXPECT_EQ(imported->GetFinish().toString(Qt::ISODate).left(19).toStdString(), finish.toStdString());
        EXPECT_EQ(imported->GetWork().value(), c.work);

        // kvt-tool as a process: the same line; the saved plan, scheduled again on opening, keeps
        // the finish, and so does the plan written out and read back.
        const QString kvt = dir.file(QStringLiteral("case%1.kvt").arg(index));
        ToolRun run = runTool({QStringLiteral("import"), path, kvt});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.warnings().contains(line)) << run.err.toStdString();
        EXPECT_EQ(scheduledFinish(kvt, task).toStdString(), finish.left(16).toStdString());
        const QString xml = dir.file(QStringLiteral("case%1-out.xml").arg(index));
        run = runTool({QStringLiteral("export"), kvt, xml});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString again = dir.file(QStringLiteral("case%1-again.kvt").arg(index));
        run = runTool({QStringLiteral("import"), xml, again});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(scheduledFinish(again, task).toStdString(), finish.left(16).toStdString());
    }
}

// kvt-tool writing a plan that cannot be written whole: under a limit on the size of the files it
// writes (ulimit -f) and with a temporary folder that is full or missing. Every kind of file
// (.xlsx, .xls, project XML, .kvt) either is written whole or fails with status 1 and the cause
// in words, leaving the file that was there byte for byte and nothing else behind.

#include "FullFolder.h"
#include "TestSupport.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

using kvt::test::FullFolder;
using kvt::test::runTool;
using kvt::test::ToolRun;
using kvt::test::ToolSetting;

namespace {

constexpr int kTasks = 1000;
const QString kLimitCause = QStringLiteral("The file is larger than the size this process may write.");

// Project XML of a plan of the given number of one-day tasks.
QByteArray planXml(int tasks) {
    QByteArray rows;
    for (int i = 1; i <= tasks; ++i)
        rows += QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>Task number %1</Name><Duration>PT8H0M0S</Duration></Task>")
                    .arg(i)
                    .toUtf8();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Tasks>" + rows + "</Tasks></Project>\n";
}

// A plan of kTasks tasks (plan.kvt, written from plan.xml) and, for each kind, the file an earlier
// save of a three-task plan left ("keep.<kind>"), which a failed save must leave as it is.
class ExportWriteFailure : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kvt::test::writeFile(dir.file(QStringLiteral("plan.xml")), planXml(kTasks)));
        ASSERT_TRUE(kvt::test::writeFile(dir.file(QStringLiteral("small.xml")), planXml(3)));
        ASSERT_EQ(runTool({QStringLiteral("import"), dir.file(QStringLiteral("plan.xml")), dir.file(QStringLiteral("plan.kvt"))}).exitCode, 0);
        ASSERT_EQ(runTool({QStringLiteral("import"), dir.file(QStringLiteral("small.xml")), dir.file(QStringLiteral("small.kvt"))}).exitCode, 0);
        for (const QString &kind : {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("xml"), QStringLiteral("kvt")}) {
            const ToolRun earlier = runTool(saveArguments(kind, QStringLiteral("small")));
            ASSERT_EQ(earlier.exitCode, 0) << earlier.err.toStdString();
        }
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("tmp"))));
    }

    // The command that saves the plan (or the small plan) as keep.<kind>: import writes a .kvt,
    // export the other kinds.
    QStringList saveArguments(const QString &kind, const QString &plan = QStringLiteral("plan")) const {
        const QString target = dir.file(QStringLiteral("keep.") + kind);
        if (kind == QLatin1String("kvt"))
            return {QStringLiteral("import"), dir.file(plan + QStringLiteral(".xml")), target};
        return {QStringLiteral("export"), dir.file(plan + QStringLiteral(".kvt")), target};
    }

    // The files in the test's folder, hidden ones included.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Saves the plan as keep.<kind> with the setting and expects the failure: status 1, the message
    // (the whole line, or its start and end when "*" stands in its middle), keep.<kind> as it was
    // and no file left behind.
    void expectFailure(const QString &kind, const ToolSetting &setting, const QString &message) {
        SCOPED_TRACE(kind.toStdString());
        const QString target = dir.file(QStringLiteral("keep.") + kind);
        const QByteArray previous = kvt::test::readFile(target);
        const QStringList before = files();
        const ToolRun run = runTool(saveArguments(kind), setting);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        const QString said = run.err.trimmed();
        const qsizetype star = message.indexOf(QLatin1Char('*'));
        if (star < 0)
            EXPECT_EQ(said.toStdString(), message.toStdString());
        else
            EXPECT_TRUE(said.startsWith(message.left(star)) && said.endsWith(message.mid(star + 1)) && !said.contains(QLatin1Char('\n')))
                << said.toStdString();
        EXPECT_TRUE(kvt::test::readFile(target) == previous) << "keep." << kind.toStdString() << " was changed";
        EXPECT_EQ(files(), before);
    }

    // Saves the plan as keep.<kind> with the setting and expects it written whole: status 0 and a
    // file that schedules as the plan's tasks.
    void expectSaved(const QString &kind, const ToolSetting &setting) {
        SCOPED_TRACE(kind.toStdString());
        const ToolRun run = runTool(saveArguments(kind), setting);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const ToolRun scheduled = runTool({QStringLiteral("schedule"), dir.file(QStringLiteral("keep.") + kind)});
        EXPECT_EQ(scheduled.exitCode, 0) << scheduled.err.toStdString();
        EXPECT_TRUE(scheduled.out.contains(QStringLiteral("\tTask number %1\t").arg(kTasks))) << scheduled.err.toStdString();
    }

    kvt::test::TempDir dir;
};

}  // namespace

// Under a limit of 64 KB a file a plan of 1,000 tasks is too large for, and of 1 KB, which the
// .xlsx writer's library already meets assembling the workbook: the .xlsx writer's own temporary
// files are cut short too, and its file must not be kept either. The failure is said in the
// program's words alone (expectFailure takes one line): the library prints nothing of its own.
TEST_F(ExportWriteFailure, BeyondTheFileSizeLimitEveryKindFailsAndKeepsThePreviousFile) {
    for (const rlim_t bytes : {rlim_t(64 * 1024), rlim_t(1024)}) {
        SCOPED_TRACE(bytes);
        ToolSetting limited;
        limited.fileSizeLimit = bytes;
        limited.environment = {{QStringLiteral("TMPDIR"), dir.file(QStringLiteral("tmp"))}};
        for (const QString &kind : {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("xml"), QStringLiteral("kvt")})
            expectFailure(kind, limited, QStringLiteral("Cannot save the file. *") + kLimitCause);
        EXPECT_EQ(QDir(dir.file(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

// The .xlsx writer assembles its parts in the temporary folder: a missing one is passed over, a
// full one fails the save with the folder named. The other kinds are written without it.
TEST_F(ExportWriteFailure, ATemporaryFolderMissingOrFullIsNamedByTheXlsxAlone) {
    ToolSetting missing;
    missing.environment = {{QStringLiteral("TMPDIR"), dir.file(QStringLiteral("no such folder"))}};
    for (const QString &kind : {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("xml"), QStringLiteral("kvt")})
        expectSaved(kind, missing);

    // Saved again from the small plan: the file a failed save must keep.
    ASSERT_EQ(runTool(saveArguments(QStringLiteral("xlsx"), QStringLiteral("small"))).exitCode, 0);
    const QString folder = dir.file(QStringLiteral("tmp"));
    const FullFolder full(folder);
    if (!full.failure.isEmpty())
        GTEST_SKIP() << "a full temporary folder needs a small file system mounted over " << folder.toStdString()
                     << ", which this user cannot do: " << full.failure.toStdString();
    ToolSetting inFull;
    inFull.environment = {{QStringLiteral("TMPDIR"), folder}};
    expectFailure(QStringLiteral("xlsx"), inFull,
                  QStringLiteral("Cannot save the file. The workbook could not be assembled in the temporary folder %1. The disk is full.")
                      .arg(folder));
    for (const QString &kind : {QStringLiteral("xls"), QStringLiteral("xml"), QStringLiteral("kvt")})
        expectSaved(kind, inFull);
}

// A target whose folder is missing, or is a file: every kind names the cause in the words a
// document's save gives for the same folder.
TEST_F(ExportWriteFailure, AFolderThatCannotTakeTheFileIsNamedAsADocumentsSaveNamesIt) {
    const QString missing = dir.file(QStringLiteral("missing"));
    const QString file = dir.file(QStringLiteral("plan.kvt"));
    const struct {
        QString folder, cause;
    } cases[] = {
        {missing, QStringLiteral("The folder %1 does not exist.").arg(missing)},
        {file, QStringLiteral("%1 is a file, not a folder: nothing can be saved inside it.").arg(file)},
    };
    for (const auto &c : cases) {
        for (const QString &kind : {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("xml"), QStringLiteral("kvt")}) {
            SCOPED_TRACE((c.folder + QStringLiteral(" ") + kind).toStdString());
            QStringList arguments = saveArguments(kind);
            arguments.last() = c.folder + QStringLiteral("/keep.") + kind;
            const QStringList before = files();
            const ToolRun run = runTool(arguments);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err.trimmed().toStdString(), (QStringLiteral("Cannot save the file. ") + c.cause).toStdString());
            EXPECT_EQ(files(), before);
        }
    }
}

// A file marked read-only (mode 444 in a folder the user can write) is never replaced, also when
// root, who could write it, runs the tool: every kind fails naming the file, which keeps its bytes
// and its mode, and nothing is left beside it.
TEST_F(ExportWriteFailure, AFileMarkedReadOnlyIsNotReplaced) {
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    for (const QString &kind : {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("xml"), QStringLiteral("kvt")}) {
        const QString target = dir.file(QStringLiteral("keep.") + kind);
        ASSERT_TRUE(QFile::setPermissions(target, readOnly));
        expectFailure(kind, ToolSetting{}, QStringLiteral("Cannot save the file. The file %1 is read-only.").arg(target));
        const int ownerGroupOther = 0x7077;  // the "user" bits depend on who runs the test
        EXPECT_EQ(int(QFileInfo(target).permissions()) & ownerGroupOther, int(readOnly) & ownerGroupOther) << kind.toStdString();
        ASSERT_TRUE(QFile::setPermissions(target, readOnly | QFile::WriteOwner | QFile::WriteUser));
        expectSaved(kind, ToolSetting{});
    }
}

// A target folder whose disk is full: every kind fails with the program's own words alone (the
// .xlsx writer's library prints nothing of its own), and nothing is left in the folder.
TEST_F(ExportWriteFailure, AFullDiskIsNamedInTheProgramsWordsAlone) {
    const QString folder = dir.file(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const FullFolder full(folder);
    if (!full.failure.isEmpty())
        GTEST_SKIP() << "a full folder needs a small file system mounted over " << folder.toStdString()
                     << ", which this user cannot do: " << full.failure.toStdString();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &kind : {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("xml"), QStringLiteral("kvt")}) {
        SCOPED_TRACE(kind.toStdString());
        QStringList arguments = saveArguments(kind);
        arguments.last() = folder + QStringLiteral("/plan.") + kind;
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.toStdString(), "Cannot save the file. The disk is full.\n");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }
}

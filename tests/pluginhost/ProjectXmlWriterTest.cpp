// The project XML writer: the golden file of the small plan, the frame of an empty project,
// progress and cancel, a target that cannot be written, and texts written as the reader reads
// them back.

#include "ProjectXmlFixture.h"

#include "pluginhost/IProgressDelegate.h"
#include "pluginhost/ProjectXmlTool.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace kvt::test;

namespace {

class RecordingProgress : public plugin::IProgressDelegate {
public:
    void setValue(int percent) override { values.push_back(percent); }
    void setText(const CPluginString &text) override { texts << QString::fromUtf8(text.c_str()); }
    bool wasCanceled() override { return cancelAt > 0 && int(values.size()) >= cancelAt; }

    std::vector<int> values;
    QStringList texts;
    int cancelAt = 0;  // the report at which the user cancels; 0: never
};

QString thrownText(const std::function<void()> &call) {
    try {
        call();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

}  // namespace

TEST(ProjectXmlWriter, SmallPlanMatchesTheGoldenFile) {
    TempDir dir;
    auto document = documentFromSql(dir, QString::fromUtf8(kSmallPlanSql));
    const QString path = dir.file(QStringLiteral("small-plan.xml"));
    IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).exportToFile(path);
    const QByteArray written = readFile(path);
    const QString golden = QStringLiteral(KVT_PROJECT_XML_GOLDEN_DIR "/small-plan.xml");
    if (qEnvironmentVariableIsSet("KVT_UPDATE_GOLDEN"))
        writeFile(golden, written);
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(readFile(golden)));

    for (const char *expected : {"<Company>Quorvel</Company>", "<SaveVersion>12</SaveVersion>", "<Name>small-plan.xml</Name>",
                                 "<Name>Design &amp; &lt;build&gt;</Name>", "<Name>Phase &quot;B&quot; &apos;quoted&apos;</Name>",
                                 "<Hyperlink>http://example.com/?a=1&amp;b=2</Hyperlink>", "<Name>Holiday &amp; &lt;fun&gt;</Name>"})
        EXPECT_TRUE(written.contains(expected)) << expected;

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed (scripts/deps installs it)";
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), path});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST(ProjectXmlWriter, EmptyProjectWritesFrameAndSections) {
    auto document = newXmlDocument();
    const QString text = IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).exportToText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<xml encoding=\"UTF-8\" version=\"1.0\">\n <Project xmlns=\"")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" </Project>\n</xml>\n")));
    for (const char *section : {"  <Assignments/>\n", "  <Resources/>\n", "  <Calendars>\n", "  <Tasks>\n",
                                "  <CalendarUID>1</CalendarUID>\n", "  <DefaultStartTime>"})
        EXPECT_TRUE(text.contains(QLatin1String(section))) << section;
    // Only a file gives the project a name.
    EXPECT_FALSE(text.contains(QLatin1String("\n  <Name>")));
    // The project summary task is written with UID 0 and outline level 0, which the reader skips.
    EXPECT_TRUE(text.contains(QLatin1String("<UID>0</UID>")));
}

TEST(ProjectXmlWriter, ProgressAndCancel) {
    TempDir dir;
    auto document = newXmlDocument();
    RecordingProgress progress;
    IETool::ProjectXmlTool(document->GetScheduleEngine(), &progress).exportToText();
    EXPECT_EQ(progress.values, (std::vector<int>{20, 40, 60, 80, 100}));

    RecordingProgress fileProgress;
    const QString path = dir.file(QStringLiteral("plan.xml"));
    IETool::ProjectXmlTool(document->GetScheduleEngine(), &fileProgress).exportToFile(path);
    EXPECT_EQ(fileProgress.values, (std::vector<int>{16, 33, 50, 66, 83, 100}));

    // A cancel before the file is written leaves the previous file as it was.
    ASSERT_TRUE(writeFile(path, "previous"));
    RecordingProgress cancel;
    cancel.cancelAt = 3;
    EXPECT_EQ(thrownText([&] { IETool::ProjectXmlTool(document->GetScheduleEngine(), &cancel).exportToFile(path); }),
              QStringLiteral("Process is canceled."));
    EXPECT_EQ(readFile(path), QByteArray("previous"));
}

TEST(ProjectXmlWriter, UnwritableTargetIsReported) {
    TempDir dir;
    auto document = newXmlDocument();
    const QString path = dir.file(QStringLiteral("missing/plan.xml"));
    EXPECT_EQ(thrownText([&] { IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).exportToFile(path); }),
              QStringLiteral("Cannot save the file. The folder %1 does not exist.").arg(dir.file(QStringLiteral("missing"))));
    EXPECT_FALSE(QFile::exists(path));
}

// What the writer writes of a text, the reader reads back as the plan holds it: white space at
// either end and line breaks included. A character no XML text can hold is left out, and the
// writer's report names the text it was left out of.
TEST(ProjectXmlWriter, TextsComeBackAsWrittenOrTheReportNamesWhatWasLeftOut) {
    const QChar nul(0);
    struct Case {
        const char *label;
        QString text;     // given to the task's name and notes and the resource's name and notes
        QString written;  // what comes back
        QString said;     // the report; empty: none
    };
    const Case cases[] = {
        {"plain", QStringLiteral("Plain & <simple>"), QStringLiteral("Plain & <simple>"), QString()},
        {"spaces at either end", QStringLiteral("  lead and trail  "), QStringLiteral("  lead and trail  "), QString()},
        {"tabs and line breaks at either end", QStringLiteral("\t\nindented\r\n"), QStringLiteral("\t\nindented\r\n"), QString()},
        {"white space alone", QStringLiteral(" "), QStringLiteral(" "), QString()},
        {"line breaks", QStringLiteral("one\r\ntwo\rthree\n"), QStringLiteral("one\r\ntwo\rthree\n"), QString()},
        {"NUL", QStringLiteral("a") + nul + QStringLiteral("b") + nul, QStringLiteral("ab"),
         QStringLiteral("Characters: 4 text(s) held characters project XML cannot hold (U+0000); they were left out: "
                        "resource 1 \"ab\" (Name), resource 1 \"ab\" (Notes), task 1 \"ab\" (Name), task 1 \"ab\" (Notes).")},
        {"control characters and non-characters", QStringLiteral("Bell\a") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("end"),
         QStringLiteral("Bellend"),
         QStringLiteral("Characters: 4 text(s) held characters project XML cannot hold (U+0007, U+FFFE, U+D800); they were left "
                        "out: resource 1 \"Bellend\" (Name), resource 1 \"Bellend\" (Notes), task 1 \"Bellend\" (Name), "
                        "task 1 \"Bellend\" (Notes).")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        auto document = newXmlDocument();
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr)
            .importFromText(QStringLiteral("<?xml version=\"1.0\"?><Project><StartDate>2031-01-06T08:00:00</StartDate><Tasks>"
                                           "<Task><UID>1</UID><ID>1</ID><Name>T</Name><Duration>PT8H0M0S</Duration></Task></Tasks>"
                                           "<Resources><Resource><UID>1</UID><ID>1</ID><Name>R</Name><Type>1</Type></Resource>"
                                           "</Resources></Project>"));
        ITask *task = document->GetProject()->GetTasksList().back();
        IResource *resource = document->GetProject()->GetResourcesList().back();
        task->SetName(c.text);
        task->SetNotes(c.text);
        resource->SetName(c.text);
        resource->SetNotes(c.text);

        const QString path = dir.file(QStringLiteral("plan.xml"));
        IETool::ProjectXmlTool writer(document->GetScheduleEngine(), nullptr);
        writer.exportToFile(path);
        EXPECT_EQ(writer.warnings().join(u'\n'), c.said);

        auto back = newXmlDocument();
        try {
            IETool::ProjectXmlTool(back->GetScheduleEngine(), nullptr).importFromFile(path);
        } catch (const std::exception &error) {
            ADD_FAILURE() << "the reader refused the file: " << error.what();
            continue;
        }
        const ITask *taskBack = back->GetProject()->GetTasksList().back();
        const IResource *resourceBack = back->GetProject()->GetResourcesList().back();
        EXPECT_EQ(taskBack->GetName(), c.written);
        EXPECT_EQ(taskBack->GetNotes(), c.written);
        EXPECT_EQ(resourceBack->GetName(), c.written);
        EXPECT_EQ(resourceBack->GetNotes(), c.written);
    }
}

// Tasks go into the file in the order of their IDs, as the sheet lists them, whatever order they
// were made in (a task inserted above others, a subtask added later), and come back so.
TEST(ProjectXmlWriter, TasksAreWrittenInTheOrderOfTheirIds) {
    TempDir dir;
    auto document = documentFromSql(dir, QStringLiteral(
        "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Estimated_Flag, Milestone_Flag) VALUES "
        "(2, 1, 4, 'Last', 'false', 'false'), (3, 1, 1, 'First', 'false', 'false'), "
        "(4, 1, 3, 'Third', 'false', 'false'), (5, 3, 2, 'Under first', 'false', 'false');"));
    const QString text = IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).exportToText();
    qsizetype at = 0;
    for (const char *name : {"<Name>First</Name>", "<Name>Under first</Name>", "<Name>Third</Name>", "<Name>Last</Name>"}) {
        const qsizetype found = text.indexOf(QLatin1String(name), at);
        EXPECT_GT(found, at) << name << " is not next";
        at = std::max(at, found);
    }
    // Each task's ID, name and outline number.
    const auto places = [](CBaseDocument &plan) {
        QStringList lines;
        for (const QString &line : describeTasks(plan))
            lines << line.section(QStringLiteral(" type "), 0, 0);
        return lines;
    };
    auto back = newXmlDocument();
    IETool::ProjectXmlTool(back->GetScheduleEngine(), nullptr).importFromText(text);
    EXPECT_EQ(places(*back), places(*document));
    EXPECT_EQ(places(*back).value(1), QStringLiteral("2 'Under first' outline 1.1"));
}

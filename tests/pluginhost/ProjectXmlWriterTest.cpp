// The project XML writer: the golden file of the small plan, the frame of an empty project,
// progress and cancel, and a target that cannot be written.

#include "ProjectXmlFixture.h"

#include "pluginhost/IProgressDelegate.h"
#include "pluginhost/ProjectXmlTool.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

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

// kvt-tool export goes by the ending of the name it writes, as the window's export does: a name
// that no exporter writes (another program's file, no ending, the program's own plans, printouts)
// is refused in words naming the endings that are written, before anything is read, and a file
// already there under that name is kept byte for byte.

#include "TestSupport.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

using kvt::test::runTool;
using kvt::test::ToolRun;

namespace {

const QByteArray kPlanXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project xmlns=\"http://schemas.microsoft.com/project\">"
    "<Name>Plan</Name><StartDate>2031-01-06T08:00:00</StartDate><Tasks><Task><UID>1</UID><ID>1</ID>"
    "<Name>Dig</Name><Duration>PT16H0M0S</Duration></Task></Tasks></Project>\n";

// What another program wrote under the name: the first bytes of a compound document and more.
const QByteArray kEarlierFile = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\x5a') + "end";

const char *const kWritten = ".xml, .xlsx or .xls";

}  // namespace

TEST(ExportEndingsTool, ANameNoExporterWritesIsRefusedAndTheFileThereKept) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("plan.xml"));
    ASSERT_TRUE(kvt::test::writeFile(xml, kPlanXml));
    const QString plan = dir.file(QStringLiteral("plan.kvt"));
    const ToolRun imported = runTool({QStringLiteral("import"), xml, plan});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();

    const struct {
        const char *name;     // the name written to
        const char *refusal;  // what the refusal says after "Cannot export to NAME: "
    } cases[] = {
        {"plan.mpp", "no export writes files ending in \".mpp\"; an export is written as "},
        {"Plan.MPP", "no export writes files ending in \".MPP\"; an export is written as "},
        {"plan.foo", "no export writes files ending in \".foo\"; an export is written as "},
        {"plan.xml.bak", "no export writes files ending in \".bak\"; an export is written as "},
        {"copy.kvt", "no export writes files ending in \".kvt\"; an export is written as "},
        {"plan.pdf", "no export writes files ending in \".pdf\"; an export is written as "},
        {"plan", "the name has no ending, and an export is written by its ending: "},
        {"plan.", "the name has no ending, and an export is written by its ending: "},
    };
    // From a stored plan and from an import source alike; a source that does not exist shows that
    // the name is refused before anything is read.
    const QString missing = dir.file(QStringLiteral("missing.kvt"));
    for (const QString &source : {plan, xml, missing}) {
        for (const auto &c : cases) {
            const QString name = QString::fromUtf8(c.name);
            SCOPED_TRACE(QStringLiteral("%1 to %2").arg(QFileInfo(source).fileName(), name).toStdString());
            const QString target = dir.file(name);
            for (const bool there : {true, false}) {
                QFile::remove(target);
                if (there)
                    ASSERT_TRUE(kvt::test::writeFile(target, kEarlierFile));
                const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
                const ToolRun run = runTool({QStringLiteral("export"), source, target});
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_EQ(run.err.toStdString(),
                          QStringLiteral("Cannot export to %1: %2%3.\n").arg(name, QString::fromUtf8(c.refusal), QLatin1String(kWritten)).toStdString());
                EXPECT_TRUE(run.out.isEmpty());
                if (there)
                    EXPECT_EQ(kvt::test::readFile(target), kEarlierFile) << "the file there was touched";
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before)
                    << "a file was written or left beside it";
            }
        }
    }

    // The endings that are written, in any case, still are.
    for (const char *name : {"out.XML", "out.Xlsx", "out.xls"}) {
        SCOPED_TRACE(name);
        const QString target = dir.file(QString::fromUtf8(name));
        const ToolRun run = runTool({QStringLiteral("export"), plan, target});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(QFileInfo(target).size() > 0);
    }
}

// import saves a project: under a name of another kind it is refused before the source is read,
// and the file there is kept.
TEST(ExportEndingsTool, AnImportSavedUnderANameOfAnotherKindIsRefusedAndTheFileThereKept) {
    kvt::test::TempDir dir;
    const QString xml = dir.file(QStringLiteral("plan.xml"));
    ASSERT_TRUE(kvt::test::writeFile(xml, kPlanXml));
    for (const char *name : {"plan.mpp", "plan.xml", "copy.XML", "plan.xlsx", "plan", "plan.kvt.bak"}) {
        SCOPED_TRACE(name);
        const QString target = dir.file(QString::fromUtf8(name));
        const bool source = target == xml;
        if (!source)
            ASSERT_TRUE(kvt::test::writeFile(target, kEarlierFile));
        const QByteArray before = kvt::test::readFile(target);
        const QStringList folder = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &from : {xml, dir.file(QStringLiteral("missing.xml"))}) {
            const ToolRun run = runTool({QStringLiteral("import"), from, target});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err.toStdString(), QStringLiteral("Cannot save to %1: the import saves a Kavetra project, which "
                                                            "is written as .kvt.\n")
                                                 .arg(QString::fromUtf8(name))
                                                 .toStdString());
            EXPECT_EQ(kvt::test::readFile(target), before) << "the file there was touched";
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), folder);
        }
        if (!source)
            QFile::remove(target);
    }
    const ToolRun saved = runTool({QStringLiteral("import"), xml, dir.file(QStringLiteral("Plan.KVT"))});
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
}

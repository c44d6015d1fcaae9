// Every foreign project file of the shared test data through the converter: the document is
// well-formed for xmllint and the host's project XML reader imports it.

#include "TestSupport.h"
#include "engine/Document.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/ProjectXmlTool.h"
#include "plugins/vantor/MppXmlConverter.h"
#include "storage/ComObject.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <exception>
#include <map>

namespace {

TEST(VantorTestData, EveryFileConvertsToXmlTheHostImports) {
    const QString data = kvt::test::testDataDir();
    if (data.isEmpty())
        GTEST_SKIP() << kvt::test::missingTestDataMessage();
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is missing: scripts/deps installs libxml2-utils";
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false\n*.debug=false"));
    kvt::test::TempDir dir;
    int files = 0;
    QStringList paths;
    for (const QString &folder : {QStringLiteral("/mpp"), QStringLiteral("/mpp-more")}) {
        QDirIterator found(data + folder, {QStringLiteral("*.mpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            paths << found.next();
    }
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        ++files;
        CPluginString xml;
        try {
            xml = MppXmlConverter(path.toStdWString(), nullptr).convert();
        } catch (const std::exception &error) {
            ADD_FAILURE() << "not converted: " << error.what();
            continue;
        }
        const QString written = dir.file(QStringLiteral("converted.xml"));
        ASSERT_TRUE(kvt::test::writeFile(written, QByteArray(xml.c_str(), qsizetype(xml.length()))));
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), written});
        ASSERT_TRUE(lint.waitForFinished(60000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        try {
            IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr, IETool::SourceForeignProject)
                .importFromText(QString::fromUtf8(xml.c_str(), qsizetype(xml.length())));
        } catch (const std::exception &error) {
            ADD_FAILURE() << "not imported: " << error.what();
        }
    }
    EXPECT_EQ(files, 139);
}

// The assignments of the assignment-fields files work overtime: the host keeps the overtime
// entered, the part recorded as worked and the rest still to do, so that the task's work is its
// regular work and its overtime, 103 h, as the file's own program counts it.
TEST(VantorTestData, OvertimeOfAssignmentsIsKept) {
    const QString data = kvt::test::testDataDir();
    const QString folder = data + QStringLiteral("/mpp-more/misc");
    if (data.isEmpty() || !QFileInfo(folder).isDir())
        GTEST_SKIP() << kvt::test::testDataSkipReason(folder);
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false\n*.debug=false"));
    constexpr qint64 H = 3600;
    const struct {
        const char *resource;
        qint64 entered, worked, toDo, regular;
    } expected[] = {
        {"Resource One", 9 * H, 66 * 60, 9 * H - 66 * 60, 71 * H},
        {"Resource Two", 20 * H, 2 * H, 18 * H, 3 * H},
    };
    for (const char *file : {"mpp9assignmentfields.mpp", "mpp12assignmentfields.mpp"}) {
        SCOPED_TRACE(file);
        const CPluginString xml =
            MppXmlConverter((folder + QLatin1Char('/') + QLatin1String(file)).toStdWString(), nullptr).convert();
        auto document = CHeapComObject<CBaseDocument>::Create();
        document->Initialize();
        document->Open(QString());
        IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr, IETool::SourceForeignProject)
            .importFromText(QString::fromUtf8(xml.c_str(), qsizetype(xml.length())));
        ITask *task = nullptr;
        for (ITask *candidate : document->GetProject()->GetTasksList())
            if (candidate->GetName() == QLatin1String("Task One"))
                task = candidate;
        ASSERT_TRUE(task);
        std::map<QString, const IAssignment *> byResource;
        for (const IAssignment *assignment : task->GetAssignments())
            if (assignment->GetResource())
                byResource[assignment->GetResource()->GetName()] = assignment;
        for (const auto &e : expected) {
            SCOPED_TRACE(e.resource);
            const auto found = byResource.find(QLatin1String(e.resource));
            ASSERT_NE(found, byResource.end());
            const IAssignment &a = *found->second;
            EXPECT_EQ(a.GetOvertimeWork().value(), e.entered);
            EXPECT_EQ(a.GetActualOvertimeWork().value(), e.worked);
            EXPECT_EQ(a.GetRemainingOvertimeWork().value(), e.toDo);
            EXPECT_EQ(a.GetTotalOvertimeWork().value(), e.entered);
            EXPECT_EQ(a.GetWork().value(), e.regular);
        }
        EXPECT_EQ(task->GetRegularWork().value(), 74 * H);
        EXPECT_EQ(task->GetOvertimeWork().value(), 29 * H);
        EXPECT_EQ(task->GetWork().value(), 103 * H);
        EXPECT_EQ(task->GetPlannedOvertimeWork().value(), 29 * H);
    }
}

}  // namespace

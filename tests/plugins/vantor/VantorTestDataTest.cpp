// Every foreign project file of the shared test data through the converter: the document is
// well-formed for xmllint and the host's project XML reader imports it.

#include "TestSupport.h"
#include "engine/Document.h"
#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/ProjectXmlTool.h"
#include "plugins/vantor/MppXmlConverter.h"
#include "storage/ComObject.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <exception>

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

}  // namespace

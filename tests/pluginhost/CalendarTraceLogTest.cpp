// A project XML import whose calendar exceptions overlap tries each one and refuses most: every
// try leaves its line in the calendar trace log, whole and in the file's order, in the window's
// process and in kvt-tool, also while another kvt-tool writes the same log.

#include "OverlappingExceptionsXml.h"
#include "ProjectXmlFixture.h"
#include "TestSupport.h"

#include "engine/CalendarTrace.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "pluginhost/ProjectXmlTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvt::test;

namespace {

// The lines of every day's log file in folder, oldest day first (a run may pass midnight).
QStringList logLines(const QString &folder) {
    QStringList lines;
    const QDir logs(folder);
    for (const QString &name : logs.entryList({QStringLiteral("log1_*.log")}, QDir::Files, QDir::Name))
        lines << QString::fromLocal8Bit(readFile(logs.filePath(name))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

// How many lines are the start line of an exception written by program, whole.
qsizetype startLines(const QStringList &lines, const QString &program) {
    const QRegularExpression whole(QStringLiteral("^") + QRegularExpression::escape(program) +
                                   QStringLiteral("#\\d\\d:\\d\\d:\\d\\d>\t\t\t Calendar::addException start$"));
    return std::count_if(lines.begin(), lines.end(), [&](const QString &line) { return whole.match(line).hasMatch(); });
}

constexpr int kExceptions = 60;
constexpr int kRefused = kExceptions - (kExceptions + 2) / 3;

TEST(CalendarTraceLog, EveryExceptionTriedInTheWindowsImportLeavesItsLine) {
    // A log folder of this process alone: other test processes write trace lines at the same time.
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(application + QStringLiteral("-import-trace-%1").arg(QCoreApplication::applicationPid()));
    const QString folder = CalendarTrace::logFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir(folder).removeRecursively();
    TempDir dir;
    const QString xml = dir.file(QStringLiteral("exceptions.xml"));
    ASSERT_TRUE(writeFile(xml, overlappingExceptions(kExceptions)));

    auto document = newXmlDocument();
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
    tool.importFromFile(xml);
    const QStringList lines = logLines(folder);
    QDir(QFileInfo(folder).path()).removeRecursively();
    QCoreApplication::setApplicationName(application);

    const QStringList refused = tool.warnings().filter(QStringLiteral("was not kept"));
    EXPECT_EQ(refused.size(), kRefused) << tool.warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(document->GetProject()->GetProjectCalendar()->exceptions().size(), kExceptions - kRefused);
    EXPECT_EQ(lines.size(), kExceptions) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(startLines(lines, QFileInfo(QCoreApplication::applicationFilePath()).baseName()), kExceptions);
}

TEST(CalendarTraceLog, TwoToolImportsAtOnceLeaveEveryLineWhole) {
    TempDir dir;
    const QString xml = dir.file(QStringLiteral("exceptions.xml"));
    ASSERT_TRUE(writeFile(xml, overlappingExceptions(kExceptions)));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.file(QStringLiteral("data")));
    QProcess first, second;
    for (QProcess *tool : {&first, &second}) {
        tool->setProcessEnvironment(environment);
        tool->start(QStringLiteral(KVT_TOOL_PATH),
                    {QStringLiteral("import"), xml, dir.file(tool == &first ? QStringLiteral("a.kvt") : QStringLiteral("b.kvt"))});
    }
    for (QProcess *tool : {&first, &second}) {
        ASSERT_TRUE(tool->waitForFinished(120000));
        EXPECT_EQ(tool->exitCode(), 0) << tool->readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(tool->readAllStandardError()).count(QStringLiteral("was not kept")), kRefused);
    }
    // The program's own log folder under the data folder it was given.
    const QStringList lines = logLines(dir.file(QStringLiteral("data/Quorvel/Kavetra/logs")));
    EXPECT_EQ(lines.size(), 2 * kExceptions) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(startLines(lines, QStringLiteral("kvt-tool")), 2 * kExceptions);
}

}  // namespace

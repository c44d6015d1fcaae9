// The schedule of every project XML file of the shared test data (mspdi) as `kvt-tool schedule`
// prints it, compared with the output recorded in tests/tools/schedules (record-schedules writes
// it); every foreign project file (mpp) that has a project XML twin schedules as its twin did. Date-times from the recording day on can only come from the clock (a plan without tasks
// starts at the next working moment), so they are compared as "now" on both sides.

#include "TestSupport.h"

#include "tools/XmlCommands.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Every date-time of the text on or after the day given, replaced by "now".
QString maskClockDates(QString text, const QDate &from) {
    static const QRegularExpression dateTime(QStringLiteral("(\\d{4}-\\d{2}-\\d{2})T\\d{2}:\\d{2}:\\d{2}"));
    QString masked;
    qsizetype last = 0;
    for (auto it = dateTime.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (QDate::fromString(match.captured(1), Qt::ISODate) < from)
            continue;
        masked += QStringView(text).mid(last, match.capturedStart() - last);
        masked += QStringLiteral("now");
        last = match.capturedEnd();
    }
    masked += QStringView(text).mid(last);
    return masked;
}

// The schedule of a file as the comparison reads it, with the exit status first.
QString scheduleText(const QString &input) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = scheduleCommand(input, outStream, errStream);
    outStream.flush();
    return QStringLiteral("exit %1\n").arg(status) + out;
}

QDate recordingDay(const QDir &recorded) {
    return QDate::fromString(
        QString::fromLatin1(kvt::test::readFile(recorded.filePath(QStringLiteral("RECORDED")))).trimmed(), Qt::ISODate);
}

}  // namespace

TEST(ScheduleOutput, EveryForeignFileSchedulesAsItsTwin) {
    const QString data = kvt::test::testDataDir();
    if (data.isEmpty())
        GTEST_SKIP() << kvt::test::missingTestDataMessage();
    const QDir recorded(QStringLiteral(KVT_RECORDED_SCHEDULES));
    const QDate recordedOn = recordingDay(recorded);
    ASSERT_TRUE(recordedOn.isValid());
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false\n*.debug=false"));
    // "task-dates-project2007-mpp12.mpp" is the twin of "task-dates-project2007-mspdi.xml".
    static const QRegularExpression format(QStringLiteral("-mpp(9|12)\\.mpp$"));
    const QDir foreign(data + QStringLiteral("/mpp"));
    int pairs = 0;
    QDirIterator files(foreign.path(), {QStringLiteral("*.mpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString input = files.next();
        const QString expectedPath =
            recorded.filePath(foreign.relativeFilePath(input).replace(format, QStringLiteral("-mspdi.xml.tsv")));
        if (!QFile::exists(expectedPath))
            continue;
        SCOPED_TRACE(input.toStdString());
        const QString expected = QString::fromUtf8(kvt::test::readFile(expectedPath));
        EXPECT_EQ(maskClockDates(scheduleText(input), QDate::currentDate()).toStdString(),
                  maskClockDates(expected, recordedOn).toStdString());
        ++pairs;
    }
    EXPECT_EQ(pairs, 49);
}

TEST(ScheduleOutput, EveryTestFileSchedulesAsRecorded) {
    const QString data = kvt::test::testDataDir();
    if (data.isEmpty())
        GTEST_SKIP() << kvt::test::missingTestDataMessage();
    const QDir recorded(QStringLiteral(KVT_RECORDED_SCHEDULES));
    const QDate recordedOn =
        QDate::fromString(QString::fromLatin1(kvt::test::readFile(recorded.filePath(QStringLiteral("RECORDED")))).trimmed(),
                          Qt::ISODate);
    ASSERT_TRUE(recordedOn.isValid());
    // As the tool runs: the debug lines of thousands of edits would only slow the run.
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false\n*.debug=false"));
    int compared = 0;
    QDirIterator files(recorded.path(), {QStringLiteral("*.tsv")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString expectedPath = files.next();
        const QString input = QDir(data + QStringLiteral("/mspdi"))
                                  .filePath(recorded.relativeFilePath(expectedPath).chopped(4));
        SCOPED_TRACE(input.toStdString());
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int status = scheduleCommand(input, outStream, errStream);
        outStream.flush();
        const QString actual = QStringLiteral("exit %1\n").arg(status) + out;
        const QString expected = QString::fromUtf8(kvt::test::readFile(expectedPath));
        EXPECT_EQ(maskClockDates(actual, QDate::currentDate()).toStdString(),
                  maskClockDates(expected, recordedOn).toStdString());
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

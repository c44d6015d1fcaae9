// The schedule of every project XML file of the shared test data (mspdi) as `kvt-tool schedule`
// prints it, compared with the output recorded in tests/tools/schedules (record-schedules writes
// it). Date-times from the recording day on can only come from the clock (a plan without tasks
// starts at the next working moment), so they are compared as "now" on both sides.

#include "TestSupport.h"

#include "tools/XmlCommands.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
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

}  // namespace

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

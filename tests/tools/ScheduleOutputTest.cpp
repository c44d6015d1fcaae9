// The schedule of every project XML file of the shared test data (mspdi) as `kvt-tool schedule`
// prints it, compared with the output recorded in tests/tools/schedules (record-schedules writes
// it); every foreign project file (mpp, mpp-more, mpp-new) that has a project XML twin schedules as its twin did. Date-times from the recording day on can only come from the clock (a plan without tasks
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

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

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

// Every foreign project file of "mpp", "mpp-more" and "mpp-new" that has a project XML twin, with
// the twin's path below "mspdi": "task-dates-project2007-mpp12.mpp" is the twin of
// "task-dates-project2007-mspdi.xml"; "misc/mpp9resource.mpp" and the same project saved again,
// "from2010/mpp9resource-from14.mpp", that of "misc/mspdiresource.xml" or, where misc has none, of
// "mspdiresource.xml".
std::vector<std::pair<QString, QString>> foreignFilesWithTwins(const QString &data) {
    static const QRegularExpression format(QStringLiteral("-mpp(9|12)\\.mpp$"));
    static const QRegularExpression single(QStringLiteral("^(misc|from2010)/mpp(9|12)([a-z]+)(-from14)?\\.mpp$"));
    const QDir twins(data + QStringLiteral("/mspdi"));
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString &folder : {QStringLiteral("/mpp"), QStringLiteral("/mpp-more"), QStringLiteral("/mpp-new")}) {
        const QDir foreign(data + folder);
        QDirIterator files(foreign.path(), {QStringLiteral("*.mpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString input = files.next();
            QString relative = foreign.relativeFilePath(input);
            QStringList candidates;
            if (const QRegularExpressionMatch match = single.match(relative); match.hasMatch())
                candidates << QStringLiteral("misc/mspdi%1.xml").arg(match.captured(3))
                           << QStringLiteral("mspdi%1.xml").arg(match.captured(3));
            else
                candidates << relative.replace(format, QStringLiteral("-mspdi.xml"));
            for (const QString &twin : candidates) {
                if (QFile::exists(twins.filePath(twin))) {
                    pairs.emplace_back(input, twin);
                    break;
                }
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The start and finish of each task of a project XML file by its ID, blank rows and the project's
// own row left out.
std::map<int, std::pair<QString, QString>> twinTaskDates(const QString &path) {
    std::map<int, std::pair<QString, QString>> dates;
    for (std::map<QString, QString> &values : kvt::test::projectXmlTaskFields(
             path, {QStringLiteral("UID"), QStringLiteral("ID"), QStringLiteral("IsNull"), QStringLiteral("Start"),
                    QStringLiteral("Finish")})) {
        if (values[QStringLiteral("UID")] == QLatin1String("0") || values[QStringLiteral("IsNull")] == QLatin1String("1"))
            continue;
        dates[values[QStringLiteral("ID")].toInt()] = {values[QStringLiteral("Start")].left(19), values[QStringLiteral("Finish")].left(19)};
    }
    return dates;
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
    // The project XML reader schedules these two twins away from their own dates (it reads their
    // contoured work flat); the converted files schedule at the twins' own dates instead, which
    // EveryForeignFileGivesItsTwinsTaskDates checks.
    const QStringList readerOfTheTwinDiffers = {QStringLiteral("misc/mspdiresource.xml"), QStringLiteral("mspditimephased.xml")};
    int pairs = 0;
    for (const auto &[input, twin] : foreignFilesWithTwins(data)) {
        const QString expectedPath = recorded.filePath(twin + QStringLiteral(".tsv"));
        if (!QFile::exists(expectedPath) || readerOfTheTwinDiffers.contains(twin))
            continue;
        SCOPED_TRACE(input.toStdString());
        const QString expected = QString::fromUtf8(kvt::test::readFile(expectedPath));
        EXPECT_EQ(maskClockDates(scheduleText(input), QDate::currentDate()).toStdString(),
                  maskClockDates(expected, recordedOn).toStdString());
        ++pairs;
    }
    EXPECT_EQ(pairs, 135);
}

// Every task of every foreign file with a twin starts and finishes as the twin says.
TEST(ScheduleOutput, EveryForeignFileGivesItsTwinsTaskDates) {
    const QString data = kvt::test::testDataDir();
    if (data.isEmpty())
        GTEST_SKIP() << kvt::test::missingTestDataMessage();
    QLoggingCategory::setFilterRules(QStringLiteral("kvt.storage.*=false\n*.debug=false"));
    int files = 0;
    for (const auto &[input, twin] : foreignFilesWithTwins(data)) {
        SCOPED_TRACE(input.toStdString());
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        ASSERT_EQ(scheduleCommand(input, outStream, errStream), 0) << err.toStdString();
        outStream.flush();
        // id, uid, name, outline, start, finish, ...
        std::map<int, std::pair<QString, QString>> scheduled;
        for (const QString &line : out.split(QLatin1Char('\n')).mid(1)) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            if (cells.size() > 5)
                scheduled[cells[0].toInt()] = {cells[4], cells[5]};
        }
        for (const auto &[id, dates] : twinTaskDates(data + QStringLiteral("/mspdi/") + twin)) {
            const auto found = scheduled.find(id);
            if (found == scheduled.end()) {
                ADD_FAILURE() << "task " << id << " not scheduled";
                continue;
            }
            EXPECT_EQ(found->second.first.toStdString(), dates.first.toStdString()) << "start of task " << id;
            EXPECT_EQ(found->second.second.toStdString(), dates.second.toStdString()) << "finish of task " << id;
        }
        ++files;
    }
    EXPECT_EQ(files, 144);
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

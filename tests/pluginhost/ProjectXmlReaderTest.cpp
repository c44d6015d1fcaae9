// The project XML reader on new documents: round trips of the small plan, the outline, the
// constraint rule, link lags, the document codec, the reader's failures and what it reports as
// skipped, and the document that a failed import leaves.

#include "ProjectXmlFixture.h"
#include "RefusalWords.h"

#include "engine/IScheduleEngine.h"
#include "model/Duration.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/ProjectXmlTool.h"
#include "pluginhost/XmlDocumentServices.h"
#include "storage/ComObject.h"

#include <QMap>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// Imports the text into a new document; returns the failure's message, empty on success.
QString importText(CBaseDocument &document, const QString &xml, QStringList *warnings = nullptr) {
    IETool::ProjectXmlTool tool(document.GetScheduleEngine(), nullptr);
    QString failure;
    try {
        tool.importFromText(xml);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (warnings)
        *warnings = tool.warnings() + tool.details();
    return failure;
}

// A document around the given Tasks and Calendars content, in the shape other programs write.
QString projectXml(const QString &tasks, const QString &calendars = QString(), const QString &more = QString()) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<Project xmlns=\"http://schemas.microsoft.com/project\">%3<Calendars>%2</Calendars>"
                          "<Tasks>%1</Tasks></Project>")
        .arg(tasks, calendars, more);
}

QString task(int uid, const QString &outline, const QString &more = QString()) {
    return QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>T%1</Name><OutlineNumber>%2</OutlineNumber>"
                          "<Start>2031-01-06T09:00:00</Start><Finish>2031-01-07T18:00:00</Finish>%3</Task>")
        .arg(uid)
        .arg(outline, more);
}

ITask *taskByNumber(CBaseDocument &document, int number) { return document.GetProject()->GetTaskByNumber(number); }

// Opens the file into the document as the window opens one; the refusal's message, empty when it
// opened.
QString newFromFileFailure(CDocument &document, const QString &path) {
    try {
        document.NewFromFile(path);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

}  // namespace

TEST(ProjectXmlReader, SmallPlanRoundTrips) {
    TempDir dir;
    auto original = documentFromSql(dir, QString::fromUtf8(kSmallPlanSql));
    const QString xml = IETool::ProjectXmlTool(original->GetScheduleEngine(), nullptr).exportToText();
    auto copy = newXmlDocument();
    QStringList warnings;
    ASSERT_EQ(importText(*copy, xml, &warnings), QString());
    EXPECT_EQ(describeLinks(*copy), describeLinks(*original));
    EXPECT_EQ(describeCalendars(*copy), describeCalendars(*original));
    // Tasks keep everything but the constraint, which the completion pass sets from the dates.
    QStringList originalTasks = describeTasks(*original);
    QStringList copiedTasks = describeTasks(*copy);
    ASSERT_EQ(copiedTasks.size(), originalTasks.size());
    for (QStringList *lines : {&originalTasks, &copiedTasks}) {
        for (QString &line : *lines)
            line.remove(QRegularExpression(QStringLiteral(" constraint \\S+ \\S*")));
    }
    EXPECT_EQ(copiedTasks, originalTasks);
    EXPECT_EQ(taskByNumber(*copy, 1)->GetNotes(), taskByNumber(*original, 1)->GetNotes());
    EXPECT_TRUE(taskByNumber(*copy, 1)->GetNotes().contains(QLatin1Char('\n')));
    EXPECT_EQ(taskByNumber(*copy, 4)->GetParent()->GetNumber(), 2);
}

TEST(ProjectXmlReader, OutlineConstraintsAndLags) {
    auto document = newXmlDocument();
    const QString tasks =
        task(1, QStringLiteral("1")) + task(2, QStringLiteral("1.1")) +
        task(3, QStringLiteral("1.1.1"),
             QStringLiteral("<ConstraintType>1</ConstraintType><PredecessorLink><PredecessorUID>4</PredecessorUID>"
                            "<Type>1</Type><LinkLag>15</LinkLag></PredecessorLink>")) +
        task(4, QStringLiteral("2"), QStringLiteral("<FixedCostAccrual>3</FixedCostAccrual>"));
    ASSERT_EQ(importText(*document, projectXml(tasks)), QString());
    EXPECT_EQ(taskByNumber(*document, 1)->GetParent()->GetID(), DBOID(1));
    EXPECT_EQ(taskByNumber(*document, 2)->GetParent()->GetNumber(), 1);
    EXPECT_EQ(taskByNumber(*document, 3)->GetParent()->GetNumber(), 2);
    EXPECT_EQ(taskByNumber(*document, 4)->GetParent()->GetID(), DBOID(1));
    EXPECT_EQ(taskByNumber(*document, 4)->GetFixedCostAccrual(), EAccrueAtType::End);
    EXPECT_EQ(taskByNumber(*document, 1)->GetFixedCostAccrual(), EAccrueAtType::Prorated);
    const QList<TaskLink *> &links = document->GetProject()->GetTaskLinks();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0]->Lag, 60);
    EXPECT_EQ(links[0]->LinkType, TaskLink::FinishToStart);
    // Plain tasks end up "start no earlier than" their Start, with the working time as duration.
    ITask *plain = taskByNumber(*document, 4);
    EXPECT_EQ(plain->GetConstraintType(), ETaskConstraintType::StartNoEarlierThan);
    EXPECT_EQ(plain->GetConstraintDate(), QDateTime(QDate(2031, 1, 6), QTime(9, 0), Qt::UTC));
}

TEST(ProjectXmlReader, FailuresAreReportedWithTheirMessages) {
    const QString calendar = QStringLiteral(
        "<Calendar><UID>7</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><WeekDays>%1</WeekDays>"
        "%2</Calendar>");
    const struct {
        QString xml;
        const char *message;
    } cases[] = {
        {QStringLiteral("<Project><Tasks/></Project>"), "Document is empty or does not have a correct format."},
        {QString(), "Document is empty or does not have a correct format."},
        {QStringLiteral("no markup at all"), "Document is empty or does not have a correct format."},
        {projectXml(task(1, QStringLiteral("1"),
                         QStringLiteral("<PredecessorLink><PredecessorUID>9</PredecessorUID></PredecessorLink>"))),
         "Task \"T1\" (UID 1) follows task UID 9, which the file does not hold as a task."},
        {projectXml(task(1, QStringLiteral("1")) + task(2, QStringLiteral("3.1"))),
         "Parent task is not correctly specified. Check \"OutlineNumber\" tag for tasks."},
        {QStringLiteral("<xml><Project><CalendarUID>3</CalendarUID><Calendars/></Project></xml>"),
         "The project's CalendarUID 3 is not a base calendar of the file."},
        {projectXml(QString(), calendar.arg(QStringLiteral("<WeekDay><DayType>8</DayType></WeekDay>"), QString())),
         "Calendar \"Standard\": DayType 8 is not a day of the week (1 is Sunday, 7 Saturday)."},
        {projectXml(QString(), calendar.arg(QStringLiteral("<WeekDay><DayType>-1</DayType></WeekDay>"), QString())),
         "Calendar \"Standard\": DayType -1 is not a day of the week (1 is Sunday, 7 Saturday)."},
        {projectXml(QString(), calendar.arg(QString(), QStringLiteral(
                                                           "<Exceptions><Exception><Type>6</Type><DaysOfWeek>0</DaysOfWeek>"
                                                           "</Exception></Exceptions>"))),
         "Calendar \"Standard\": exception \"\" recurs weekly on no day of the week (DaysOfWeek 0)."},
        {projectXml(QString(), QString(), QStringLiteral("<Settings/>")),
         "Default end time is less or equal to default start time."},
        {projectXml(task(1, QStringLiteral("1"), QStringLiteral("<CalendarUID>44</CalendarUID>"))),
         "Task \"T1\" (UID 1): its CalendarUID 44 is not a base calendar of the file."},
        {QStringLiteral("<xml encoding=\"no-such-codec\"><Project><Tasks>") + task(1, QStringLiteral("1")) +
             QStringLiteral("</Tasks></Project></xml>"),
         "Invalid format of a file encoding"},
    };
    for (const auto &c : cases) {
        auto document = newXmlDocument();
        EXPECT_EQ(importText(*document, c.xml), QString::fromUtf8(c.message)) << c.xml.toStdString();
    }
}

TEST(ProjectXmlReader, TextsAreDecoded) {
    auto document = newXmlDocument();
    const QString tasks = QStringLiteral(
        "<Task><UID>1</UID><ID>1</ID><Name>A &amp; B &lt;c&gt; &#x263A; &#65;</Name><Notes>x &lt; y\ny &gt; z</Notes>"
        "<Hyperlink>http://h/?a=1&amp;b=2</Hyperlink></Task>"
        "<Task><UID>2</UID><ID>2</ID><Name>rtf</Name><Notes>{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par "
        "world}</Notes></Task>");
    ASSERT_EQ(importText(*document, projectXml(tasks)), QString());
    EXPECT_EQ(taskByNumber(*document, 1)->GetName(), QStringLiteral("A & B <c> \u263A A"));
    EXPECT_EQ(taskByNumber(*document, 1)->GetNotes(), QStringLiteral("x < y\ny > z"));
    EXPECT_EQ(taskByNumber(*document, 1)->GetHyperlink(), QStringLiteral("http://h/?a=1&b=2"));
    EXPECT_EQ(taskByNumber(*document, 2)->GetNotes(), QStringLiteral("Hello\nworld"));

    // The writer's "xml" element names the codec; any other top element's attribute is ignored.
    const QByteArray latin1 = "<xml encoding=\"ISO-8859-1\" version=\"1.0\"><Project><Tasks><Task><UID>1</UID><ID>1</ID>"
                              "<Name>caf\xe9</Name></Task></Tasks></Project></xml>";
    auto encoded = newXmlDocument();
    IETool::ProjectXmlTool tool(encoded->GetScheduleEngine(), nullptr);
    TempDir dir;
    const QString path = dir.file(QStringLiteral("latin1.xml"));
    ASSERT_TRUE(writeFile(path, latin1));
    tool.importFromFile(path);
    EXPECT_EQ(taskByNumber(*encoded, 1)->GetName(), QString::fromUtf8("caf\xc3\xa9"));
}

// Texts are decoded and their references replaced in one pass over the bytes: the result must be
// what decoding first and unescaping the decoded text gives, next to characters of every length.
// (A reference that names no character makes the document malformed: it never gets this far.)
TEST(ProjectXmlReader, ReferencesBesideMultiByteCharactersDecodeAsUnescapingTheText) {
    const char *const names[] = {
        "caf\xc3\xa9&amp;\xe2\x82\xac&lt;\xf0\x9f\x98\x80",
        "&#x1F600;&#233;\xc3\xa9&#x20AC;",
        "&amp;&amp;&quot;&apos;&gt;&amp;amp;",
        "\xc3\xa9",
        "&#65;",
    };
    for (const char *name : names) {
        SCOPED_TRACE(name);
        auto document = newXmlDocument();
        const QString written = QString::fromUtf8(name);
        QStringList warnings;
        ASSERT_EQ(importText(*document, projectXml(QStringLiteral("<Task><UID>1</UID><ID>1</ID><Name>%1</Name></Task>")
                                                       .arg(written)),
                             &warnings),
                  QString());
        bool ok = false;
        EXPECT_EQ(taskByNumber(*document, 1)->GetName(), IETool::ExchangeImpl::unescapeText(written, &ok));
        EXPECT_TRUE(ok);
        EXPECT_FALSE(warnings.join(QLatin1Char('\n')).contains(QLatin1String("Unknown character reference")));
    }
}

TEST(ProjectXmlReader, SkippedElementsAndMalformedValuesAreReported) {
    auto document = newXmlDocument();
    const QString calendars = QStringLiteral(
        "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar><WeekDays>"
        "<WeekDay><DayType>2</DayType><DayWorking>1</DayWorking><WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime>"
        "<ToTime>17:-0:00</ToTime></WorkingTime><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime>"
        "</WorkingTime></WorkingTimes></WeekDay></WeekDays></Calendar>");
    const QString tasks = task(1, QStringLiteral("1"), QStringLiteral("<Baseline><Number>0</Number></Baseline>"
                                                                      "<ExtendedAttribute/>")) +
                          task(2, QStringLiteral("2"), QStringLiteral("<Baseline/>"));
    QStringList warnings;
    ASSERT_EQ(importText(*document, projectXml(tasks, calendars, QStringLiteral("<Title>t</Title>")), &warnings),
              QString());
    const QString all = warnings.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QLatin1String("Skipped element \"Task/Baseline\" (2 times)"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Skipped element \"Task/ExtendedAttribute\""))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Skipped element \"Project/Title\""))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("Malformed value \"17:-0:00\" of \"ToTime\" skipped"))) << all.toStdString();
    // The well-formed working time of the day is kept.
    const ICalendar *standard = document->GetProject()->GetProjectCalendar();
    EXPECT_EQ(standard->stdWeek()->dayCalendar(1)->shifts, (QList<TimeShift>{TimeShift(QTime(8, 0), QTime(12, 0))}));
}

// Integers are read in every spelling a text-to-number reading of the trimmed text accepts.
TEST(ProjectXmlReader, IntegersAreReadInEverySpelling) {
    const struct {
        const char *text;
        int priority;
        bool reported;
    } cases[] = {
        {"250", 250, false},     {"\n 251 \t", 251, false}, {"+252", 252, false},      {"0253", 253, false},
        {"-0", 0, false},        {"2.9", 2, false},         {"1e2", 100, false},       {"&#50;&#53;4", 254, false},
        {"1234567890", 1000, true}, {"-5", 0, true},        {"12a", 500, true},        {"", 500, false},
        {"- 5", 500, true},      {"99999999999", 500, true}, {"2147483648", 500, true}, {"-99999999999", 500, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto document = newXmlDocument();
        QStringList warnings;
        const QString more = QStringLiteral("<Priority>%1</Priority>").arg(QString::fromUtf8(c.text));
        ASSERT_EQ(importText(*document, projectXml(task(1, QStringLiteral("1"), more)), &warnings), QString());
        EXPECT_EQ(taskByNumber(*document, 1)->GetPriority(), c.priority);
        EXPECT_EQ(warnings.join(QLatin1Char('\n')).contains(QLatin1String("Malformed value")), c.reported)
            << warnings.join(QLatin1Char('\n')).toStdString();
    }
}

// Flags are read in every spelling, "0" and "1" as other programs write them and the rest as a
// boolean reading of the trimmed text takes them.
TEST(ProjectXmlReader, FlagsAreReadInEverySpelling) {
    const struct {
        const char *text;
        bool estimated;
    } cases[] = {{"1", true},     {"0", false},      {" 1 ", true},   {"\n0\t", false}, {"true", true},
                 {"false", false}, {"True", false},  {"10", true},    {"01", true},      {"00", false},
                 {"&#49;", true},  {"&#48;", false}, {"", false},     {"x1", false},     {"2", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto document = newXmlDocument();
        const QString more = QStringLiteral("<Estimated>%1</Estimated>").arg(QString::fromUtf8(c.text));
        ASSERT_EQ(importText(*document, projectXml(task(1, QStringLiteral("1"), more))), QString());
        EXPECT_EQ(taskByNumber(*document, 1)->IsEstimated(), c.estimated);
    }
}

TEST(ProjectXmlReader, FailedImportLeavesTheDocumentAsItWas) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("broken.xml"));
    ASSERT_TRUE(writeFile(path, projectXml(task(1, QStringLiteral("1")) + task(2, QStringLiteral("1.1")) +
                                           task(3, QStringLiteral("2"), QStringLiteral("<PredecessorLink><PredecessorUID>77"
                                                                                       "</PredecessorUID></PredecessorLink>")))
                                    .toUtf8()));
    CXmlDocumentServices services;
    auto document = CHeapComObject<CDocument>::Create(&services);
    document->Initialize();
    EXPECT_EQ(newFromFileFailure(*document, path),
              QStringLiteral("Task \"T3\" (UID 3) follows task UID 77, which the file does not hold as a task."));
    // The document is as it was before: none open, nothing to undo; it can still open one.
    EXPECT_TRUE(document->GetProject()->GetTasksList().isEmpty());
    EXPECT_FALSE(document->GetUndoStack()->canUndo());
    document->Open(QString());
    EXPECT_EQ(document->GetProject()->GetTasksList().size(), 1);

    // The same services import a good file.
    const QString good = dir.file(QStringLiteral("good.XML"));
    ASSERT_TRUE(writeFile(good, projectXml(task(1, QStringLiteral("1"))).toUtf8()));
    auto imported = CHeapComObject<CDocument>::Create(&services);
    imported->Initialize();
    imported->NewFromFile(good);
    EXPECT_EQ(imported->GetProject()->GetTasksList().size(), 2);
}

TEST(ProjectXmlReader, ElapsedTimeAndTheConstraintsOfTasksWithoutAssignments) {
    // T1 works Thu 2031-01-09. T2 follows it two elapsed days later (LinkLag 28800 tenths of a
    // minute, format 8): links hold working time, so the lag becomes the working time from Thu
    // 18:00 to Sat 18:00, one day (8 h), and the report says so. T3 lasts two elapsed days from
    // Fri 14:00: it runs through the weekend to Sun 14:00. T4 is as late as possible and T5
    // finishes no later than a date: both keep their constraints.
    auto document = newXmlDocument();
    const auto dated = [](int uid, const char *start, const char *finish, const QString &more) {
        return QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>T%1</Name><OutlineNumber>%1</OutlineNumber>"
                              "<Start>%2</Start><Finish>%3</Finish>%4</Task>")
            .arg(uid)
            .arg(QLatin1String(start), QLatin1String(finish), more);
    };
    const QString tasks =
        dated(1, "2031-01-09T09:00:00", "2031-01-09T18:00:00", QString()) +
        dated(2, "2031-01-13T09:00:00", "2031-01-13T18:00:00",
              QStringLiteral("<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type><LinkLag>28800</LinkLag>"
                             "<LagFormat>8</LagFormat></PredecessorLink>")) +
        dated(3, "2031-01-10T14:00:00", "2031-01-12T14:00:00", QStringLiteral("<DurationFormat>40</DurationFormat>")) +
        dated(4, "2031-01-09T09:00:00", "2031-01-09T13:00:00", QStringLiteral("<ConstraintType>1</ConstraintType>")) +
        dated(5, "2031-01-09T09:00:00", "2031-01-09T13:00:00",
              QStringLiteral("<ConstraintType>7</ConstraintType><ConstraintDate>2031-01-10T18:00:00</ConstraintDate>"));
    QStringList warnings;
    ASSERT_EQ(importText(*document, projectXml(tasks), &warnings), QString());
    EXPECT_TRUE(warnings.contains(QStringLiteral(
        "Task \"T2\" (UID 2): the elapsed lag of 48 h of the link from task UID 1 was kept as 8 h of working time")))
        << warnings.join(QLatin1Char('\n')).toStdString();
    const QList<TaskLink *> &links = document->GetProject()->GetTaskLinks();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0]->Lag, 8 * 3600);
    document->GetScheduleEngine()->recalculate();
    const auto at = [](int day, int hour) { return QDateTime(QDate(2031, 1, day), QTime(hour, 0), Qt::UTC); };
    EXPECT_EQ(taskByNumber(*document, 2)->GetStart(), at(13, 9));
    ITask *elapsed = taskByNumber(*document, 3);
    EXPECT_EQ(elapsed->GetDurationFormat(), DurationType(EDurationType::ElapsedDay));
    EXPECT_EQ(elapsed->GetStart(), at(10, 14));
    EXPECT_EQ(elapsed->GetFinish(), at(12, 14));
    EXPECT_EQ(taskByNumber(*document, 4)->GetConstraintType(), ETaskConstraintType::AsLateAsPossible);
    EXPECT_EQ(taskByNumber(*document, 5)->GetConstraintType(), ETaskConstraintType::FinishNoLaterThan);
    EXPECT_EQ(taskByNumber(*document, 5)->GetConstraintDate(), at(10, 18));
}

// Names keep the white space at their ends as the file stores it, whatever element they name and
// however they are written (CDATA, references), a name of white space only too; other values
// still read with white space around.
TEST(ProjectXmlReader, NamesKeepTheirSpaces) {
    auto document = newXmlDocument();
    const QString tasks = QStringLiteral(
        "<Task><UID> 1 </UID><ID>1</ID><Name> a b </Name></Task>"
        "<Task><UID>2</UID><ID>2</ID><Name>\tc\n</Name></Task>"
        "<Task><UID>3</UID><ID>3</ID><Name><![CDATA[  d ]]></Name></Task>"
        "<Task><UID>4</UID><ID>4</ID><name>e </name></Task>"
        "<Task><UID>5</UID><ID>5</ID><Name>&#32;f&amp; </Name></Task>"
        "<Task><UID>6</UID><ID>6</ID><Name>g</Name></Task>"
        "<Task><UID>7</UID><ID>7</ID><Name>   </Name></Task>"
        "<Task><UID>8</UID><ID>8</ID><Name> \t h \r\n</Name></Task>"
        "<Task><UID>9</UID><ID>9</ID><Name>%1</Name></Task>")
                              .arg(QString(1 << 20, QLatin1Char(' ')));
    const QString calendars = QStringLiteral("<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar>"
                                             "</Calendar><Calendar><UID>2</UID><Name> Night </Name>"
                                             "<IsBaseCalendar>1</IsBaseCalendar></Calendar>");
    const QString resources = QStringLiteral(
        "<Resources><Resource><UID>40</UID><ID>1</ID><Name>  r  </Name><Type>1</Type></Resource></Resources>");
    QStringList warnings;
    ASSERT_EQ(importText(*document, projectXml(tasks, calendars, resources), &warnings), QString())
        << warnings.join(QLatin1Char('\n')).toStdString();
    const QStringList expected = {QStringLiteral(" a b "), QStringLiteral("\tc\n"), QStringLiteral("  d "),
                                  QStringLiteral("e "), QStringLiteral(" f& "), QStringLiteral("g"),
                                  QStringLiteral("   "), QStringLiteral(" \t h \r\n"),
                                  QString(4096, QLatin1Char(' '))};  // a long name is cut to its first 4,096
    for (int number = 1; number <= expected.size(); ++number) {
        ITask *read = taskByNumber(*document, number);
        ASSERT_NE(read, nullptr) << number;
        EXPECT_EQ(read->GetName(), expected[number - 1]) << number;
    }
    IProject *project = document->GetProject();
    ASSERT_NE(project->GetResourceByNumber(1), nullptr);
    EXPECT_EQ(project->GetResourceByNumber(1)->GetName(), QStringLiteral("  r  "));
    QStringList calendarNames;
    for (auto [it, end] = project->GetCalendars(); it != end; ++it)
        calendarNames << (*it)->GetName();
    EXPECT_TRUE(calendarNames.contains(QStringLiteral(" Night "))) << calendarNames.join(QLatin1Char('|')).toStdString();
}

namespace {

// A task of the plan below: 16 hours of work of the resource with UID 40, from Monday 2031-01-06
// 09:00 to Tuesday 18:00, with the given amounts done and to do, and more elements.
QString workedTask(int uid, const QString &more) {
    return QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>T%1</Name><OutlineNumber>%1</OutlineNumber>"
                          "<Start>2031-01-06T09:00:00</Start><Finish>2031-01-07T18:00:00</Finish>"
                          "<Duration>PT16H0M0S</Duration>%2</Task>")
        .arg(uid)
        .arg(more);
}

QString assignment(int uid, int task, const char *done, const char *toDo, const QString &more = QString()) {
    return QStringLiteral("<Assignment><UID>%1</UID><TaskUID>%2</TaskUID><ResourceUID>40</ResourceUID><Units>1</Units>"
                          "<Work>PT16H0M0S</Work><ActualWork>%3</ActualWork><RemainingWork>%4</RemainingWork>%5"
                          "</Assignment>")
        .arg(uid)
        .arg(task)
        .arg(QLatin1String(done), QLatin1String(toDo), more);
}

}  // namespace

// Work done stays at the dates the file records for it: a finished task that ran beside its
// predecessor keeps its actual start and finish instead of following the link; a started one
// keeps its actual start, and only its work left follows the link. Actual dates without work done, and an actual finish of a task with
// work left, are not kept and are reported.
TEST(ProjectXmlReader, WorkDoneKeepsItsRecordedDates) {
    auto document = newXmlDocument();
    const QString link = QStringLiteral("<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink>");
    const QString actual = QStringLiteral("<ActualStart>2031-01-06T09:00:00</ActualStart>"
                                          "<ActualFinish>2031-01-07T18:00:00</ActualFinish>");
    const QString tasks = workedTask(1, QString()) + workedTask(2, link + actual) +
                          workedTask(3, link + QStringLiteral("<ActualStart>2031-01-06T09:00:00</ActualStart>")) +
                          workedTask(4, link + actual) + workedTask(5, link + actual);
    const QString more = QStringLiteral("<Resources><Resource><UID>40</UID><ID>1</ID><Name>R</Name><Type>1</Type></Resource>"
                                        "</Resources><Assignments>") +
                         assignment(1, 1, "PT0H0M0S", "PT16H0M0S") + assignment(2, 2, "PT16H0M0S", "PT0H0M0S") +
                         assignment(3, 3, "PT8H0M0S", "PT8H0M0S") + assignment(4, 4, "PT0H0M0S", "PT16H0M0S") +
                         assignment(5, 5, "PT8H0M0S", "PT8H0M0S") + QStringLiteral("</Assignments>");
    QStringList warnings;
    ASSERT_EQ(importText(*document, projectXml(tasks, QString(), more), &warnings), QString());
    document->GetScheduleEngine()->recalculate();
    const auto at = [](int day, int hour) { return QDateTime(QDate(2031, 1, day), QTime(hour, 0), Qt::UTC); };
    const struct {
        int number;
        QDateTime start, finish, actualStart, actualFinish;
    } cases[] = {
        {2, at(6, 9), at(7, 18), at(6, 9), at(7, 18)},  // finished beside its predecessor
        {3, at(6, 9), at(8, 18), at(6, 9), {}},          // started beside it; the work left follows the link
        {4, at(8, 9), at(9, 18), {}, {}},                // nothing done: follows the link
        {5, at(6, 9), at(8, 18), at(6, 9), {}},          // work left: no actual finish
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        ITask *read = taskByNumber(*document, c.number);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetStart(), c.start);
        EXPECT_EQ(read->GetFinish(), c.finish);
        const auto *recorded = dynamic_cast<const CTask *>(read);
        ASSERT_NE(recorded, nullptr);
        EXPECT_EQ(recorded->GetRecordedActualStart(), c.actualStart);
        EXPECT_EQ(recorded->GetRecordedActualFinish(), c.actualFinish);
    }
    EXPECT_EQ(taskByNumber(*document, 2)->GetPercentComplete(), 100);
    const QString report = warnings.join(QLatin1Char('\n'));
    EXPECT_TRUE(report.contains(
        QStringLiteral("Task \"T4\" (UID 4): ActualStart 2031-01-06T09:00:00 was not kept: the task has no work done")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(
        QStringLiteral("Task \"T5\" (UID 5): ActualFinish 2031-01-07T18:00:00 was not kept: the task has work left to do")))
        << report.toStdString();
}

// An assignment keeps the overtime work the file gives it; one of a material resource, which
// works no overtime, has it reported.
TEST(ProjectXmlReader, AssignmentsKeepTheirOvertimeWork) {
    auto document = newXmlDocument();
    const QString tasks = workedTask(1, QString()) + workedTask(2, QString());
    const QString more =
        QStringLiteral("<Resources><Resource><UID>40</UID><ID>1</ID><Name>R</Name><Type>1</Type></Resource>"
                       "<Resource><UID>41</UID><ID>2</ID><Name>Bricks</Name><Type>0</Type></Resource></Resources>"
                       "<Assignments>") +
        assignment(1, 1, "PT0H0M0S", "PT16H0M0S", QStringLiteral("<OvertimeWork>PT9H0M0S</OvertimeWork>")) +
        QStringLiteral("<Assignment><UID>2</UID><TaskUID>2</TaskUID><ResourceUID>41</ResourceUID><Units>1</Units>"
                       "<OvertimeWork>PT2H0M0S</OvertimeWork></Assignment></Assignments>");
    QStringList warnings;
    ASSERT_EQ(importText(*document, projectXml(tasks, QString(), more), &warnings), QString());
    QMap<int, Duration> overtime;
    for (const IAssignment *a : document->GetProject()->GetAssignmentsList())
        if (a->GetTask())
            overtime[a->GetTask()->GetNumber()] = a->GetOvertimeWork();
    EXPECT_EQ(overtime.value(1), Duration(9 * 3600));
    EXPECT_EQ(overtime.value(2), Duration(0));
    const QString report = warnings.join(QLatin1Char('\n'));
    EXPECT_TRUE(report.contains(QStringLiteral("OvertimeWork 2 h was not kept: only a work resource works overtime")))
        << report.toStdString();
}

// Overtime worked and still to do: the part of the overtime entered that the file records as
// worked is kept as worked from the assignment's start, the rest stays to do, and the task's work
// is its regular work and all of its overtime (the file's work done and to do count overtime in). Worked overtime that the assignment's dates cannot
// hold, or that of a material resource, is reported. Export and import again keep the overtime
// entered (not the overtime worked and to do) and the overtime worked.
TEST(ProjectXmlReader, OvertimeWorkedAndToDoSurviveARoundTrip) {
    auto document = newXmlDocument();
    const QString tasks = workedTask(1, QString()) + workedTask(2, QString()) + workedTask(3, QString());
    const QString more =
        QStringLiteral("<Resources><Resource><UID>40</UID><ID>1</ID><Name>R</Name><Type>1</Type></Resource>"
                       "<Resource><UID>41</UID><ID>2</ID><Name>Bricks</Name><Type>0</Type></Resource></Resources>"
                       "<Assignments>") +
        assignment(1, 1, "PT2H0M0S", "PT23H0M0S",
                   QStringLiteral("<Start>2031-01-06T09:00:00</Start><OvertimeWork>PT9H0M0S</OvertimeWork>"
                                  "<ActualOvertimeWork>PT2H0M0S</ActualOvertimeWork>"
                                  "<RemainingOvertimeWork>PT7H0M0S</RemainingOvertimeWork>")) +
        assignment(2, 2, "PT3H0M0S", "PT21H0M0S",
                   QStringLiteral("<Start>2031-01-06T09:00:00</Start><Finish>2031-01-06T11:00:00</Finish>"
                                  "<OvertimeWork>PT1H0M0S</OvertimeWork><ActualOvertimeWork>PT3H0M0S</ActualOvertimeWork>"
                                  "<RemainingOvertimeWork>PT5H0M0S</RemainingOvertimeWork>")) +
        QStringLiteral("<Assignment><UID>3</UID><TaskUID>3</TaskUID><ResourceUID>41</ResourceUID><Units>1</Units>"
                       "<ActualOvertimeWork>PT1H0M0S</ActualOvertimeWork></Assignment></Assignments>");
    QStringList warnings;
    ASSERT_EQ(importText(*document, projectXml(tasks, QString(), more), &warnings), QString());
    const QString report = warnings.join(QLatin1Char('\n'));
    EXPECT_TRUE(report.contains(QStringLiteral("ActualOvertimeWork 3 h: 2 h was kept, as much as the assignment's dates "
                                               "from 2031-01-06T09:00:00 to 2031-01-06T11:00:00 hold")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("ActualOvertimeWork 1 h was not kept: only a work resource works overtime")))
        << report.toStdString();
    // Still to do follows from the amounts entered and worked: a figure that agrees is not named.
    EXPECT_TRUE(report.contains(QStringLiteral("Assignment of \"R\" to task \"T2\": RemainingOvertimeWork 5 h was not "
                                               "kept: the overtime still to do is the OvertimeWork not worked, 0 h")))
        << report.toStdString();
    EXPECT_EQ(report.count(QStringLiteral("RemainingOvertimeWork")), 1) << report.toStdString();

    constexpr qint64 H = 3600;
    // Task number -> entered, worked, to do, task work.
    const auto overtimeOf = [](CBaseDocument &d) {
        QMap<int, QList<qint64>> values;
        for (const IAssignment *a : d.GetProject()->GetAssignmentsList()) {
            ITask *task = a->GetTask();
            if (task && a->GetResourceID() != DBOID(1))
                values[task->GetNumber()] = {a->GetOvertimeWork().value(), a->GetActualOvertimeWork().value(),
                                             a->GetRemainingOvertimeWork().value(), task->GetWork().value()};
        }
        return values;
    };
    const QMap<int, QList<qint64>> read = overtimeOf(*document);
    EXPECT_EQ(read.value(1), (QList<qint64>{9 * H, 2 * H, 7 * H, 25 * H}));
    // More worked than entered: nothing is left to do, and the entered amount stays as it is. The
    // RemainingOvertimeWork not kept leaves the work to do as the file gives it: the task's work
    // is the file's 24 hours.
    EXPECT_EQ(read.value(2), (QList<qint64>{1 * H, 2 * H, 0, 24 * H}));
    EXPECT_EQ(read.value(3), (QList<qint64>{0, 0, 0, 0}));

    const QString exported = IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).exportToText();
    EXPECT_TRUE(exported.contains(QStringLiteral("<OvertimeWork>PT9H0M0S</OvertimeWork>"))) << exported.toStdString();
    auto again = newXmlDocument();
    QStringList againWarnings;
    ASSERT_EQ(importText(*again, exported, &againWarnings), QString());
    EXPECT_FALSE(againWarnings.join(QLatin1Char('\n')).contains(QStringLiteral("Overtime")))
        << againWarnings.join(QLatin1Char('\n')).toStdString();
    // The material assignment has no time phases and so is not written.
    QMap<int, QList<qint64>> written = read;
    written.remove(3);
    EXPECT_EQ(overtimeOf(*again), written);
}

// A task keeps the PercentComplete its element records when its assignments' work done gives
// another: their work done is laid out again to a common point from the task's start (as a percent
// typed into a sheet places it), the task's dates and work stay, and the report names the task,
// both percents and each assignment's work done that moved. ActualDuration of Duration carries
// the fraction the whole percent drops. A percent that the work done gives is not named, and
// export and import again keep the percent.
TEST(ProjectXmlReader, TasksKeepTheirRecordedPercentComplete) {
    auto document = newXmlDocument();
    const auto percent = [](int value) { return QStringLiteral("<PercentComplete>%1</PercentComplete>").arg(value); };
    const QString tasks = workedTask(1, percent(50)) + workedTask(2, percent(25)) + workedTask(3, percent(25)) +
                          workedTask(4, percent(6) + QStringLiteral("<ActualDuration>PT1H0M0S</ActualDuration>"));
    const QString more =
        QStringLiteral("<Resources><Resource><UID>40</UID><ID>1</ID><Name>R</Name><Type>1</Type></Resource>"
                       "<Resource><UID>41</UID><ID>2</ID><Name>S</Name><Type>1</Type></Resource></Resources>"
                       "<Assignments>") +
        assignment(1, 1, "PT8H0M0S", "PT8H0M0S") + assignment(2, 2, "PT8H0M0S", "PT8H0M0S") +
        assignment(3, 3, "PT2H0M0S", "PT14H0M0S") +
        QStringLiteral("<Assignment><UID>4</UID><TaskUID>3</TaskUID><ResourceUID>41</ResourceUID><Units>1</Units>"
                       "<Work>PT16H0M0S</Work><ActualWork>PT16H0M0S</ActualWork><RemainingWork>PT0H0M0S</RemainingWork>"
                       "</Assignment>") +
        assignment(5, 4, "PT8H0M0S", "PT8H0M0S") + QStringLiteral("</Assignments>");
    QStringList warnings;
    ASSERT_EQ(importText(*document, projectXml(tasks, QString(), more), &warnings), QString());
    document->GetScheduleEngine()->recalculate();
    constexpr qint64 H = 3600;
    const struct {
        int number;
        int percent;
        qint64 actualDuration;
        QMap<QString, qint64> done;  // resource -> work done
        const char *report;          // the report line's text after the task, or none
    } cases[] = {
        {1, 50, 8 * H, {{QStringLiteral("R"), 8 * H}}, nullptr},
        {2, 25, 4 * H, {{QStringLiteral("R"), 4 * H}},
         "PercentComplete 25 % was kept; the work done of its assignments gave 50 %, so it was laid out again to the "
         "percent kept (work done: \"R\" 8 h became 4 h)"},
        {3, 25, 4 * H, {{QStringLiteral("R"), 4 * H}, {QStringLiteral("S"), 4 * H}},
         "PercentComplete 25 % was kept; the work done of its assignments gave 56 %, so it was laid out again to the "
         "percent kept (work done: \"R\" 2 h became 4 h, \"S\" 16 h became 4 h)"},
        {4, 6, 1 * H, {{QStringLiteral("R"), 1 * H}},
         "PercentComplete 6 % was kept; the work done of its assignments gave 50 %, so it was laid out again to the "
         "percent kept (work done: \"R\" 8 h became 1 h)"},
    };
    const QString report = warnings.join(QLatin1Char('\n'));
    const auto doneOf = [](const ITask &task) {
        QMap<QString, qint64> done;
        for (const IAssignment *a : task.GetAssignments())
            if (a->GetResource() && a->GetResourceID() != DBOID(1))
                done[a->GetResource()->GetName()] = a->GetActualWork().value();
        return done;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        ITask *read = taskByNumber(*document, c.number);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetPercentComplete(), c.percent);
        EXPECT_EQ(read->GetActualDuration().value(), c.actualDuration);
        EXPECT_EQ(doneOf(*read), c.done);
        // The plan stays where the file has it.
        EXPECT_EQ(read->GetStart(), QDateTime(QDate(2031, 1, 6), QTime(9, 0), Qt::UTC));
        EXPECT_EQ(read->GetFinish(), QDateTime(QDate(2031, 1, 7), QTime(18, 0), Qt::UTC));
        EXPECT_EQ(read->GetWork().value(), qint64(c.done.size()) * 16 * H);
        const QString line = QStringLiteral("Task \"T%1\" (UID %1): ").arg(c.number);
        if (c.report)
            EXPECT_TRUE(report.contains(line + QLatin1String(c.report))) << report.toStdString();
        else
            EXPECT_FALSE(report.contains(line)) << report.toStdString();
    }

    const QString exported = IETool::ProjectXmlTool(document->GetScheduleEngine(), nullptr).exportToText();
    auto again = newXmlDocument();
    QStringList againWarnings;
    ASSERT_EQ(importText(*again, exported, &againWarnings), QString());
    EXPECT_FALSE(againWarnings.join(QLatin1Char('\n')).contains(QStringLiteral("PercentComplete")))
        << againWarnings.join(QLatin1Char('\n')).toStdString();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(taskByNumber(*again, c.number)->GetPercentComplete(), c.percent);
        EXPECT_EQ(doneOf(*taskByNumber(*again, c.number)), c.done);
    }
}

// A link whose Type the format does not have, opened as the window opens a file: refused naming
// the link by both its tasks and the value read, with no stored column name; types 0 to 3 open.
TEST(ProjectXmlReader, ALinkTypeTheFormatDoesNotHaveIsRefusedNamingTheLink) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("link.xml"));
    for (const QString &type : kBadLinkTypes + QStringList{QStringLiteral("0"), QStringLiteral("3")}) {
        SCOPED_TRACE(type.toStdString());
        ASSERT_TRUE(writeFile(path, linkTypeXml(type).toUtf8()));
        CXmlDocumentServices services;
        auto document = CHeapComObject<CDocument>::Create(&services);
        document->Initialize();
        const QString failure = newFromFileFailure(*document, path);
        if (!kBadLinkTypes.contains(type)) {
            EXPECT_EQ(failure, QString());
            EXPECT_EQ(document->GetProject()->GetTaskLinks().size(), 1);
            continue;
        }
        EXPECT_EQ(failure, badLinkTypeMessage(type));
        EXPECT_EQ(internalTextInWords(failure), QString());
    }
}

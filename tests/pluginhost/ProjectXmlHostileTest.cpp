// The project XML reader on hostile and unusual files: markup that is not well-formed, CDATA,
// byte-order marks, repeated identifiers, values out of range, dates and lags beyond the years
// the scheduler works in, a resource calendar whose base is missing, an outline given only by
// levels, cost resources and rates in two periods. Each gives its message, or the right data and
// a line in the import report that names the task or resource.

#include "ProjectXmlFixture.h"

#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/RateGroupRates.h"
#include "pluginhost/ProjectXmlTool.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// What one import left behind. The tests take plain pointers to the project out of the document,
// so an Outcome has to outlive them.
struct Outcome {
    // The message of the exception, or empty when the import went through.
    QString failure;
    QStringList report;
    std::shared_ptr<CBaseDocument> document;

    QString reportText() const { return report.join(QLatin1Char('\n')); }
    // Looks for a part of the joined lines, so a test can name the start of a line and leave its
    // end open. It cannot show which line matched, or how often.
    bool reports(const QString &part) const { return reportText().contains(part); }
    // The list also holds the root task, which no file brings in; it is taken off, so an empty
    // project counts 0.
    int tasks() const { return int(document->GetProject()->GetTasksList().size()) - 1; }
};

// Imports the bytes as a file; the report shows its dates in dateFormat when one is given, as the
// window's import gives the document's.
Outcome importBytes(const QByteArray &bytes, const QString &dateFormat = {}) {
    Outcome outcome;
    outcome.document = newXmlDocument();
    // The file is needed only while the import runs; the directory goes when this function
    // returns.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("in.xml"));
    EXPECT_TRUE(writeFile(path, bytes));
    IETool::ProjectXmlTool tool(outcome.document->GetScheduleEngine(), nullptr);
    if (!dateFormat.isEmpty())
        tool.setReportDateFormat(dateFormat);
    // A refused file is an ordinary result here and becomes text to compare. Exceptions of other
    // kinds pass through and fail the test.
    try {
        tool.importFromFile(path);
    } catch (const std::exception &error) {
        outcome.failure = QString::fromUtf8(error.what());
    }
    // Read after a failure too, so the report up to that point is not lost.
    outcome.report = tool.warnings();
    return outcome;
}

// UID 1 is the number the CalendarUID in document() points to; a test that passes its own
// calendars has to include this one or another with UID 1.
const QString kCalendar = QStringLiteral(
    "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar></Calendar>");

// The three texts are filled in by one arg call, in a single pass, so a "%" inside the tasks is
// not taken for a placeholder. What is given as more follows the tasks, inside Project.
QString document(const QString &tasks, const QString &more = QString(), const QString &calendars = kCalendar) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Project><CalendarUID>1</CalendarUID><Calendars>%2</Calendars><Tasks>%1</Tasks>%3</Project>")
        .arg(tasks, calendars, more);
}

// The number serves as UID, ID and name, so hostileTask(2) is "T2" in row 2. Without an outline
// the number is used for that as well, which makes a top-level task. OutlineLevel is fixed at 1,
// and tests that need another replace it in the text.
QString hostileTask(int uid, const QString &more = QString(), const QString &outline = QString()) {
    return QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>T%1</Name><OutlineNumber>%2</OutlineNumber>"
                          "<OutlineLevel>1</OutlineLevel>%3</Task>")
        .arg(uid)
        .arg(outline.isEmpty() ? QString::number(uid) : outline, more);
}

// Start and Finish are put before the additions, all of them in the place hostileTask keeps for
// more.
QString dated(int uid, const QString &start, const QString &finish, const QString &more = QString()) {
    return hostileTask(uid, QStringLiteral("<Start>%1</Start><Finish>%2</Finish>%3").arg(start, finish, more));
}

QString resource(int uid, const QString &more) {
    return QStringLiteral("<Resource><UID>%1</UID><ID>%1</ID><Name>R%1</Name>%2</Resource>").arg(uid).arg(more);
}

// The task and the resource are named by their UIDs, which in these files equal their numbers.
QString assignment(int uid, int task, int resource, const QString &more = QString()) {
    return QStringLiteral("<Assignment><UID>%1</UID><TaskUID>%2</TaskUID><ResourceUID>%3</ResourceUID>%4</Assignment>")
        .arg(uid)
        .arg(task)
        .arg(resource)
        .arg(more);
}

// 6 January 2031 is a Monday. With the Tuesday below it gives the tests a span over two working
// days, and their Duration of 16 hours goes with that.
const QString kMonday = QStringLiteral("2031-01-06T08:00:00");
const QString kTuesday = QStringLiteral("2031-01-07T17:00:00");

}  // namespace

// The first task stands before the fault in the broken files and may have been read by then; a
// refused import must still leave no task behind.
TEST(ProjectXmlHostile, MarkupThatIsNotWellFormedImportsNothing) {
    const QByteArray good = document(hostileTask(1) + hostileTask(2) + hostileTask(3)).toUtf8();
    QByteArray nul = good;
    nul.replace("<Name>T2</Name>", QByteArray("<Name>T\0002</Name>", 15));
    // Only the end tag of the name goes, so the elements after it fall inside Name and the end
    // tags no longer match.
    QByteArray unterminated = good;
    unterminated.replace("<Name>T2</Name>", "<Name>T2");
    // Each fault once in the middle of the file, which is otherwise read as it is parsed.
    const auto broken = [&good](const char *from, const char *to) { return QByteArray(good).replace(from, to); };
    // The first cases are a file cut off at two thirds, an element never closed and nothing but
    // blanks; the rest carry one fault each in the second task or after the root.
    const QByteArray cases[] = {
        good.left(good.size() * 2 / 3), nul, unterminated, "<Project><Tasks>", "   ",
        broken("<Name>T2</Name>", "<Name>T2</name>"),                 // end tag of another name
        broken("<Name>T2</Name>", "<Name>T2<ID>2</Name>"),            // an element left open
        broken("<Name>T2</Name>", "<Name x=1>T2</Name>"),             // unquoted attribute
        broken("<Name>T2</Name>", "<Name x='1' x='2'>T2</Name>"),     // repeated attribute
        broken("<Name>T2</Name>", "<Name>T2 < 3</Name>"),             // stray "<"
        broken("<Name>T2</Name>", "<Name>T2 ]]> 3</Name>"),           // stray section end
        broken("<Name>T2</Name>", "<Name>T2 &nbsp;</Name>"),          // undeclared entity
        broken("<Name>T2</Name>", "<Name>T2 &#1;</Name>"),            // reference to no character
        good + "<Project/>",                                         // a second root
        good + "text",                                               // text after the root
    };
    for (const QByteArray &bytes : cases) {
        const Outcome outcome = importBytes(bytes);
        // Whatever the fault, the message is the same.
        EXPECT_EQ(outcome.failure, QStringLiteral("Document is empty or does not have a correct format."))
            << bytes.toStdString();
        EXPECT_EQ(outcome.tasks(), 0);
    }
    // The unbroken file gives its three tasks, so the refusals above come from the faults and not
    // from the rest of the text.
    EXPECT_EQ(importBytes(good).tasks(), 3);
    // Bytes that are not UTF-8 are refused for their encoding.
    const Outcome undecodable = importBytes(broken("<Name>T2</Name>", "<Name>T2 \xC3</Name>"));
    // The byte C3 opens a two-byte character in UTF-8, but "<" follows and cannot complete it.
    // That is told apart from broken markup by its own message.
    EXPECT_EQ(undecodable.failure, QStringLiteral("Invalid format of a file encoding"));
    EXPECT_EQ(undecodable.tasks(), 0);
}

TEST(ProjectXmlHostile, CdataCommentsAndByteOrderMarksAreRead) {
    // A commented <Task> must not count as a task, and markup inside CDATA is plain text. The
    // second name comes in three pieces, CDATA, an entity and CDATA, which have to be joined. The
    // declared encoding is changed to match the bytes made below.
    const QString xml = document(hostileTask(1, QStringLiteral("<Notes><![CDATA[a <b> & c]]></Notes><!-- <Task> -->")) +
                                     QStringLiteral("<!-- a comment -->") +
                                     hostileTask(2).replace(QStringLiteral("<Name>T2</Name>"),
                                                     QStringLiteral("<Name><![CDATA[x]]>&amp;<![CDATA[<y>]]></Name>")))
                            .replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    // The encoder writes no byte-order mark of its own by default, so FF FE, the mark of
    // little-endian UTF-16, is put in front by hand.
    const QByteArray utf16 = QByteArray("\xFF\xFE") + QByteArray(encoder.encode(xml));
    const Outcome outcome = importBytes(utf16);
    ASSERT_EQ(outcome.failure, QString());
    IProject *project = outcome.document->GetProject();
    // Stops here when the count is wrong, since the lines below use the tasks without a check.
    ASSERT_EQ(outcome.tasks(), 2);
    EXPECT_EQ(project->GetTaskByNumber(1)->GetNotes(), QStringLiteral("a <b> & c"));
    EXPECT_EQ(project->GetTaskByNumber(2)->GetName(), QStringLiteral("x&<y>"));
}

TEST(ProjectXmlHostile, RepeatedIdentifiersAreRefusedByName) {
    // Two different resources, so that in the assignment case nothing but the assignment UID is
    // repeated.
    const QString twoResources = QStringLiteral("<Resources>%1</Resources>").arg(resource(1, {}) + resource(2, {}));
    const struct {
        QString xml;
        const char *message;
    } cases[] = {
        {document(hostileTask(1) + hostileTask(1)), "Task UID \"1\" is used by more than one task."},
        {document(hostileTask(1), QStringLiteral("<Resources>%1</Resources>").arg(resource(1, {}) + resource(1, {}))),
         "Resource UID \"1\" is used by more than one resource."},
        {document(hostileTask(1), twoResources + QStringLiteral("<Assignments>%1</Assignments>")
                                              .arg(assignment(5, 1, 1) + assignment(5, 1, 2))),
         "Assignment UID \"5\" is used by more than one assignment."},
        {document(hostileTask(1), {}, kCalendar + kCalendar), "Calendar UID \"1\" is used by more than one calendar."},
    };
    for (const auto &c : cases) {
        const Outcome outcome = importBytes(c.xml.toUtf8());
        // The whole message is compared: it has to name the kind of record and the UID that occurs
        // twice.
        EXPECT_EQ(outcome.failure, QString::fromUtf8(c.message));
    }
}

TEST(ProjectXmlHostile, ValuesOutOfRangeAreClampedAndReported) {
    // LinkLag counts tenths of a minute: -999999999 holds 99999999 whole minutes, which are the
    // 1666666.65 hours of the report.
    const QString link = QStringLiteral(
        "<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type><LinkLag>-999999999</LinkLag></PredecessorLink>");
    // One fault for each task: the first finishes before it starts, the second has a lag far out
    // of range, and the third has an assignment with absurd units.
    const QString xml = document(
        dated(1, kMonday, QStringLiteral("2031-01-05T17:00:00"), QStringLiteral("<Duration>PT16H0M0S</Duration>")) +
            dated(2, kMonday, kTuesday, link) + dated(3, kMonday, kTuesday),
        QStringLiteral("<Resources>%1</Resources><Assignments>%2</Assignments>")
            .arg(resource(1, {}), assignment(1, 3, 1, QStringLiteral("<Units>1e300</Units>"))));
    const Outcome outcome = importBytes(xml.toUtf8());
    ASSERT_EQ(outcome.failure, QString()) << outcome.reportText().toStdString();
    EXPECT_TRUE(outcome.reports(QStringLiteral("Task \"T1\" (UID 1): Finish 2031-01-05T17:00:00 lies before Start")))
        << outcome.reportText().toStdString();
    EXPECT_TRUE(outcome.reports(QStringLiteral("Task \"T2\" (UID 2): LinkLag -1666666.65 h of the link from task UID 1 "
                                               "was clamped to -20000 h")));
    EXPECT_TRUE(outcome.reports(QStringLiteral("Task \"T3\" (UID 3): Units 1e+300 of assignment UID 1")));
    IProject *project = outcome.document->GetProject();
    // With dates that contradict each other the length comes from Duration, 16 hours or 57600
    // seconds.
    EXPECT_EQ(project->GetTaskByNumber(1)->GetDuration().value(), 16 * 3600);
    // 1e300 is held at 1000000 instead of being refused, so the assignment itself is kept.
    EXPECT_DOUBLE_EQ(project->GetAssignmentsList().back()->GetUnits(), 1000000.0);
    ASSERT_EQ(project->GetTaskLinks().size(), 1);
    // The lag is stored in seconds: the limit of -20000 hours is -72000000.
    EXPECT_EQ(project->GetTaskLinks().front()->Lag, -20000 * 3600);

    // A date the scheduler cannot reach leaves that value out, by name, and the rest of the file in.
    for (const QString &date : {QStringLiteral("0001-01-01T08:00:00"), QStringLiteral("9999-12-31T17:00:00")}) {
        // The same date serves as Start and Finish, once too early and once too late. The second
        // task has nothing wrong with it and must come through.
        const Outcome refused = importBytes(document(dated(1, date, date) + hostileTask(2)).toUtf8());
        EXPECT_EQ(refused.failure, QString());
        EXPECT_TRUE(refused.reports(QStringLiteral("Task \"T1\" (UID 1): Start %1 is outside the years 1957-2053 that "
                                                   "can be scheduled; it was not kept").arg(date)))
            << refused.reportText().toStdString();
        EXPECT_EQ(refused.tasks(), 2);
    }
}

TEST(ProjectXmlHostile, BrokenOutlineNumbersAndCalendarBasesFallBack) {
    // The numbers 1.1, 1.1.1 and 1.2 have no task "1" above them, so they form no outline. The
    // levels 1, 2 and 1 do, and they are what the tasks are placed by.
    const QString tasks = hostileTask(1, {}, QStringLiteral("1.1")) +
                          hostileTask(2, {}, QStringLiteral("1.1.1")).replace(QStringLiteral("<OutlineLevel>1"), QStringLiteral("<OutlineLevel>2")) +
                          hostileTask(3, {}, QStringLiteral("1.2"));
    // The base UID -65533 belongs to no calendar in the file. The calendar is used by a resource,
    // so the report names that resource as its owner.
    const QString calendars = kCalendar + QStringLiteral(
        "<Calendar><UID>2</UID><Name>Own</Name><IsBaseCalendar>0</IsBaseCalendar><BaseCalendarUID>-65533</BaseCalendarUID>"
        "</Calendar>");
    const QString resources = QStringLiteral("<Resources>%1</Resources>").arg(resource(1, QStringLiteral("<CalendarUID>2</CalendarUID>")));
    const Outcome outcome = importBytes(document(tasks, resources, calendars).toUtf8());
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.reports(QStringLiteral("the outline was built from OutlineLevel")));
    EXPECT_TRUE(outcome.reports(QStringLiteral("Resource \"R1\" (UID 1): base calendar UID -65533 of calendar \"Own\" "
                                               "was not found; the project calendar is its base")));
    IProject *project = outcome.document->GetProject();
    EXPECT_EQ(project->GetTaskByNumber(2)->GetParent(), project->GetTaskByNumber(1));
    // Row 0 is the root task, so the third task is back at the top level although its number 1.2
    // says otherwise.
    EXPECT_EQ(project->GetTaskByNumber(3)->GetParent(), project->GetTaskByNumber(0));
}

TEST(ProjectXmlHostile, CostResourcesAndRatesInTwoPeriods) {
    // The first resource is marked as a cost resource. The second has its standard rate in format
    // 3 and its overtime rate in format 4, two periods for one rate record.
    const QString resources = QStringLiteral("<Resources>%1</Resources>")
                                  .arg(resource(1, QStringLiteral("<Type>0</Type><IsCostResource>1</IsCostResource>")) +
                                       resource(2, QStringLiteral(
                                                       "<Type>1</Type><Rates><Rate><RateTable>0</RateTable>"
                                                       "<StandardRate>0.04087</StandardRate><StandardRateFormat>3</StandardRateFormat>"
                                                       "<OvertimeRate>1.375</OvertimeRate><OvertimeRateFormat>4</OvertimeRateFormat>"
                                                       "</Rate></Rates>")));
    const Outcome outcome = importBytes(document(hostileTask(1), resources).toUtf8());
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.reports(QStringLiteral("Resource \"R1\" (UID 1): cost resources are not kept")));
    IProject *project = outcome.document->GetProject();
    // One of the two was in the new document already; the other is R2, added last. If R1 had been
    // kept there would be three.
    ASSERT_EQ(project->GetResourcesList().size(), 2);
    const IResource *work = project->GetResourcesList().back();
    EXPECT_EQ(work->GetType(), EResourceType::Work);
    const CResourceRate &rate = work->GetDefaultRateGroup()->GetRates().DefaultRate;
    // A rate record holds one period for both rates, here the day of the standard rate's format.
    EXPECT_EQ(rate.Period, CResourceRate::PerDay);
    // The file's rates are per hour; the row shows them per day, of 8 working hours.
    EXPECT_DOUBLE_EQ(rate.StandardRate, 0.04087 * 8);
    // The overtime rate is shown per day too, whatever its own format says: 1.375 * 8 is 11.
    EXPECT_DOUBLE_EQ(rate.OvertimeRate, 1.375 * 8);
}

TEST(ProjectXmlHostile, PhasesThatMissWorkAreSpreadFromTheAssignment) {
    // 80 hours of work to do and none phased: the task keeps its 80 hours.
    const QString assignments = QStringLiteral("<Assignments>%1</Assignments>")
                                    .arg(assignment(1, 1, 1, QStringLiteral("<Units>1</Units><Work>PT80H0M0S</Work>"
                                                                            "<ActualWork>PT0H0M0S</ActualWork>"
                                                                            "<RemainingWork>PT80H0M0S</RemainingWork>")));
    // From Monday the 6th to Friday the 17th there are ten working days, and at 8 hours each they
    // hold the 80 hours of Duration and Work.
    const QString xml = document(dated(1, kMonday, QStringLiteral("2031-01-17T17:00:00"),
                                       QStringLiteral("<Duration>PT80H0M0S</Duration>")),
                                 QStringLiteral("<Resources>%1</Resources>").arg(resource(1, {})) + assignments);
    const Outcome outcome = importBytes(xml.toUtf8());
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.reports(QStringLiteral("Assignment of \"R1\" to task \"T1\": time-phased data holds 0 h done and "
                                               "0 h to do of 0 h and 80 h")))
        << outcome.reportText().toStdString();
    const IAssignment *a = outcome.document->GetProject()->GetAssignmentsList().back();
    // Taking the empty phases at their word would leave an assignment without work. The amounts of
    // the assignment win, and as nothing is done yet, all 80 hours also remain.
    EXPECT_EQ(a->GetWork().value(), 80 * 3600);
    EXPECT_EQ(a->GetRemainingWork().value(), 80 * 3600);
}

// Task IDs become the tasks' rows: an absurd ID must not make a billion rows, and two tasks with
// one ID keep their order in the file. Both are said in the report.
TEST(ProjectXmlHostile, TaskIdsThatRepeatOrReachFarAreNumberedInOrderAndReported) {
    // Changes the ID alone and leaves the UID and the name, so a task can be recognised by its
    // name after it has been given another row.
    const auto withId = [](int uid, int id) {
        return hostileTask(uid).replace(QStringLiteral("<ID>%1</ID>").arg(uid), QStringLiteral("<ID>%1</ID>").arg(id));
    };
    // In the order of their IDs, 1, 2 and 1000000000, the tasks are T1, T3 and T2, so T2 ends up
    // in row 3.
    const Outcome far = importBytes(document(withId(1, 1) + withId(2, 1000000000) + withId(3, 2)).toUtf8());
    ASSERT_EQ(far.failure, QString());
    EXPECT_TRUE(far.reports(QStringLiteral("Task IDs reach 1000000000 for 3 tasks; the tasks were numbered 1 to 3 in the "
                                           "order of their IDs")))
        << far.reportText().toStdString();
    IProject *project = far.document->GetProject();
    // The last row tells whether the far ID was really given up; the count of tasks would be 3
    // either way.
    EXPECT_EQ(project->GetLastTaskNumber(), 3);
    EXPECT_EQ(project->GetTaskByNumber(3)->GetName(), QStringLiteral("T2"));

    // IDs 1, 3, 3, 4 in the file: the second 3 follows the first, the 4 moves down, row 2 stays blank.
    const Outcome repeated =
        importBytes(document(withId(1, 1) + withId(2, 3) + withId(3, 3) + withId(4, 4)).toUtf8());
    ASSERT_EQ(repeated.failure, QString());
    EXPECT_TRUE(repeated.reports(QStringLiteral("Task ID 3 is used by more than one task; they were numbered in file "
                                                "order and the tasks after them moved down")))
        << repeated.reportText().toStdString();
    // The same pointer now looks at the second document; the first one still exists but is not
    // asked again.
    project = repeated.document->GetProject();
    // A gap in the IDs is kept as a blank row, which has no task. Repeated IDs move the tasks
    // after them down but do not close gaps.
    EXPECT_EQ(project->GetTaskByNumber(2), nullptr);
    EXPECT_EQ(project->GetTaskByNumber(3)->GetName(), QStringLiteral("T2"));
    EXPECT_EQ(project->GetTaskByNumber(4)->GetName(), QStringLiteral("T3"));
    EXPECT_EQ(project->GetTaskByNumber(5)->GetName(), QStringLiteral("T4"));
}

// Values an import cannot keep as they stand are left out and named in the report; what is kept
// is what the report says.
TEST(ProjectXmlHostile, PhasesAndDatesThatCannotBeKeptAreReported) {
    // Makes one time-phased record; the tests vary its dates and its amount and leave the type and
    // the unit alone.
    const auto phase = [](int uid, const QString &start, const QString &finish, const QString &value) {
        return QStringLiteral("<TimephasedData><Type>1</Type><UID>%1</UID><Start>%2</Start><Finish>%3</Finish>"
                              "<Unit>2</Unit><Value>%4</Value></TimephasedData>")
            .arg(uid)
            .arg(start, finish, value);
    };
    const QString resources = QStringLiteral("<Resources>%1</Resources>").arg(resource(1, {}));
    const QString task = dated(1, kMonday, kTuesday, QStringLiteral("<Duration>PT16H0M0S</Duration>"));
    // Wraps the phases in an assignment of 16 hours, the length of the task. Whatever happens to
    // the phases, that amount is there to fall back on.
    const auto withPhases = [&](const QString &phases) {
        return document(task, resources + QStringLiteral("<Assignments>%1</Assignments>")
                                              .arg(assignment(1, 1, 1, QStringLiteral("<Units>1</Units><Work>PT16H0M0S</Work>") +
                                                                           phases)));
    };
    // The phases fail for their sign, their dates or their amount: Monday from 08:00 to 17:00 has
    // 7 working hours, which cannot hold 80. Among the project dates, the years 0000 and 10000
    // cannot be read at all and are called malformed, while 1900 is a readable date outside the
    // years that can be scheduled.
    const struct {
        QString xml;
        const char *report;
    } cases[] = {
        {withPhases(phase(7, kMonday, QStringLiteral("2031-01-06T17:00:00"), QStringLiteral("PT-8H0M0S"))),
         "Assignment of \"R1\" to task \"T1\": TimephasedData UID 7 holds negative work -8 h; it was left out"},
        {withPhases(phase(7, QStringLiteral("0001-01-01T08:00:00"), QStringLiteral("9999-12-31T17:00:00"),
                          QStringLiteral("PT16H0M0S"))),
         "Assignment of \"R1\" to task \"T1\": TimephasedData UID 7 from 0001-01-01T08:00:00 to 9999-12-31T17:00:00 "
         "lies outside the years 1957-2053 that can be scheduled; it was left out"},
        {withPhases(phase(7, kMonday, QStringLiteral("2031-01-06T17:00:00"), QStringLiteral("PT80H0M0S"))),
         "Assignment of \"R1\" to task \"T1\": TimephasedData UID 7 holds 80 h of work in 7 h of working time; it was "
         "left out"},
        // Work, Start and Finish without phases, as other programs write them: the work is laid out.
        {withPhases(QStringLiteral("<Start>%1</Start><Finish>%2</Finish>").arg(kMonday, kTuesday)),
         "Assignment of \"R1\" to task \"T1\": time-phased data holds 0 h done and 0 h to do of 0 h and 16 h; the work "
         "was spread from the assignment's amounts"},
        {document(task, QStringLiteral("<StartDate>0000-01-01T08:00:00</StartDate>")),
         "Malformed value \"0000-01-01T08:00:00\" of \"StartDate\" skipped"},
        {document(task, QStringLiteral("<StartDate>10000-01-01T08:00:00</StartDate>")),
         "Malformed value \"10000-01-01T08:00:00\" of \"StartDate\" skipped"},
        {document(task, QStringLiteral("<FinishDate>1900-01-01T08:00:00</FinishDate>")),
         "Project FinishDate 1900-01-01T08:00:00 is outside the years 1957-2053 that can be scheduled; it was not kept"},
    };
    for (const auto &c : cases) {
        // The cases share their assertions, so a failure is marked with the report line of its
        // case.
        SCOPED_TRACE(c.report);
        const Outcome outcome = importBytes(c.xml.toUtf8());
        ASSERT_EQ(outcome.failure, QString());
        EXPECT_TRUE(outcome.reports(QString::fromUtf8(c.report))) << outcome.reportText().toStdString();
        // No phase was kept that would stretch or empty the task: its 16 hours of work are laid out.
        if (c.xml.contains(QLatin1String("<Assignments>"))) {
            const IAssignment *kept = outcome.document->GetProject()->GetAssignmentsList().back();
            // The refused phases took no work with them: the 16 hours of the assignment stand, and
            // the task is neither longer nor shorter for it.
            EXPECT_EQ(kept->GetWork().value(), 16 * 3600);
            EXPECT_EQ(outcome.document->GetProject()->GetTaskByNumber(1)->GetDuration().value(), 16 * 3600);
        }
    }
}

// Texts past their limits are cut, never at half a character, and each cut is reported under its
// task, resource or calendar.
// A value that cannot be read is named with its owner, the report's lines stand in the order a
// reader looks for them (a number in them by its value: R2 before R10), and its dates are shown
// in the document's format.
TEST(ProjectXmlHostile, ReportLinesNameTheirOwnersOrderNumbersByValueAndShowTheDocumentsDates) {
    // The start has "-0" for its minutes and cannot be read; the finish and the amount are good,
    // so one fault is reported for each record.
    const QString phase = QStringLiteral("<TimephasedData><Type>1</Type><UID>6</UID><Start>2031-01-06T17:-0:00</Start>"
                                         "<Finish>2031-01-06T17:00:00</Finish><Unit>2</Unit><Value>PT8H0M0S</Value>"
                                         "</TimephasedData>");
    QString resources;
    QString assignments;
    // Resource 10 is written before resource 2, so a report in file order would fail the checks
    // below.
    for (const int uid : {10, 2}) {
        resources += resource(uid, QStringLiteral("<MaxUnits>many</MaxUnits>"));
        assignments += assignment(uid, 2, uid, QStringLiteral("<Units>1</Units>") + phase);
    }
    // The first task has an unreadable Start, the second is sound and carries the assignments, and
    // the third claims 8 hours for dates that span two days.
    const QString tasks = hostileTask(1, QStringLiteral("<Start>2031-01-06T17:-0:00</Start>")) +
                          dated(2, kMonday, kTuesday) +
                          dated(3, kMonday, kTuesday, QStringLiteral("<Duration>PT8H0M0S</Duration>"));
    const Outcome outcome =
        importBytes(document(tasks, QStringLiteral("<Resources>%1</Resources><Assignments>%2</Assignments>")
                                        .arg(resources, assignments))
                        .toUtf8(),
                    QStringLiteral("dd.MM.yyyy h:mm"));
    ASSERT_EQ(outcome.failure, QString());
    // Finds a line by its whole text and gives its place in the report. A line that is not there
    // fails the test by itself, with the report printed.
    const auto at = [&](const QString &line) {
        const qsizetype index = outcome.report.indexOf(line);
        EXPECT_GE(index, 0) << line.toStdString() << "\n" << outcome.reportText().toStdString();
        return index;
    };
    // The unreadable value is shown as the file has it; the date format applies to dates that
    // could be read.
    at(QStringLiteral("Task \"T1\" (UID 1): Malformed value \"2031-01-06T17:-0:00\" of \"Start\" skipped"));
    // As plain text "R10" would sort before "R2"; the order wanted here needs the digits compared
    // as numbers.
    EXPECT_LT(at(QStringLiteral("Assignment of \"R2\" to task \"T2\", TimephasedData UID 6: Malformed value "
                                "\"2031-01-06T17:-0:00\" of \"Start\" skipped")),
              at(QStringLiteral("Assignment of \"R10\" to task \"T2\", TimephasedData UID 6: Malformed value "
                                "\"2031-01-06T17:-0:00\" of \"Start\" skipped")));
    EXPECT_LT(at(QStringLiteral("Resource \"R2\" (UID 2): Malformed value \"many\" of \"MaxUnits\" skipped")),
              at(QStringLiteral("Resource \"R10\" (UID 10): Malformed value \"many\" of \"MaxUnits\" skipped")));
    // Here the dates were understood, so they appear in the format handed to the import: day
    // first, and the hour without a leading zero.
    EXPECT_TRUE(outcome.reports(QStringLiteral("Task \"T3\" (UID 3): its Start 06.01.2031 8:00 and Finish 07.01.2031 "
                                               "17:00 span")))
        << outcome.reportText().toStdString();
}

// Names and groups may have 4096 UTF-16 units and notes 2^20. A longer text is shortened and the
// rest of the file is imported as usual.
TEST(ProjectXmlHostile, TextsPastTheirLimitsAreCutAndReported) {
    const QString longName = QString(5000, QLatin1Char('n'));
    // A character outside the basic plane across the limit: the cut keeps it whole or leaves it out.
    const QString astral = QString(4095, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("tail");
    // Seven characters over the limit: 1048576 + 7 is the 1048583 of the report.
    const QString notes = QString((1 << 20) + 7, QLatin1Char('o'));
    const QString tasks =
        hostileTask(1).replace(QStringLiteral("<Name>T1</Name>"), QStringLiteral("<Name>%1</Name>").arg(longName)) +
        hostileTask(2, QStringLiteral("<Notes>%1</Notes>").arg(notes))
            .replace(QStringLiteral("<Name>T2</Name>"), QStringLiteral("<Name>%1</Name>").arg(astral));
    const QString calendars = kCalendar + QStringLiteral("<Calendar><UID>2</UID><Name>%1</Name><IsBaseCalendar>1"
                                                         "</IsBaseCalendar></Calendar>").arg(longName);
    const QString resources = QStringLiteral("<Resources><Resource><UID>1</UID><ID>1</ID><Name>R1</Name><Group>%1</Group>"
                                             "</Resource></Resources>").arg(longName);
    const Outcome outcome = importBytes(document(tasks, resources, calendars).toUtf8());
    ASSERT_EQ(outcome.failure, QString());
    // A long name is shortened in the report as well, to 100 characters and an ellipsis, so a line
    // stays readable.
    const QString shown = QString(100, QLatin1Char('n')) + QChar(0x2026);
    // The second name has 4095 + 2 + 4 = 4101 units, and unit 4096 is the first half of a pair.
    // The cut therefore falls one unit earlier, at 4095.
    for (const QString &line : {QStringLiteral("Task \"%1\" (UID 1): Name of 5000 characters was cut to its first 4096").arg(shown),
                                QStringLiteral("Task \"%1\" (UID 2): Name of 4101 characters was cut to its first 4095")
                                    .arg(QString(100, QLatin1Char('a')) + QChar(0x2026)),
                                QStringLiteral("Notes of 1048583 characters was cut to its first 1048576"),
                                QStringLiteral("Resource \"R1\" (UID 1): Group of 5000 characters was cut to its first 4096"),
                                QStringLiteral("Calendar \"%1\": Name of 5000 characters was cut to its first 4096").arg(shown)})
        EXPECT_TRUE(outcome.reports(line)) << line.left(200).toStdString() << "\n" << outcome.reportText().left(2000).toStdString();
    IProject *project = outcome.document->GetProject();
    EXPECT_EQ(project->GetTaskByNumber(1)->GetName(), longName.left(4096));
    // One unit less than the limit: neither half of the split character may be left at the end.
    EXPECT_EQ(project->GetTaskByNumber(2)->GetName(), astral.left(4095));
    EXPECT_EQ(project->GetTaskByNumber(2)->GetNotes().size(), 1 << 20);
    EXPECT_EQ(project->GetResourcesList().back()->GetGroup().size(), 4096);
}

// Durations and work that no plan can hold are not used, and each is a line of the report: a
// negative Work no longer makes its task zero-length and moves the tasks after it.
TEST(ProjectXmlHostile, DurationsAndWorkThatNoPlanCanHoldAreReported) {
    const QString link = QStringLiteral("<PredecessorLink><PredecessorUID>1</PredecessorUID><Type>1</Type></PredecessorLink>");
    const QString monday = QStringLiteral("2031-01-06T17:00:00");
    // A duration and the part of the report line that follows the task's name.
    struct Case {
        const char *duration, *line;
    } cases[] = {
        {"-PT8H0M0S", "Duration -PT8H0M0S is negative; it was not kept"},
        {"PT1e308H0M0S", "Duration \"PT1e308H0M0S\" is not a duration; it was not kept"},
        {"PT999999999999H0M0S", "Duration PT999999999999H0M0S is longer than 876000 h; it was not kept"},
        {"P1DT2H", "Duration \"P1DT2H\" is not a duration; it was not kept"},
    };
    // Without a Duration the task takes its length from its dates; so it does with one refused.
    const Outcome plain = importBytes(document(dated(1, kMonday, monday)).toUtf8());
    ASSERT_EQ(plain.failure, QString());
    // The length the two dates give by the calendar. The refused durations below must lead to
    // exactly this value.
    const Duration day = plain.document->GetProject()->GetTaskByNumber(1)->GetDuration();
    // With a length of zero the comparisons below would also hold for a task that had lost its
    // duration, which is the very thing they look for.
    ASSERT_GT(day.value(), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.duration);
        const QString xml = document(dated(1, kMonday, monday, QStringLiteral("<Duration>%1</Duration>").arg(QLatin1String(c.duration))));
        const Outcome outcome = importBytes(xml.toUtf8());
        ASSERT_EQ(outcome.failure, QString());
        EXPECT_TRUE(outcome.reports(QStringLiteral("Task \"T1\" (UID 1): ") + QLatin1String(c.line))) << outcome.reportText().toStdString();
        EXPECT_EQ(outcome.document->GetProject()->GetTaskByNumber(1)->GetDuration(), day);
    }
    // An assignment whose Work is negative: its task keeps its Duration (a working day), and the
    // task linked after it starts where it finishes.
    const QString dayText = QStringLiteral("<Duration>PT%1H0M0S</Duration>").arg(day.value() / 3600);
    // The second task has no dates of its own; its place follows from the link of type 1 to the
    // first and so shows whether that one kept its length.
    const QString xml = document(
        dated(1, kMonday, monday, dayText) + hostileTask(2, dayText + link),
        QStringLiteral("<Resources>%1</Resources><Assignments>%2</Assignments>")
            .arg(resource(1, {}), assignment(1, 1, 1, QStringLiteral("<Units>1</Units><Work>-PT8H0M0S</Work>"))));
    const Outcome outcome = importBytes(xml.toUtf8());
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.reports(QStringLiteral("Assignment of \"R1\" to task \"T1\": Work -PT8H0M0S is negative; it was not kept")))
        << outcome.reportText().toStdString();
    IProject *project = outcome.document->GetProject();
    EXPECT_EQ(project->GetTaskByNumber(1)->GetDuration(), day);
    const ITask *first = project->GetTaskByNumber(1);
    // The finish is the one in the file: the refused work has not pulled it back to the start.
    EXPECT_EQ(first->GetFinish(), QDateTime(QDate(2031, 1, 6), QTime(17, 0), Qt::UTC));
    // At or after, not equal: the first task ends at 17:00, and the calendar decides when work
    // goes on from there.
    EXPECT_GE(project->GetTaskByNumber(2)->GetStart(), first->GetFinish());
}

// Outline numbers that form an outline place the tasks; a level that skips one or lies far out
// is not used, and that is said.
TEST(ProjectXmlHostile, OutlineLevelsAndIdsThatCannotPlaceATaskAreReported) {
    // The numbers 1, 1.1 and 2 form an outline, so they decide. Two levels contradict them: 3
    // where the depth is 2, and 1e9, which is read as a number and reported as 1000000000.
    const QString tasks = hostileTask(1, {}, QStringLiteral("1")) +
                          hostileTask(2, {}, QStringLiteral("1.1")).replace(QStringLiteral("<OutlineLevel>1"), QStringLiteral("<OutlineLevel>3")) +
                          hostileTask(3, {}, QStringLiteral("2")).replace(QStringLiteral("<OutlineLevel>1"), QStringLiteral("<OutlineLevel>1e9"));
    const Outcome outcome = importBytes(document(tasks).toUtf8());
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.reports(QStringLiteral("Task \"T2\" (UID 2): OutlineLevel 3 does not match its place in the outline (level 2)")))
        << outcome.reportText().toStdString();
    EXPECT_TRUE(outcome.reports(QStringLiteral("Task \"T3\" (UID 3): OutlineLevel 1000000000 does not match its place in the outline (level 1)")));
    // A level that agrees with its place is not worth a line, so the first task must not appear in
    // the report.
    EXPECT_FALSE(outcome.reports(QStringLiteral("Task \"T1\"")));
    // A task without an ID cannot be placed: it is left out, and that is said.
    const Outcome withoutId = importBytes(document(hostileTask(1) + hostileTask(2).replace(QStringLiteral("<ID>2</ID>"), QString())).toUtf8());
    ASSERT_EQ(withoutId.failure, QString());
    EXPECT_EQ(withoutId.tasks(), 1);
    // An ID that is not there counts as 0 in the message. The UID alone is not enough, because the
    // ID decides the row.
    EXPECT_TRUE(withoutId.reports(QStringLiteral("Task \"T2\" (UID 2): UID 2 and ID 0 are not both 1 or more; the task was left out")))
        << withoutId.reportText().toStdString();
    // Back to the first import: its tasks stand where their outline numbers put them, whatever the
    // levels said.
    IProject *project = outcome.document->GetProject();
    EXPECT_EQ(project->GetTaskByNumber(2)->GetParent(), project->GetTaskByNumber(1));
    EXPECT_EQ(project->GetTaskByNumber(3)->GetParent(), project->GetTaskByNumber(0));
}

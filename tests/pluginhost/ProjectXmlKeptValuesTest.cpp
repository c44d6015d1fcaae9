// Project XML files whose values the plan cannot take as they stand: each case is imported the
// way the window does it (the reader in this process) and by kvt-tool as a process, and gives the
// value its file holds or a report line naming what changed. The report leads with those lines and
// sums up the file's elements the program has no field for in one line each.

#include "ProjectXmlFixture.h"
#include "ToolRun.h"
#include "TestSupport.h"

#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/RateGroupRates.h"
#include "model/ResourceRate.h"
#include "pluginhost/ProjectXmlTool.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kvt::test;

namespace {

// The single slot takes the children that follow IsBaseCalendar, such as WeekDays or Exceptions.
// UID 1 has to stay equal to the CalendarUID that document() writes, since the import refuses a
// project whose CalendarUID is not a base calendar of the file. With an empty slot the calendar
// names no working times, and the expected lines further down rest on days of 8 hours from 09:00
// to 18:00 for it.
const QString kCalendar = QStringLiteral(
    "<Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar>%1</Calendar>");

// Builds the whole file around its task elements. The text in more goes in after Tasks and can be
// resources with assignments or plain project properties; the text in calendar goes inside the one
// base calendar.
QString document(const QString &tasks, const QString &more = QString(), const QString &calendar = QString()) {
    // The three texts go in with one call of arg, which fills the markers in a single pass, so a
    // percent sign inside the tasks or the calendar is not taken for a marker. The numbers follow
    // the arguments and not the places: %2, the calendar, comes first in the file.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><CalendarUID>1</CalendarUID>"
                          "<Calendars>%2</Calendars><Tasks>%1</Tasks>%3</Project>")
        .arg(tasks, kCalendar.arg(calendar), more);
}

// A task of three working days from Monday 6 January 2031, 08:00 to Wednesday 17:00.
QString task(int uid, const QString &more = QString()) {
    // The first arg fills each %1, so UID, ID, name and outline number stay equal, and a report
    // line for task 2 reads "T2" with UID 2. The extra children go in last, after the number.
    // Several tests change the dates or the Duration by replacing exactly these texts. If the
    // literals here change, those replacements find nothing and the tests import the unchanged
    // task without a word.
    return QStringLiteral("<Task><UID>%1</UID><ID>%1</ID><Name>T%1</Name><OutlineNumber>%1</OutlineNumber>"
                          "<OutlineLevel>1</OutlineLevel><Start>2031-01-06T08:00:00</Start>"
                          "<Finish>2031-01-08T17:00:00</Finish><Duration>PT24H0M0S</Duration>%2</Task>")
        .arg(uid)
        .arg(more);
}

// Resource R1 assigned to task 1 with the assignment's children given.
QString assigned(const QString &assignment, const QString &resource = QString()) {
    // The assignment's children are %1 although they stand after the resource's, which are %2.
    // Units of 1 in the file mean the whole resource, which the plan holds as 100. One case adds a
    // second assignment by replacing the closing Assignments tag, so that tag must occur once
    // here.
    return QStringLiteral("<Resources><Resource><UID>1</UID><ID>1</ID><Name>R1</Name><Type>1</Type>%2</Resource>"
                          "</Resources><Assignments><Assignment><UID>1</UID><TaskUID>1</TaskUID><ResourceUID>1"
                          "</ResourceUID><Units>1</Units>%1</Assignment></Assignments>")
        .arg(assignment, resource);
}

QString link(int predecessor) {
    // Type 1 is a finish-to-start link: the task that holds this element may start when its
    // predecessor has finished. The element names only the predecessor, so it has to be passed as
    // a child of the following task, as in task(2, link(1)).
    return QStringLiteral("<PredecessorLink><PredecessorUID>%1</PredecessorUID><Type>1</Type></PredecessorLink>")
        .arg(predecessor);
}

// Looks the assignment up by the resource's name and not by its UID, because the export gives the
// resource another number and the same search has to work on a plan that was written and read
// back. Assignments without a resource are passed over.
const IAssignment *firstAssignment(IProject *project) {
    for (const IAssignment *assignment : project->GetAssignmentsList())
        if (assignment && assignment->GetResource() && assignment->GetResource()->GetName() == QLatin1String("R1"))
            return assignment;
    // Null means that no assignment of R1 was imported. A check that goes on to read several
    // values asserts on this first, so that it fails with a message instead of reading through a
    // null pointer.
    return nullptr;
}

// Resource R1 with the children given, and its cost rate rows of table A.
QString resource(const QString &children, const QStringList &rows = {}) {
    // Each row is wrapped with RateTable 0, so all of them land in table A and can repeat or
    // overlap one another. The rows keep the order of the list, which matters because the report
    // and the rate that applies depend on which row stands first in the file.
    QString rates;
    for (const QString &row : rows)
        rates += QStringLiteral("<Rate><RateTable>0</RateTable>%1</Rate>").arg(row);
    // Without rows the Rates element is left out altogether instead of being written empty, so
    // such a resource has only the rates among its own children.
    return QStringLiteral("<Resources><Resource><UID>1</UID><ID>1</ID><Name>R1</Name><Type>1</Type>%1%2</Resource>"
                          "</Resources>")
        .arg(children, rates.isEmpty() ? QString() : QStringLiteral("<Rates>%1</Rates>").arg(rates));
}

// A rate row per hour from the date given (none: the row without a start) with the amounts given.
QString rateRow(const QString &from, const QString &amounts) {
    // The row has no end date of its own: it stays open unless the amounts bring a RatesTo with
    // them. Rows made without one therefore overlap each later row of the table. Format 2 is the
    // hour, and the overtime format is left out.
    return (from.isEmpty() ? QString() : QStringLiteral("<RatesFrom>%1T00:00:00</RatesFrom>").arg(from)) +
           QStringLiteral("<StandardRateFormat>2</StandardRateFormat>") + amounts;
}

// Takes the last resource of the plan, which is R1 because the files used here hold no other, and
// gives its first dated row. The default rate is not looked at; null means that the table has no
// dated row.
const CResourceRate *datedRate(IProject *project) {
    const IResource *resource = project->GetResourcesList().back();
    const RateGroupRates &rates = resource->GetDefaultRateGroup()->GetRates();
    return rates.DatedRates.empty() ? nullptr : &rates.DatedRates.front();
}

// One file with what its import must and must not give. The test's loop reads the members in two
// stages: lines, unreported and check after the import in this process, then exported and absent
// on the file that kvt-tool writes from its own import.
struct Case {
    const char *name;
    QString xml;
    // Each of these has to be in the report, but the report may hold others as well, such as a
    // line about moved dates. An empty list therefore does not say that the import reports
    // nothing.
    QStringList lines;  // report lines, each given whole
    std::function<void(IProject *)> check;
    // Left empty, this skips the export of the case, and absent is then not looked at either. A
    // case that wants absent checked needs at least one text here.
    QStringList exported;  // texts the export of the imported plan holds
    // This member and the next have defaults, so a case in the braces below can stop after
    // exported. A new member belongs at the end with a default too, or the cases have to be
    // changed one by one.
    QStringList absent = {};  // texts it does not hold
    // Compared as whole lines, like lines above. A text that is only part of a report line would
    // pass here without testing anything.
    QStringList unreported = {};  // report lines it does not hold
};

// Builds the table anew at each call. The checks are run after this function has returned, so they
// capture the helper lambdas below by value; a capture by reference would point at locals that are
// gone by then.
std::vector<Case> cases() {
    // Consistent figures for the assignment: 8 h done and 16 h remaining make up the 24 h, which
    // are also the task's three days of 8 h. A case that adds overtime to them thus tests the
    // overtime alone.
    const QString work24 = QStringLiteral("<Work>PT24H0M0S</Work><ActualWork>PT8H0M0S</ActualWork>"
                                          "<RemainingWork>PT16H0M0S</RemainingWork>");
    // Durations count seconds, so 57600 gives 16. The division is done in double so that a part of
    // an hour shows up as a difference instead of being cut off.
    const auto hours = [](const Duration &d) { return double(d.value()) / 3600; };
    // Weekdays from 08:00 to 17:00 with an hour's break, so the task's dates lie in working time.
    QString eightToFive = QStringLiteral("<WeekDays>");
    // DayType counts from 1 for Sunday, so 2 to 6 are Monday to Friday. Saturday and Sunday are
    // not named, and the first case depends on their being free: its dates on that weekend have to
    // span 0 h. Each named day holds 4 h and 4 h, so the standard task of 24 h fills Monday to
    // Wednesday exactly.
    for (int day = 2; day <= 6; ++day)
        eightToFive += QStringLiteral("<WeekDay><DayType>%1</DayType><DayWorking>1</DayWorking><WorkingTimes>"
                                      "<WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>"
                                      "<WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime>"
                                      "</WorkingTimes></WeekDay>")
                           .arg(day);
    eightToFive += QStringLiteral("</WeekDays>");
    // Puts the resource's name and UID before a line, as the report does for R1. It serves lines
    // on the resource's own rates and on the rows of its rate table alike.
    const auto report = [](const char *line) { return QStringLiteral("Resource \"R1\" (UID 1): ") + QString::fromUtf8(line); };
    // Gives the default standard rate first and then those of the dated rows in the order the plan
    // holds them, which is the order of the file and not of the dates. The rows from March,
    // January and February with 7, 8 and 9 thus give 0, 7, 8, 9, where 0 is the default rate no
    // row sets.
    const auto standardRates = [](IProject *project) {
        QList<double> rates;
        const RateGroupRates &group = project->GetResourcesList().back()->GetDefaultRateGroup()->GetRates();
        rates << group.DefaultRate.StandardRate;
        // Rows that were dropped show as gaps here. In the case with repeated rows, 6 is a second
        // row without a date, 8 a second one from 2027-01-05, and 10 ends before it starts, which
        // leaves 5, 7, 9, 11. The rows with 7 and 9 overlap and are still both kept; the one with
        // 11 starts on the day they end, which is no overlap.
        for (const CResourceRate &rate : group.DatedRates)
            rates << rate.StandardRate;
        return rates;
    };
    return {
        {"a Duration its weekend dates cannot hold",
         document(task(1).replace(QStringLiteral("<Start>2031-01-06T08:00:00</Start><Finish>2031-01-08T17:00:00"),
                                  QStringLiteral("<Start>2031-01-11T10:00:00</Start><Finish>2031-01-12T15:00:00"))
                      .replace(QStringLiteral("PT24H0M0S"), QStringLiteral("PT16H0M0S")),
                  {}, eightToFive),
         {QStringLiteral("Task \"T1\" (UID 1): its Start 2031-01-11T10:00:00 and Finish 2031-01-12T15:00:00 span 0 h "
                         "of working time, not its Duration of 16 h; the task keeps its Duration of 16 h and its dates "
                         "move to hold it")},
         [hours](IProject *project) {
             // The task was dated Saturday 11 to Sunday 12 January, where the calendar has no
             // working time at all. The file's Duration decides, and the dates give way to it.
             const ITask *t = project->GetTaskByNumber(1);
             EXPECT_DOUBLE_EQ(hours(t->GetDuration()), 16);
             // A span of 0 h must not turn the task into a milestone, as its length comes from the
             // Duration. The export is checked for the same thing, with the Milestone text among
             // those it must not hold.
             EXPECT_FALSE(t->IsMilestone());
             // The first working moment after that weekend is Monday 13 January at 08:00, the
             // start of the calendar's first working day.
             EXPECT_EQ(t->GetStart(), QDateTime(QDate(2031, 1, 13), QTime(8, 0), Qt::UTC));
         },
         {QStringLiteral("<Duration>PT16H0M0S</Duration>")},
         {QStringLiteral("<Milestone>1</Milestone>")}},
        {"a Duration longer than its dates span",
         document(task(1).replace(QStringLiteral("2031-01-08T17:00:00"), QStringLiteral("2031-01-07T17:00:00"))
                      .replace(QStringLiteral("PT24H0M0S"), QStringLiteral("PT40H0M0S")),
                  {}, eightToFive),
         {QStringLiteral("Task \"T1\" (UID 1): its Start 2031-01-06T08:00:00 and Finish 2031-01-07T17:00:00 span 16 h "
                         "of working time, not its Duration of 40 h; the task keeps its Duration of 40 h and its dates "
                         "move to hold it"),
          QStringLiteral("Task \"T1\" (UID 1): the schedule moved its Finish 2031-01-07T17:00:00 to "
                         "2031-01-10T17:00:00")},
         [hours](IProject *project) {
             // The file's dates, Monday to Tuesday, hold 2 days of 8 h, so 16 h against a Duration
             // of 40 h. The longer value wins.
             EXPECT_DOUBLE_EQ(hours(project->GetTaskByNumber(1)->GetDuration()), 40);
             // 40 h at 8 h a day take five days. From Monday 6 January that is Friday 10 January
             // at 17:00, so the Start stays and only the Finish moves, as the second line says.
             EXPECT_EQ(project->GetTaskByNumber(1)->GetFinish(), QDateTime(QDate(2031, 1, 10), QTime(17, 0), Qt::UTC));
         },
         {QStringLiteral("<Duration>PT40H0M0S</Duration>")}},
        {"rate rows that all overlap are named once each, with the row that applies",
         document(task(1), resource({}, {rateRow(QStringLiteral("2027-03-01"), QStringLiteral("<StandardRate>7</StandardRate>")),
                                         rateRow(QStringLiteral("2027-01-01"), QStringLiteral("<StandardRate>8</StandardRate>")),
                                         rateRow(QStringLiteral("2027-02-01"), QStringLiteral("<StandardRate>9</StandardRate>"))})),
         {report("cost rate table A: the rates from 2027-01-01 and from 2027-02-01 overlap; on the days both cover, "
                 "the rate from 2027-01-01 applies"),
          report("cost rate table A: the rates from 2027-03-01 and from 2027-01-01 overlap; on the days both cover, "
                 "the rate from 2027-03-01 applies")},
         [standardRates](IProject *project) { EXPECT_EQ(standardRates(project), QList<double>({0, 7, 8, 9})); },
         {},
         {},
         {report("cost rate table A: the rates from 2027-03-01 and from 2027-02-01 overlap; on the days both cover, "
                 "the rate from 2027-03-01 applies")}},
        {"rates the plan cannot compute with are named, not kept",
         document(task(1),
                  resource(QStringLiteral("<StandardRate>1e300</StandardRate><OvertimeRate>-3</OvertimeRate>"
                                          "<CostPerUse>-2500</CostPerUse>"),
                           {QStringLiteral("<RatesFrom>2031-01-01T00:00:00</RatesFrom><StandardRate>1e308</StandardRate>"
                                           "<StandardRateFormat>1</StandardRateFormat><OvertimeRate>25</OvertimeRate>"),
                            rateRow(QStringLiteral("2031-02-01"), QStringLiteral("<StandardRate>-1200</StandardRate>"
                                                                                 "<CostPerUse>1e20</CostPerUse>"))})),
         {report("StandardRate 1e300 is above the largest amount the plan computes with, 1,000,000 per hour; it was "
                 "not kept"),
          report("OvertimeRate -3 is negative; it was not kept"),
          report("CostPerUse -2500 (-25) is negative; it was not kept"),
          report("cost rate table A, rate from 2031-01-01: StandardRate 1e308 is above the largest amount the plan "
                 "computes with, 1,000,000 per hour; it was not kept"),
          report("cost rate table A, rate from 2031-02-01: StandardRate -1200 is negative; it was not kept"),
          report("cost rate table A, rate from 2031-02-01: CostPerUse 1e20 (1e+18) is above the largest amount the "
                 "plan computes with, 1,000,000,000; it was not kept")},
         [](IProject *project) {
             const RateGroupRates &rates = project->GetResourcesList().back()->GetDefaultRateGroup()->GetRates();
             // A value that was not kept leaves 0 in its place and not a limit: 1e300 does not
             // become the largest amount allowed. The same holds for the two negative values
             // below.
             EXPECT_EQ(rates.DefaultRate.StandardRate, 0);
             EXPECT_EQ(rates.DefaultRate.OvertimeRate, 0);
             // CostPerUse is written in hundredths in the file, unlike the two rates, which is why
             // the report gives both figures: -2500 is -25, and 1e20 is 1e+18. The limit is
             // compared with the amount after the division.
             EXPECT_EQ(rates.DefaultRate.CostPerUse, 0);
             // The first row keeps its overtime rate; the second holds nothing that can be kept.
             ASSERT_EQ(rates.DatedRates.size(), 1u);
             // Only the bad value of a row goes, not the row. The standard rate 1e308 is dropped,
             // while the overtime rate beside it is kept.
             EXPECT_EQ(rates.DatedRates.front().StandardRate, 0);
             // The row's format 1 is the minute, so the 25 an hour of the file are held as 25/60.
             // The export multiplies back and has to write 25 again, and no text such as inf or
             // nan may appear where the dropped values were.
             EXPECT_DOUBLE_EQ(rates.DatedRates.front().OvertimeRate, 25.0 / 60);
         },
         {QStringLiteral("<OvertimeRate>25</OvertimeRate>")},
         {QStringLiteral("inf<"), QStringLiteral("nan<")}},
        {"whole working days written 00:00 to 24:00",
         document(task(1), {},
                  [] {
                      QString days = QStringLiteral("<WeekDays>");
                      // Runs from 1 to 7, so Sunday and Saturday work too and no day of the week
                      // is left to a default.
                      for (int day = 1; day <= 7; ++day)
                          days += QStringLiteral("<WeekDay><DayType>%1</DayType><DayWorking>1</DayWorking><WorkingTimes>"
                                                 "<WorkingTime><FromTime>00:00:00</FromTime><ToTime>24:00:00</ToTime>"
                                                 "</WorkingTime></WorkingTimes></WeekDay>")
                                      .arg(day);
                      // The lambda is called on the spot and gives its string to the calendar's
                      // slot, so the loop can stand inside the table's braces.
                      return days + QStringLiteral("</WeekDays>");
                  }()),
         {},
         [](IProject *project) {
             const ICalendar *calendar = project->GetProjectCalendar();
             ASSERT_NE(calendar, nullptr);
             // Seven days from Monday 6 January cover each weekday once. A full day is 86400
             // seconds; an end of 24:00 read as 00:00 of the same day would give none. The export
             // then writes the end as 00:00:00, and the text 24:00 must not occur in it.
             for (int day = 0; day < 7; ++day)
                 EXPECT_EQ(calendar->workTimeDuration(QDate(2031, 1, 6).addDays(day)), Duration(86400)) << day;
         },
         {QStringLiteral("<ToTime>00:00:00</ToTime>")},
         {QStringLiteral("24:00")}},
        {"a fixed cost the plan cannot compute with",
         document(task(1, QStringLiteral("<FixedCost>1e300</FixedCost>")) +
                  task(2, QStringLiteral("<FixedCost>-2500</FixedCost>"))),
         {QStringLiteral("Task \"T1\" (UID 1): FixedCost 1e300 (1e+298) is above the largest amount the plan computes "
                         "with, 1,000,000,000; it was not kept")},
         [](IProject *project) {
             // The file's FixedCost is in hundredths as well, so 1e300 stands for 1e+298, still
             // far above the limit of 1,000,000,000. It leaves the task with a cost of 0.
             EXPECT_EQ(project->GetTaskByNumber(1)->GetFixedCost(), 0);
             // Here the sign makes the difference to a resource: a negative FixedCost is a value
             // the plan takes, -2500 hundredths being -25, while a negative CostPerUse is refused
             // and reported.
             EXPECT_EQ(project->GetTaskByNumber(2)->GetFixedCost(), -25);  // a credit
         },
         {}},
        {"rate rows that repeat, overlap or end before they start",
         document(task(1),
                  resource({}, {rateRow({}, QStringLiteral("<StandardRate>5</StandardRate>")),
                                rateRow({}, QStringLiteral("<StandardRate>6</StandardRate>")),
                                rateRow(QStringLiteral("2027-01-05"), QStringLiteral("<StandardRate>7</StandardRate>"
                                                                                     "<RatesTo>2027-03-01T00:00:00</RatesTo>")),
                                rateRow(QStringLiteral("2027-01-05"), QStringLiteral("<StandardRate>8</StandardRate>")),
                                rateRow(QStringLiteral("2027-02-01"), QStringLiteral("<StandardRate>9</StandardRate>"
                                                                                     "<RatesTo>2027-03-01T00:00:00</RatesTo>")),
                                rateRow(QStringLiteral("2027-06-01"), QStringLiteral("<StandardRate>10</StandardRate>"
                                                                                     "<RatesTo>2027-05-01T00:00:00</RatesTo>")),
                                // Chained as the writers chain them: no overlap.
                                rateRow(QStringLiteral("2027-03-01"), QStringLiteral("<StandardRate>11</StandardRate>"))})),
         {report("cost rate table A has a second rate without a start date; the first was kept"),
          report("cost rate table A has two rates from 2027-01-05; the first was kept"),
          report("cost rate table A: the rates from 2027-01-05 and from 2027-02-01 overlap; on the days both cover, "
                 "the rate from 2027-01-05 applies"),
          report("cost rate table A, rate from 2027-06-01 ends on 2027-05-01, before it starts; it was not kept")},
         [standardRates](IProject *project) { EXPECT_EQ(standardRates(project), QList<double>({5, 7, 9, 11})); },
         {}},
        {"rates are per hour, the format is the unit shown",
         document(task(1), QStringLiteral("<Resources><Resource><UID>1</UID><ID>1</ID><Name>R1</Name><Type>1</Type>"
                                          "<Rates><Rate><RatesFrom>2031-01-01T00:00:00</RatesFrom><RateTable>0</RateTable>"
                                          "<StandardRate>1200</StandardRate><StandardRateFormat>1</StandardRateFormat>"
                                          "<OvertimeRate>25</OvertimeRate><OvertimeRateFormat>2</OvertimeRateFormat>"
                                          "</Rate></Rates></Resource></Resources>")),
         {},
         [](IProject *project) {
             // The amounts in the file are per hour whatever the format says; the format only
             // chooses the unit in which the plan shows and holds them. Reading 1200 with format 1
             // as 1200 a minute would be sixty times too much.
             const CResourceRate *rate = datedRate(project);
             ASSERT_NE(rate, nullptr);
             // Format 1 of the standard rate sets the period of the whole row.
             EXPECT_EQ(rate->Period, CResourceRate::PerMinute);
             EXPECT_DOUBLE_EQ(rate->StandardRate, 20);  // 1200 an hour
             // The overtime rate has format 2, the hour, yet it is held in the row's one period
             // like the standard rate: 25 an hour is 25/60 a minute. The export has to give back
             // both amounts per hour, 1200 and 25.
             EXPECT_DOUBLE_EQ(rate->OvertimeRate, 25.0 / 60);
         },
         {QStringLiteral("<StandardRate>1200</StandardRate>"), QStringLiteral("<OvertimeRate>25</OvertimeRate>")}},
        {"rates per day and week count the working hours",
         document(task(1), QStringLiteral("<Resources><Resource><UID>1</UID><ID>1</ID><Name>R1</Name><Type>1</Type>"
                                          "<Rates><Rate><RatesFrom>2031-01-01T00:00:00</RatesFrom><RateTable>0</RateTable>"
                                          "<StandardRate>6.25</StandardRate><StandardRateFormat>3</StandardRateFormat>"
                                          "<OvertimeRate>1.375</OvertimeRate><OvertimeRateFormat>4</OvertimeRateFormat>"
                                          "</Rate></Rates></Resource></Resources>")),
         {},
         [](IProject *project) {
             const CResourceRate *rate = datedRate(project);
             ASSERT_NE(rate, nullptr);
             // The standard rate's format 3 is the day and sets the period. The overtime rate's
             // format 4, the week, does not get a period of its own.
             EXPECT_EQ(rate->Period, CResourceRate::PerDay);
             // A day counts as its 8 working hours and not as 24: 6.25 an hour times 8 is 50 a
             // day. With 24 hours it would be 150.
             EXPECT_DOUBLE_EQ(rate->StandardRate, 50);
             // Converted to the row's day although its own format is the week: 1.375 times 8 is
             // 11. Over a week of 40 hours it would be 55.
             EXPECT_DOUBLE_EQ(rate->OvertimeRate, 11);
         },
         {QStringLiteral("<StandardRate>6.25</StandardRate>"), QStringLiteral("<OvertimeRate>1.375</OvertimeRate>")}},
        {"negative overtime leaves the work as the file has it",
         document(task(1),
                  assigned(work24 + QStringLiteral("<OvertimeWork>-PT3H0M0S</OvertimeWork>"
                                                   "<ActualOvertimeWork>-PT3H0M0S</ActualOvertimeWork>")),
                  eightToFive),
         {QStringLiteral("Assignment of \"R1\" to task \"T1\": OvertimeWork -PT3H0M0S is negative; it was not kept"),
          QStringLiteral("Assignment of \"R1\" to task \"T1\": ActualOvertimeWork -PT3H0M0S is negative; it was not kept")},
         [hours](IProject *project) {
             // Both overtime values of the file are -3 h. What is checked is that they do not leak
             // into the work: taken off as they stand, they would turn 24 h of work into 27 and 8
             // h done into 11.
             const IAssignment *a = firstAssignment(project);
             ASSERT_NE(a, nullptr);
             EXPECT_DOUBLE_EQ(hours(a->GetActualWork()), 8);
             EXPECT_DOUBLE_EQ(hours(a->GetWork()), 24);
             // The Finish stays at Wednesday 17:00, since 24 h of regular work still fill exactly
             // three days.
             EXPECT_EQ(project->GetTaskByNumber(1)->GetFinish(), QDateTime(QDate(2031, 1, 8), QTime(17, 0), Qt::UTC));
         },
         {}},
        {"remaining overtime not kept leaves the work",
         document(task(1), assigned(QStringLiteral("<Work>PT24H0M0S</Work><RemainingWork>PT24H0M0S</RemainingWork>"
                                                   "<OvertimeWork>PT4H0M0S</OvertimeWork>"
                                                   "<RemainingOvertimeWork>PT400H0M0S</RemainingOvertimeWork>"))),
         {QStringLiteral("Assignment of \"R1\" to task \"T1\": RemainingOvertimeWork 400 h was not kept: the overtime "
                         "still to do is the OvertimeWork not worked, 4 h")},
         [hours](IProject *project) {
             // The task's work is its regular work and its 4 hours of overtime: the file's 24 hours.
             ASSERT_NE(firstAssignment(project), nullptr);
             // The task's work counts overtime, so it stays at 24 h. Were the 4 h added on top it
             // would be 28. The 400 h of remaining overtime are measured against what is not yet
             // worked of the OvertimeWork, 4 less 0, and dropped.
             EXPECT_DOUBLE_EQ(hours(project->GetTaskByNumber(1)->GetWork()), 24);
             // The remaining overtime of 400 h is far more than all the work. The task must still
             // come out with a length, which it could not if that figure were taken off the
             // regular work.
             EXPECT_GT(project->GetTaskByNumber(1)->GetDuration().value(), 0);
         },
         // The export renumbers the resource; the assignment is there with its overtime.
         {QStringLiteral("<ResourceName>R1</ResourceName>"), QStringLiteral("<OvertimeWork>PT4H0M0S</OvertimeWork>")}},
        {"overtime not less than the work leaves the work as regular work",
         document(task(1), assigned(QStringLiteral("<Work>PT24H0M0S</Work><RemainingWork>PT24H0M0S</RemainingWork>"
                                                   "<OvertimeWork>PT80H0M0S</OvertimeWork>"
                                                   "<RemainingOvertimeWork>PT80H0M0S</RemainingOvertimeWork>")),
                  eightToFive),
         {QStringLiteral("Assignment of \"R1\" to task \"T1\": OvertimeWork 80 h was not kept: it is not less than "
                         "the assignment's Work of 24 h, which counts the overtime; the work stays 24 h of regular work"),
          QStringLiteral("Assignment of \"R1\" to task \"T1\": RemainingOvertimeWork 80 h was not kept: the "
                         "OvertimeWork was not kept")},
         [hours](IProject *project) {
             const IAssignment *a = firstAssignment(project);
             ASSERT_NE(a, nullptr);
             // Overtime is part of the Work in the file, so 80 h of it within 24 h is impossible.
             // The overtime is dropped as a whole and not cut down, and the 24 h become regular
             // work. RemainingOvertimeWork goes with it and gets its own line.
             EXPECT_DOUBLE_EQ(hours(a->GetWork()), 24);
             EXPECT_EQ(a->GetOvertimeWork(), Duration(0));
             EXPECT_DOUBLE_EQ(hours(project->GetTaskByNumber(1)->GetWork()), 24);
             // With no overtime left, the 24 h need the same three days as in the file and nothing
             // moves. In the export, 104 h would be the sign that the 80 h had been added to the
             // 24.
             EXPECT_EQ(project->GetTaskByNumber(1)->GetFinish(), QDateTime(QDate(2031, 1, 8), QTime(17, 0), Qt::UTC));
         },
         {QStringLiteral("<ResourceName>R1</ResourceName>"), QStringLiteral("<Work>PT24H0M0S</Work>")},
         {QStringLiteral("<OvertimeWork>PT80H0M0S</OvertimeWork>"), QStringLiteral("<Work>PT104H0M0S</Work>")}},
        {"overtime worked as large as the work done",
         document(task(1), assigned(QStringLiteral("<Work>PT8H0M0S</Work><ActualWork>PT8H0M0S</ActualWork>"
                                                   "<RemainingWork>PT0H0M0S</RemainingWork>"
                                                   "<OvertimeWork>PT8H0M0S</OvertimeWork>"
                                                   "<ActualOvertimeWork>PT8H0M0S</ActualOvertimeWork>")),
                  eightToFive),
         {QStringLiteral("Assignment of \"R1\" to task \"T1\": OvertimeWork 8 h was not kept: it is not less than "
                         "the assignment's Work of 8 h, which counts the overtime; the work stays 8 h of regular work"),
          QStringLiteral("Assignment of \"R1\" to task \"T1\": ActualOvertimeWork 8 h was not kept: the "
                         "OvertimeWork was not kept")},
         [hours](IProject *project) {
             // The limit case: overtime and work are both 8 h, and the rule asks for less, so
             // equal is refused too. All of the work as overtime would leave no regular work at
             // all.
             const IAssignment *a = firstAssignment(project);
             ASSERT_NE(a, nullptr);
             EXPECT_DOUBLE_EQ(hours(a->GetWork()), 8);
             EXPECT_DOUBLE_EQ(hours(a->GetActualWork()), 8);
             // The overtime worked cannot outlive the OvertimeWork it is part of and goes to 0,
             // while the 8 h done stay as actual work.
             EXPECT_EQ(a->GetActualOvertimeWork(), Duration(0));
             // The task's length comes from regular work, so this fails if the 8 h are still taken
             // off as overtime somewhere.
             EXPECT_GT(project->GetTaskByNumber(1)->GetDuration().value(), 0);
         },
         {QStringLiteral("<ResourceName>R1</ResourceName>")}},
        {"overtime worked beyond the work done",
         document(task(1), assigned(work24 + QStringLiteral("<OvertimeWork>PT10H0M0S</OvertimeWork>"
                                                            "<ActualOvertimeWork>PT10H0M0S</ActualOvertimeWork>")),
                  eightToFive),
         {QStringLiteral("Assignment of \"R1\" to task \"T1\": ActualOvertimeWork 10 h: 8 h was kept: the ActualWork "
                         "of 8 h counts the overtime worked")},
         [hours](IProject *project) {
             const IAssignment *a = firstAssignment(project);
             ASSERT_NE(a, nullptr);
             // Unlike the OvertimeWork above, this value is cut down and not dropped. The
             // ActualWork of 8 h includes the overtime worked, so of the 10 h in the file at most
             // 8 can be true.
             EXPECT_DOUBLE_EQ(hours(a->GetActualOvertimeWork()), 8);
             // The planned overtime is judged apart from the worked one: 10 h is less than the
             // Work of 24 h, so it is kept whole, and 2 h of it remain to be worked.
             EXPECT_DOUBLE_EQ(hours(a->GetOvertimeWork()), 10);
             EXPECT_DOUBLE_EQ(hours(project->GetTaskByNumber(1)->GetWork()), 24);
         },
         {QStringLiteral("<ActualOvertimeWork>PT8H0M0S</ActualOvertimeWork>")}},
        {"overtime entered and not worked is no actual overtime of the task",
         document(task(1), assigned(QStringLiteral("<Work>PT24H0M0S</Work><RemainingWork>PT24H0M0S</RemainingWork>"
                                                   "<OvertimeWork>PT8H0M0S</OvertimeWork>"))),
         {},
         [](IProject *project) { EXPECT_GT(firstAssignment(project)->GetOvertimeWork().value(), 0); },
         {QStringLiteral("<ActualOvertimeWork>PT0H0M0S</ActualOvertimeWork>")},
         {QStringLiteral("<ActualOvertimeWork>PT8H0M0S</ActualOvertimeWork>")}},
        {"percent complete out of range on tasks and assignments",
         document(task(1, QStringLiteral("<PercentComplete>150</PercentComplete>")) +
                      task(2, QStringLiteral("<PercentComplete>-20</PercentComplete>")) +
                      task(3, QStringLiteral("<PercentComplete>-2147483648</PercentComplete>")),
                  assigned(QStringLiteral("<PercentWorkComplete>150</PercentWorkComplete>"))),
         {QStringLiteral("Task \"T1\" (UID 1): PercentComplete 150 % is outside 0-100 %; it was not kept"),
          QStringLiteral("Task \"T2\" (UID 2): PercentComplete -20 % is outside 0-100 %; it was not kept"),
          QStringLiteral("Task \"T3\" (UID 3): PercentComplete -2147483648 % is outside 0-100 %; it was not kept"),
          QStringLiteral("Assignment of \"R1\" to task \"T1\": PercentWorkComplete 150 % is outside 0-100 %; it was "
                         "not kept")},
         [](IProject *project) { EXPECT_EQ(project->GetTaskByNumber(1)->GetPercentComplete(), 0); },
         {}},
        {"an actual finish without an actual start",
         document(task(1, QStringLiteral("<ActualFinish>2031-01-08T17:00:00</ActualFinish>"))),
         {QStringLiteral("Task \"T1\" (UID 1): ActualFinish 2031-01-08T17:00:00 was not kept: the task has no "
                         "ActualStart")},
         [](IProject *project) { EXPECT_FALSE(project->GetTaskByNumber(1)->GetActualFinish().isValid()); },
         {}},
        {"an actual finish before the actual start",
         document(task(1, QStringLiteral("<ActualStart>2031-01-06T08:00:00</ActualStart>"
                                         "<ActualFinish>2031-01-03T17:00:00</ActualFinish>")),
                  assigned(work24), eightToFive),
         {QStringLiteral("Task \"T1\" (UID 1): ActualFinish 2031-01-03T17:00:00 lies before ActualStart "
                         "2031-01-06T08:00:00 and was not kept")},
         [](IProject *project) {
             // Of two dates that contradict each other only the finish goes; the start is kept and
             // the task counts as begun and not finished. The assignment's 8 h of actual work fit
             // that state.
             EXPECT_EQ(project->GetTaskByNumber(1)->GetActualStart(), QDateTime(QDate(2031, 1, 6), QTime(8, 0), Qt::UTC));
             EXPECT_FALSE(project->GetTaskByNumber(1)->GetActualFinish().isValid());
         },
         // The imported file opens again to be exported, with the start kept.
         {QStringLiteral("<ActualStart>2031-01-06T08:00:00</ActualStart>")}},
        {"a calendar exception that ends before it starts",
         document(task(1), {},
                  QStringLiteral("<Exceptions><Exception><EnteredByOccurrences>0</EnteredByOccurrences><TimePeriod>"
                                 "<FromDate>2027-01-12T00:00:00</FromDate><ToDate>2027-01-05T23:59:00</ToDate>"
                                 "</TimePeriod><Occurrences>1</Occurrences><Name>Back</Name><Type>1</Type>"
                                 "<DayWorking>0</DayWorking></Exception></Exceptions>")),
         {QStringLiteral("Calendar \"Standard\": exception \"Back\" from 2027-01-12 to 2027-01-05 ends before it "
                         "starts; it was not kept")},
         [](IProject *project) { EXPECT_TRUE(project->GetProjectCalendar()->exceptions().empty()); },
         {}},
        {"working times of no length, reversed or overlapping",
         document(task(1), {},
                  QStringLiteral("<WeekDays><WeekDay><DayType>2</DayType><DayWorking>1</DayWorking><WorkingTimes>"
                                 "<WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime>"
                                 "<WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>"
                                 "<WorkingTime><FromTime>11:00:00</FromTime><ToTime>12:30:00</ToTime></WorkingTime>"
                                 "<WorkingTime><FromTime>20:00:00</FromTime><ToTime>19:00:00</ToTime></WorkingTime>"
                                 "</WorkingTimes></WeekDay></WeekDays><Exceptions><Exception><TimePeriod>"
                                 "<FromDate>2031-01-07T00:00:00</FromDate><ToDate>2031-01-07T23:59:00</ToDate>"
                                 "</TimePeriod><Name>Short</Name><Type>1</Type><DayWorking>1</DayWorking><WorkingTimes>"
                                 "<WorkingTime><FromTime>08:00:00</FromTime><ToTime>08:00:00</ToTime></WorkingTime>"
                                 "</WorkingTimes></Exception></Exceptions>")),
         {QStringLiteral("Calendar \"Standard\": Monday working time 20:00-19:00 ends before it starts; it was not kept"),
          QStringLiteral("Calendar \"Standard\": Monday working times 08:00-12:00 and 11:00-12:30 overlap or touch; "
                         "they were joined into 08:00-12:30"),
          QStringLiteral("Calendar \"Standard\": exception \"Short\" working time 08:00-08:00 lasts no time; it was not "
                         "kept")},
         [](IProject *project) {
             // Monday 6 January works 08:00-12:30 and 13:00-17:00.
             EXPECT_EQ(project->GetProjectCalendar()->workTimeBetween(QDateTime(QDate(2031, 1, 6), QTime(0, 0), Qt::UTC),
                                                                      QDateTime(QDate(2031, 1, 7), QTime(0, 0), Qt::UTC)),
                       Duration(8 * 3600 + 1800));
         },
         {}},
        {"a resource assigned twice to one task keeps the first assignment",
         document(task(1),
                  assigned(QStringLiteral("<Work>PT24H0M0S</Work><RemainingWork>PT24H0M0S</RemainingWork>"))
                      .replace(QStringLiteral("</Assignments>"),
                               QStringLiteral("<Assignment><UID>2</UID><TaskUID>1</TaskUID><ResourceUID>1</ResourceUID>"
                                              "<Units>0.5</Units><Work>PT12H0M0S</Work></Assignment></Assignments>"))),
         {QStringLiteral("Assignment UID 2 of \"R1\" to task \"T1\" was not imported: its resource is already "
                         "assigned to its task by assignment UID 1, which was imported (change the units of that "
                         "assignment to give the resource more work there)")},
         [hours](IProject *project) {
             // The file assigns R1 twice, with 24 h at full units and then 12 h at half. The two
             // are not merged: the first stands and the second is reported.
             const IAssignment *a = firstAssignment(project);
             ASSERT_NE(a, nullptr);
             const QList<IAssignment *> &all = project->GetTaskByNumber(1)->GetAssignments();
             // Counts by the resource's name, with a test for a null resource first, because the
             // list may hold an assignment that has none. The count has to be 1, which finding an
             // assignment alone would not show.
             EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                     [](const IAssignment *x) { return x->GetResource() && x->GetResource()->GetName() == QLatin1String("R1"); }),
                       1);
             // Units of 1 in the file are 100 here. A value of 50 would mean that the second
             // assignment had replaced the first, and 150 that the two had been added up.
             EXPECT_DOUBLE_EQ(a->GetUnits(), 100);
             EXPECT_DOUBLE_EQ(hours(a->GetWork()), 24);
         },
         {QStringLiteral("<ResourceName>R1</ResourceName>")}},
        {"a link given twice",
         document(task(1) + task(2, link(1) + link(1))),
         {QStringLiteral("The link from task 1 \"T1\" to task 2 \"T2\" was not kept: the file holds that link more than "
                         "once")},
         [](IProject *project) { EXPECT_EQ(project->GetTaskLinks().size(), 1); },
         {}},
        {"a date no plan can hold leaves that value out",
         document(task(1, QStringLiteral("<ConstraintType>2</ConstraintType><ConstraintDate>2100-01-04T08:00:00"
                                         "</ConstraintDate>")) +
                      task(2).replace(QStringLiteral("2031-01-06T08:00:00"), QStringLiteral("0001-01-01T08:00:00")) +
                      task(3).replace(QStringLiteral("2031-01-08T17:00:00"), QStringLiteral("9999-12-31T17:00:00"))),
         {QStringLiteral("Task \"T1\" (UID 1): ConstraintDate 2100-01-04T08:00:00 is outside the years 1957-2053 that "
                         "can be scheduled; it was not kept"),
          QStringLiteral("Task \"T2\" (UID 2): Start 0001-01-01T08:00:00 is outside the years 1957-2053 that can be "
                         "scheduled; it was not kept"),
          QStringLiteral("Task \"T3\" (UID 3): Finish 9999-12-31T17:00:00 is outside the years 1957-2053 that can be "
                         "scheduled; it was not kept")},
         [](IProject *project) { EXPECT_EQ(project->GetTasksList().size(), 4); },
         {}},
    };
}

// The project XML imported by kvt-tool as a process, from a file of its own.
ToolRun importedByTool(const QString &xml) {
    // Each call has a directory of its own, so runs do not meet each other's plan.kvt. The
    // directory belongs to this function, so a caller gets the run's output and exit code and not
    // a plan it could open afterwards.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("plan.xml"));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return a ToolRun. If writing fails the tool still runs, and the caller sees that run
    // fail as well.
    EXPECT_TRUE(writeFile(path, xml.toUtf8()));
    return runTool({QStringLiteral("import"), path, dir.file(QStringLiteral("plan.kvt"))});
}

}  // namespace

TEST(ProjectXmlKeptValues, EachCaseKeepsTheFilesValueOrSaysWhatChanged) {
    TempDir dir;
    // Numbers the files of a case, so all cases share one directory and none finds the plan of
    // another. It is raised before use and starts at 1.
    int index = 0;
    for (const Case &c : cases()) {
        // Adds the case's name to each failure in this turn of the loop. Without it a failed
        // comparison would show the values but not which of the many files they came from.
        SCOPED_TRACE(c.name);
        ++index;
        const QString xml = dir.file(QStringLiteral("case%1.xml").arg(index));
        // This and the other ASSERTs in the loop leave the whole test, so the cases after a
        // failing one are not run. The EXPECTs let the loop go on.
        ASSERT_TRUE(writeFile(xml, c.xml.toUtf8()));

        // In this process, as the window imports.
        auto document = newXmlDocument();
        // The tool is given the document's schedule engine and fills that document's project,
        // which is why the checks below read the plan from the document and the tool is asked only
        // for its report.
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
        QString failure;
        try {
            tool.importFromFile(xml);
        } catch (const std::exception &error) {
            // The message is kept and compared outside the catch, so a refused import fails with
            // the reader's own words and the case's name. An import that throws nothing leaves the
            // text empty.
            failure = QString::fromUtf8(error.what());
        }
        ASSERT_EQ(failure, QString());
        const QStringList report = tool.warnings();
        // On a list contains compares whole entries, so a line that differs in one character
        // fails. The report is printed with it, since the nearest line usually shows what changed.
        for (const QString &line : c.lines)
            EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n-- report:\n"
                                               << report.join(QLatin1Char('\n')).toStdString();
        for (const QString &line : c.unreported)
            EXPECT_FALSE(report.contains(line)) << line.toStdString();
        // Runs even if lines were not found, as those are EXPECTs. A fatal assertion within a
        // check returns only from the check.
        c.check(document->GetProject());

        // kvt-tool as a process: the same lines, and the export holds the file's values.
        const QString kvt = dir.file(QStringLiteral("case%1.kvt").arg(index));
        ToolRun run = runTool({QStringLiteral("import"), xml, kvt});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Equal as lists, so the process must give the same lines in the same order and none
        // besides, also those that the case does not name. This is stricter than the check of
        // lines above.
        EXPECT_EQ(run.warnings(), report);
        // Cases without texts to look for end here and save the second process. It also passes
        // over absent.
        if (c.exported.isEmpty())
            continue;
        const QString out = dir.file(QStringLiteral("case%1-out.xml").arg(index));
        // Exports the plan the tool itself has saved and not the one in this process, so a value
        // has to survive saving and opening the plan before it can be found in the XML.
        run = runTool({QStringLiteral("export"), kvt, out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString written = QString::fromUtf8(readFile(out));
        // Here contains searches within the whole text, unlike on the report's list, so a text is
        // found wherever it stands in the file. That is why the texts carry their tags: a bare
        // number could match somewhere else.
        for (const QString &text : c.exported)
            EXPECT_TRUE(written.contains(text)) << text.toStdString();
        for (const QString &text : c.absent)
            EXPECT_FALSE(written.contains(text)) << text.toStdString();
    }
}

// The report leads with what changed in the plan; the file's elements the program has no field
// for follow, one line for each place, and each of them stays under the details.
TEST(ProjectXmlKeptValues, TheReportLeadsWithWhatChanged) {
    TempDir dir;
    const QString xml = dir.file(QStringLiteral("plan.xml"));
    // One value to be refused, PercentComplete, is mixed with elements the program has no field
    // for, three of the project and one of the task. The project's stand after the tasks in the
    // file, so the expected order of the report is not simply the order of reading.
    ASSERT_TRUE(writeFile(xml, document(task(1, QStringLiteral("<PercentComplete>150</PercentComplete><Baseline/>")),
                                        QStringLiteral("<Author>A</Author><CurrencyCode>EUR</CurrencyCode><Title>t</Title>"))
                                   .toUtf8()));
    auto document = newXmlDocument();
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
    tool.importFromFile(xml);
    // The whole report in its order: what changed in the plan first, then one sum for the
    // project's elements and one for the task's. The span of 23 h comes from 8 h on Monday, 8 h on
    // Tuesday and 7 h on Wednesday, whose last hour to 18:00 lies after the file's Finish.
    const QStringList expected = {
        QStringLiteral("Task \"T1\" (UID 1): PercentComplete 150 % is outside 0-100 %; it was not kept"),
        // The calendar works from 09:00: the dates hold an hour less than the task's Duration.
        QStringLiteral("Task \"T1\" (UID 1): its Start 2031-01-06T08:00:00 and Finish 2031-01-08T17:00:00 span 23 h of "
                       "working time, not its Duration of 24 h; the task keeps its Duration of 24 h and its dates move "
                       "to hold it"),
        QStringLiteral("Task \"T1\" (UID 1): the schedule moved its Start 2031-01-06T08:00:00 to 2031-01-06T09:00:00 "
                       "and its Finish 2031-01-08T17:00:00 to 2031-01-08T18:00:00: the file's Start lies outside the "
                       "working time of calendar \"Standard\""),
        QStringLiteral("3 project properties are not kept: Author, CurrencyCode, Title"),
        QStringLiteral("1 task field is not kept: Baseline"),
    };
    EXPECT_EQ(tool.warnings(), expected);
    // The details list each skipped element singly with its parent, where the report only sums
    // them up. The changed values are not repeated here.
    EXPECT_EQ(tool.details(), QStringList({QStringLiteral("Skipped element \"Project/Author\""),
                                           QStringLiteral("Skipped element \"Project/CurrencyCode\""),
                                           QStringLiteral("Skipped element \"Project/Title\""),
                                           QStringLiteral("Skipped element \"Task/Baseline\"")}));
    const ToolRun run = runTool({QStringLiteral("import"), xml, dir.file(QStringLiteral("plan.kvt"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.warnings(), expected);
    // The tool writes the details to its error output as well, after the warnings and each with a
    // "detail: " in front. The newline is part of the text compared, so nothing may follow the
    // last one.
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("detail: Skipped element \"Task/Baseline\"\n"))) << run.err.toStdString();

    // A real file: its changed values come first, its many properties in one line.
    const QString real = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    // The sample is not on every machine. The skip comes after the checks on the small file, so
    // these have run in either case, and a failure among them still counts as a failure.
    if (!QFileInfo::exists(real))
        GTEST_SKIP() << testDataSkipReason(real);
    auto other = newXmlDocument();
    IETool::ProjectXmlTool reader(other->GetScheduleEngine(), nullptr);
    reader.importFromFile(real);
    const QStringList report = reader.warnings();
    ASSERT_FALSE(report.isEmpty());
    // The names are summed up in the order the reader holds them (by name); the line shows the
    // first few and the details all of them.
    static const QRegularExpression properties(QStringLiteral("^\\d+ project properties are not kept: \\w+, \\w+, "));
    // A sum begins with a count and holds no quotation mark before "not kept". A line of change
    // names its object first, as in Task "T1", and so does not match even where it ends in "was
    // not kept".
    static const QRegularExpression summed(QStringLiteral("^\\d+ [^\"]+ (is|are) not kept: "));
    // Starts behind the last line and moves back over the sums at the end of the report. With 10
    // lines of which the last 2 are sums it ends at 8. If the last line is no sum it stays at the
    // size, and the assertion after the loop fails.
    qsizetype first = report.size();
    for (qsizetype i = report.size(); i > 0 && summed.match(report[i - 1]).hasMatch(); --i)
        first = i - 1;
    // Every line before the sums is a change, and one of the sums is the project's properties.
    ASSERT_LT(first, report.size()) << report.join(QLatin1Char('\n')).toStdString();
    // Looks only at the lines from first on, so a sum of the properties that stands among the
    // changes does not count. The pattern asks for at least two names with a comma after each.
    EXPECT_TRUE(std::any_of(report.cbegin() + first, report.cend(),
                            [](const QString &line) { return properties.match(line).hasMatch(); }))
        << report.join(QLatin1Char('\n')).toStdString();
    // The loop above stopped at the first line from the end that is no sum. This one makes sure
    // that no other sum or skipped element stands further up among the changes.
    for (qsizetype i = 0; i < first; ++i) {
        EXPECT_FALSE(summed.match(report[i]).hasMatch()) << report[i].toStdString();
        EXPECT_FALSE(report[i].startsWith(QLatin1String("Skipped element"))) << report[i].toStdString();
    }
    EXPECT_TRUE(reader.details().contains(QStringLiteral("Skipped element \"Project/Author\"")));
    EXPECT_TRUE(reader.details().contains(QStringLiteral("Skipped element \"Project/CurrencyCode\"")));
}

// Where the schedule moves a task from the file's Start or Finish, the report names the task and
// both dates, and why where the file's date lies outside its calendar's working time; a minute of
// rounding is no move. In the window's reader and through kvt-tool alike.
TEST(ProjectXmlKeptValues, MovedDatesAreNamedFromWhatToWhat) {
    // Eight hours a day without a break, 09:00 to 17:00. Three days hold the standard 24 h, so a
    // task whose dates start at 09:00 on a Monday and end on Wednesday at 17:00 is not moved.
    QString nineToFive = QStringLiteral("<WeekDays>");
    for (int day = 2; day <= 6; ++day)
        nineToFive += QStringLiteral("<WeekDay><DayType>%1</DayType><DayWorking>1</DayWorking><WorkingTimes>"
                                     "<WorkingTime><FromTime>09:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime>"
                                     "</WorkingTimes></WeekDay>")
                          .arg(day);
    nineToFive += QStringLiteral("</WeekDays>");
    // Changes the dates of a standard task by replacing its two date texts, and leaves its
    // Duration at 24 h. Passing the standard date again changes nothing.
    const auto dated = [](int uid, const char *start, const char *finish, const QString &more = QString()) {
        return task(uid, more)
            .replace(QStringLiteral("2031-01-06T08:00:00"), QLatin1String(start))
            .replace(QStringLiteral("2031-01-08T17:00:00"), QLatin1String(finish));
    };
    // Tasks 1, 2 and 4 have to be named. Task 3 starts 30 seconds before work does, which is
    // within the minute that counts as rounding, and task 5 lies exactly in working time: neither
    // may give a line.
    const QString xml = document(dated(1, "2031-01-06T08:00:00", "2031-01-08T17:00:00") +     // an hour early
                                     dated(2, "2031-01-04T09:00:00", "2031-01-07T17:00:00") +  // a Saturday
                                     dated(3, "2031-01-06T08:59:30", "2031-01-08T17:00:00") +  // rounding
                                     dated(4, "2031-01-06T09:00:00", "2031-01-08T17:00:00", link(1)) +
                                     dated(5, "2031-01-06T09:00:00", "2031-01-08T17:00:00"),
                                 {}, nineToFive);
    // Task 1 keeps its Finish, since 24 h from Monday 09:00 end on Wednesday 17:00 as the file
    // says, so only its Start is named. Task 4 waits for task 1 and starts on Thursday 9 January;
    // its 24 h take Thursday, Friday and, after the weekend, Monday 13 January. No reason about a
    // calendar is given for it, because its file dates lie in working time.
    const QStringList expected = {
        QStringLiteral("Task \"T1\" (UID 1): the schedule moved its Start 2031-01-06T08:00:00 to 2031-01-06T09:00:00: "
                       "the file's Start lies outside the working time of calendar \"Standard\""),
        // Its dates from a Saturday hold 16 h; it keeps its Duration of 24 h.
        QStringLiteral("Task \"T2\" (UID 2): its Start 2031-01-04T09:00:00 and Finish 2031-01-07T17:00:00 span 16 h of "
                       "working time, not its Duration of 24 h; the task keeps its Duration of 24 h and its dates move "
                       "to hold it"),
        QStringLiteral("Task \"T2\" (UID 2): the schedule moved its Start 2031-01-04T09:00:00 to 2031-01-06T09:00:00 "
                       "and its Finish 2031-01-07T17:00:00 to 2031-01-08T17:00:00: the file's Start lies outside the "
                       "working time of calendar \"Standard\""),
        // Its predecessor finishes when it was to start.
        QStringLiteral("Task \"T4\" (UID 4): the schedule moved its Start 2031-01-06T09:00:00 to 2031-01-09T09:00:00 "
                       "and its Finish 2031-01-08T17:00:00 to 2031-01-13T17:00:00"),
    };
    auto document = newXmlDocument();
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
    tool.importFromText(xml);
    EXPECT_EQ(tool.changes(), expected);
    // The file holds no element that would be skipped, so the full report and the list of changes
    // are the same here.
    EXPECT_EQ(tool.warnings(), expected);
    IProject *project = document->GetProject();
    // The three tasks began at 08:00, on a Saturday and at 08:59:30 in the file. All come to
    // Monday 09:00, the third one too, although the report does not mention it.
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(project->GetTaskByNumber(number)->GetStart(), QDateTime(QDate(2031, 1, 6), QTime(9, 0), Qt::UTC));

    const ToolRun run = importedByTool(xml);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.warnings(), expected);
}

// The report's lines about tasks stand in the order of the tasks' IDs, not of their texts (Task
// 10 after Task 2), among the other lines where "Task" stands.
TEST(ProjectXmlKeptValues, TaskLinesStandInTheOrderOfTheTasksIds) {
    QString tasks;
    // Tasks 100 and 11 are the wrong way round in the file, so neither the file's order nor that
    // of the texts gives the expected one. Sorted as text the lines would run 1, 10, 100, 11, 2.
    for (int uid : {1, 2, 10, 100, 11})
        tasks += task(uid, QStringLiteral("<PercentComplete>150</PercentComplete>"));
    // Dated as the schedule dates them: no line about moved dates.
    tasks.replace(QStringLiteral("T08:00:00"), QStringLiteral("T09:00:00"))
        .replace(QStringLiteral("T17:00:00"), QStringLiteral("T18:00:00"));
    auto document = newXmlDocument();
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
    // The local variable document hides the function of that name, hence the leading colons. The
    // StartDate puts one line about the project into a report that otherwise has only tasks.
    tool.importFromText(::document(tasks, QStringLiteral("<StartDate>1900-01-01T08:00:00</StartDate>")));
    // The project's line sorts before those of the tasks as a text too. Only the lines of the
    // tasks among themselves are ordered by number.
    QStringList expected{QStringLiteral("Project StartDate 1900-01-01T08:00:00 is outside the years 1957-2053 that can "
                                        "be scheduled; it was not kept")};
    // The marker stands twice in the line and both are filled by the one arg. The single percent
    // signs have no digit after them and stay as they are.
    for (int uid : {1, 2, 10, 11, 100})
        expected << QStringLiteral("Task \"T%1\" (UID %1): PercentComplete 150 % is outside 0-100 %; it was not kept").arg(uid);
    EXPECT_EQ(tool.changes(), expected);
}

// A long run of tasks the schedule moved is one line a kind of move; the tasks are named one by
// one, in the order of their IDs and with the dates in the report's format, as the details. The
// same lines come from kvt-tool, which does not name the tasks one by one.
TEST(ProjectXmlKeptValues, ALongRunOfMovedTasksIsSummedUp) {
    // Each task follows the one before it, all dated from the plan's first day.
    QString tasks = task(1);
    // Each task follows the one before it while all carry the same dates. Task 1 can stay where it
    // is and each of the other 24 has to move, Start and Finish alike, so there is only one kind
    // of move to sum up.
    for (int uid = 2; uid <= 25; ++uid)
        tasks += task(uid, link(uid - 1));
    const QString xml = document(tasks.replace(QStringLiteral("T08:00:00"), QStringLiteral("T09:00:00"))
                                     .replace(QStringLiteral("T17:00:00"), QStringLiteral("T18:00:00")));
    auto document = newXmlDocument();
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
    // Set before the import so that the lines it makes carry this format. With h:mm the hour has
    // no leading zero, which is why the expected text below says 9:00.
    tool.setReportDateFormat(QStringLiteral("dd.MM.yyyy h:mm"));
    tool.importFromText(xml);
    const QStringList expected{QStringLiteral("The schedule moved the Start and the Finish of 24 tasks")};
    EXPECT_EQ(tool.changes(), expected);
    const QStringList moved = tool.movedDates();
    // One line for each moved task, though the report has a single line for them. The assertion is
    // fatal because the checks below read the first entry.
    ASSERT_EQ(moved.size(), 24);
    EXPECT_TRUE(moved.first().startsWith(QStringLiteral("Task \"T2\" (UID 2): the schedule moved its Start 06.01.2031 9:00 to ")))
        << moved.first().toStdString();
    EXPECT_TRUE(moved.first().contains(QStringLiteral(" and its Finish 08.01.2031 18:00 to "))) << moved.first().toStdString();
    // Entry 0 is task 2, as task 1 did not move, so the entry at i belongs to task i + 2. This
    // runs past 9 to 10, where an order by text would show.
    for (qsizetype i = 0; i < moved.size(); ++i)
        EXPECT_TRUE(moved[i].startsWith(QStringLiteral("Task \"T%1\" (UID %1): ").arg(i + 2))) << moved[i].toStdString();

    const ToolRun run = importedByTool(xml);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.warnings(), expected);
    // Only the part of the text that a line for a single task has is searched for. The summed line
    // says "moved the Start" and does not match it.
    EXPECT_FALSE(run.err.contains(QStringLiteral("the schedule moved its"))) << run.err.toStdString();
}

// The row of UID 0 at the top of a converted binary file's outline is its project summary, even
// without the Summary flag: no change of the plan, it is named under the details only.
TEST(ProjectXmlKeptValues, AnUnflaggedProjectSummaryRowIsNamedUnderDetailsOnly) {
    // Outline level 0 and UID 0 mark the row; there is no Summary element in it. It has no dates
    // or Duration either, and that must not give a line of its own.
    const QString summary = QStringLiteral("<Task><UID>0</UID><ID>0</ID><Name>Plan</Name><OutlineLevel>0</OutlineLevel>"
                                           "<IsNull>0</IsNull></Task>");
    auto document = newXmlDocument();
    // The third argument tells the tool that the XML comes from a converted file of another
    // program. The other tests leave it out and import with the default.
    IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr, IETool::SourceForeignProject);
    // The replacements apply to the text of task 1 alone, as the call binds before the plus. They
    // date it from 09:00 to 18:00, in line with the calendar's default times, so that no line
    // about moved dates gets in the way of the empty report.
    tool.importFromText(::document(summary + task(1)
                                                 .replace(QStringLiteral("T08:00:00"), QStringLiteral("T09:00:00"))
                                                 .replace(QStringLiteral("T17:00:00"), QStringLiteral("T18:00:00"))));
    EXPECT_EQ(tool.warnings(), QStringList());
    EXPECT_EQ(tool.details(), QStringList{QStringLiteral("Task \"Plan\" (UID 0): the file's project summary row, "
                                                         "which the plan holds as its own project summary task")});
    // Task number 1 is the file's own task. Had the row of UID 0 been taken as an ordinary task,
    // it would stand first and the numbers would shift.
    EXPECT_EQ(document->GetProject()->GetTaskByNumber(1)->GetName(), QStringLiteral("T1"));
}

// Every refusal of the reader names its object and says in words what is wrong; the same text
// comes from kvt-tool, which leaves no file behind.
TEST(ProjectXmlKeptValues, RefusalsNameTheirObject) {
    // A weekly exception, Type 6, whose DaysOfWeek has no day set. It could never fall on a date,
    // so the import refuses the file instead of dropping the exception with a line in the report.
    const QString weekly = QStringLiteral("<Exceptions><Exception><TimePeriod><FromDate>2031-01-01T00:00:00</FromDate>"
                                          "<ToDate>2031-03-01T23:59:00</ToDate></TimePeriod><Name>Fridays</Name>"
                                          "<Type>6</Type><DaysOfWeek>0</DaysOfWeek></Exception></Exceptions>");
    // These faults end the import with an exception, in contrast to the cases above, where one
    // value is left out and the rest is imported. Each entry has a single fault, so the message
    // can be compared as a whole.
    const struct {
        QString xml;
        const char *message;
    } refusals[] = {
        {document(task(1) + task(2, link(9))), "Task \"T2\" (UID 2) follows task UID 9, which the file does not hold as a task."},
        {document(task(1), {}, QStringLiteral("<WeekDays><WeekDay><DayType>8</DayType></WeekDay></WeekDays>")),
         "Calendar \"Standard\": DayType 8 is not a day of the week (1 is Sunday, 7 Saturday)."},
        {document(task(1), {}, weekly),
         "Calendar \"Standard\": exception \"Fridays\" recurs weekly on no day of the week (DaysOfWeek 0)."},
        {document(task(1, QStringLiteral("<CalendarUID>44</CalendarUID>"))),
         "Task \"T1\" (UID 1): its CalendarUID 44 is not a base calendar of the file."},
        {document(task(1)).replace(QStringLiteral("<CalendarUID>1</CalendarUID>"), QStringLiteral("<CalendarUID>3</CalendarUID>")),
         "The project's CalendarUID 3 is not a base calendar of the file."},
        {document(task(1), assigned(QStringLiteral("<CostRateTable>3</CostRateTable>"))),
         "Assignment UID 1 of \"R1\" to task \"T1\": its CostRateTable 3 is not a cost rate table of the resource."},
    };
    TempDir dir;
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.message);
        // A new document for each refusal, so that nothing of a half-finished import can reach the
        // next one.
        auto document = newXmlDocument();
        IETool::ProjectXmlTool tool(document->GetScheduleEngine(), nullptr);
        QString failure;
        try {
            tool.importFromText(refusal.xml);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        // If nothing is thrown the text stays empty and the comparison fails, so an import that
        // wrongly succeeds is caught here too.
        EXPECT_EQ(failure, QString::fromUtf8(refusal.message));
        const QString xml = dir.file(QStringLiteral("refused.xml"));
        ASSERT_TRUE(writeFile(xml, refusal.xml.toUtf8()));
        // The name is the same for each refusal. As none of them may leave the file behind, a plan
        // left by one would fail the check for those after it as well.
        const QString kvt = dir.file(QStringLiteral("refused.kvt"));
        const ToolRun run = runTool({QStringLiteral("import"), xml, kvt});
        EXPECT_EQ(run.exitCode, 1);
        // Apart from white space at its ends, the error output has to be the message and nothing
        // more: no prefix and no warnings collected before the refusal.
        EXPECT_EQ(run.err.trimmed(), QString::fromUtf8(refusal.message));
        EXPECT_FALSE(QFileInfo::exists(kvt));
    }
}

// An assignment's work in the file counts its overtime, as its task's does: a plan written out
// and read back keeps its work and overtime, and reading it back reports nothing.
TEST(ProjectXmlKeptValues, OvertimeSurvivesWritingAndReadingBack) {
    const QString xml = document(task(1), assigned(QStringLiteral("<Work>PT24H0M0S</Work><RemainingWork>PT24H0M0S"
                                                                  "</RemainingWork><OvertimeWork>PT4H0M0S</OvertimeWork>")));
    auto first = newXmlDocument();
    IETool::ProjectXmlTool(first->GetScheduleEngine(), nullptr).importFromText(xml);
    // A second tool on the same engine writes the plan that the first one read. The plan lives in
    // the document, so it does not matter that the first tool is already gone.
    const QString written = IETool::ProjectXmlTool(first->GetScheduleEngine(), nullptr).exportToText();
    auto second = newXmlDocument();
    IETool::ProjectXmlTool reader(second->GetScheduleEngine(), nullptr);
    reader.importFromText(written);
    EXPECT_EQ(reader.changes(), QStringList()) << written.toStdString();
    // The same checks run on the plan as first read and as read back, so an hour gained or lost in
    // writing or in reading shows on the second one.
    for (IProject *project : {first->GetProject(), second->GetProject()}) {
        EXPECT_EQ(project->GetTaskByNumber(1)->GetWork(), Duration(24 * 3600));
        const IAssignment *assignment = firstAssignment(project);
        ASSERT_NE(assignment, nullptr);
        EXPECT_EQ(assignment->GetOvertimeWork(), Duration(4 * 3600));
        // In the plan the assignment's work is its regular part only: 24 h in the file less 4 h of
        // overtime. The task's work above is the sum, 20 and 4. The two sides count differently,
        // and the writer has to add the overtime back.
        EXPECT_EQ(assignment->GetWork(), Duration(20 * 3600));
    }
    // The file's assignment counts its overtime in its work, as its task does.
    QString assignmentXml;
    // Splitting at the opening tag does not cut at Assignments, whose name goes on before the
    // bracket. Each piece runs to the next assignment or the end of the file, so section keeps
    // what stands before the closing tag.
    for (const QString &part : written.split(QStringLiteral("<Assignment>")))
        if (part.contains(QStringLiteral("<ResourceName>R1</ResourceName>")))
            assignmentXml = part.section(QStringLiteral("</Assignment>"), 0, 0);
    EXPECT_TRUE(assignmentXml.contains(QStringLiteral("<Work>PT24H0M0S</Work>"))) << assignmentXml.toStdString();
    EXPECT_TRUE(assignmentXml.contains(QStringLiteral("<RemainingWork>PT24H0M0S</RemainingWork>")))
        << assignmentXml.toStdString();

    // Earlier versions wrote the assignment's work without its overtime, and time phases of that
    // regular work: such a file reads back as it was written, without a line.
    QString older = written;
    // Works on a copy, because replace changes the string in place and the unchanged text is
    // needed below to find the assignment in the file.
    const QString olderAssignment = QString(assignmentXml)
                                        .replace(QStringLiteral("<Work>PT24H0M0S</Work>"), QStringLiteral("<Work>PT20H0M0S</Work>"))
                                        .replace(QStringLiteral("<RemainingWork>PT24H0M0S</RemainingWork>"),
                                                 QStringLiteral("<RemainingWork>PT20H0M0S</RemainingWork>"));
    // Replaces the one assignment's text within the whole file, so the task's own Work of 24 h is
    // left as it is. A replacement of the Work text throughout would have changed the task too.
    older.replace(assignmentXml, olderAssignment);
    // Shows that the change took effect. If the writer's text no longer matched the strings
    // replaced, the file would be the same as before and the rest would pass without testing
    // anything.
    ASSERT_NE(older, written);
    auto third = newXmlDocument();
    IETool::ProjectXmlTool olderReader(third->GetScheduleEngine(), nullptr);
    olderReader.importFromText(older);
    EXPECT_EQ(olderReader.changes(), QStringList());
    const IAssignment *assignment = firstAssignment(third->GetProject());
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->GetOvertimeWork(), Duration(4 * 3600));
    // The 20 h in this file are regular work already. Taking the overtime off them again would
    // give 16 h here and 20 h for the task below.
    EXPECT_EQ(assignment->GetWork(), Duration(20 * 3600));
    EXPECT_EQ(third->GetProject()->GetTaskByNumber(1)->GetWork(), Duration(24 * 3600));
}

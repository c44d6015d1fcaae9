// Project XML resources, cost rate tables, assignments and time phases: a round trip of a plan
// with work and material resources, rate groups and phased assignments; hand-written documents
// as this program, the spreadsheet bridge and the foreign project file plug-in write them; and
// the reader's failures.

#include "ProjectXmlFixture.h"

#include "engine/IScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/ResourceRate.h"
#include "pluginhost/ExchangeImpl.h"
#include "pluginhost/ProjectXmlTool.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// The small plan with a third rate group "C" holding a dated rate, and the placeholder
// assignments of two tasks replaced by assignments of both resources with several phases.
const char *const kResourcePlanSql = R"SQL(
DELETE FROM Time_Phased WHERE Assignment_ID IN (13, 14);
DELETE FROM Assignments WHERE ID IN (13, 14);
INSERT INTO Resource_Rate_Groups (ID, Resource_ID, Rate_Group_Name, Default_Flag) VALUES (23, 2, 'C', 'false');
INSERT INTO Resource_Rates (ID, Group_ID, Currency, Standard_Rate, Overtime_Rate, Cost_Per_Use, Period, Start_Date,
                            Finish_Date) VALUES
  (34, 23, 1, 80, 120, 5, 3, NULL, NULL), (35, 23, 1, 95, 130, 0, 3, '2031-06-01T00:00:00', NULL),
  (36, 21, 1, 420, 0, 0, 3, '2031-04-01T00:00:00', '2031-09-30T00:00:00');
INSERT INTO Assignments (ID, Task_ID, Resource_ID, Rate_Group_ID, Units) VALUES
  (15, 5, 2, 21, 100), (16, 6, 3, 22, 100), (17, 6, 2, 23, 50);
INSERT INTO Time_Phased (ID, Assignment_ID, Previous_ID, Time_Type, Duration, Load, Load_Units) VALUES
  (15, 15, NULL, 1, 14400, 14400, 2), (16, 15, 15, 2, 43200, 43200, 2),
  (17, 16, NULL, 2, 7200, 7200, 2), (18, 17, NULL, 1, 3600, 3600, 2), (19, 17, 18, 2, 10800, 10800, 2);
)SQL";

// Turns the outcome of an import into text: an empty string when importFromText returns, the
// exception's message when it throws. Tests can then compare with QString() for success and with
// the exact wording for a failure.
QString imported(CBaseDocument &document, const QString &xml) {
    IETool::ProjectXmlTool tool(document.GetScheduleEngine(), nullptr);
    try {
        tool.importFromText(xml);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Missing dates become empty text, so a rate of 80, 120 and 5 with period 3 and no dates reads
// "80/120/5/p3/..". An open-ended rate therefore differs visibly from one with a limit date.
QString rateText(const CResourceRate &rate) {
    return QStringLiteral("%1/%2/%3/p%4/%5..%6")
        .arg(rate.StandardRate)
        .arg(rate.OvertimeRate)
        .arg(rate.CostPerUse)
        .arg(rate.Period)
        .arg(rate.StartDate.toString(Qt::ISODate), rate.FinishDate.toString(Qt::ISODate));
}

// One line per resource with its rate groups, one per assignment with its phases; by numbers
// and names, so documents with other identifiers compare equal.
QStringList describeResources(CBaseDocument &document) {
    // The lines are not sorted, so comparing two documents also compares the order of resources,
    // of the groups within a resource and of the dated rates within a group.
    QStringList lines;
    for (const IResource *r : document.GetProject()->GetResourcesList()) {
        // The placeholder resource is left out, so the lists hold just the resources a plan
        // defines itself.
        if (r->GetID() == DBOID(1))
            continue;
        QString line = QStringLiteral("%1 %2 type %3 [%4] [%5] [%6] [%7] max %8 accrue %9")
                           .arg(r->GetNumber())
                           .arg(r->GetName())
                           .arg(int(r->GetType()))
                           .arg(r->GetInitials(), r->GetMaterialLabel(), r->GetEmail(), r->GetGroup())
                           .arg(r->GetMaxUnits())
                           .arg(int(r->GetAccrueAt()));
        for (const IRateGroup *group : r->GetRateGroups()) {
            // The asterisk marks the default group, so a copy that kept the groups but moved the
            // default flag would not compare equal.
            line += QStringLiteral(" | %1%2 %3").arg(group->GetName(), group->IsDefault() ? "*" : "",
                                                     rateText(group->GetRates().DefaultRate));
            for (const CResourceRate &rate : group->GetRates().DatedRates)
                line += QStringLiteral(" + ") + rateText(rate);
        }
        lines << line;
    }
    return lines;
}

// Phases keep the order of GetTimePhases and read type:duration:load, with times in seconds: eight
// hours of finished work give "1:28800:28800". In the expected texts of the tests, type 1 is work
// done, 2 is work to do and 3 is a gap, which carries no load.
QString phasesText(const IAssignment *a) {
    QStringList phases;
    for (const TimePhasePtr &p : a->GetTimePhases())
        phases << QStringLiteral("%1:%2:%3").arg(int(p->timeType)).arg(p->duration.value()).arg(p->load);
    return phases.join(QLatin1Char(' '));
}

QStringList describeAssignments(CBaseDocument &document) {
    QStringList lines;
    for (const IAssignment *a : document.GetProject()->GetAssignmentsList()) {
        // Assignments without phases are not written.
        if (a->GetTimePhases().empty())
            continue;
        // An assignment may have no rate group; it then shows an empty group name.
        const IRateGroup *group = a->GetRateGroup();
        lines << QStringLiteral("task %1 resource %2 units %3 group %4 phases %5")
                     .arg(a->GetTask()->GetNumber())
                     .arg(a->GetResource()->GetNumber())
                     .arg(a->GetUnits())
                     .arg(group ? group->GetName() : QString(), phasesText(a));
    }
    // Sorting makes the comparison independent of the order in which the assignments were created,
    // unlike the order of phases inside a line, which must match.
    lines.sort();
    return lines;
}

// A document with one task of five working days (Monday 2031-01-06 to Friday, 09:00 to 18:00)
// on the standard calendar, the given resources and assignments.
QString planXml(const QString &resources, const QString &assignments, const QString &taskMore = QString()) {
    // Assignments passed in must use TaskUID 7 to hit the task. Each working day holds eight
    // working hours although it spans nine, so the whole task has 5 * 28800 = 144000 seconds, the
    // total that the phase tests rely on. The three texts go in with a single arg call, so a
    // percent sign inside one of them is not taken for a placeholder.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Project xmlns=\"http://schemas.microsoft.com/project\"><CalendarUID>1</CalendarUID>"
               "<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar>"
               "<BaseCalendarUID>-1</BaseCalendarUID></Calendar></Calendars>"
               "<Tasks><Task><UID>7</UID><ID>1</ID><Name>Build</Name><OutlineNumber>1</OutlineNumber>"
               "<Start>2031-01-06T09:00:00</Start><Finish>2031-01-10T18:00:00</Finish>%3</Task></Tasks>"
               "<Resources>%1</Resources><Assignments>%2</Assignments></Project>")
        .arg(resources, assignments, taskMore);
}

// Rate table 0 has two consecutive rates, table 2 one rate with a format that is not known, and
// table 1 an entry without amounts. The resource's own rate format, 3, differs on purpose from the
// 2 of its first table entry, so the expected period tells which of them is used.
const QString kWorker = QStringLiteral(
    "<Resource><UID>40</UID><ID>3</ID><Name>Worker</Name><Type>1</Type><MaxUnits>1.5</MaxUnits>"
    "<CostPerUse>2500</CostPerUse><StandardRate>10</StandardRate><StandardRateFormat>3</StandardRateFormat>"
    "<Rates>"
    "<Rate><RatesFrom>1984-01-01T00:00:00</RatesFrom><RatesTo>2010-04-30T23:59:00</RatesTo><RateTable>0</RateTable>"
    "<StandardRate>10</StandardRate><StandardRateFormat>2</StandardRateFormat><CostPerUse>2500</CostPerUse></Rate>"
    "<Rate><RatesFrom>2010-05-01T00:00:00</RatesFrom><RatesTo>2049-12-31T23:59:06</RatesTo><RateTable>0</RateTable>"
    "<StandardRate>12</StandardRate><StandardRateFormat>7</StandardRateFormat></Rate>"
    "<Rate><RatesFrom>1984-01-01T00:00:00</RatesFrom><RatesTo>2049-12-31T23:59:06</RatesTo><RateTable>2</RateTable>"
    "<StandardRate>30</StandardRate><StandardRateFormat>9</StandardRateFormat></Rate>"
    "<Rate><RateTable>1</RateTable></Rate>"
    "</Rates></Resource>");

// Returns the first assignment of the resource with that number, without checking for further
// ones, and null if there is none; callers must assert the result before they use it.
IAssignment *onlyAssignment(CBaseDocument &document, int resourceNumber) {
    for (IAssignment *a : document.GetProject()->GetAssignmentsList())
        if (a->GetResource() && a->GetResource()->GetNumber() == resourceNumber)
            return a;
    return nullptr;
}

}  // namespace

TEST(ProjectXmlResources, PlanWithResourcesRatesAndPhasesRoundTrips) {
    TempDir dir;
    // The order of the two scripts matters: the second deletes and adds to rows that the first has
    // created.
    auto original = documentFromSql(dir, QString::fromUtf8(kSmallPlanSql) + QString::fromUtf8(kResourcePlanSql));
    const QString xml = IETool::ProjectXmlTool(original->GetScheduleEngine(), nullptr).exportToText();
    // Fixed pieces of the text are checked as well as the round trip, because a writer and a
    // reader that agreed on a wrong form would still give equal documents.
    EXPECT_TRUE(xml.contains(QLatin1String("<ResourceUID>-65535</ResourceUID>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<RatesFrom>1984-01-01T00:00:00</RatesFrom>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<RatesTo>2049-12-31T23:59:06</RatesTo>")));
    // The percentage is derived from the phases: 14400 seconds done out of 14400 + 43200 = 57600
    // is 25. The assignment in group "C" gives the same value with 3600 out of 14400.
    EXPECT_TRUE(xml.contains(QLatin1String("<PercentWorkComplete>25</PercentWorkComplete>")));

    auto copy = newXmlDocument();
    ASSERT_EQ(imported(*copy, xml), QString());
    EXPECT_EQ(describeResources(*copy), describeResources(*original));
    EXPECT_EQ(describeAssignments(*copy), describeAssignments(*original));
    // Two empty or equally wrong descriptions would also compare equal, so two assignments are
    // checked against the values set in the SQL. The filter matches part of a line, and exactly
    // one line may match.
    const QStringList assignments = describeAssignments(*copy);
    EXPECT_EQ(assignments.filter(QStringLiteral("units 100 group B phases 1:14400:14400 2:43200:43200")).size(), 1)
        << assignments.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(assignments.filter(QStringLiteral("units 50 group C phases 1:3600:3600 2:10800:10800")).size(), 1);
}

TEST(ProjectXmlResources, ResourceFieldsAndRateTablesAreRead) {
    auto document = newXmlDocument();
    // The first four resources must be dropped, each for another reason: UID 0, the name
    // "Unassigned", the IsNull flag and type 2. They share the number 9, so a single lookup of
    // that number covers them all. Bricks, the last one, has to be imported.
    const QString skipped = QStringLiteral(
        "<Resource><UID>0</UID><ID>9</ID><Name>Zero</Name></Resource>"
        "<Resource><UID>50</UID><ID>9</ID><Name>Unassigned</Name></Resource>"
        "<Resource><UID>51</UID><ID>9</ID><Name>Null</Name><IsNull>1</IsNull></Resource>"
        "<Resource><UID>52</UID><ID>9</ID><Name>Cost</Name><Type>2</Type></Resource>"
        "<Resource><UID>53</UID><ID>4</ID><Name>Bricks</Name><Type>0</Type><MaterialLabel>t</MaterialLabel>"
        "<MaxUnits>7</MaxUnits><OvertimeRate>5</OvertimeRate></Resource>");
    ASSERT_EQ(imported(*document, planXml(kWorker + skipped, QString())), QString());
    IProject *project = document->GetProject();
    EXPECT_EQ(project->GetResourcesList().size(), 3);  // the placeholder, Worker and Bricks
    EXPECT_EQ(project->GetResourceByNumber(9), nullptr);

    IResource *worker = project->GetResourceByNumber(3);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->GetType(), EResourceType::Work);
    // The XML gives units as a fraction and the model holds percent: 1.5 becomes 150.
    EXPECT_DOUBLE_EQ(worker->GetMaxUnits(), 150);
    const RateGroupRates &a = worker->GetDefaultRateGroup()->GetRates();
    EXPECT_DOUBLE_EQ(a.DefaultRate.StandardRate, 10);
    // The cost per use is written in hundredths, so 2500 is read as 25, while the standard rate of
    // 10 is taken unchanged.
    EXPECT_DOUBLE_EQ(a.DefaultRate.CostPerUse, 25);
    // The period follows format 2 of the table entry, not format 3 of the resource element.
    EXPECT_EQ(a.DefaultRate.Period, CResourceRate::PerHour);
    // Of the two entries in table 0, the earlier one supplies the default rate and just the later
    // one becomes a dated rate, valid from its RatesFrom.
    ASSERT_EQ(a.DatedRates.size(), 1u);
    EXPECT_EQ(a.DatedRates[0].StartDate, QDateTime(QDate(2010, 5, 1), QTime(0, 0), Qt::UTC));
    // The limit date 2049-12-31T23:59:06 stands for an open end and comes back as a null date.
    EXPECT_TRUE(a.DatedRates[0].FinishDate.isNull());
    EXPECT_EQ(a.DatedRates[0].Period, CResourceRate::PerYear);
    // The table index selects the group by letter: index 2 is group "C" and index 1 would be "B".
    const IRateGroup *c = IETool::ExchangeImpl::findRateGroup(worker, QStringLiteral("C"));
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->GetRates().DefaultRate.StandardRate, 30);
    EXPECT_EQ(c->GetRates().DefaultRate.Period, CResourceRate::PerHour);  // unknown format 9
    // A rate of zero amounts is no rate: no group "B".
    EXPECT_EQ(IETool::ExchangeImpl::findRateGroup(worker, QStringLiteral("B")), nullptr);

    IResource *bricks = project->GetResourceByNumber(4);
    ASSERT_NE(bricks, nullptr);
    EXPECT_EQ(bricks->GetType(), EResourceType::Material);
    EXPECT_EQ(bricks->GetMaterialLabel(), QStringLiteral("t"));
    // The document gives Bricks an overtime rate of 5, but a material resource must not take it
    // over.
    EXPECT_DOUBLE_EQ(bricks->GetOvertimeRate(), 0);
}

TEST(ProjectXmlResources, RateFactors) {
    // The factors are hours per period: 24 for a day, 7 * 24 = 168 for a week, 4 * 168 = 672 for a
    // month and 365 * 24 = 8760 for a year. A minute is the rounded 0.0167; an exact 1/60 would
    // fail the comparison. Formats without a period of their own, negative ones included, give 1.
    const std::pair<int, double> cases[] = {{-1, 1},  {0, 1},    {1, 0.0167}, {2, 1}, {3, 24},
                                            {4, 168}, {5, 672}, {6, 1},      {7, 8760}, {9, 1}};
    for (const auto &[format, factor] : cases)
        EXPECT_DOUBLE_EQ(IETool::ExchangeImpl::rateFactor(format), factor) << format;
}

TEST(ProjectXmlResources, AssignmentFailuresAreReported) {
    const QString worker = QStringLiteral("<Resource><UID>40</UID><ID>3</ID><Name>Worker</Name><Type>1</Type></Resource>");
    // The messages are compared in full, so a change of wording in the reader has to be repeated
    // here. In each case just one reference is wrong: the task, the resource or the rate table.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("<Assignment><UID>5</UID><TaskUID>99</TaskUID><ResourceUID>40</ResourceUID></Assignment>"),
         QStringLiteral("Task with UID \"99\" was not found for the Assignment \"5\".")},
        {QStringLiteral("<Assignment><UID>6</UID><TaskUID>7</TaskUID><ResourceUID>41</ResourceUID></Assignment>"),
         QStringLiteral("Resource with UID \"41\" was not found for the Assignment \"6\".")},
        {QStringLiteral("<Assignment><UID>8</UID><TaskUID>7</TaskUID><ResourceUID>40</ResourceUID>"
                        "<CostRateTable>3</CostRateTable></Assignment>"),
         QStringLiteral("Assignment UID 8 of \"Worker\" to task \"Build\": its CostRateTable 3 is not a cost rate table of "
                        "the resource.")},
    };
    for (const auto &[assignment, message] : cases) {
        // Each case gets a new document, so nothing a failed import leaves behind can affect the
        // next one.
        auto document = newXmlDocument();
        EXPECT_EQ(imported(*document, planXml(worker, assignment)), message);
    }
    // A negative rate table index names the default group.
    auto document = newXmlDocument();
    ASSERT_EQ(imported(*document,
                       planXml(worker, QStringLiteral("<Assignment><UID>8</UID><TaskUID>7</TaskUID><ResourceUID>40</ResourceUID>"
                                                      "<CostRateTable>-1</CostRateTable><Units>0.5</Units></Assignment>"))),
              QString());
    IAssignment *a = onlyAssignment(*document, 3);
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->GetUnits(), 50);
    // The group is compared by identifier, which shows that the assignment refers to the
    // resource's own default group and not merely to one with equal rates.
    EXPECT_EQ(a->GetRateGroupID(), a->GetResource()->GetDefaultRateGroup()->GetID());
}

TEST(ProjectXmlResources, StandardPhasesAreFittedToWorkingTime) {
    const QString worker = QStringLiteral("<Resource><UID>40</UID><ID>3</ID><Name>Worker</Name><Type>1</Type></Resource>");
    // Builds one time phase element. The value is an ISO 8601 duration, so "PT8H0M0S" is 28800
    // seconds. The XML types are the reverse of the model's: type 2 in the document is work done
    // and becomes phase type 1, while type 1 is work to do and becomes 2.
    const auto phase = [](int type, const char *start, const char *finish, const char *value) {
        return QStringLiteral("<TimephasedData><Type>%1</Type><UID>8</UID><Start>%2</Start><Finish>%3</Finish>"
                              "<Unit>2</Unit><Value>%4</Value></TimephasedData>")
            .arg(type)
            .arg(QLatin1String(start), QLatin1String(finish), QLatin1String(value));
    };
    const auto assignment = [](const QString &phases) {
        return QStringLiteral("<Assignment><UID>8</UID><TaskUID>7</TaskUID><ResourceUID>40</ResourceUID>%1</Assignment>")
            .arg(phases);
    };
    // In the second case, Monday 09:00 to Tuesday 18:00 holds 2 * 28800 = 57600 working seconds,
    // which is the expected duration although the value is only 28800. In the third, 20 hours do
    // not fit into Monday's eight and are dropped, the empty Tuesday gives the gap of 28800, the
    // empty Saturday has no working time and adds nothing, and the element of type 5 is ignored.
    const std::pair<QString, QString> cases[] = {
        // Done on Monday, to do from Tuesday on in two daily elements that merge.
        {phase(2, "2031-01-06T09:00:00", "2031-01-07T09:00:00", "PT8H0M0S") +
             phase(1, "2031-01-07T09:00:00", "2031-01-08T09:00:00", "PT8H0M0S") +
             phase(1, "2031-01-08T09:00:00", "2031-01-09T09:00:00", "PT8H0M0S"),
         QStringLiteral("1:28800:28800 2:57600:57600")},
        // Eight hours over two working days (a contour): even work over both days, at the units
        // that give eight hours there.
        {phase(1, "2031-01-06T09:00:00", "2031-01-07T18:00:00", "PT8H0M0S"),
         QStringLiteral("2:57600:57600")},
        // More work than working time cannot be placed; a stretch without value is a gap.
        {phase(1, "2031-01-06T09:00:00", "2031-01-06T18:00:00", "PT20H0M0S") +
             phase(1, "2031-01-07T09:00:00", "2031-01-07T18:00:00", "PT0H0M0S") +
             phase(1, "2031-01-11T09:00:00", "2031-01-11T18:00:00", "PT0H0M0S") +
             phase(1, "2031-01-08T09:00:00", "2031-01-08T18:00:00", "PT8H0M0S") +
             phase(5, "2031-01-09T09:00:00", "2031-01-09T18:00:00", "PT8H0M0S"),
         QStringLiteral("3:28800:0 2:28800:28800")},
    };
    for (const auto &[phases, expected] : cases) {
        auto document = newXmlDocument();
        ASSERT_EQ(imported(*document, planXml(worker, assignment(phases))), QString());
        IAssignment *a = onlyAssignment(*document, 3);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(phasesText(a), expected) << phases.toStdString();
    }
}

TEST(ProjectXmlResources, SpreadsheetPhasesFollowPercentWorkComplete) {
    const QString worker = QStringLiteral("<Resource><UID>40</UID><ID>3</ID><Name>Worker</Name><Type>1</Type></Resource>");
    // With XlsImport set, the phases come from the percentage and the task's 144000 working
    // seconds: 25 percent gives 36000 done and 108000 to do. Values are limited to 0 to 100, a
    // trailing percent sign is accepted and empty text counts as 0. A part of zero length gets no
    // phase, so 100 leaves just the finished one.
    const std::pair<const char *, QString> cases[] = {
        {"25", QStringLiteral("1:36000:36000 2:108000:108000")},
        {"100", QStringLiteral("1:144000:144000")},
        {"250", QStringLiteral("1:144000:144000")},
        {"-4", QStringLiteral("2:144000:144000")},
        {"50%", QStringLiteral("1:72000:72000 2:72000:72000")},
        {"", QStringLiteral("2:144000:144000")},
    };
    for (const auto &[percent, expected] : cases) {
        auto document = newXmlDocument();
        const QString assignment =
            QStringLiteral("<Assignment><UID>8</UID><TaskUID>7</TaskUID><ResourceUID>40</ResourceUID><XlsImport>1</XlsImport>"
                           "<PercentWorkComplete>%1</PercentWorkComplete></Assignment>")
                .arg(QLatin1String(percent));
        ASSERT_EQ(imported(*document, planXml(worker, assignment)), QString());
        IAssignment *a = onlyAssignment(*document, 3);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(phasesText(a), expected) << percent;
    }
}

TEST(ProjectXmlResources, ForeignPhasesStartAfterTheTaskStart) {
    const QString worker = QStringLiteral("<Resource><UID>40</UID><ID>3</ID><Name>Worker</Name><Type>1</Type></Resource>");
    // The value goes into both Value and Load, since arg replaces every occurrence of %4.
    const auto phase = [](int type, int typeId, int id, const char *value) {
        return QStringLiteral("<TimephasedData><Type>%1</Type><TypeID>%2</TypeID><ID>%3</ID><Value>%4</Value>"
                              "<Load>%4</Load></TimephasedData>")
            .arg(type)
            .arg(typeId)
            .arg(id)
            .arg(QLatin1String(value));
    };
    // The elements are deliberately out of order, because the reader must sort them by ID. Those
    // with TypeID 7, with Type 9 and with a zero value must be left out, which leaves the IDs 1, 2
    // and 3.
    const QString assignment =
        QStringLiteral("<Assignment><UID>8</UID><TaskUID>7</TaskUID><ResourceUID>40</ResourceUID><MppImport>1</MppImport>"
                       "<TaskStart>2031-01-06T09:00:00</TaskStart><Start>2031-01-08T09:00:00</Start>%1</Assignment>")
            .arg(phase(1, 1, 3, "PT8H0M0S") + phase(1, 1, 2, "PT4H0M0S") + phase(2, 2, 1, "PT2H0M0S") +
                 phase(1, 7, 4, "PT1H0M0S") + phase(9, 1, 5, "PT1H0M0S") + phase(1, 1, 6, "PT0H0M0S"));
    auto document = newXmlDocument();
    ASSERT_EQ(imported(*document, planXml(worker, assignment)), QString());
    IAssignment *a = onlyAssignment(*document, 3);
    ASSERT_NE(a, nullptr);
    // The assignment starts on Wednesday and the task on Monday, so a gap of two working days,
    // 57600 seconds, comes first. Then follow two hours done and four and eight hours to do; these
    // last two stay separate, whereas the standard elements above are merged.
    EXPECT_EQ(phasesText(a), QStringLiteral("3:57600:0 1:7200:7200 2:14400:14400 2:28800:28800"));
    const ITask *task = a->GetTask();
    EXPECT_EQ(task->GetConstraintType(), ETaskConstraintType::StartNoEarlierThan);
    // The constraint holds the task's start on Monday, not the later start of the assignment; the
    // delay is expressed by the leading gap alone.
    EXPECT_EQ(task->GetConstraintDate(), QDateTime(QDate(2031, 1, 6), QTime(9, 0), Qt::UTC));
}

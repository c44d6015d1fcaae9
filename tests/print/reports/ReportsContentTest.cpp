// The twelve reports generated from real plans: every figure, date and name read back from the
// text document and compared with the model, the rules for the project summary task, user texts
// printed literally, the HTML well-formed, and the reports written as PDF files.

#include "ReportsFixture.h"

#include "engine/IDocument.h"
#include "model/CalendarTypes.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "model/ModelEnums.h"
#include "model/TaskLink.h"
#include "print/reports/ReportBlocks.h"
#include "print/reports/ReportCatalogue.h"
#include "print/reports/WorkingWeeksReport.h"
#include "storage/IConfig.h"
#include "tests/support/TestSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTime>
#include <QTimeZone>
#include <QUrl>

#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace kvt::test;
using namespace reports;

namespace {

// Joins the names in link order and puts "; " after each, the last included: predecessors A and B
// give "A; B; ". A link whose task is not found adds just the separator.
QString predecessorNames(IProject &project, ITask *task) {
    QString names;
    for (const TaskLink *link : task->GetPredecessors()) {
        ITask *predecessor = project.GetTask(link->PredecessorID);
        names += (predecessor ? predecessor->GetName() : QString()) + QStringLiteral("; ");
    }
    return names;
}

// Feeds the page to xmllint on standard input; with --noout the tool prints its complaints and not
// the document. Callers expect an empty string and first check that the tool is installed.
QString xmllintErrors(const QString &html) {
    return runReportTool(QStringLiteral("xmllint"),
                         {QStringLiteral("--html"), QStringLiteral("--noout"), QStringLiteral("-")},
                         html.toUtf8());
}

// A text document that counts what it is asked to load (images, style sheets).
class LoadCountingDocument : public QTextDocument {
public:
    int loads = 0;

protected:
    // Counts before handing the request on, so a resource that cannot be found is counted as well.
    QVariant loadResource(int type, const QUrl &name) override {
        ++loads;
        return QTextDocument::loadResource(type, name);
    }
};

// The tests here share one pattern: load a plan, change the model, call settle, generate a report,
// then compare tables() and banners() with values worked out from the model. The first banner is
// the date of today, so group titles are compared from banners().mid(1).
class ReportsContentTest : public ReportsTest {
protected:
    // The row of the eight-column task reports as the report must show it.
    QStringList eightColumns(ITask *task) {
        // The order must follow the headers of these reports: ID, Name, Start, Finish, Duration,
        // Predecessors, Resource Names, Notes.
        return {QString::number(task->GetNumber()), task->GetName(),
                field(FieldStart, task),     field(FieldFinish, task),
                field(FieldDuration, task),         predecessorNames(project(), task),
                field(FieldResourceNames, task),    task->GetNotes()};
    }
    // The project summary task has the fixed identifier 1. The cost reports take their totals from
    // it.
    ITask *summaryTask() { return project().GetTask(DBOID(1)); }
    // Sets the document's own option, which the task list reports obey and the budget does not; it
    // takes effect at the next generate.
    void setSummaryShown(bool on) {
        document()->GetConfig()->SetProperty(QStringLiteral("show_summary_task"), on);
    }
    QString plainText() const { return text()->toPlainText(); }
    // Gives every third task a fixed cost (the plans' own costs come from cost resources, which
    // the model does not take).
    void addFixedCosts() {
        // The count skips summary tasks and is raised inside the condition, before the cost is
        // set: the first task gets 100.25 and the fourth 400.25. Tasks in between keep their cost,
        // so a report shows both kinds of row.
        int n = 0;
        for (ITask *task : tasks())
            if (!task->IsSummary() && n++ % 3 == 0) task->SetFixedCost(100.0 * n + 0.25);
        settle();
    }
    void settle() {
        // Changes to the model can leave work in the event queue, and handling it can queue more;
        // several passes let such follow-up events run before a report is generated.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
};

TEST_F(ReportsContentTest, ProjectInfoTakesDatesCostsAndWorkFromTheSummaryTaskAndCountsResources) {
    // One plan brings costs and the other different kinds of resources, so both halves of the
    // report have something to show.
    for (const char *file : {"mspdi/task-costs/task-costs-project2016-mspdi.xml",
                             "mspdi/resource-type/resource-type-project2016-mspdi.xml"}) {
        SCOPED_TRACE(file);
        // Skipping returns from the whole test, so the second plan is not tried when the first
        // cannot be loaded.
        if (!importPlan(QString::fromLatin1(file))) GTEST_SKIP() << skipReason;
        generate(kProjectInfo);
        ITask *summary = summaryTask();
        // Must stop the test here, because the pointer is used in the expected texts below.
        ASSERT_NE(summary, nullptr);
        const QList<ReportTable> read = tables();
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read[0].rows[0],
                  (QStringList{QStringLiteral("Project Dates"), QStringLiteral("Cost")}));
        // The left cell holds three lines in one string, so a missing line break or a changed
        // label fails as well as a wrong date.
        EXPECT_EQ(read[0].rows[1][0],
                  QStringLiteral("Start Date: %1\nFinish Date: %2\nDuration: %3")
                      .arg(field(FieldStart, summary), field(FieldFinish, summary),
                           field(FieldDuration, summary)));
        EXPECT_EQ(read[0].rows[1][1],
                  QStringLiteral("Total Cost: %1\nActual Cost: %2")
                      .arg(field(FieldCost, summary), field(FieldActualCost, summary)));
        // Counted straight from the model, apart from the report's own code, so that a mistake in
        // the report cannot repeat itself in the expected numbers.
        int resources = 0, work = 0, material = 0, overallocated = 0;
        for (IResource *resource : project().GetResourcesList()) {
            // The resource with identifier 1 is an entry of the model itself and does not count as
            // a resource of the plan.
            if (!resource || resource->GetID() == DBOID(1)) continue;
            ++resources;
            // Two groups are enough: whatever is not material counts as work, so the two numbers
            // add up to the total.
            const bool isMaterial = resource->GetType() == EResourceType::Material;
            (isMaterial ? material : work)++;
            // Overallocated means that the peak use is above the maximum: 1.5 units at a maximum
            // of 1 count, and 1 at a maximum of 1 does not.
            overallocated += !isMaterial && resource->GetMaxUnits() < resource->GetPeakUnits();
        }
        EXPECT_EQ(read[1].rows[1][0],
                  QStringLiteral("Number of Resources: %1\nWork Resources: %2\nMaterial "
                                 "Resources: %3\nOverallocated Resources: %4")
                      .arg(resources)
                      .arg(work)
                      .arg(material)
                      .arg(overallocated));
        // The percent sign before "Complete" is followed by a space, so arg leaves it alone and
        // fills just the numbered places.
        EXPECT_EQ(
            read[1].rows[1][1],
            QStringLiteral("Regular Work: %1\nActual Work: %2\nRemaining Work: %3\n% "
                           "Complete: %4")
                .arg(field(FieldRegularWork, summary), field(FieldActualWork, summary),
                     field(FieldRemainingWork, summary), field(FieldPercentComplete, summary)));
        // Task dates are held in the UTC spec, and Qt's plain text form of such a date and time
        // ends in GMT. Its absence shows that the dates went through the document's format.
        EXPECT_FALSE(plainText().contains(QStringLiteral("GMT")));
        EXPECT_TRUE(plainText().startsWith(
            QStringLiteral("unnamed")));  // the heading: a new document's name
        // Today in the document's date format (the default "dd.MM.yyyy h:mm:ss"), without the time.
        EXPECT_EQ(banners().value(0), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    }
    // The resource-type plan holds material resources, which never count as overallocated.
    EXPECT_TRUE(
        plainText().contains(QRegularExpression(QStringLiteral("Number of Resources: [1-9]"))));
    // The text is still that of the last plan in the loop. Asking for a digit from 1 to 9 shows
    // that the counts compared above were not all zero.
    EXPECT_TRUE(
        plainText().contains(QRegularExpression(QStringLiteral("Material Resources: [1-9]"))));
}

TEST_F(ReportsContentTest, BudgetListsEveryTaskWithItsCostsAndABoldTotalFromTheSummaryTask) {
    KVT_IMPORT_OR_SKIP("mspdi/task-costs/task-costs-project2016-mspdi.xml");
    // Done before the report is generated, so that the Fixed Cost column has amounts other than
    // zero.
    addFixedCosts();
    setSummaryShown(true);  // plays no part in the cost reports
    generate(kBudget);
    const QList<ReportTable> read = tables();
    ASSERT_EQ(read.size(), 1);
    const QList<QStringList> &rows = read[0].rows;
    EXPECT_EQ(rows[0], (QStringList{"ID", "Name", "Fixed Cost", "Fixed Cost Accrual", "Cost",
                                    "Baseline Cost", "Variance Cost"}));
    const QList<ITask *> listed = tasks();
    // Two rows more than there are tasks: the header at the top and the total at the bottom. This
    // is also why task i is found in row i + 1.
    ASSERT_EQ(rows.size(), listed.size() + 2);
    bool someCost = false;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        ITask *task = listed[i];
        EXPECT_EQ(rows[i + 1],
                  (QStringList{QString::number(task->GetNumber()), task->GetName(),
                               field(FieldFixedCost, task), field(FieldFixedCostAccrual, task),
                               field(FieldCost, task), field(FieldBaselineCost, task),
                               field(FieldVarianceCost, task)}));
        // Remembers whether some task has a cost at all; without one, the comparison would pass on
        // a table full of zeros.
        someCost |= task->GetCost() > 0;
    }
    EXPECT_TRUE(someCost) << "the plan has costs";
    ITask *summary = summaryTask();
    // The total is not added up from the rows but read from the summary task, under its name and
    // with an empty ID.
    EXPECT_EQ(rows.last(),
              (QStringList{QString(), summary->GetName(), field(FieldFixedCost, summary),
                           field(FieldFixedCostAccrual, summary), field(FieldCost, summary),
                           field(FieldBaselineCost, summary), field(FieldVarianceCost, summary)}));
    EXPECT_TRUE(read[0].lastRowBold);
}

TEST_F(ReportsContentTest, EarnedValueAfterABaselineAndProgressComputesBcwpAndCw) {
    KVT_IMPORT_OR_SKIP("mspdi/task-baselines/task-baselines-project2016-mspdi.xml");
    // Costs have to be in place before the baseline is made, because the baseline keeps the costs
    // of that moment and the earned value is worked out from them.
    addFixedCosts();
    project().CreateBaseLine(QStringLiteral("Plan"), QString());
    // The new baseline is the last in the list and must be made the current one, as the baseline
    // columns are read from it.
    project().SetCurrentBaseLine(int(project().GetBaseLines().size()) - 1);
    int changed = 0;
    for (ITask *task : tasks()) {
        // At most four tasks with a cost are given progress. Summary tasks are passed over, since
        // the progress is set on the tasks below them.
        if (task->IsSummary() || task->GetCost() <= 0 || changed == 4) continue;
        // Alternates by the count so far: the first and third task get 50 percent, the second and
        // fourth 100.
        task->SetPercentComplete(changed % 2 ? 100 : 50);
        ++changed;
    }
    settle();
    ASSERT_GT(changed, 0) << "the plan has costed tasks";
    generate(kEarnedValue);
    const QList<ReportTable> read = tables();
    ASSERT_EQ(read.size(), 1);
    const QList<QStringList> &rows = read[0].rows;
    EXPECT_EQ(rows[0], (QStringList{"ID", "Name", "Baseline Cost", "BCWP", "Actual Cost",
                                    "Variance Cost", "CW"}));
    // Works out a row by the report's rule: BCWP is the baseline cost times the percentage
    // complete, and CW is BCWP less the actual regular cost. A baseline cost of 100.25 at 50
    // percent earns 50.125. A negative baseline cost means there is none, and both cells stay
    // empty.
    const auto expected = [&](ITask *task, const QString &number) {
        QString bcwp, cw;
        if (task->GetBaselineCost() >= 0) {
            const double earned = task->GetBaselineCost() * task->GetPercentComplete() / 100.0;
            bcwp = money(earned);
            // Subtracts the actual regular cost and not the amount in the Actual Cost column,
            // which is a field of its own.
            cw = money(earned - task->GetActualRegularCost());
        }
        return QStringList{number,
                           task->GetName(),
                           field(FieldBaselineCost, task),
                           bcwp,
                           field(FieldActualCost, task),
                           field(FieldVarianceCost, task),
                           cw};
    };
    const QList<ITask *> listed = tasks();
    ASSERT_EQ(rows.size(), listed.size() + 2);
    int earning = 0;
    for (qsizetype i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(rows[i + 1], expected(listed[i], QString::number(listed[i]->GetNumber())));
        // Counts rows whose BCWP cell, the fourth, is neither empty nor "0".
        earning += !rows[i + 1][3].isEmpty() && rows[i + 1][3] != QStringLiteral("0");
    }
    // At least as many, not exactly as many: summary tasks are listed too and can earn through the
    // tasks below them.
    EXPECT_GE(earning, changed);
    EXPECT_EQ(rows.last(), expected(summaryTask(), QString()));
    EXPECT_TRUE(read[0].lastRowBold);
}

TEST_F(ReportsContentTest, TaskListReportsListTheirTasksInListOrderWithEveryColumn) {
    KVT_IMPORT_OR_SKIP("mspdi/mspditimephased.xml");
    // Pairs a report with the rule by which it picks its tasks, written out again here so that the
    // report is checked against the model and not against itself.
    struct Case {
        QUuid id;
        const char *title;
        std::function<bool(ITask *)> listed;
    };
    // A task counts as unstarted when both percentages are 0; work done on a task with 0 percent
    // complete already takes it off the list.
    const Case cases[] = {
        {kCriticalTasks, "Critical Tasks", [](ITask *t) { return t->IsCritical(); }},
        {kUnstartedTasks, "Unstarted Tasks",
         [](ITask *t) { return t->GetPercentComplete() == 0 && t->GetPercentWorkComplete() == 0; }},
    };
    // Unlike the cost reports, these lists do follow the option for the summary task, so each is
    // generated with it off and on.
    for (bool summaryShown : {false, true}) {
        setSummaryShown(summaryShown);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.title) + (summaryShown ? " with the summary task" : ""));
            generate(c.id);
            const QList<ReportTable> read = tables();
            ASSERT_EQ(read.size(), 1);
            EXPECT_EQ(read[0].rows[0], (QStringList{"ID", "Name", "Start", "Finish", "Duration",
                                                    "Predecessors", "Resource Names", "Notes"}));
            QList<QStringList> wanted;
            // Goes through the model's full task list, because the summary task itself belongs in
            // the expected rows while the option is on.
            for (ITask *task : project().GetTasksList())
                if (task && (summaryShown || !isProjectSummaryTask(task)) && c.listed(task))
                    wanted << eightColumns(task);
            // Guards against two empty lists being equal, which would make the next check pass
            // without having compared a task.
            EXPECT_FALSE(wanted.isEmpty());
            EXPECT_EQ(read[0].rows.mid(1), wanted);
            EXPECT_TRUE(plainText().contains(QLatin1String(c.title)));
        }
    }
    // The loop ended with the option on; it is switched off again so that the milestones are
    // compared without the summary task.
    setSummaryShown(false);
    generate(kMilestones);
    QList<QStringList> wanted = {{"ID", "Name", "Date", "Predecessors", "Notes"}};
    // A milestone has no length, so this report has a single Date column, filled from the start.
    for (ITask *task : tasks())
        if (task->IsMilestone())
            wanted << QStringList{QString::number(task->GetNumber()), task->GetName(),
                                  field(FieldStart, task), predecessorNames(project(), task),
                                  task->GetNotes()};
    // Must hold before the first table is taken by its index in the next line.
    ASSERT_EQ(tables().size(), 1);
    EXPECT_EQ(tables()[0].rows, wanted);
    EXPECT_FALSE(plainText().contains(QStringLiteral("GMT")));
}

// Dates print in the document's date format, and costs print their amount, 0 included.
TEST_F(ReportsContentTest, DatesFollowTheDocumentsFormatAndCostsOfNothingPrintAsZero) {
    KVT_IMPORT_OR_SKIP("mspdi/mspditimephased.xml");
    // The option has to be set before the report is generated, as the dates are turned into text
    // at that time.
    document()->GetConfig()->SetProperty(QStringLiteral("date_time_format"), QStringLiteral("yyyy-MM-dd hh:mm"));
    generate(kUnstartedTasks);
    // Anchored at both ends, so a cell with seconds, a zone or other text after the time does not
    // match.
    const QRegularExpression shownForm(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"));
    int dated = 0;
    // Columns 2 and 3 are Start and Finish. An empty cell is allowed and not counted, and the
    // count afterwards makes sure that some dates were really looked at.
    for (const ReportTable &table : tables())
        for (const QStringList &row : table.rows.mid(1))
            for (int column : {2, 3})
                if (row.size() > column && !row[column].isEmpty()) {
                    EXPECT_TRUE(shownForm.match(row[column]).hasMatch()) << row[column].toStdString();
                    ++dated;
                }
    EXPECT_GT(dated, 0);

    generate(kBudget);
    const QString zero = money(0.0);
    int zeros = 0;
    // Skips the header and keeps the total row, which has to show its amounts as well. value(0)
    // gives an empty table if there is none, and the zero count below then fails.
    for (const QStringList &row : tables().value(0).rows.mid(1)) {
        ASSERT_EQ(row.size(), 7);
        for (int column : {2, 4})  // Fixed Cost and Cost: never blank
            EXPECT_FALSE(row[column].isEmpty()) << row.join('|').toStdString();
        // Compares with the text that money gives for 0, so the check holds whatever currency form
        // the fixture uses. addFixedCosts is not called in this test, so tasks without a fixed
        // cost are there to be found.
        zeros += row[2] == zero ? 1 : 0;
    }
    EXPECT_GT(zeros, 0) << "tasks without a fixed cost print " << zero.toStdString();
}

TEST_F(ReportsContentTest, ReportsByMonthGroupTheTasksByTheirFinishMonthInOrder) {
    KVT_IMPORT_OR_SKIP("mspdi/mspditimephased.xml");
    // Two tasks finished and one half done, so that both reports have something to list.
    int done = 0;
    for (ITask *task : tasks())
        if (!task->IsSummary() && done < 3 && task->GetPercentComplete() < 100) {
            task->SetPercentComplete(done < 2 ? 100 : 50);
            ++done;
        }
    // Lets the new percentages reach the summary tasks before the expected lists are built from
    // the model.
    settle();
    struct Case {
        QUuid id;
        std::function<bool(ITask *)> listed;
    };
    // In progress means begun by either percentage and not yet complete. A task at 100 percent
    // complete therefore appears in the second report alone, even if its percentage of work is
    // lower.
    const Case cases[] = {
        {kTasksInProgress,
         [](ITask *t) {
             return (t->GetPercentComplete() > 0 || t->GetPercentWorkComplete() > 0) && t->GetPercentComplete() < 100;
         }},
        {kCompletedTasks, [](ITask *t) { return t->GetPercentComplete() == 100; }}};
    for (const Case &c : cases) {
        generate(c.id);
        QList<ITask *> listed;
        for (ITask *task : tasks())
            if (c.listed(task)) listed << task;
        // A stable sort, so tasks that finish at the same moment stay in list order, as the report
        // is expected to show them.
        std::stable_sort(listed.begin(), listed.end(),
                         [](ITask *a, ITask *b) { return a->GetFinish() < b->GetFinish(); });
        ASSERT_FALSE(listed.isEmpty());
        // Expected groups: one per finish month, earliest first.
        QStringList months;
        QList<QList<QStringList>> groups;
        for (ITask *task : listed) {
            const QDate finish = task->GetFinish().date();
            // The year is part of the title, so that May of one year and May of the next become
            // two groups.
            const QString month = QLocale().monthName(finish.month()) + QLatin1Char(' ') +
                                  QString::number(finish.year());
            // Comparing with the last title is enough because the tasks are sorted by finish: once
            // a month is over it does not come back.
            if (months.isEmpty() || months.last() != month) {
                months << month;
                groups << QList<QStringList>();
            }
            groups.last() << eightColumns(task);
        }
        EXPECT_EQ(banners().mid(1), months);
        const QList<ReportTable> read = tables();
        // Stops before the loop if the numbers differ, since the same index is used for both
        // lists.
        ASSERT_EQ(read.size(), groups.size());
        for (qsizetype i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i].rows.mid(1), groups[i]) << months[i].toStdString();
    }
    // The completed tasks were generated last, so this heading is looked for in that report.
    EXPECT_TRUE(plainText().contains(QStringLiteral("Completed Tasks")));
}

TEST_F(ReportsContentTest, WhoDoesWhatListsTheTasksOfEachResourceUnderItsBanner) {
    KVT_IMPORT_OR_SKIP("mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    generate(kWhoDoesWhat);
    QStringList names;
    QList<QList<QStringList>> groups;
    // A resource without assignments gets neither a banner nor a table. One whose assignments all
    // fall away below still gets both, with no rows.
    for (IResource *resource : project().GetResourcesList()) {
        if (!resource || resource->GetID() == DBOID(1) || resource->GetAssignments().isEmpty())
            continue;
        names << resource->GetName();
        QList<QStringList> rows;
        // The rows keep the order of the resource's assignments and are not sorted by task number
        // or date.
        for (IAssignment *assignment : resource->GetAssignments()) {
            ITask *task = assignment->GetTask();
            if (task && !isProjectSummaryTask(task))
                rows << QStringList{QString::number(task->GetNumber()),
                                    task->GetName(),
                                    field(FieldStart, task),
                                    field(FieldFinish, task),
                                    field(FieldDuration, task),
                                    predecessorNames(project(), task),
                                    field(FieldCost, task),
                                    task->GetNotes()};
        }
        groups << rows;
    }
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(banners().mid(1), names);
    const QList<ReportTable> read = tables();
    ASSERT_EQ(read.size(), groups.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        // The same columns as in the other task lists, except that Cost stands where they have
        // Resource Names, since the banner already names the resource.
        EXPECT_EQ(read[i].rows[0], (QStringList{"ID", "Name", "Start", "Finish", "Duration",
                                                "Predecessors", "Cost", "Notes"}));
        EXPECT_EQ(read[i].rows.mid(1), groups[i]) << names[i].toStdString();
    }
}

TEST_F(ReportsContentTest, WhoDoesWhatWhenShowsEverySegmentOfASplitTask) {
    int split = 0;
    int listed = 0;
    for (const char *file :
         {"mspdi/misc/mspdisplittask.xml", "mspdi/mspditimephasedsegments.xml"}) {
        SCOPED_TRACE(file);
        if (!importPlan(QString::fromLatin1(file))) GTEST_SKIP() << skipReason;
        generate(kWhoDoesWhatWhen);
        std::map<QString, QString> dates;  // task number -> Date cell
        // Collects the rows of every resource's table in one map. A task shared by several
        // resources comes up more than once and keeps the cell read last.
        for (const ReportTable &table : tables()) {
            EXPECT_EQ(table.rows[0], (QStringList{"ID", "Name", "Date"}));
            for (const QStringList &row : table.rows.mid(1)) dates[row[0]] = row[2];
        }
        // Tasks missing from the map were listed under no resource and are passed over; the count
        // after the loop makes sure that some were found.
        for (ITask *task : tasks()) {
            const auto found = dates.find(QString::number(task->GetNumber()));
            if (found == dates.end()) continue;
            QStringList lines;
            // Each chunk becomes a line with day and month without leading zeros, such as
            // "5.6.2029 - 7.6.2029". A task that is not split has one line, a split one has
            // several.
            for (const auto &[start, finish] : task->GetChunks())
                lines << QStringLiteral("%1.%2.%3 - %4.%5.%6")
                             .arg(start.date().day())
                             .arg(start.date().month())
                             .arg(start.date().year())
                             .arg(finish.date().day())
                             .arg(finish.date().month())
                             .arg(finish.date().year());
            EXPECT_EQ(found->second, lines.join(QLatin1Char('\n')));
            split += lines.size() > 1;
            ++listed;
        }
    }
    // Both counts run over the two plans together, so it is enough if one of them holds a split
    // task that is assigned.
    EXPECT_GT(listed, 0);
    EXPECT_GT(split, 0) << "the plans hold an assigned split task";
}

TEST_F(ReportsContentTest, ToDoListListsATaskUnderEveryWeekItOverlaps) {
    KVT_IMPORT_OR_SKIP("mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    // Picks the resource with the most assignments, so that the list has several tasks to spread
    // over weeks. On a tie the earlier one stays, as the comparison is strict.
    IResource *busiest = nullptr;
    for (IResource *resource : project().GetResourcesList())
        if (resource && resource->GetID() != DBOID(1) &&
            (!busiest || resource->GetAssignments().size() > busiest->GetAssignments().size()))
            busiest = resource;
    ASSERT_NE(busiest, nullptr);
    ASSERT_FALSE(busiest->GetAssignments().isEmpty());
    // The to-do list is the report for a single resource, given by its identifier as the second
    // argument.
    generate(kToDoList, busiest->GetID().value());

    QList<ITask *> own;
    QDateTime earliest, latest;
    for (IAssignment *assignment : busiest->GetAssignments()) {
        ITask *task = assignment->GetTask();
        own << task;
        // The first task sets both ends, because a new QDateTime is invalid and must not take part
        // in the comparison; later tasks can only widen the span.
        earliest = earliest.isValid() ? std::min(earliest, task->GetStart()) : task->GetStart();
        latest = latest.isValid() ? std::max(latest, task->GetFinish()) : task->GetFinish();
    }
    QStringList weeks;
    QList<QList<QStringList>> groups;
    std::set<int> seen;
    // Calendar weeks, Monday to Sunday, from the week of the earliest start to that of the
    // latest finish, each titled by its day of the earliest start's weekday.
    const QDate firstMonday = earliest.date().addDays(1 - earliest.date().dayOfWeek());
    // Days from Monday to the weekday of the first start: 0 for a Monday, 3 for a Thursday. Added
    // to each Monday, it gives the day whose month and year go into the title.
    const qint64 titled = firstMonday.daysTo(earliest.date());
    // (Task dates are wall-clock times in the UTC spec.)
    const auto midnight = [](const QDate &day) { return QDateTime(day, QTime(0, 0), Qt::UTC); };
    // The comparison is strict, so if the latest finish is exactly Monday at midnight, the week
    // beginning then is not opened.
    for (QDate monday = firstMonday; midnight(monday) < latest; monday = monday.addDays(7)) {
        const QDate day = monday.addDays(titled);
        // The week number is the ISO one, while month and year come from the titled day itself.
        weeks << QStringLiteral("Week %1. %2 %3")
                     .arg(day.weekNumber())
                     .arg(QLocale().monthName(day.month()))
                     .arg(day.year());
        QList<QStringList> rows;
        // A task belongs to a week if it starts before the next Monday and finishes after this
        // one. One that runs over a weekend is therefore listed in both weeks, and one that
        // finishes on Monday at midnight is not in the new week.
        for (ITask *task : own)
            if (task->GetStart() < midnight(monday.addDays(7)) &&
                task->GetFinish() > midnight(monday)) {
                rows << QStringList{QString::number(task->GetNumber()),
                                    task->GetName(),
                                    field(FieldStart, task),
                                    field(FieldFinish, task),
                                    field(FieldDuration, task),
                                    predecessorNames(project(), task),
                                    task->GetNotes()};
                // A set, because a long task comes up in several weeks but should count once in
                // the check after the loop.
                seen.insert(task->GetNumber());
            }
        groups << rows;
    }
    EXPECT_EQ(int(seen.size()), own.size()) << "every task under some week";
    EXPECT_EQ(banners().mid(1), weeks);
    const QList<ReportTable> read = tables();
    ASSERT_EQ(read.size(), groups.size());
    for (qsizetype i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].rows.mid(1), groups[i]) << weeks[i].toStdString();

    // No such resource, or no resource chosen: nothing at all.
    EXPECT_TRUE(generate(kToDoList, 987654)->isEmpty());
    // An empty variant means that no resource was chosen. Here even the heading is left out,
    // unlike for a resource without assignments.
    EXPECT_TRUE(generate(kToDoList, QVariant())->isEmpty());
    // A resource without assignments: the opening only.
    IResource *idle = nullptr;
    for (IResource *resource : project().GetResourcesList())
        if (resource && resource->GetID() != DBOID(1) && resource->GetAssignments().isEmpty())
            idle = resource;
    // Checked if the plan has such a resource. The "No tasks" case of the planned to-do list below
    // tests the same rule on a resource it creates itself.
    if (idle) {
        generate(kToDoList, idle->GetID().value());
        // The one banner is the date in the opening; no week may follow it.
        EXPECT_EQ(banners().size(), 1);
        EXPECT_TRUE(tables().isEmpty());
    }
}

// A task of the to-do list plan: worked by one resource on a calendar of 08:00-12:00 and
// 13:00-17:00 from Monday to Friday; no length makes a milestone.
struct PlannedTask {
    const char *name;
    // Start and finish are ISO wall-clock texts without a zone. They go into the plan as they
    // stand, and wallClock reads them for the comparison.
    const char *start;
    const char *finish;
    // Must agree with the dates on that calendar: from Thursday 08:00 to Tuesday 17:00 there are
    // four working days of 8 hours, so 32, as the weekend does not count.
    int hours;
};

// One resource's tasks and the weeks its to-do list must show: each week by the day its title
// names (the day of the week of the resource's first start), with the names of the tasks listed
// under it.
struct ToDoCase {
    // Also serves as the name of the case. It must be unique among the cases, because the test
    // finds the resource by it.
    const char *resource;
    // In the order of the assignments, since the test compares the two lists by index.
    std::vector<PlannedTask> tasks;
    // A week with an empty list of names still has to appear, with its title and a table holding
    // just the header.
    std::vector<std::pair<const char *, QStringList>> weeks;
};

// The plan of the cases: one resource per case, every task at its start by a start-no-earlier-than
// constraint. Weeks 22, 23 and 24 of 2029 begin on 28 May, 4 and 11 June; week 44 on Monday
// 29 October, and week 1 of 2030 on Monday 31 December 2029.
QString toDoPlanXml(const std::vector<ToDoCase> &cases) {
    QString tasks;
    QString resources;
    QString assignments;
    // Runs on through all cases, so each task has its own number in the shared plan. The
    // assignment uses the same number, which works because each task has exactly one assignment.
    int taskUid = 0;
    int resourceUid = 0;
    for (const ToDoCase &entry : cases) {
        ++resourceUid;
        // Both places marked %1 are filled by one arg, so UID and ID are equal. The name goes in
        // without escaping and therefore must not contain an ampersand or an angle bracket.
        resources += QStringLiteral(
                         "<Resource><UID>%1</UID><ID>%1</ID><Name>%2</Name><Type>1</Type>"
                         "<MaxUnits>1</MaxUnits></Resource>\n")
                         .arg(resourceUid)
                         .arg(QLatin1String(entry.resource));
        for (const PlannedTask &task : entry.tasks) {
            ++taskUid;
            // A task of 0 hours is marked as a milestone. One of 24 hours gets PT24H0M0S both as
            // its duration and as its work.
            tasks +=
                QStringLiteral(
                    "<Task><UID>%1</UID><ID>%1</ID><Name>%2</Name><OutlineNumber>%1</OutlineNumber>"
                    "<OutlineLevel>1</OutlineLevel><Summary>0</Summary><Milestone>%3</Milestone>"
                    "<Start>%4</Start><Finish>%5</Finish><Duration>PT%6H0M0S</Duration>"
                    "<Work>PT%6H0M0S</Work></Task>\n")
                    .arg(taskUid)
                    .arg(QLatin1String(task.name))
                    .arg(task.hours == 0 ? 1 : 0)
                    .arg(QLatin1String(task.start), QLatin1String(task.finish))
                    .arg(task.hours);
            // The assignment repeats the dates and hours of its task, so one resource at full
            // units does all the work.
            assignments +=
                QStringLiteral(
                    "<Assignment><UID>%1</UID><TaskUID>%1</TaskUID><ResourceUID>%2</ResourceUID>"
                    "<Units>1</Units><Start>%3</Start><Finish>%4</Finish><Work>PT%5H0M0S</Work>"
                    "</Assignment>\n")
                    .arg(taskUid)
                    .arg(resourceUid)
                    .arg(QLatin1String(task.start), QLatin1String(task.finish))
                    .arg(task.hours);
        }
    }
    QString weekDays;
    for (int day = 1; day <= 7; ++day) {
        // Day types count from Sunday as 1, so 2 to 6 are Monday to Friday.
        const bool working = day >= 2 && day <= 6;
        weekDays += QStringLiteral("<WeekDay><DayType>%1</DayType><DayWorking>%2</DayWorking>")
                        .arg(day)
                        .arg(working);
        // Two shifts of four hours make the 8-hour day on which the hours of the cases are based.
        // Days off get no working times at all.
        if (working)
            weekDays += QStringLiteral(
                "<WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime>"
                "</WorkingTime><WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime>"
                "</WorkingTime></WorkingTimes>");
        weekDays += QStringLiteral("</WeekDay>");
    }
    // The parts are filled in by one arg call, in a single pass, so nothing inside them is taken
    // for a placeholder. The project starts on Monday 28 May 2029, and no case has an earlier
    // task.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project>\n<Name>To-do weeks</Name>\n"
               "<StartDate>2029-05-28T08:00:00</StartDate>\n<CalendarUID>1</CalendarUID>\n"
               "<Calendars><Calendar><UID>1</UID><Name>Standard</Name>"
               "<IsBaseCalendar>1</IsBaseCalendar><WeekDays>%1</WeekDays></Calendar></Calendars>\n"
               "<Tasks>\n%2</Tasks>\n"
               "<Resources>\n%3</Resources>\n<Assignments>\n%4</Assignments>\n</Project>\n")
        .arg(weekDays, tasks, resources, assignments);
}

// A task date as the plan holds it: the wall clock, in the UTC spec.
QDateTime wallClock(const char *iso) {
    // The added Z makes Qt read the text as UTC, the spec the model uses. Without it the text
    // would be local time, and the comparison would depend on the zone of the machine.
    return QDateTime::fromString(QLatin1String(iso) + QLatin1Char('Z'), Qt::ISODate);
}

// Number, month and year all come from the given day. For 1 January 2030 this is "Week 1. January
// 2030" in an English locale, while the Monday of that same week would give December 2029.
QString weekTitle(const QDate &day) {
    return QStringLiteral("Week %1. %2 %3")
        .arg(day.weekNumber())
        .arg(QLocale().monthName(day.month()))
        .arg(day.year());
}

TEST_F(ReportsContentTest, ToDoListShowsEachTaskUnderEveryCalendarWeekInWhichItWorks) {
    const std::vector<ToDoCase> cases = {
        {"Inside one week",
         {{"Tue to Thu", "2029-05-29T08:00:00", "2029-05-31T17:00:00", 24}},
         {{"2029-05-29", {"Tue to Thu"}}}},
        {"Across a week boundary",
         {{"Thu to Tue", "2029-05-31T08:00:00", "2029-06-05T17:00:00", 32}},
         {{"2029-05-31", {"Thu to Tue"}}, {"2029-06-07", {"Thu to Tue"}}}},
        // Three weeks, the last one only until Wednesday noon, as a week's count from Thursday
        // would never reach.
        {"Ending in a partial week",
         {{"Thu to Wed noon", "2029-05-31T08:00:00", "2029-06-13T12:00:00", 76}},
         {{"2029-05-31", {"Thu to Wed noon"}},
          {"2029-06-07", {"Thu to Wed noon"}},
          {"2029-06-14", {"Thu to Wed noon"}}}},
        // Between two Mondays at 08:00, counted from the first task's start.
        {"Between Mondays",
         {{"Monday", "2029-05-28T08:00:00", "2029-05-28T17:00:00", 8},
          {"Tue to Thu of the next week", "2029-06-05T08:00:00", "2029-06-07T17:00:00", 24}},
         {{"2029-05-28", {"Monday"}}, {"2029-06-04", {"Tue to Thu of the next week"}}}},
        // Seven days from the Thursday would hold the next Tuesday and Wednesday too.
        {"Between Thursdays",
         {{"Thursday", "2029-05-31T08:00:00", "2029-05-31T17:00:00", 8},
          {"Tue to Wed", "2029-06-05T08:00:00", "2029-06-06T17:00:00", 16}},
         {{"2029-05-31", {"Thursday"}}, {"2029-06-07", {"Tue to Wed"}}}},
        {"A week without work",
         {{"First Monday", "2029-05-28T08:00:00", "2029-05-28T17:00:00", 8},
          {"Third Monday", "2029-06-11T08:00:00", "2029-06-11T17:00:00", 8}},
         {{"2029-05-28", {"First Monday"}}, {"2029-06-04", {}}, {"2029-06-11", {"Third Monday"}}}},
        {"A milestone",
         {{"Milestone", "2029-06-06T08:00:00", "2029-06-06T08:00:00", 0}},
         {{"2029-06-06", {"Milestone"}}}},
        // Weeks titled by their Thursday, in the month of the first start, not in that of the
        // Monday before it ("Week 44. October 2029").
        {"From the first of a month",
         {{"Thu 1st to Tue", "2029-11-01T08:00:00", "2029-11-06T17:00:00", 32}},
         {{"2029-11-01", {"Thu 1st to Tue"}}, {"2029-11-08", {"Thu 1st to Tue"}}}},
        // Week 1 of 2030 begins on Monday 31 December 2029: "Week 1. January 2030".
        {"From New Year's Day",
         {{"Tue 1st to Thu", "2030-01-01T08:00:00", "2030-01-03T17:00:00", 24}},
         {{"2030-01-01", {"Tue 1st to Thu"}}}},
        {"No tasks", {}, {}},
    };
    // All cases go into one plan that is loaded once; each to-do list then shows the tasks of its
    // own resource alone.
    importPlanText(toDoPlanXml(cases));
    const QStringList headers = {"ID",       "Name",         "Start", "Finish",
                                 "Duration", "Predecessors", "Notes"};
    // Each case checked on its own: a failing one stops only itself.
    const auto check = [&](const ToDoCase &entry) {
        // The last resource of that name would win, which is why the names in the table have to
        // differ.
        IResource *resource = nullptr;
        for (IResource *candidate : project().GetResourcesList())
            if (candidate && candidate->GetName() == QLatin1String(entry.resource))
                resource = candidate;
        ASSERT_NE(resource, nullptr);
        // The plan holds the dates the case names.
        ASSERT_EQ(resource->GetAssignments().size(), qsizetype(entry.tasks.size()));
        // Makes sure that loading the plan did not move a task. A shifted date would otherwise
        // look like a mistake in the report's weeks.
        for (std::size_t i = 0; i < entry.tasks.size(); ++i) {
            ITask *task = resource->GetAssignments()[qsizetype(i)]->GetTask();
            ASSERT_EQ(task->GetName(), QLatin1String(entry.tasks[i].name));
            ASSERT_EQ(task->GetStart(), wallClock(entry.tasks[i].start));
            ASSERT_EQ(task->GetFinish(), wallClock(entry.tasks[i].finish));
        }

        generate(kToDoList, resource->GetID().value());
        QStringList titles;
        for (const auto &[day, names] : entry.weeks)
            titles << weekTitle(QDate::fromString(QLatin1String(day), Qt::ISODate));
        // Must hold before the opening banner is skipped, so that a report which came out empty is
        // not mistaken for one without weeks.
        ASSERT_FALSE(banners().isEmpty()) << "the report's opening";
        EXPECT_EQ(banners().mid(1), titles);
        const QList<ReportTable> read = tables();
        // One table for each week, the week without work included. For the resource without tasks
        // both numbers are 0.
        ASSERT_EQ(read.size(), qsizetype(entry.weeks.size()));
        for (std::size_t week = 0; week < entry.weeks.size(); ++week) {
            SCOPED_TRACE(titles[qsizetype(week)].toStdString());
            const QList<QStringList> &rows = read[qsizetype(week)].rows;
            ASSERT_FALSE(rows.isEmpty());
            EXPECT_EQ(rows[0], headers);
            QStringList names;
            // The number of cells is checked before the second one, the name, is read; the order
            // of the names counts too.
            for (const QStringList &row : rows.mid(1)) {
                ASSERT_EQ(row.size(), headers.size());
                names << row[1];
            }
            EXPECT_EQ(names, entry.weeks[week].second);
        }
    };
    for (const ToDoCase &entry : cases) {
        SCOPED_TRACE(entry.resource);
        check(entry);
    }
}

TEST_F(ReportsContentTest, ToDoListOfATimephasedPlanShowsTheWeekTheTaskEndsIn) {
    KVT_IMPORT_OR_SKIP("mspdi/mspditimephased.xml");
    IResource *resource = nullptr;
    // Looked up by name, because the checks that follow rely on the dates of this one resource's
    // task.
    for (IResource *candidate : project().GetResourcesList())
        if (candidate && candidate->GetName() == QStringLiteral("Resource 1")) resource = candidate;
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(resource->GetAssignments().size(), 1);
    ITask *task = resource->GetAssignments().first()->GetTask();
    ASSERT_EQ(task->GetName(), QStringLiteral("Task 1"));
    // Thursday of week 47 to Wednesday of week 49.
    ASSERT_EQ(task->GetStart().date(), QDate(2008, 11, 20));
    // Fixed dates, so a change to the plan file is noticed here and not as a puzzling difference
    // in the week titles.
    ASSERT_EQ(task->GetFinish().date(), QDate(2008, 12, 3));

    generate(kToDoList, resource->GetID().value());
    // The report titles its weeks by Thursdays here: 20 and 27 November and 4 December. The
    // Mondays used in the check lie in the same weeks and the same months, so the titles read the
    // same.
    EXPECT_EQ(banners().mid(1),
              (QStringList{weekTitle(QDate(2008, 11, 17)), weekTitle(QDate(2008, 11, 24)),
                           weekTitle(QDate(2008, 12, 1))}));
    const QList<ReportTable> read = tables();
    ASSERT_EQ(read.size(), 3);
    for (const ReportTable &table : read) {
        // The header and the single task, which must be repeated in each of the three weeks with
        // its full dates.
        ASSERT_EQ(table.rows.size(), 2);
        EXPECT_EQ(table.rows[1][0], QString::number(task->GetNumber()));
        EXPECT_EQ(table.rows[1][1], QStringLiteral("Task 1"));
        EXPECT_EQ(table.rows[1][3], field(FieldFinish, task));
    }
}

// The day's text as the report's cell shows it: one shift a line.
QString plainDayText(const DayCalendar *day) {
    // A missing day gives an empty text, whereas a day without shifts is a day off and says so;
    // the two must not be mixed up.
    if (!day) return {};
    if (day->shifts.isEmpty()) return QStringLiteral("Nonworking day");
    QStringList lines;
    // A shift that ends at the time it starts stands for the whole day. Others are written like
    // "08:00:00 to 12:00:00".
    for (const TimeShift &shift : day->shifts)
        lines << ((shift.start == shift.finish)
                      ? QStringLiteral("24h")
                      : shift.start.toString(Qt::TextDate) + QStringLiteral(" to ") +
                            shift.finish.toString(Qt::TextDate));
    return lines.join(QLatin1Char('\n'));
}

TEST_F(ReportsContentTest, WorkingWeeksPrintsEveryCalendarWithItsWeekExceptionsAndWorkWeeks) {
    for (const char *file : {"mspdi/misc/caltest.xml",
                             "mspdi/calendar-recurring-exceptions/"
                             "calendar-recurring-exceptions-project2016-mspdi.xml"}) {
        SCOPED_TRACE(file);
        if (!importPlan(QString::fromLatin1(file))) GTEST_SKIP() << skipReason;
        generate(kWorkingWeeks);
        const QList<ReportTable> read = tables();
        const QStringList titles = banners().mid(1);
        QList<const ICalendar *> calendars;
        // GetCalendars gives a pair of iterators, begin and end. Empty entries are left out, as
        // the report prints no table for them.
        const auto range = project().GetCalendars();
        for (auto it = range.first; it != range.second; ++it)
            if (*it) calendars << *it;
        ASSERT_EQ(read.size(), calendars.size());
        ASSERT_EQ(titles.size(), calendars.size());
        int exceptions = 0, useBaseDays = 0;
        for (qsizetype i = 0; i < calendars.size(); ++i) {
            const ICalendar *calendar = calendars[i];
            SCOPED_TRACE(calendar->GetName().toStdString());
            // A calendar without a name still gets a banner, under a substitute name.
            EXPECT_EQ(titles[i], QStringLiteral("Base Calendar: ") +
                                     (calendar->GetName().isEmpty() ? QStringLiteral("Unnamed")
                                                                    : calendar->GetName()));
            const QList<QStringList> &rows = read[i].rows;
            // The header, seven days, and a row for each exception or one row saying there are
            // none. Each work week adds eight rows, its title and seven days, and having none adds
            // one. With two exceptions and one work week this makes 1 + 7 + 2 + 8 = 18.
            int expectedRows = 1 + 7 + std::max<int>(1, int(calendar->exceptions().size()));
            for (const WorkWeekPtr &week : calendar->workWeeks()) expectedRows += 8 * bool(week);
            expectedRows += calendar->workWeeks().isEmpty();
            ASSERT_EQ(rows.size(), expectedRows);
            EXPECT_EQ(rows[0], (QStringList{"Day", "Hours"}));
            for (int day = 1; day <= 7; ++day) {
                EXPECT_EQ(rows[day][0], QLocale().dayName(day));
                // A calendar may have no standard week; then there is no day and the cell is
                // expected to be empty.
                DayCalendarPtr own =
                    calendar->stdWeek() ? calendar->stdWeek()->dayCalendar(day) : nullptr;
                DayCalendarPtr shown = own;
                // A day marked to use the base shows the hours of the same weekday in the base
                // calendar. For a base calendar the mark has nothing to refer to, so its own day
                // is kept.
                if (own && own->useBase && !calendar->isBaseCalendar()) {
                    const ICalendar *base = project().GetCalendar(calendar->baseCalendarID());
                    ASSERT_NE(base, nullptr);
                    shown = base->stdWeek()->dayCalendar(day);
                    // A working day taken from the base shows the base's times.
                    useBaseDays += shown && !shown->shifts.isEmpty();
                }
                // Where the day found is itself marked to use a base, no hours are compared; just
                // the name of the day was checked above.
                if (!shown || !shown->useBase)
                    EXPECT_EQ(rows[day][1], plainDayText(shown.get())) << day;
            }
            // Row 0 is the header and rows 1 to 7 are the days, so the exceptions begin at row 8.
            // From here the index moves on through the sections in the order in which they are
            // printed.
            int row = 8;
            for (const CalendarExceptionPtr &exception : calendar->exceptions()) {
                EXPECT_EQ(rows[row][0],
                          QStringLiteral("Exception %1(from %2 to %3):")
                              .arg(exception->name, exception->start.toString(Qt::TextDate),
                                   exception->finish.toString(Qt::TextDate)));
                // An exception's hours follow the same rule as those of a weekday, so a holiday
                // reads as a nonworking day.
                EXPECT_EQ(rows[row][1], plainDayText(exception->dayCalendar().get()));
                ++row;
                ++exceptions;
            }
            // The index is raised inside the check, so it stands on the first row of the work
            // weeks whether or not there were exceptions.
            if (calendar->exceptions().isEmpty())
                EXPECT_EQ(rows[row++], (QStringList{"Exceptions:", "None"}));
            for (const WorkWeekPtr &week : calendar->workWeeks()) {
                EXPECT_EQ(rows[row][0], QStringLiteral("Work week %1:").arg(week->name));
                EXPECT_EQ(rows[row][1], week->start.toString(Qt::TextDate) +
                                            QStringLiteral(" to ") +
                                            week->finish.toString(Qt::TextDate));
                // Passes the title row and the seven day rows of this work week; the days
                // themselves are not compared here.
                row += 8;
            }
            if (calendar->workWeeks().isEmpty())
                EXPECT_EQ(rows[row], (QStringList{"Work weeks:", "None"}));
        }
        // Each plan was chosen for one feature. These checks fail if the feature is not found, so
        // that the loops above cannot pass by having nothing to compare.
        if (QString::fromLatin1(file).contains(QStringLiteral("recurring")))
            EXPECT_GT(exceptions, 0) << "the plan's calendars have exceptions";
        if (QString::fromLatin1(file).contains(QStringLiteral("caltest")))
            EXPECT_GT(useBaseDays, 0) << "derived calendars take days from their base";
    }
}

TEST(ReportCatalogueTest, TwelveReportsWithTheirIdentifiersNamesAndPictures) {
    // In the order of the catalogue, which is compared by index below: moving a report fails the
    // test just as changing its identifier does.
    const std::pair<const char *, const char *> expected[] = {
        {"Project Info", "{369E1B61-FF3B-44b9-9B96-18B044D59000}"},
        {"Critical Tasks", "{2F8C7BA5-D062-494d-B2B5-39037BF041AB}"},
        {"Working Weeks", "{8BF2E9DA-E4DC-4f75-AA43-5FD621C39050}"},
        {"Milestones", "{40FF9D80-7BFD-4e0f-B6BB-15B4D63223D7}"},
        {"Unstarted Tasks", "{A850E5F2-0B1B-42b7-B9A1-12B2BE687768}"},
        {"Tasks in Progress", "{192FC375-4CFA-48bf-9130-0A45B5FF70CC}"},
        {"Completed Tasks", "{8D751250-64E8-4f58-9DAF-AE4526598818}"},
        {"Who Does What", "{1DFF2900-E79E-47e8-910D-1555AF4066B5}"},
        {"Who Does What When", "{3A317EE6-0CA5-4752-B1A9-D8C79DE0590F}"},
        {"ToDo List", "{948E2310-6DFD-4794-9605-AD6D77B3B61D}"},
        {"Earned Value", "{9E173CB4-4DCA-4298-B046-DB4AF9A5FB58}"},
        {"Budget", "{0D00D604-4EF6-40c4-AD68-A3F328D804F3}"},
    };
    // Must hold before the loop, which reads twelve entries by index.
    ASSERT_EQ(reportCatalogue().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const QUuid id(QLatin1String(expected[i].second));
        EXPECT_EQ(reportCatalogue()[i].id, id) << expected[i].first;
        EXPECT_EQ(CReportIdToName::instance().name(id), QLatin1String(expected[i].first));
        const QPixmap &picture = CReportsImages::instance().image(id);
        EXPECT_EQ(picture.size(), QSize(400, 280)) << expected[i].first;
    }
    // A newly made identifier cannot belong to a report. Both lookups must answer it with an empty
    // name or picture, and the same goes for the null identifier.
    const QUuid stranger = QUuid::createUuid();
    EXPECT_EQ(CReportIdToName::instance().name(stranger), QString());
    EXPECT_EQ(CReportIdToName::instance().name(QUuid()), QString());
    EXPECT_TRUE(CReportsImages::instance().image(stranger).isNull());
    EXPECT_TRUE(CReportsImages::instance().image(QUuid()).isNull());
    // An identifier that is not a report writes nothing.
    QTextDocument text;
    // Model and document are null here, so an unknown identifier has to be turned away before
    // either is used.
    generateReport(stranger, nullptr, nullptr, QVariant(), &text);
    EXPECT_TRUE(text.isEmpty());
}

TEST(ReportBlocksTest, DayTextsOfShiftsWholeDaysAndDaysOff) {
    DayCalendar twoShifts;
    twoShifts.shifts = {TimeShift(QTime(8, 0), QTime(12, 0)),
                        TimeShift(QTime(13, 0), QTime(17, 0))};
    DayCalendar whole;
    // Start and finish are both midnight, which is the form of a day worked around the clock and
    // not one of no length.
    whole.shifts = {TimeShift(QTime(0, 0), QTime(0, 0))};
    // Left without shifts, which makes it a day off. It must read differently from a null day,
    // whose text is empty.
    DayCalendar off;
    // The marked-up form of what plainDayText gives: times in bold and a line break between the
    // shifts.
    EXPECT_EQ(
        dayText(&twoShifts),
        QStringLiteral("<b>08:00:00</b> to <b>12:00:00</b>\n<b>13:00:00</b> to <b>17:00:00</b>"));
    EXPECT_EQ(dayText(&whole), QStringLiteral("<b>24h</b>"));
    EXPECT_EQ(dayText(&off), QStringLiteral("<b>Nonworking day</b>"));
    EXPECT_EQ(dayText(nullptr), QString());
}

TEST(ReportBlocksTest, ColumnTablesAreWellFormedAndLongListsGoOnInFurtherTablesWithTheirHeader) {
    const QStringList headers = {QStringLiteral("ID"), QStringLiteral("Name")};
    // Cells are handed over as ready HTML, so the ampersand is already escaped. The second row has
    // one cell more than there are headers, and a width of 120 percent is asked for, to see both
    // cut back.
    const QStringList small =
        columnTableHtml(QStringLiteral("Budget"), headers,
                        {{"1", QStringLiteral("a &amp; b")}, {"2", "x", "dropped"}}, 120, kCentred);
    ASSERT_EQ(small.size(), 1);
    EXPECT_TRUE(small[0].contains(QStringLiteral("width=\"100%\"")));
    EXPECT_TRUE(small[0].contains(QStringLiteral("align=\"center\"")));
    EXPECT_FALSE(small[0].contains(QStringLiteral("dropped")));
    // The tool expects a whole page, so the table is wrapped in one first. Where xmllint is
    // missing this check is left out and the others still run.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        EXPECT_EQ(xmllintErrors(QStringLiteral("<html><body>") + small[0] +
                                QStringLiteral("</body></html>")),
                  QString());
    // No rows still gives one table, so that an empty list shows its title and headers.
    EXPECT_EQ(columnTableHtml(QStringLiteral("Empty"), headers, {}, 90, kRight).size(), 1);

    QList<QStringList> rows;
    // Three rows more than one table holds, numbered from 0 so that the place of the split can be
    // read from the text.
    for (int i = 0; i < kMaxTableRows + 3; ++i) rows << QStringList{QString::number(i)};
    const QStringList split =
        columnTableHtml(QStringLiteral("Long"), {QStringLiteral("ID")}, rows, 100, kCentred);
    ASSERT_EQ(split.size(), 2);
    // The header row counts too, so the first table has one row more than the limit and the second
    // has 1 + 3 = 4. The last number in the first table is the limit less 1, and in the second the
    // limit plus 2.
    EXPECT_EQ(split[0].count(QStringLiteral("<tr>")), kMaxTableRows + 1);
    EXPECT_EQ(split[1].count(QStringLiteral("<tr>")), 4);
    EXPECT_TRUE(split[1].contains(QStringLiteral("<th")));
    EXPECT_TRUE(split[1].contains(QStringLiteral(">Long<")));
    EXPECT_TRUE(split[1].contains(QStringLiteral(">%1<").arg(kMaxTableRows + 2)));
    EXPECT_TRUE(split[0].contains(QStringLiteral(">%1<").arg(kMaxTableRows - 1)));
}

TEST_F(ReportsContentTest, UserTextsPrintLiterallyAndTheHtmlIsWellFormed) {
    KVT_IMPORT_OR_SKIP("mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    // An assigned task is needed, because the reports by resource list nothing else.
    ITask *first = nullptr;
    for (ITask *task : tasks())
        if (!task->GetAssignments().isEmpty()) {
            first = task;
            break;
        }
    ASSERT_NE(first, nullptr);
    ITask *second = tasks().last();
    // Would become an image if the name reached the document as HTML; it must come out as the
    // characters typed.
    second->SetName(QStringLiteral("<img src=x>"));
    first->SetName(QStringLiteral("<b>x & y</b>"));
    first->SetNotes(QStringLiteral("<img src=x>\nline two"));
    // Both half done: "Tasks in Progress" lists them.
    first->SetPercentComplete(50);
    second->SetPercentComplete(50);
    // The resource of the first task, so that its changed name and that task appear together in
    // the reports by resource.
    IResource *resource = first->GetAssignments().first()->GetResource();
    resource->SetName(QStringLiteral("<i>R&D</i>"));
    settle();
    {
        // The counting document notices an image that does get in.
        LoadCountingDocument control;
        // Puts in a real image and lays the page out, which must raise the count. Without this
        // proof the zeros expected below could come from a counter that does not work.
        QTextCursor(&control).insertHtml(QStringLiteral("<img src=\"x\">"));
        control.setPageSize(QSizeF(600, 800));
        control.documentLayout();
        ASSERT_GT(control.loads, 0);
    }
    // Runs through the whole catalogue, so a report added later is tested for images and sound
    // HTML without a change here.
    for (const auto &entry : reportCatalogue()) {
        SCOPED_TRACE(entry.name);
        generate(entry.id, resource->GetID().value());
        const QString shown = plainText();
        // The reports sure to list the first task: it has progress, an assignment and a place
        // among all tasks. The others depend on the plan and are not asked for its name.
        const QUuid listing[] = {kTasksInProgress, kBudget,          kEarnedValue,
                                 kWhoDoesWhat,     kWhoDoesWhatWhen, kToDoList};
        if (std::find(std::begin(listing), std::end(listing), entry.id) != std::end(listing))
            EXPECT_TRUE(shown.contains(QStringLiteral("<b>x & y</b>"))) << shown.toStdString();
        if (entry.id == kWhoDoesWhat || entry.id == kWhoDoesWhatWhen)
            EXPECT_TRUE(shown.contains(QStringLiteral("<i>R&D</i>")));
        // These three print the notes. The line break inside the notes must survive as one, next
        // to the tag-like text shown as typed.
        if (entry.id == kWhoDoesWhat || entry.id == kTasksInProgress || entry.id == kToDoList)
            EXPECT_TRUE(shown.contains(QStringLiteral("<img src=x>\nline two")))
                << shown.toStdString();
        // Nothing the document would load: no image anywhere.
        for (QTextBlock block = text()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                EXPECT_FALSE(it.fragment().charFormat().isImageFormat());
        EXPECT_FALSE(shown.contains(QStringLiteral("GMT")));
        if (entry.id == kBudget || entry.id == kTasksInProgress)
            EXPECT_TRUE(shown.contains(QStringLiteral("<img src=x>\t")) ||
                        shown.contains(QStringLiteral("\n<img src=x>\n")))
                << shown.toStdString();
        // The report is generated a second time, into the counting document, because the fixture's
        // own document does not count its loads.
        LoadCountingDocument counting;
        generateReport(entry.id, model(), document(), resource->GetID().value(), &counting);
        counting.setPageSize(QSizeF(600, 800));  // laid out as for printing
        counting.documentLayout();
        EXPECT_EQ(counting.loads, 0);
        // Checks the HTML that Qt writes out for the whole document, not the pieces from which the
        // report was put together.
        if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
            EXPECT_EQ(xmllintErrors(text()->toHtml()), QString());
    }
}

TEST_F(ReportsContentTest, ReportsWrittenAsPdfShowHeadingBannersAndTotals) {
    if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils not installed";
    KVT_IMPORT_OR_SKIP("mspdi/task-costs/task-costs-project2016-mspdi.xml");
    TempDir dir;
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Done once before the loop; the reports are then written one after another from the same
    // plan.
    addFixedCosts();
    for (const auto &entry : reportCatalogue()) {
        SCOPED_TRACE(entry.name);
        if (entry.id == kToDoList)
            continue;  // the plan has no resources of its own (below, on a plan with some)
        // Filled in by pdfText. At least one page is asked for, so a file that could not be read
        // does not pass.
        int pages = 0;
        const QString text =
            pdfText(entry.id, QVariant(), dir.file(QStringLiteral("report.pdf")), &pages);
        EXPECT_GE(pages, 1);
        EXPECT_TRUE(text.contains(QStringLiteral("unnamed")));
        EXPECT_TRUE(text.contains(today)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("GMT")));
        if (entry.id == kBudget) {
            EXPECT_TRUE(text.contains(QStringLiteral("Budget")));
            EXPECT_TRUE(text.contains(QStringLiteral("Variance Cost")));
            // The total comes from the summary task, so finding its cost shows that the last row
            // was printed. The name of the last task does the same for the end of the list.
            EXPECT_TRUE(text.contains(field(FieldCost, summaryTask())));
            EXPECT_TRUE(text.contains(tasks().last()->GetName()));
        }
        if (entry.id == kProjectInfo)
            EXPECT_TRUE(
                text.contains(QStringLiteral("Total Cost: ") + field(FieldCost, summaryTask())))
                << text.toStdString();
    }
    // Replaces the plan in the fixture, so pointers taken from the first one must not be used from
    // here on.
    KVT_IMPORT_OR_SKIP("mspdi/assignment-assignments/assignment-assignments-project2016-mspdi.xml");
    // Each resource that has work gets its own file under the same name, read back before the next
    // one is written.
    for (IResource *resource : project().GetResourcesList()) {
        if (!resource || resource->GetAssignments().isEmpty() || resource->GetID() == DBOID(1))
            continue;
        int pages = 0;
        const QString text = pdfText(kToDoList, resource->GetID().value(),
                                     dir.file(QStringLiteral("todo.pdf")), &pages);
        EXPECT_GE(pages, 1);
        // Week numbers depend on the plan, so the start of a week's banner is enough here; the
        // exact titles are checked in the to-do list tests above.
        EXPECT_TRUE(text.contains(QStringLiteral("Week "))) << text.toStdString();
        EXPECT_TRUE(text.contains(resource->GetAssignments().first()->GetTask()->GetName()));
        EXPECT_FALSE(text.contains(QStringLiteral("GMT")));
    }
}

}  // namespace

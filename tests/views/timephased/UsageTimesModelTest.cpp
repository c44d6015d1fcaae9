// The time-phased grid models: detail rows, columns, labels and header of the base model, and the
// values per period of the task usage and resource usage grids on plans imported from another
// program, checked against the assignments' own period operations asked cell by cell, and on a
// plan made in the test with nested summaries and a material resource.

#include "UsageGridFixture.h"

#include "engine/IScheduleEngine.h"
#include "model/ICalendar.h"
#include "model/TaskLink.h"
#include "ui/TimeScale.h"
#include "views/timephased/ResourceUsageTimesModel.h"
#include "views/timephased/TaskUsageTimesModel.h"

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace kvt::test;

namespace {

// Works without a document: the start date, column count, unit and bound sheet are enough for
// rows, labels and column starts, so nothing checked here may depend on a plan being open.
TEST(UsageTimesModel, RowsColumnsAndLabels) {
    CTaskUsageTimesModel model(nullptr, nullptr, QDate(2009, 1, 1), 12);
    EXPECT_EQ(model.rowCount(), 0);  // no sheet bound
    EXPECT_EQ(model.columnCount(), 12);
    EXPECT_EQ(model.timeUnit(), TimeScaleStep::Day);
    EXPECT_EQ(model.firstColumnStart(), QDateTime(QDate(2009, 1, 1), QTime(0, 0), Qt::UTC));
    // Kinds 2 and 9 are offered but hidden and kind 3 is not offered at all. Only 0, 1 and 4 are
    // visible, so each sheet row takes three grid rows.
    for (auto [kind, shown] : {std::pair{0, true}, {1, true}, {2, false}, {4, true}, {9, false}})
        model.addDetailSection(kind, shown);
    auto sheet = std::make_shared<CStandInUsageSheet>();
    sheet->rows = {{UsageTaskRow, DBOID(2)}, {UsageAssignmentRow, DBOID(5)}, {UsageTaskRow, DBOID(3)},
                   {UsagePastEndRow, DBOID()}};
    model.setSheetTableView(sheet);
    model.setUsageInterface(sheet);
    // Four sheet rows times three visible kinds. The past-end row gets its detail rows like the
    // others.
    EXPECT_EQ(model.rowCount(), 12);
    // The visible kinds repeat for each sheet row: grid row 7 belongs to sheet row 7 / 3 = 2 and
    // shows the kind at position 7 % 3 = 1, which is kind 1.
    const int kinds[] = {0, 1, 4, 0, 1, 4, 0, 1, 4, 0, 1, 4};
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(model.detailKindOfRow(row), kinds[row]) << row;
        EXPECT_EQ(model.sheetRowOfRow(row), row / 3) << row;
    }
    // The vertical header names the kind of a grid row: row 2 is the third visible kind, 4, and
    // row 4 is position 4 % 3 = 1, kind 1.
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("Cost"));
    EXPECT_EQ(model.headerData(4, Qt::Vertical).toString(), QStringLiteral("Act. Work"));
    const QFont font = model.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>();
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_EQ(font.styleHint(), QFont::SansSerif);

    // A kind that is not offered changes nothing; hiding one shrinks the rows.
    model.OnHideShowSection(3, true);
    EXPECT_EQ(model.visibleDetailCount(), 3);
    model.OnHideShowSection(1, false);
    // Kinds 0 and 4 are left, so 4 * 2 = 8 rows, and grid row 1 moves from kind 1 to kind 4.
    EXPECT_EQ(model.rowCount(), 8);
    EXPECT_EQ(model.detailKindOfRow(1), 4);

    // Columns count from 1 January 2009, a Thursday. Day 31 is therefore 1 February, month 13 is
    // February 2010, and week column 2 starts on 15 January, in week 3. Columns before the start
    // and past the column count have labels too, while 60 is no known unit and gives an empty one.
    struct LabelCase {
        int unit;
        int column;
        const char *label;
    } const labels[] = {
        {TimeScaleStep::Minute, 61, "01.01.09\n01:01:00"}, {TimeScaleStep::Hour, 25, "02.01.09\n01:00:00"},
        {TimeScaleStep::Day, 31, "01.02.09"},              {TimeScaleStep::Week, 0, "2009\nW1"},
        {TimeScaleStep::Week, 2, "2009\nW3"},              {TimeScaleStep::Month, 13, "2010\n2"},
        {TimeScaleStep::Quarter, 2, "2009\nQ3"},           {TimeScaleStep::Quarter, -1, "2008\nQ4"},
        {TimeScaleStep::HalfYear, 1, "2009\nH2"},          {TimeScaleStep::Year, 1, "2010"},
        {60, 0, ""},
    };
    // The horizontal header must give the same text as columnLabel, also for columns such as 61 or
    // -1 that lie outside the twelve of the grid.
    for (const LabelCase &c : labels) {
        model.setTimeUnit(c.unit);
        EXPECT_EQ(model.columnLabel(c.column), QString::fromUtf8(c.label)) << c.unit << ' ' << c.column;
        EXPECT_EQ(model.headerData(c.column, Qt::Horizontal).toString(), QString::fromUtf8(c.label));
    }
    // Start dates are taken as wall-clock values whatever their time representation.
    model.setFirstColumnStart(QDateTime(QDate(2009, 1, 1), QTime(0, 0)));
    // Local midnight must become UTC midnight with the same clock reading. A conversion between
    // zones would move the start by the offset of the machine running the test.
    EXPECT_EQ(model.firstColumnStart(), QDateTime(QDate(2009, 1, 1), QTime(0, 0), Qt::UTC));
    // Zooming keeps the first column start; column -1 and the column count have starts too.
    model.setTimeUnit(TimeScaleStep::Month);
    EXPECT_EQ(model.columnStart(1), QDateTime(QDate(2009, 2, 1), QTime(0, 0), Qt::UTC));
    // Column 12 is one past the last column. Its start serves as the end of column 11, which is
    // how the value tests below get the end of each period.
    EXPECT_EQ(model.columnStart(12), QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC));
    model.moveStartOnePeriodBack();
    EXPECT_EQ(model.firstColumnStart(), QDateTime(QDate(2008, 12, 1), QTime(0, 0), Qt::UTC));
    model.setTimeUnit(60);
    // An unknown unit has no period length, so its column start is an invalid date-time rather
    // than some default date.
    EXPECT_FALSE(model.columnStart(0).isValid());
    model.setColumnCount(5);  // columns only grow
    EXPECT_EQ(model.columnCount(), 12);
}

// columnOfDate has to be the inverse of columnStart, for dates before the first column as well as
// after it.
TEST(UsageTimesModel, ColumnOfADateInEveryUnit) {
    CTaskUsageTimesModel model(nullptr, nullptr, QDate(2009, 1, 1), 12);
    // Builds UTC values because the model's column starts are UTC, so the comparisons below are
    // between like clock readings.
    const auto at = [](int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
    };
    // One minute before the start is hour column -1, so the division must round down and not
    // towards zero, which would give 0. Weeks run from the start day and not from Monday: 7
    // January 23:59 is still column 0 and 8 January is column 1. Day 59 is 31 days of January plus
    // 28 of February. The unknown unit 60 falls back to column 0.
    struct Case {
        int unit;
        QDateTime t;
        int column;
    } const cases[] = {
        {TimeScaleStep::Minute, at(2009, 1, 1, 1, 30), 90},  {TimeScaleStep::Hour, at(2008, 12, 31, 23, 59), -1},
        {TimeScaleStep::Day, at(2009, 3, 1, 12), 59},        {TimeScaleStep::Day, at(2009, 1, 1), 0},
        {TimeScaleStep::Week, at(2009, 1, 8), 1},            {TimeScaleStep::Week, at(2009, 1, 7, 23, 59), 0},
        {TimeScaleStep::Month, at(2009, 12, 31, 23), 11},    {TimeScaleStep::Month, at(2008, 11, 30), -2},
        {TimeScaleStep::Quarter, at(2009, 7, 1), 2},         {TimeScaleStep::HalfYear, at(2009, 6, 30), 0},
        {TimeScaleStep::Year, at(2031, 5, 5), 22},           {60, at(2009, 5, 5), 0},
    };
    for (const Case &c : cases) {
        model.setTimeUnit(c.unit);
        const int column = model.columnOfDate(c.t);
        EXPECT_EQ(column, c.column) << c.unit << ' ' << qPrintable(c.t.toString(Qt::ISODate));
        // A column holds its start but not its end, so the date must lie at or after its own
        // column's start and before the next one's. Unit 60 is left out since it has no valid
        // column starts to compare with.
        if (c.unit != 60) {
            EXPECT_LE(model.columnStart(column), c.t);
            EXPECT_GT(model.columnStart(column + 1), c.t);
        }
    }
    // A local date-time is taken as a wall-clock value.
    model.setTimeUnit(TimeScaleStep::Day);
    // Converting 23:00 local time to UTC would give 4 January, column 3, on a machine west of
    // Greenwich. Taking the clock reading as it stands gives column 2 everywhere.
    EXPECT_EQ(model.columnOfDate(QDateTime(QDate(2009, 1, 3), QTime(23, 0))), 2);
}

TEST(UsageTimesModel, HoursAndNumberTexts) {
    // The argument is in seconds: 28800 / 3600 = 8 hours. 3599.9 seconds rounds up to a full hour
    // in the text, while 0.4 seconds gives an invalid value, an empty cell, instead of "0.00h".
    EXPECT_EQ(CBaseUsageTimesModel::hoursText(28800).toString(), QStringLiteral("8.00h"));
    EXPECT_EQ(CBaseUsageTimesModel::hoursText(3599.9).toString(), QStringLiteral("1.00h"));
    EXPECT_FALSE(CBaseUsageTimesModel::hoursText(0.4).isValid());
    EXPECT_EQ(CBaseUsageTimesModel::numberText(12.345).toString(), QStringLiteral("12.35"));
    EXPECT_FALSE(CBaseUsageTimesModel::numberText(0).isValid());
    // The trailing "h" and surrounding spaces are optional, and zero is a valid entry. Negative,
    // non-finite and missing numbers are refused; "1e400" is too large for a double and belongs
    // with them.
    struct ReadCase {
        const char *text;
        bool ok;
        double hours;
    } const reads[] = {{"8", true, 8}, {"8h", true, 8}, {" 2.5h ", true, 2.5}, {"0", true, 0},
                       {"abc", false, 0}, {"-1", false, 0}, {"inf", false, 0}, {"nan", false, 0},
                       {"", false, 0}, {"h", false, 0}, {"1e400", false, 0}};
    for (const ReadCase &c : reads) {
        // Starts at a value that no accepted text yields, so a read that reports success without
        // storing its result is noticed. After a refusal the stored value is not checked.
        double hours = -5;
        EXPECT_EQ(CBaseUsageTimesModel::readHours(QString::fromUtf8(c.text), hours), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(hours, c.hours) << c.text;
    }
}

// Shared helpers for tests on a real document. Both use the fixture's document, so it has to be
// imported or built first. The models are locals of the test bodies and are gone before TearDown
// releases the document they point to.
class UsageTimesValues : public UsageGridDocument {
protected:
    // A grid over the whole plan in day columns from its start.
    template <class Model>
    std::unique_ptr<Model> dayGrid(const std::vector<int> &kinds) {
        // Task 1 is the project summary task, so its start and finish enclose the whole plan.
        const ITask *summary = project().GetTask(DBOID(1));
        // The finish day needs a column of its own, hence the + 1: a plan from the 2nd to the 4th
        // gives 2 + 1 = 3 days. The grid is made at least ten columns wide for short plans.
        const int days = int(summary->GetStart().daysTo(summary->GetFinish())) + 1;
        auto model = std::make_unique<Model>(nullptr, document.get(), summary->GetStart().date(), std::max(days, 10));
        // Callers list the kinds in rising order, and they all become visible. The position of a
        // kind in that list is thus its offset within the grid rows of a sheet row.
        for (int kind : kinds)
            model->addDetailSection(kind, true);
        return model;
    }
    // Checks every cell of every row against the assignments' period operations.
    void checkTaskUsage(CTaskUsageTimesModel &model) {
        // The model must have been made with the kinds 0, 1, 2 and 4 in this order, since the
        // checks below address Work, Act. Work, cumulative work and Cost by the offsets 0 to 3.
        const auto rows = taskUsageRows();
        bind(model, rows);
        const int n = model.visibleDetailCount();
        int checked = 0;
        for (int s = 0; s < int(rows.size()); ++s) {
            std::vector<IAssignment *> assignments;
            // An assignment row is compared with its own assignment only, a task row with the sum
            // over several.
            if (rows[std::size_t(s)].first == UsageAssignmentRow) {
                assignments.push_back(project().GetAssignment(rows[std::size_t(s)].second));
            } else {
                // A task row adds up hours, so material quantities must stay out of the expected
                // sum, and so must assignments to resource 1. The id is tested first, which means
                // the resource object is not asked for those.
                for (IAssignment *a : CTaskUsageTimesModel::taskRowAssignments(&project(), project().GetTask(rows[std::size_t(s)].second)))
                    if (a->GetResourceID() != DBOID(1) && a->GetResource()->GetType() != EResourceType::Material)
                        assignments.push_back(a);
            }
            for (int c = 0; c < model.columnCount(); ++c) {
                // The start of the next column is the end of this one. This holds for the last
                // column too, because columnStart also answers for the column count.
                const QDateTime p0 = model.columnStart(c), p1 = model.columnStart(c + 1);
                double work = 0, actual = 0, cumulative = 0, cost = 0;
                for (IAssignment *a : assignments) {
                    work += a->GetWorkInRange(p0, p1);
                    actual += a->GetActualWorkInRange(p0, p1);
                    // Cumulative work is asked for with an end only, so it does not depend on
                    // where the grid begins.
                    cumulative += CBaseUsageTimesModel::cumulativeWorkUntil(a, p1);
                    cost += a->GetCostInRange(p0, p1);
                }
                const QString where = QStringLiteral("row %1 column %2").arg(s).arg(c);
                // Compares the finished cell values, so rounding and the empty cell for no work
                // have to agree as well, not just the seconds.
                EXPECT_EQ(model.index(s * n + 0, c).data(), CBaseUsageTimesModel::hoursText(work)) << qPrintable(where);
                EXPECT_EQ(model.index(s * n + 1, c).data(), CBaseUsageTimesModel::hoursText(actual)) << qPrintable(where);
                EXPECT_EQ(model.index(s * n + 2, c).data(), CBaseUsageTimesModel::hoursText(cumulative))
                    << qPrintable(where);
                // Cost is compared on assignment rows only, since a task row also carries the
                // task's fixed cost, which has its own test. An empty cell reads as 0 here.
                if (rows[std::size_t(s)].first == UsageAssignmentRow)
                    EXPECT_NEAR(model.index(s * n + 3, c).data().toDouble(), cost, 1e-6) << qPrintable(where);
                ++checked;
            }
        }
        // Keeps the test from passing on a plan that loaded with next to no rows. With ten
        // columns, more than ten rows are needed.
        EXPECT_GT(checked, 100);
    }
};

// Checks the cells first, then that the column boundaries leave no gap or overlap: the periods of
// all columns together must give each assignment's total.
TEST_F(UsageTimesValues, DayColumnsOfAnImportedPlanAddUpToEachAssignment) {
    for (const char *file : {"mspdi/mspditimephased.xml", "mspdi/mspditimephasedsegments.xml"}) {
        SCOPED_TRACE(file);
        // Skipping leaves the whole test and not just this pass of the loop, so a missing second
        // file marks the test as skipped even after the first was checked.
        if (!importPlan(QString::fromLatin1(file)))
            GTEST_SKIP() << testDataSkipReason(testDataDir() + QLatin1Char('/') + QString::fromLatin1(file));
        auto model = dayGrid<CTaskUsageTimesModel>({0, 1, 2, 4});
        checkTaskUsage(*model);
        // The day columns hold every second of each assignment's work and actual work, and the
        // cumulative work of the last column is all of it.
        const int last = model->columnCount();
        int assignments = 0;
        for (const auto &[kind, id] : taskUsageRows()) {
            if (kind != UsageAssignmentRow)
                continue;
            const IAssignment *a = project().GetAssignment(id);
            // The work of a material assignment is a quantity and not seconds, so it is left out
            // of this comparison.
            if (a->GetResource()->GetType() == EResourceType::Material)
                continue;
            double work = 0, actual = 0;
            for (int c = 0; c < last; ++c) {
                work += a->GetWorkInRange(model->columnStart(c), model->columnStart(c + 1));
                actual += a->GetActualWorkInRange(model->columnStart(c), model->columnStart(c + 1));
            }
            // Allows one second plus a tiny relative part for the error of adding many doubles:
            // for 80 hours, 288000 seconds, the limit is about 1.0003 seconds.
            EXPECT_NEAR(work, double(a->GetWork().value()), 1.0 + 1e-9 * work) << id.value();
            EXPECT_NEAR(actual, double(a->GetActualWork().value()), 1.0 + 1e-9 * actual) << id.value();
            ++assignments;
        }
        EXPECT_GT(assignments, 0);
    }
}

TEST_F(UsageTimesValues, WeeksAndMonthsEqualTheirDays) {
    if (!importPlan(QStringLiteral("mspdi/mspditimephased.xml")))
        GTEST_SKIP() << testDataSkipReason(testDataDir() + QLatin1Char('/') + QStringLiteral("mspdi/mspditimephased.xml"));
    // Both grids show Work and cumulative work, so sheet row s has its Work in grid row s * 2 and
    // its cumulative work in the row after it.
    auto days = dayGrid<CTaskUsageTimesModel>({0, 2});
    auto longer = dayGrid<CTaskUsageTimesModel>({0, 2});
    // Start both on a Monday so that weeks hold whole days of the day grid.
    QDate monday = days->firstColumnStart().date();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: from a Thursday, 1 - 4 goes back three
    // days, and a Monday stays where it is.
    monday = monday.addDays(1 - monday.dayOfWeek());
    days->setFirstColumnStart(monday.startOfDay(Qt::UTC));
    longer->setFirstColumnStart(QDate(monday.year(), monday.month(), 1).startOfDay(Qt::UTC));
    // The day grid had at least 10 columns and now has at least 80, more than the days of the
    // longest month.
    days->setColumnCount(days->columnCount() + 70);
    const auto rows = taskUsageRows();
    bind(*days, rows);
    bind(*longer, rows);
    for (int unit : {TimeScaleStep::Week, TimeScaleStep::Month}) {
        // Changing the unit keeps the first column start, so it has to be set again for each unit:
        // weeks begin on the Monday, months on the first of its month.
        longer->setTimeUnit(unit);
        longer->setFirstColumnStart(unit == TimeScaleStep::Week ? monday.startOfDay(Qt::UTC)
                                                                : QDate(monday.year(), monday.month(), 1).startOfDay(Qt::UTC));
        for (int s = 0; s < int(rows.size()); ++s)
            for (int c = 0; c < 3; ++c) {
                const QDateTime p0 = longer->columnStart(c), p1 = longer->columnStart(c + 1);
                // Moves the day grid so that its column 0 is the first day of the period; day d of
                // the period is then simply column d.
                days->setFirstColumnStart(p0);
                const int n = int(p0.daysTo(p1));
                // The grid is already wider than any period and columns only grow, so this does
                // not shrink it. The loop bound n, 7 for a week and 28 to 31 for a month, is what
                // limits the days added up.
                days->setColumnCount(n);
                // Half of a hundredth of an hour is 18 seconds, the most by which one day's text
                // can be off. A week of seven days may therefore differ by 18 * 7 + 1 = 127
                // seconds.
                double sum = 0;
                for (int d = 0; d < n; ++d)
                    sum += secondsOf(days->index(s * 2, d).data());
                // Each day's text is rounded to hundredths of an hour.
                EXPECT_NEAR(secondsOf(longer->index(s * 2, c).data()), sum, 18.0 * n + 1) << unit << ' ' << s << ' ' << c;
                // The cumulative work at the end of the period is that of its last day.
                EXPECT_EQ(longer->index(s * 2 + 1, c).data(), days->index(s * 2 + 1, n - 1).data())
                    << unit << ' ' << s << ' ' << c;
            }
    }
}

TEST_F(UsageTimesValues, ResourceRowsSumTheirAssignmentsAndShowOverallocation) {
    if (!importPlan(QStringLiteral("mspdi/mspditimephased.xml")))
        GTEST_SKIP() << testDataSkipReason(testDataDir() + QLatin1Char('/') + QStringLiteral("mspdi/mspditimephased.xml"));
    // The detail offsets follow this list: Work is 0, Cost 3, overallocation (kind 6) 4 and
    // remaining availability (kind 7) 5. Offsets 1 and 2 are shown but not compared here.
    auto model = dayGrid<CResourceUsageTimesModel>({0, 1, 2, 4, 6, 7});
    const auto rows = resourceUsageRows();
    bind(*model, rows);
    const int n = model->visibleDetailCount();
    int fullDayOverallocations = 0;
    for (int s = 0; s < int(rows.size()); ++s) {
        if (rows[std::size_t(s)].first != UsageResourceRow)
            continue;
        const IResource *resource = project().GetResource(rows[std::size_t(s)].second);
        // A material has quantities instead of hours, so there is no working time to compare its
        // use with.
        if (resource->GetType() == EResourceType::Material)
            continue;
        // Set only when the resource has a single assignment and that one is at 150 units. With
        // more assignments, 12 hours on a day would not have to come from the 150 percent.
        bool flat150 = false;
        for (const IAssignment *a : resource->GetAssignments())
            flat150 = flat150 || (resource->GetAssignments().size() == 1 && a->GetUnits() == 150);
        for (int c = 0; c < model->columnCount(); ++c) {
            const QDateTime p0 = model->columnStart(c), p1 = model->columnStart(c + 1);
            double work = 0, cost = 0;
            for (const IAssignment *a : resource->GetAssignments()) {
                work += a->GetWorkInRange(p0, p1);
                cost += a->GetCostInRange(p0, p1);
            }
            EXPECT_EQ(model->index(s * n, c).data(), CBaseUsageTimesModel::hoursText(work)) << s << ' ' << c;
            EXPECT_EQ(model->index(s * n + 3, c).data(), CBaseUsageTimesModel::numberText(cost)) << s << ' ' << c;
            // Max units are a percentage of the calendar's working time: 100 on a day of 28800
            // seconds makes 28800 available, 50 makes 14400. On a day off nothing is available, so
            // any work there counts as overallocation.
            const double available =
                resource->GetMaxUnits() * double(resource->GetCalendar()->workTimeBetween(p0, p1).value()) / 100.0;
            const QVariant over = model->index(s * n + 4, c).data();
            const QVariant remaining = model->index(s * n + 5, c).data();
            // At most one of the two cells is filled. When work equals what is available both are
            // empty, because both comparisons are strict.
            EXPECT_EQ(over, work > available ? CBaseUsageTimesModel::hoursText(work - available) : QVariant());
            EXPECT_EQ(remaining, work < available ? CBaseUsageTimesModel::hoursText(available - work) : QVariant());
            // Pins the text for a known case: 12 hours of work on a day with 8 available must read
            // "4.00h", independent of the formula repeated above.
            if (flat150 && available == 8 * 3600 && work == 12 * 3600) {
                EXPECT_EQ(over.toString(), QStringLiteral("4.00h"));
                ++fullDayOverallocations;
            }
        }
    }
    // The plan must really contain such a day, or the fixed text above would never have been
    // compared.
    EXPECT_GT(fullDayOverallocations, 0);
}

TEST_F(UsageTimesValues, SummaryRowsSumEveryTaskBeneathAndGoneIdsAreEmpty) {
    if (!importPlan(QStringLiteral("mspdi/mspditimephased.xml")))
        GTEST_SKIP() << testDataSkipReason(testDataDir() + QLatin1Char('/') + QStringLiteral("mspdi/mspditimephased.xml"));
    // Three kinds are visible, so the four sheet rows bound next take these grid rows: 0 to 2 the
    // project summary, 3 to 5 the gone assignment, 6 to 8 the gone task, 9 to 11 the row past the
    // end.
    auto model = dayGrid<CTaskUsageTimesModel>({0, 4, 5});
    // The project summary row sums every assignment of the plan once.
    bind(*model, {{UsageTaskRow, DBOID(1)}, {UsageAssignmentRow, DBOID(99999)}, {UsageTaskRow, DBOID(99999)},
                  {UsagePastEndRow, DBOID()}});
    // Collects the assignments task by task, as a reference that does not walk the task tree.
    // Numbers begin at 1 and do not reach the project summary task, so its own assignments are
    // added separately.
    std::vector<IAssignment *> all;
    for (IAssignment *a : project().GetTask(DBOID(1))->GetAssignments())
        all.push_back(a);  // the project summary task's own (the UNASSIGNED placeholder)
    for (int number = 1; number <= project().GetLastTaskNumber(); ++number)
        if (const ITask *task = project().GetTaskByNumber(number))
            for (IAssignment *a : task->GetAssignments())
                all.push_back(a);
    // Equal sizes show that no assignment is counted twice through nested summaries. The list
    // still holds placeholders and materials; they are left out only when the work is added up.
    ASSERT_EQ(CTaskUsageTimesModel::taskRowAssignments(&project(), project().GetTask(DBOID(1))).size(), all.size());
    // Every third column is enough as a sample.
    for (int c = 0; c < model->columnCount(); c += 3) {
        double work = 0;
        for (const IAssignment *a : all)
            if (a->GetResourceID() != DBOID(1) && a->GetResource()->GetType() != EResourceType::Material)
                work += a->GetWorkInRange(model->columnStart(c), model->columnStart(c + 1));
        EXPECT_EQ(model->index(0, c).data(), CBaseUsageTimesModel::hoursText(work)) << c;
        for (int row = 3; row < 9; ++row) {
            EXPECT_FALSE(model->index(row, c).data().isValid()) << row;
            // A gone assignment's Work cell cannot be edited; the other cells keep their kind's flags.
            EXPECT_EQ(model->flags(model->index(row, c)),
                      row == 3 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable)
                << row;
        }
        // Past the end: Cost and Act. Cost are the integer 0, Work is empty, only enabled.
        EXPECT_FALSE(model->index(9, c).data().isValid());
        // Compared with an integer 0 and not just tested for emptiness: on the past-end row a cost
        // cell has a value where the Work cell has none.
        EXPECT_EQ(model->index(10, c).data(), QVariant(0));
        EXPECT_EQ(model->flags(model->index(9, c)), Qt::ItemIsEnabled);
        EXPECT_FALSE(model->index(9, c).data(Qt::BackgroundRole).isValid());
    }
}

// A plan made here: Top holds Middle and Paint, Middle holds Dig and Pour (after Dig); Ann works
// on Dig and Paint, Pour takes only 5 units of the material Cement. Middle's row sums its two
// tasks, Top's row the summary beneath it and Paint, day by day; a material counts in no task
// row's work, its own rows show its quantity as a number, not hours.
TEST_F(UsageTimesValues, ASummaryOfSummariesAndAMaterialInAGeneratedPlan) {
    // Builds its plan through the engine and needs no test file, so unlike the import tests it is
    // not skipped when the shared data is absent.
    document = CHeapComObject<CBaseDocument>::Create();
    document->Initialize();
    document->Open(QString());
    IScheduleEngine &engine = *document->GetScheduleEngine();
    // Durations are in seconds, so 16 hours are passed as 57600. The id is returned because the
    // later edits all address the task by id.
    auto task = [&](const char *name, qint64 hours) {
        const DBOID id = engine.addTask(-1)->GetID();
        engine.editTaskName(id, QString::fromLatin1(name));
        engine.editTaskDuration(id, Duration(hours * 3600), false);
        return id;
    };
    // Top and Middle get 8 hours of their own, but once they have children they are summaries. The
    // totals at the end show that these 8 hours add nothing.
    const DBOID top = task("Top", 8), middle = task("Middle", 8), dig = task("Dig", 16), pour = task("Pour", 8),
                paint = task("Paint", 8);
    engine.editTaskParent(middle, top);
    engine.editTaskParent(dig, middle);
    engine.editTaskParent(pour, middle);
    engine.editTaskParent(paint, top);
    engine.addTaskPredecessors(pour, {TaskLink(dig, pour)});
    IResource *ann = engine.addResource(-1);
    engine.editResourceName(ann->GetID(), QStringLiteral("Ann"));
    IResource *cement = engine.addResource(-1);
    engine.editResourceName(cement->GetID(), QStringLiteral("Cement"));
    engine.editResourceType(cement->GetID(), EResourceType::Material);
    // Units are in hundredths: 100 is one full-time Ann, so Dig carries 16 hours and Paint 8,
    // while 500 on a material means a quantity of 5.
    engine.assignResourceWithUnits(dig, ann->GetID(), QString(), 100, true);
    engine.assignResourceWithUnits(paint, ann->GetID(), QString(), 100, true);
    const DBOID cementOnPour = engine.assignResourceWithUnits(pour, cement->GetID(), QString(), 500, true);
    // Lets queued events run so that the plan read below reflects all the edits.
    settle();
    // If the type change had not taken effect, Cement would count as hours and the checks below
    // would fail for a misleading reason, so the test stops here.
    ASSERT_EQ(cement->GetType(), EResourceType::Material);

    // With one visible kind, the grid row equals the sheet row: 0 Top, 1 Middle, 2 Dig, 3 Pour, 4
    // the Cement assignment, 5 Paint.
    auto model = dayGrid<CTaskUsageTimesModel>({0});
    bind(*model, {{UsageTaskRow, top}, {UsageTaskRow, middle}, {UsageTaskRow, dig}, {UsageTaskRow, pour},
                  {UsageAssignmentRow, cementOnPour}, {UsageTaskRow, paint}});
    double topTotal = 0, middleTotal = 0, quantity = 0;
    int pourDays = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        const double topWork = secondsOf(model->index(0, c).data());
        const double middleWork = secondsOf(model->index(1, c).data());
        // Pour's cell is empty and secondsOf turns that into 0, so Middle has to equal Dig alone
        // on each day.
        EXPECT_DOUBLE_EQ(middleWork, secondsOf(model->index(2, c).data()) + secondsOf(model->index(3, c).data())) << c;
        EXPECT_DOUBLE_EQ(topWork, middleWork + secondsOf(model->index(5, c).data())) << c;
        EXPECT_FALSE(model->index(3, c).data().isValid()) << c;  // Pour: only the material
        const QVariant cell = model->index(4, c).data();
        if (cell.isValid()) {
            EXPECT_EQ(cell.typeId(), QMetaType::Double) << c;
            quantity += cell.toDouble();
            ++pourDays;
        }
        topTotal += topWork;
        middleTotal += middleWork;
    }
    // Dig gives Middle its 16 hours, and Paint's 8 bring Top to 24. Pour adds none to either,
    // although it lasts 8 hours.
    EXPECT_DOUBLE_EQ(middleTotal, 16 * 3600.0);
    EXPECT_DOUBLE_EQ(topTotal, 24 * 3600.0);
    // Pour lasts a single working day, so all 5 units of Cement must stand in one cell and not be
    // spread over several.
    EXPECT_EQ(pourDays, 1);
    EXPECT_DOUBLE_EQ(quantity, 5);

    // The resource usage grid: Cement's rows are quantities too, Ann's hours.
    auto resources = dayGrid<CResourceUsageTimesModel>({0});
    // Grid rows are 0 for Ann, 1 for Cement as a resource and 2 for its assignment on Pour. The
    // last two must show the same total.
    bind(*resources, {{UsageResourceRow, ann->GetID()}, {UsageResourceRow, cement->GetID()},
                      {UsageAssignmentRow, cementOnPour}});
    double annTotal = 0, cementTotal = 0, cementRowTotal = 0;
    for (int c = 0; c < resources->columnCount(); ++c) {
        annTotal += secondsOf(resources->index(0, c).data());
        const QVariant cementCell = resources->index(1, c).data();
        // A Cement cell is either a number or empty. Any text, such as an hours text, ends in the
        // other branch and fails there.
        if (cementCell.typeId() == QMetaType::Double)
            cementTotal += cementCell.toDouble();
        else
            EXPECT_TRUE(cementCell.toString().isEmpty()) << c;
        cementRowTotal += resources->index(2, c).data().toDouble();
    }
    EXPECT_DOUBLE_EQ(annTotal, 24 * 3600.0);
    EXPECT_DOUBLE_EQ(cementTotal, 5);
    EXPECT_DOUBLE_EQ(cementRowTotal, 5);
}

TEST_F(UsageTimesValues, ColoursAndFlagsPerRowKind) {
    if (!importPlan(QStringLiteral("mspdi/mspditimephased.xml")))
        GTEST_SKIP() << testDataSkipReason(testDataDir() + QLatin1Char('/') + QStringLiteral("mspdi/mspditimephased.xml"));
    // Four kinds are visible, so the task has grid rows 0 to 3 and its assignment rows 4 to 7. Row
    // 6 is the assignment's kind 9, the overtime row below.
    auto model = dayGrid<CTaskUsageTimesModel>({0, 4, 9, 10});
    const ITask *task = nullptr;
    const IAssignment *assignment = nullptr;
    // The loop condition stops before another task is fetched, so task is still the owner of the
    // assignment found.
    for (int number = 1; number <= project().GetLastTaskNumber() && !assignment; ++number) {
        task = project().GetTaskByNumber(number);
        if (task && !task->IsSummary() && !task->IsMilestone() && !task->GetAssignments().isEmpty())
            assignment = task->GetAssignments().front();
    }
    ASSERT_TRUE(assignment);
    bind(*model, {{UsageTaskRow, task->GetID()}, {UsageAssignmentRow, assignment->GetID()}});
    // Begins two weeks early so that some columns certainly lie outside the task, which the count
    // of overtime cells outside it relies on.
    model->setFirstColumnStart(task->GetStart().date().addDays(-14).startOfDay(Qt::UTC));
    model->setColumnCount(60);
    // Two calendars matter: task rows are coloured by the project's calendar, assignment rows by
    // the assignment's own. A day can thus be off in one and working in the other.
    const ICalendar *calendar = assignment->GetCalendar();
    const ICalendar *projectCalendar = project().GetProjectCalendar();
    const QColor noWork(96, 155, 226, 100);
    int editable = 0, overtimeOutside = 0;
    for (int c = 0; c < 60; ++c) {
        const QDateTime p0 = model->columnStart(c), p1 = model->columnStart(c + 1);
        const bool working = calendar->workTimeBetween(p0, p1).value() != 0;
        const bool projectWorking = projectCalendar->workTimeBetween(p0, p1).value() != 0;
        // On a day without working time each of these cells has the same colour, whatever its row
        // or kind. Otherwise the Work row differs from the other details, and task rows from
        // assignment rows.
        EXPECT_EQ(model->index(0, c).data(Qt::BackgroundRole).value<QColor>(),
                  projectWorking ? QColor(255, 70, 155, 100) : noWork);
        EXPECT_EQ(model->index(2, c).data(Qt::BackgroundRole).value<QColor>(),
                  projectWorking ? QColor(Qt::darkGray) : noWork);
        EXPECT_EQ(model->index(4, c).data(Qt::BackgroundRole).value<QColor>(),
                  working ? QColor(225, 245, 245, 250) : noWork);
        EXPECT_EQ(model->index(5, c).data(Qt::BackgroundRole).value<QColor>(),
                  working ? QColor(70, 70, 70, 100) : noWork);
        EXPECT_EQ(model->index(0, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        EXPECT_EQ(model->index(4, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        EXPECT_EQ(model->index(6, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        EXPECT_EQ(model->flags(model->index(0, c)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // Work can be typed in only where the assignment's calendar has working time. On a day off
        // the cell is not even selectable.
        const Qt::ItemFlags work = model->flags(model->index(4, c));
        EXPECT_EQ(work, working ? Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled : Qt::ItemIsEnabled);
        editable += working ? 1 : 0;
        EXPECT_EQ(model->flags(model->index(5, c)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);  // Cost
        // The column and the task overlap when the later start lies before the earlier end. Merely
        // touching does not count: a column ending exactly at the task's start is outside. Unlike
        // Work, overtime follows the task's span and not the calendar, so a day off within the
        // task can be edited.
        const bool inside = std::max(p0, task->GetStart()) < std::min(p1, task->GetFinish());
        const Qt::ItemFlags overtime = model->flags(model->index(6, c));
        EXPECT_EQ(overtime, inside ? Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled
                                   : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        overtimeOutside += inside ? 0 : 1;
    }
    // Both counts make sure that the columns held editable and non-editable cases; otherwise one
    // side of the conditions above would go untested.
    EXPECT_GT(editable, 0);
    EXPECT_GT(overtimeOutside, 0);
    // A summary task's assignment row, when there is one, is never editable.
    for (int number = 1; number <= project().GetLastTaskNumber(); ++number) {
        const ITask *summary = project().GetTaskByNumber(number);
        if (summary && summary->IsSummary() && !summary->GetAssignments().isEmpty()) {
            // Binding again replaces the earlier sheet, so row 0 is now the Work row of the
            // summary's assignment.
            bind(*model, {{UsageAssignmentRow, summary->GetAssignments().front()->GetID()}});
            for (int c = 0; c < 60; ++c)
                EXPECT_FALSE(model->flags(model->index(0, c)) & Qt::ItemIsEditable);
        }
    }
}

TEST_F(UsageTimesValues, FixedCostGoesToItsColumnByAccrual) {
    if (!importPlan(QStringLiteral("mspdi/mspditimephased.xml")))
        GTEST_SKIP() << testDataSkipReason(testDataDir() + QLatin1Char('/') + QStringLiteral("mspdi/mspditimephased.xml"));
    ITask *task = nullptr;
    ITask *idle = nullptr;  // a plain task without work of a resource
    for (int number = 1; number <= project().GetLastTaskNumber(); ++number) {
        ITask *candidate = project().GetTaskByNumber(number);
        if (!candidate || candidate->IsSummary() || candidate->IsMilestone())
            continue;
        bool worked = false;
        // Work assigned to resource 1 does not count as worked, so a task that has nothing else
        // can serve as the idle one.
        for (const IAssignment *a : candidate->GetAssignments())
            worked = worked || (a->GetResourceID() != DBOID(1) && a->GetWork().value() > 0);
        // The task must span more than one day, so that accrual at the start and at the end fall
        // into different columns.
        if (worked && !task && candidate->GetStart().date() != candidate->GetFinish().date())
            task = candidate;
        if (!worked && !idle)
            idle = candidate;
    }
    ASSERT_TRUE(task);
    auto model = dayGrid<CTaskUsageTimesModel>({CostSection});
    // Leaves three empty columns before the task, where no fixed cost may appear. The 40 columns
    // have to reach the task's finish, or the shares below would not add up to 100.
    model->setFirstColumnStart(task->GetStart().date().addDays(-3).startOfDay(Qt::UTC));
    model->setColumnCount(40);
    for (EAccrueAtType accrual : {EAccrueAtType::Start, EAccrueAtType::End, EAccrueAtType::Prorated}) {
        task->SetFixedCost(100);
        task->SetFixedCostAccrual(accrual);
        if (idle) {
            idle->SetFixedCost(100);
            idle->SetFixedCostAccrual(accrual);
        }
        settle();
        // Without an idle task the second row just repeats the first to keep the sheet valid; its
        // cells are then not read.
        bind(*model, {{UsageTaskRow, task->GetID()}, {UsageTaskRow, idle ? idle->GetID() : task->GetID()}});
        double taskWork = 0;
        // The divisor for the prorated shares. The chosen task has resource work, which keeps it
        // from being zero.
        for (const IAssignment *a : task->GetAssignments())
            if (a->GetResourceID() != DBOID(1))
                taskWork += a->GetWorkInRange(task->GetStart(), task->GetFinish());
        double shown = 0;
        for (int c = 0; c < 40; ++c) {
            const QDateTime p0 = model->columnStart(c), p1 = model->columnStart(c + 1);
            double cost = 0, work = 0;
            for (const IAssignment *a : task->GetAssignments())
                if (a->GetResourceID() != DBOID(1)) {
                    cost += a->GetCostInRange(p0, p1);
                    work += a->GetWorkInRange(p0, p1);
                }
            // Start puts all 100 into the column of the start date. For End, p1 is the next
            // column's start, so a finish on the 10th matches the column of the 9th. Prorated
            // follows the work: 8 of 40 hours give 100 * 8 / 40 = 20.
            double fixed = 0;
            if (accrual == EAccrueAtType::Start)
                fixed = p0.date() == task->GetStart().date() ? 100 : 0;
            else if (accrual == EAccrueAtType::End)
                fixed = p1.date() == task->GetFinish().date() ? 100 : 0;  // the column before the finish day
            else
                fixed = 100 * work / taskWork;
            shown += fixed;
            EXPECT_NEAR(model->index(0, c).data().toDouble(), cost + fixed, 1e-6) << int(accrual) << ' ' << c;
            if (idle) {
                // Without work the prorated share has nothing to go by: no share, no NaN.
                const double idleCost = model->index(1, c).data().toDouble();
                // Dividing by no work at all would give NaN, which must not reach the cell.
                EXPECT_TRUE(std::isfinite(idleCost));
                if (accrual == EAccrueAtType::Prorated)
                    EXPECT_EQ(idleCost, 0.0) << c;
            }
        }
        // Adds up the expected shares, each already matched with its cell, so the whole fixed cost
        // is shown once within these columns.
        EXPECT_NEAR(shown, 100, 1e-6) << int(accrual);
    }
}

// A stretch of phased work read from the file itself: work at the assignment's units over
// [start, finish), wall-clock times.
struct FileStretch {
    QDateTime start, finish;
    double seconds = 0;
};

// Reads durations such as "PT8H30M0S", which gives 8 * 3600 + 30 * 60 = 30600. All three parts are
// required, and any other text, an empty one included, counts as 0.
double isoSeconds(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("^PT(\\d+)H(\\d+)M([\\d.]+)S$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60 +
                                  match.captured(3).toDouble()
                            : 0;
}

// The flat-contour assignments of the file as "task number/resource number" with their stretches
// of work to do and work done.
QHash<QString, std::vector<FileStretch>> flatAssignmentStretches(const QByteArray &bytes) {
    // Reads the file in one pass. A parse error also ends the loop, and what was read up to then
    // is still used.
    QXmlStreamReader xml(bytes);
    // Assignments name their task and resource by UID, while the project looks them up by number.
    // These maps lead from UID to ID, the number used in the result's keys.
    QHash<int, int> taskIds, resourceIds;
    struct Read {
        QHash<QString, QString> fields;
        std::vector<FileStretch> stretches;
    };
    std::vector<Read> assignments;
    // The names of the open elements, at most three deep: the root, a list, and one record of it
    // such as a task or an assignment.
    QStringList path;
    Read current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            // A child of a record is read here through its end tag and never enters the path.
            // Pushing it as well would leave the path one level too deep, since its end is not
            // seen by the loop.
            if (path.size() == 3) {
                if (path[2] == QLatin1String("Assignment") && name == QLatin1String("TimephasedData")) {
                    QHash<QString, QString> phase;
                    // Each readElementText consumes one child with its end tag, so this loop stops
                    // at the end of the TimephasedData element itself.
                    while (xml.readNextStartElement())
                        phase[xml.name().toString()] = xml.readElementText();
                    const int type = phase.value(QStringLiteral("Type")).toInt();
                    // Only these two types are kept as stretches; the other phases of the
                    // assignment are read past.
                    if (type == 1 || type == 2) {
                        const auto at = [&](const char *key) {
                            // The file's times are relabelled as UTC without changing the clock
                            // reading, to match the grid's column starts.
                            QDateTime t = QDateTime::fromString(phase.value(QLatin1String(key)), Qt::ISODate);
                            return QDateTime(t.date(), t.time(), Qt::UTC);
                        };
                        current.stretches.push_back({at("Start"), at("Finish"), isoSeconds(phase.value(QStringLiteral("Value")))});
                    }
                    continue;
                }
                // Children with elements of their own are taken as plain text. Without this option
                // the reader would raise an error on them and parsing would end early.
                current.fields[name] = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            // A new record starts empty at depth three, so no field of the one before can leak
            // into it.
            path << name;
            if (path.size() == 3)
                current = Read();
        } else if (xml.isEndElement()) {
            // The record is complete when its own end tag comes, and its name is still the last
            // entry of the path, so it must be stored before that entry is removed.
            if (path.size() == 3) {
                const int uid = current.fields.value(QStringLiteral("UID")).toInt();
                const int id = current.fields.value(QStringLiteral("ID")).toInt();
                if (path[2] == QLatin1String("Task"))
                    taskIds.insert(uid, id);
                else if (path[2] == QLatin1String("Resource"))
                    resourceIds.insert(uid, id);
                else if (path[2] == QLatin1String("Assignment"))
                    assignments.push_back(current);
            }
            path.removeLast();
        }
    }
    QHash<QString, std::vector<FileStretch>> flat;
    // UIDs are resolved only after the whole file has been read, so the order of tasks, resources
    // and assignments in it does not matter.
    for (const Read &read : assignments) {
        // A missing contour reads as 0 and counts as flat. Other contours do not spread their work
        // evenly, so the proportional split used by the test would not hold for them.
        if (read.fields.value(QStringLiteral("WorkContour")).toInt() != 0 || read.stretches.empty())
            continue;
        // A UID without a record becomes -1 in the key instead of 0, which could be taken for a
        // real number.
        const int task = taskIds.value(read.fields.value(QStringLiteral("TaskUID")).toInt(), -1);
        const int resource = resourceIds.value(read.fields.value(QStringLiteral("ResourceUID")).toInt(), -1);
        flat.insert(QStringLiteral("%1/%2").arg(task).arg(resource), read.stretches);
    }
    return flat;
}

// The file's own phased data, spread over each stretch's working hours on the assignment's
// calendar, gives the Work of each day of a flat-contour assignment.
TEST_F(UsageTimesValues, FlatContourDaysEqualTheFilesPhasedData) {
    const QString file = QStringLiteral("mspdi/mspditimephased.xml");
    if (!importPlan(file))
        GTEST_SKIP() << testDataSkipReason(testDataDir() + QLatin1Char('/') + file);
    // importPlan has set path, so the same file is read a second time here, past the importer, as
    // an independent source of the expected values.
    const auto flat = flatAssignmentStretches(readFile(path));
    ASSERT_FALSE(flat.isEmpty());
    auto model = dayGrid<CTaskUsageTimesModel>({WorkSection});
    int compared = 0;
    for (auto it = flat.begin(); it != flat.end(); ++it) {
        const QStringList numbers = it.key().split(QLatin1Char('/'));
        const ITask *task = project().GetTaskByNumber(numbers[0].toInt());
        const IResource *resource = project().GetResourceByNumber(numbers[1].toInt());
        if (!task || !resource)
            continue;
        const IAssignment *assignment = project().GetAssignmentOf(task->GetID(), resource->GetID());
        if (!assignment)
            continue;
        const ICalendar *calendar = assignment->GetCalendar();
        // Binds a sheet of just this assignment, so its Work is grid row 0 in each pass.
        bind(*model, {{UsageAssignmentRow, assignment->GetID()}});
        // Days run from the first stretch's start to the last one's finish, both included, which
        // relies on the stretches standing in time order in the file.
        const QDate first = it.value().front().start.date();
        model->setFirstColumnStart(first.startOfDay(Qt::UTC));
        const int days = int(first.daysTo(it.value().back().finish.date())) + 1;
        model->setColumnCount(days);
        for (int c = 0; c < days; ++c) {
            const QDateTime d0 = model->columnStart(c), d1 = model->columnStart(c + 1);
            double expected = 0;
            for (const FileStretch &stretch : it.value()) {
                // The stretch's work is shared out by working time: 16 hours of work over two
                // 8-hour days give each day 57600 * 28800 / 57600 = 28800 seconds. The day is
                // first cut to the stretch; a day outside it has from at or after to, and a
                // stretch without working time is skipped, which also avoids dividing by zero.
                const double span = double(calendar->workTimeBetween(stretch.start, stretch.finish).value());
                const QDateTime from = std::max(d0, stretch.start), to = std::min(d1, stretch.finish);
                if (span > 0 && from < to)
                    expected += stretch.seconds * double(calendar->workTimeBetween(from, to).value()) / span;
            }
            // A hundredth of an hour is 36 seconds, so the limit of 37 lets the last digit of the
            // cell's text be off by one.
            EXPECT_NEAR(secondsOf(model->index(0, c).data()), expected, 37.0)
                << qPrintable(it.key()) << " day " << qPrintable(d0.date().toString(Qt::ISODate));
        }
        ++compared;
    }
    // Assignments that could not be found again in the plan were skipped above, so at least four
    // real comparisons are demanded.
    EXPECT_GT(compared, 3);
}

}  // namespace

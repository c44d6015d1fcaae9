// The resource graph's values: labels, zoom, the units profile and peak units, work, cost and
// overallocation per period, the running maxima and the queued layout change, on documents made
// here and on the shared plans.

#include "ResourceGraphFixture.h"

#include "engine/ScheduleEngine.h"
#include "model/ICalendar.h"
#include "ui/TimeScale.h"
#include "views/timephased/graph/ResourceGraphTableDelegat.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>

#include <cmath>

namespace kvt::test {
namespace {

// Reads the resource graph's table model through its display data and checks the numbers against
// hand-made schedules and imported plans. Rows 0 and 1 of the model carry the upper and lower
// scale labels, row 2 the record the bar is drawn from and row 3 its text. A test first builds or
// imports a document, then creates a model on it and sets resource, field and time unit before
// reading. Reading a cell can also raise the running maxima, so the order of reads matters. The
// delegate tests at the end need no document: they paint or measure records filled in by hand.
struct GraphModel {
    // A start without a time is enough, because graphAt falls back to midnight of the date and
    // only the date is passed on.
    explicit GraphModel(IDocument *document, const char *start = "2027-01-04", int columns = 50)
        : model(nullptr, document, graphAt(start).date(), columns) {}
    CResourceGraphTableModel model;
};

TEST(ResourceGraphModelTest, WithoutAResourceTheValueRowsAreEmptyAndTheLabelsStay) {
    GraphDocument doc;
    GraphModel graph(doc.document.get());
    CResourceGraphTableModel &model = graph.model;
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 50);
    for (int row : {2, 3}) {
        const DelegatData value = cell(model, row, 0);
        EXPECT_TRUE(value.text.isEmpty());
        EXPECT_EQ(value.value, 0.0f);
        EXPECT_EQ(value.limit, 0.0f);
        EXPECT_EQ(value.scaleMax, 0.0f);
    }
    // Monday 4 January 2027 carries the date above its short day name.
    EXPECT_EQ(cell(model, 0, 0).text, QDate(2027, 1, 4).toString(Qt::TextDate));
    // Column 1 is Tuesday 5 January, where the upper row stays empty although the lower row goes
    // on.
    EXPECT_EQ(cell(model, 0, 1).text, QString());
    EXPECT_EQ(cell(model, 1, 0).text, QLocale().dayName(1, QLocale::ShortFormat));
    EXPECT_EQ(cell(model, 1, 0).timeUnit, 86400);
    // Other roles and a failed conversion give the default record.
    const DelegatData other = DelegatData::fromVariant(model.index(1, 0).data(Qt::ToolTipRole));
    // The default record already has 86400 as its time unit, so only the empty text tells it apart
    // from the filled label cell read above.
    EXPECT_EQ(other.timeUnit, 86400);
    EXPECT_TRUE(other.text.isEmpty());
    EXPECT_EQ(DelegatData::fromVariant(QVariant(5)).timeUnit, 86400);
    EXPECT_STREQ(QMetaType::fromType<DelegatData>().name(), "DelegatData");
}

TEST(ResourceGraphModelTest, ZoomConvertsTheColumnCountByNominalLengthsToAtLeastFifty) {
    GraphDocument doc;
    struct Case {
        int from, to, columns, expected;
    };
    // Months count as 28 days here: 400 weeks give 100 months and 50 months give 200 weeks.
    const Case cases[] = {
        {TimeScaleStep::Day, TimeScaleStep::Hour, 50, 1200},    // 50 x 24
        {TimeScaleStep::Day, TimeScaleStep::Week, 50, 50},      // 7, raised to the minimum
        {TimeScaleStep::Day, TimeScaleStep::Week, 700, 100},    // floor(700 / 7)
        {TimeScaleStep::Week, TimeScaleStep::Month, 400, 100},  // a month is four weeks
        {TimeScaleStep::Month, TimeScaleStep::Week, 50, 200},
        {TimeScaleStep::Hour, TimeScaleStep::Day, 1210, 50},    // floor(1210 / 24) = 50
        {TimeScaleStep::Day, TimeScaleStep::Day, 60, 60},
    };
    for (const Case &c : cases) {
        GraphModel graph(doc.document.get(), "2027-01-04", c.columns);
        graph.model.SetTimeUnit(c.from);
        // The model starts in days, so the switch to the first unit has already converted the
        // count. For the week to month case 400 became floor(400 / 7) = 57, and this call puts 400
        // back before the conversion under test.
        graph.model.SetColumnCount(c.columns);
        const int before = graph.model.columnCount();
        // The spy is attached after the setup so that the setup's own count changes are not
        // recorded.
        QSignalSpy counts(&graph.model, &CResourceGraphTableModel::ColumnCountChanged);
        graph.model.SetTimeUnit(c.to);
        EXPECT_EQ(graph.model.columnCount(), c.expected) << c.from << " -> " << c.to << " from " << before;
        // A conversion that ends at the same count is silent: 50 days become 7 weeks, are raised
        // to 50 again, and no signal is expected.
        EXPECT_EQ(counts.size(), graph.model.columnCount() != before ? 1 : 0);
    }
    GraphModel graph(doc.document.get());
    graph.model.SetTimeUnit(12345);  // unknown: ignored
    EXPECT_EQ(graph.model.TimeUnit(), TimeScaleStep::Day);
}

TEST(ResourceGraphModelTest, WeekLabelsShowTheYearOnlyAtWeekNumbersDivisibleByTen) {
    GraphDocument doc;
    GraphModel graph(doc.document.get(), "2027-01-04", 60);
    // The 60 day columns become 8 weeks, raised to 50, so the loop runs over ISO weeks 1 to 50 and
    // the last label stands in the last column.
    graph.model.SetTimeUnit(TimeScaleStep::Week);
    QStringList labelled;
    for (int column = 0; column < graph.model.columnCount(); ++column)
        if (!cell(graph.model, 0, column).text.isEmpty())
            labelled << cell(graph.model, 1, column).text + QLatin1Char('=') + cell(graph.model, 0, column).text;
    EXPECT_EQ(labelled.join(QLatin1Char(',')), QStringLiteral("10=2027,20=2027,30=2027,40=2027,50=2027"));
    // Column 9 is week 10. The unit must differ from the default record's 86400, which shows that
    // the model really fills it in.
    EXPECT_EQ(cell(graph.model, 0, 9).timeUnit, TimeScaleStep::Week);
    // Quarter and half-year labels.
    const QDateTime may(QDate(2027, 5, 1), QTime(0, 0), Qt::UTC);
    // 1 May lies in the second quarter and the first half-year. The upper label is empty for Q2
    // but carries the year for H1.
    EXPECT_EQ(CResourceGraphTableModel::LowerScaleLabel(TimeScaleStep::Quarter, may), QStringLiteral("Q2"));
    EXPECT_EQ(CResourceGraphTableModel::UpperScaleLabel(TimeScaleStep::Quarter, may), QString());
    EXPECT_EQ(CResourceGraphTableModel::LowerScaleLabel(TimeScaleStep::HalfYear, may), QStringLiteral("H1"));
    EXPECT_EQ(CResourceGraphTableModel::UpperScaleLabel(TimeScaleStep::HalfYear, may), QStringLiteral("2027"));
    EXPECT_EQ(CResourceGraphTableModel::LowerScaleLabel(TimeScaleStep::Year, may), QStringLiteral("2027"));
}

// Two 100 % assignments that overlap on Tuesday; a third task runs over a weekend.
struct OverlapDocument : GraphDocument {
    // The resource is made first because the assignments need it. The tasks are not linked to each
    // other, so each stays at its own start and the first two can overlap.
    OverlapDocument() {
        anna = resource("Anna");
        ITask *first = task("First", 16, "2027-01-04 08:00");   // Mon and Tue
        ITask *second = task("Second", 16, "2027-01-05 08:00");  // Tue and Wed
        ITask *weekend = task("Weekend", 16, "2027-01-15 08:00");  // Fri and Mon
        assign(first, anna);
        assign(second, anna);
        assign(weekend, anna);
    }
    IResource *anna = nullptr;
};

TEST(ResourceGraphModelTest, OverlappingAssignmentsAddUpAndDaysOffHaveNoPeak) {
    OverlapDocument doc;
    GraphModel graph(doc.document.get());
    CResourceGraphTableModel &model = graph.model;
    model.SetResourceId(doc.anna->GetID());
    // The index is the number of days since Monday 4 January: 1 is the Tuesday with 100 + 100, 11
    // is Friday the 15th, 12 and 13 are the weekend, and 14 is Monday the 18th.
    const float peaks[] = {100, 200, 100, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 100};
    for (int column = 0; column < 15; ++column) {
        const DelegatData value = cell(model, 2, column);
        EXPECT_FLOAT_EQ(value.value, peaks[column]) << "day " << column;
        // A day without work still shows "0% ", unlike the empty text of a graph without a
        // resource. The trailing space is part of the text.
        EXPECT_EQ(cell(model, 3, column).text, QString::number(peaks[column], 'g', 6) + QStringLiteral("% "));
    }
    // The weekend lies inside the last assignment's step, yet the days are off.
    float inForce = 0;
    // The profile is a list of steps in time order, so the last one not later than Saturday noon
    // gives the units in force then. It is 100 while the peak of column 12 is 0, so the peak must
    // also ask the calendar.
    for (const auto &[at, units] : model.UnitsProfile())
        if (at <= graphAt("2027-01-16 12:00"))
            inForce = units;
    EXPECT_FLOAT_EQ(inForce, 100.0f);
    EXPECT_FLOAT_EQ(model.UnitsScaleMax(), 200.0f);
    // The resource's own maximum units stay at 100 and become the limit of the bar, while the
    // scale grows to the highest step, 200.
    EXPECT_FLOAT_EQ(model.MaxUnits(), 100.0f);
    EXPECT_FLOAT_EQ(cell(model, 2, 1).limit, 100.0f);
    EXPECT_FLOAT_EQ(cell(model, 2, 1).scaleMax, 200.0f);
    // The tasks ask for 08:00, but the calendar's working day begins at 09:00, so the first step
    // falls there. The last step is the end of the weekend task: 8 hours on Friday, then 8 on
    // Monday until 18:00.
    EXPECT_EQ(model.ProfileFirstDate().toString(Qt::ISODate).toStdString(), "2027-01-04T09:00:00Z");
    EXPECT_EQ(model.ProfileLastDate().toString(Qt::ISODate).toStdString(), "2027-01-18T18:00:00Z");
    // A week holds the highest step of its days.
    model.SetTimeUnit(TimeScaleStep::Week);
    EXPECT_FLOAT_EQ(cell(model, 2, 0).value, 200.0f);
    // The second week holds only the Friday of the weekend task; its Monday belongs to column 2.
    EXPECT_FLOAT_EQ(cell(model, 2, 1).value, 100.0f);
}

TEST(ResourceGraphModelTest, WorkAndOverallocationFollowTheResourceCalendar) {
    OverlapDocument doc;
    GraphModel graph(doc.document.get());
    CResourceGraphTableModel &model = graph.model;
    model.SetResourceId(doc.anna->GetID());
    model.SetDisplayField(RGF_Work);
    EXPECT_FLOAT_EQ(cell(model, 2, 0).value, 8.0f);
    // Both assignments work the full Tuesday, 8 + 8 hours. The limit checked below is 8 hours at
    // the resource's 100 %.
    EXPECT_FLOAT_EQ(cell(model, 2, 1).value, 16.0f);
    EXPECT_EQ(cell(model, 3, 1).text, QStringLiteral("16h "));
    // The capacity of a working day at the units scale (200 %) is 16 hours.
    EXPECT_FLOAT_EQ(cell(model, 2, 1).scaleMax, 16.0f);
    EXPECT_FLOAT_EQ(cell(model, 2, 1).limit, 8.0f);
    model.SetDisplayField(RGF_Overallocation);
    EXPECT_FLOAT_EQ(cell(model, 2, 0).value, 0.0f);
    // Tuesday's 16 hours less the 8 of the limit leave 8; Monday's 8 less 8 leave 0.
    EXPECT_FLOAT_EQ(cell(model, 2, 1).value, 8.0f);
    EXPECT_EQ(cell(model, 3, 0).text, QStringLiteral("0h "));
    // A limit of 0 makes the delegate paint the whole bar red, as the delegate's test cases show.
    EXPECT_FLOAT_EQ(cell(model, 2, 1).limit, 0.0f);
    EXPECT_FLOAT_EQ(cell(model, 2, 1).scaleMax, 8.0f);
}

TEST(ResourceGraphModelTest, CostPerUseFallsOnTheTaskStartDateOnly) {
    GraphDocument doc;
    IResource *bob = doc.resource("Bob");
    // With no hourly rate, the cost per use is the only cost left in the cells.
    doc.engine().editResourceStandardRate(bob->GetID(), 0.0);
    doc.engine().editResourceCostPerUse(bob->GetID(), 10.0);
    ITask *midweek = doc.task("Midweek", 16, "2027-01-06 08:00");  // Wednesday and Thursday
    doc.assign(midweek, bob);
    GraphModel graph(doc.document.get());
    CResourceGraphTableModel &model = graph.model;
    model.SetResourceId(bob->GetID());
    model.SetDisplayField(RGF_Cost);
    // The columns below are counted from this date, Wednesday being column 2, so the test stops
    // here if the schedule put the task elsewhere.
    ASSERT_EQ(midweek->GetStart().date(), QDate(2027, 1, 6));
    EXPECT_FLOAT_EQ(cell(model, 2, 2).value, 10.0f);
    EXPECT_FLOAT_EQ(cell(model, 2, 3).value, 0.0f);
    EXPECT_FLOAT_EQ(cell(model, 2, 0).value, 0.0f);
    // The week starts on Monday, not on the task's start: no cost per use in it.
    model.SetTimeUnit(TimeScaleStep::Week);
    EXPECT_FLOAT_EQ(cell(model, 2, 0).value, 0.0f);
    // In hours the start's own hour carries it once.
    model.SetTimeUnit(TimeScaleStep::Day);
    // The count grew with the zoom: 50 weeks, 350 days, 8400 hours. Fifty hour columns would end
    // on Wednesday at 02:00, before the task starts.
    model.SetTimeUnit(TimeScaleStep::Hour);
    double sum = 0;
    for (int column = 0; column < model.columnCount(); ++column)
        sum += cell(model, 2, column).value;
    // The cost must fall into exactly one hour; a second hour carrying it would give 20.
    EXPECT_DOUBLE_EQ(sum, 10.0);
}

TEST(ResourceGraphModelTest, RunningMaximaStayAcrossFieldsAndResources) {
    GraphDocument doc;
    IResource *rich = doc.resource("Rich");
    IResource *poor = doc.resource("Poor");
    // The division turns an hourly rate into one per second, the unit the fixture also uses for
    // durations. Both resources work 8 hours, so the day of one costs ten times that of the other.
    doc.engine().editResourceStandardRate(rich->GetID(), 100.0 / 3600.0);
    doc.engine().editResourceStandardRate(poor->GetID(), 10.0 / 3600.0);
    doc.assign(doc.task("Big", 8, "2027-01-04 08:00"), rich);
    doc.assign(doc.task("Small", 8, "2027-01-04 08:00"), poor);
    GraphModel graph(doc.document.get());
    CResourceGraphTableModel &model = graph.model;
    model.SetResourceId(rich->GetID());
    model.SetDisplayField(RGF_Cost);
    const float richDay = cell(model, 2, 0).value;
    // With a cost of zero the comparisons below would prove nothing.
    ASSERT_GT(richDay, 0.0f);
    EXPECT_FLOAT_EQ(model.CostMax(), richDay);
    model.SetDisplayField(RGF_Work);
    // The result is not needed: the read itself could touch the maxima, and the cost maximum must
    // survive it.
    cell(model, 2, 0);
    EXPECT_FLOAT_EQ(model.CostMax(), richDay);
    model.SetResourceId(poor->GetID());
    model.SetDisplayField(RGF_Cost);
    const DelegatData poorDay = cell(model, 2, 0);
    EXPECT_LT(poorDay.value, richDay);
    // The scale still comes from the other resource's day, so bars of different resources can be
    // compared by height. The limit equals the scale, which keeps a cost bar entirely blue.
    EXPECT_FLOAT_EQ(poorDay.scaleMax, richDay);
    EXPECT_FLOAT_EQ(poorDay.limit, richDay);
}

TEST(ResourceGraphModelTest, DataPostsOneQueuedLayoutChangeAndNeverThrows) {
    OverlapDocument doc;
    GraphModel graph(doc.document.get());
    CResourceGraphTableModel &model = graph.model;
    model.SetResourceId(doc.anna->GetID());
    model.SetDisplayField(RGF_Work);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    for (int column = 0; column < model.columnCount(); ++column)
        cell(model, 2, column);
    // A layout change sent from inside data would make a view lay itself out again while it is
    // still reading cells, so it has to wait for the event loop.
    EXPECT_EQ(layouts.size(), 0) << "no layout change inside data";
    QCoreApplication::processEvents();
    // However many of the 50 reads raised a maximum, they share a single posted change.
    EXPECT_EQ(layouts.size(), 1);
    // A later read that raises nothing posts nothing.
    cell(model, 2, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(layouts.size(), 1);
    // A resource the project no longer knows is shown as none.
    model.SetResourceId(DBOID(987654));
    EXPECT_NO_THROW(cell(model, 2, 0));
    EXPECT_TRUE(cell(model, 3, 0).text.isEmpty());
    // The profile of the earlier resource must be gone too, not only the cell texts.
    EXPECT_FALSE(model.ProfileFirstDate().isValid());
}

TEST(ResourceGraphModelTest, StartAndColumnChangesAnnounceThemselvesOnce) {
    GraphDocument doc;
    GraphModel graph(doc.document.get());
    CResourceGraphTableModel &model = graph.model;
    QSignalSpy starts(&model, &CResourceGraphTableModel::StartDateChanged);
    QSignalSpy counts(&model, &CResourceGraphTableModel::ColumnCountChanged);
    // Setting the values the model already has must stay silent, or views that listen would
    // refresh for nothing.
    model.SetStartDate(graphAt("2027-01-04"));
    model.SetColumnCount(50);
    EXPECT_EQ(starts.size(), 0);
    EXPECT_EQ(counts.size(), 0);
    model.MoveStartDateBack();
    EXPECT_EQ(model.StartDate(), graphAt("2027-01-03"));
    model.SetColumnCount(51);
    EXPECT_EQ(starts.size(), 1);
    EXPECT_EQ(counts.size(), 1);
    // Negative columns are allowed and count back from the start, which is now 3 January.
    EXPECT_EQ(model.PeriodStart(-1), graphAt("2027-01-02"));
    model.SetTimeUnit(TimeScaleStep::Month);
    // Periods follow the calendar, unlike the zoom's four-week months: two months after 3 January
    // is 3 March, whereas 56 days would end on 28 February. The start is not moved to the first of
    // the month.
    EXPECT_EQ(model.PeriodStart(2), graphAt("2027-03-03"));
}

// --- shared plans ---------------------------------------------------------------------------------------

class ResourceGraphPlanTest : public ImportedPlan {};

TEST_F(ResourceGraphPlanTest, ColumnWorkEqualsTheAssignmentsOwnReadingInDaysAndHours) {
    // This must come before any use of the document, which is null until the plan has been
    // imported.
    SKIP_WITHOUT_PLAN("mspdi/mspditimephased.xml");
    CResourceGraphTableModel model(nullptr, document.get(), QDate(2008, 11, 17), 60);
    // The order sets the column counts: 60 days, then 1440 hours, then floor(1440 / 168) = 8
    // weeks, raised to 50.
    for (int unit : {TimeScaleStep::Day, TimeScaleStep::Hour, TimeScaleStep::Week}) {
        model.SetTimeUnit(unit);
        for (IResource *resource : project().GetResourcesList()) {
            if (!resource || resource->GetID() == DBOID(1))
                continue;
            model.SetResourceId(resource->GetID());
            model.SetDisplayField(RGF_Work);
            for (int column = 0; column < model.columnCount(); ++column) {
                double expected = 0;
                // The expected value is summed from the assignments without the model's help. A
                // column ends where the next one starts, so no work is lost or counted twice
                // between them.
                for (IAssignment *assignment : resource->GetAssignments())
                    expected += assignment->GetWorkInRange(model.PeriodStart(column), model.PeriodStart(column + 1));
                // The assignments give seconds and the cell hours. The tolerance of 3.6 seconds
                // allows for the cell's float value.
                ASSERT_NEAR(cell(model, 2, column).value, expected / 3600.0, 1e-3)
                    << resource->GetName().toStdString() << " unit " << unit << " column " << column;
            }
        }
    }
}

TEST_F(ResourceGraphPlanTest, PeaksOfOneHundredFiftyAndNightShifts) {
    SKIP_WITHOUT_PLAN("mspdi/mspditimephased.xml");
    CResourceGraphTableModel model(nullptr, document.get(), QDate(2008, 11, 17), 60);
    IResource *busy = resourceNamed(QStringLiteral("Resource 33"));
    ASSERT_NE(busy, nullptr);
    model.SetResourceId(busy->GetID());
    // Thursday 20 November 2008 is column 3: the 150 % assignment starts there.
    EXPECT_FLOAT_EQ(cell(model, 2, 3).value, 150.0f);
    EXPECT_FLOAT_EQ(model.UnitsScaleMax(), 150.0f);
    EXPECT_FLOAT_EQ(cell(model, 2, 3).limit, 100.0f);
    EXPECT_FLOAT_EQ(cell(model, 2, 0).value, 0.0f);
    // A night-shift resource works at 23:00 and not at noon.
    IResource *night = resourceNamed(QStringLiteral("Resource 9"));
    ASSERT_NE(night, nullptr);
    model.SetResourceId(night->GetID());
    model.SetTimeUnit(TimeScaleStep::Hour);
    // Column 72 is midnight of Thursday the 20th; the 60 days have become 1440 hour columns, so
    // the whole day is in range.
    const int day = 3 * 24;
    EXPECT_FLOAT_EQ(cell(model, 2, day + 23).value, 100.0f);
    EXPECT_FLOAT_EQ(cell(model, 2, day + 12).value, 0.0f);
    EXPECT_EQ(cell(model, 1, day + 23).text, QStringLiteral("23"));
    // In hours the upper row puts the date on the midnight column.
    EXPECT_EQ(cell(model, 0, day).text, QDate(2008, 11, 20).toString(Qt::TextDate));
}

// --- the delegate ---------------------------------------------------------------------------------------

class DelegatDataModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex & = QModelIndex()) const override { return 4; }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex &index, int role) const override {
        // Cells outside the bar row give a default record rather than an empty variant.
        return role == Qt::DisplayRole && index.row() == 2 ? bar.toVariant() : DelegatData().toVariant();
    }
    DelegatData bar;
};

// The bar row painted into a white image 40 x 105: the rows of each colour along the bar's middle.
struct PaintedBar {
    int blueRows = 0;
    int redRows = 0;
};

PaintedBar paintBar(const DelegatData &data) {
    DelegatDataModel model;
    model.bar = data;
    CResourceGraphTableDelegat delegate;
    QImage image(40, 105, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are counted.
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 40, 105);
        delegate.paint(&painter, option, model.index(2, 0));
    }
    PaintedBar painted;
    for (int y = 0; y < image.height(); ++y) {
        // Only pure blue and pure red are counted, so a blended or antialiased edge would be
        // missed and the height would come out too small.
        const QColor edge = image.pixelColor(3, y);  // the bar's left edge
        if (edge == QColor(0, 0, 255))
            ++painted.blueRows;
        else if (edge == QColor(255, 0, 0))
            ++painted.redRows;
    }
    return painted;
}

TEST(ResourceGraphDelegatTest, BarHeightsSplitAtTheLimit) {
    struct Case {
        float limit, scaleMax, value;
        int allocated, over;
    };
    // A cell 105 high has 100 usable pixels.
    const Case cases[] = {
        {100, 200, 150, 50, 25},  // above the limit: blue to it, red above
        {100, 200, 100, 50, 0},   // exactly the limit: blue only
        {100, 200, 50, 25, 0},
        {0, 8, 4, 0, 50},         // no limit (overallocation): all of it red
        {100, 0, 50, 0, 0},       // no scale: no bar
        {100, 200, 0, 0, 0},
    };
    for (const Case &c : cases) {
        DelegatData data;
        data.limit = c.limit;
        data.scaleMax = c.scaleMax;
        data.value = c.value;
        // The start value -1 cannot be a height, so a result left unset fails the check.
        int allocated = -1;
        int over = -1;
        // For 150 of 200 with the limit at 100, the blue part is 100 x 100 / 200 = 50 pixels and
        // the red part 50 x 100 / 200 = 25.
        CResourceGraphTableDelegat::barHeights(data, 105, allocated, over);
        EXPECT_EQ(allocated, c.allocated) << c.value << "/" << c.limit << "/" << c.scaleMax;
        EXPECT_EQ(over, c.over) << c.value << "/" << c.limit << "/" << c.scaleMax;
        const PaintedBar painted = paintBar(data);
        // Along the bar's left edge each part's outline is as high as the part.
        EXPECT_EQ(painted.blueRows, c.allocated) << c.value;
        EXPECT_EQ(painted.redRows, c.over) << c.value;
    }
}

TEST(ResourceGraphDelegatTest, ScaleLinesAreAtLeastOneHundredPixelsApartAndAnnounced) {
    DelegatData data;
    data.limit = 100;
    data.scaleMax = 200;
    double limitOffset = 0;
    EXPECT_DOUBLE_EQ(CResourceGraphTableDelegat::scaleStep(data, 105, limitOffset), 100);  // 50 / 4 raised
    EXPECT_DOUBLE_EQ(limitOffset, 50);
    // Of 1605 pixels 1600 are usable, which puts the limit at 800. A quarter of that is above the
    // minimum of 100 and is taken as it is.
    EXPECT_DOUBLE_EQ(CResourceGraphTableDelegat::scaleStep(data, 1605, limitOffset), 200);  // 800 / 4
    data.limit = 0;
    // Without a limit the minimum of 100 does not apply: the step is 10, and the offset left by
    // the call before is set back to 0.
    EXPECT_DOUBLE_EQ(CResourceGraphTableDelegat::scaleStep(data, 105, limitOffset), 10);
    EXPECT_DOUBLE_EQ(limitOffset, 0);

    DelegatDataModel model;
    model.bar = data;
    CResourceGraphTableDelegat delegate;
    QSignalSpy announced(&delegate, &CResourceGraphTableDelegat::ScaleLineParametersChanged);
    QImage image(40, 300, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    // The cell starts at 30 and not at 0, so the announced top cannot match by accident.
    option.rect = QRect(0, 30, 40, 105);
    delegate.paint(&painter, option, model.index(2, 0));
    // The neighbouring column has the same record, height and top, so painting it must not
    // announce the lines again.
    delegate.paint(&painter, option, model.index(2, 1));
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.at(0).at(2).toInt(), 105);
    EXPECT_EQ(announced.at(0).at(3).toInt(), 30);
}

}  // namespace
}  // namespace kvt::test

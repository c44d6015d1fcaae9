/*
 * Checks how numbered task fields and project values become the texts a sheet shows. The fixture
 * fills a project with fake tasks, and a test changes their public members, the configuration or
 * the document and reads a field again through text(), which passes the field number, the
 * hide-unset and raw switches and an option on to taskFieldText(). Nothing is prepared between a
 * change and the next read, so the order of statements inside a test matters. Links refer to tasks
 * by ID while the texts show task numbers, so the two are kept different on purpose.
 */
#include "FieldFakes.h"

#include "CalendarFixture.h"
#include "fields/DocumentLinkText.h"
#include "fields/TaskFieldText.h"
#include "model/Project.h"
#include "storage/Currency.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

class CFakeResource : public CNotBuiltIResource {
public:
    CFakeResource(int id, QString name, EResourceType type, QString label = {})
        : m_id(id), m_name(std::move(name)), m_type(type), m_label(std::move(label)) {}
    // GetID() and GetName() return references, so the values must live in members and not in
    // temporaries.
    const DBOID &GetID() const override { return m_id; }
    const QString &GetName() const override { return m_name; }
    EResourceType GetType() const override { return m_type; }
    QString GetMaterialLabel() const override { return m_label; }

private:
    DBOID m_id;
    QString m_name;
    EResourceType m_type;
    QString m_label;
};

// Holds the resource by plain pointer, so a test must declare its resources before the assignments
// that use them. Units are hundredths: 100 is one full unit.
class CFakeAssignment : public CNotBuiltIAssignment {
public:
    CFakeAssignment(IResource *resource, double units) : m_resource(resource), m_units(units) {}
    IResource *GetResource() const override { return m_resource; }
    double GetUnits() const override { return m_units; }

private:
    IResource *m_resource;
    double m_units;
};

// UTC keeps the expected dates free of the machine's time zone and daylight saving.
QDateTime utc(int y, int mo, int d, int h, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); }

// A project summary task (ID 1, number 0) and four tasks numbered 1 to 4 (IDs 2 to 5); task 1 is
// the one whose fields are read. The document has a configuration and a "Standard" calendar 1
// under the project calendar 2.
class TaskFieldTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        summary = addTask(1, 0);
        // The ID is the number plus one, so tasks[2] has ID 3. The link tests rely on this offset.
        for (int number = 1; number <= 4; ++number)
            tasks[number] = addTask(number + 1, number);
        summary->start = utc(2024, 3, 4, 9);
        summary->finish = utc(2024, 4, 26, 18);
        // An alias of tasks[1], so a change through either name is seen by both.
        task = tasks[1];
        task->parent = summary;
        task->name = QStringLiteral("Design");
        task->cost = 1234.5;
        task->remainingCost = 100;
        task->fixedCost = 50;
        // 144000 s are 40 h of work, which is also five days of 28800 s.
        task->work = Duration(144000);
        task->actualWork = Duration(28800);
        task->duration = Duration(5 * 28800);
        task->start = utc(2024, 3, 4, 9);
        task->finish = utc(2024, 3, 8, 18);
        task->constraintType = ETaskConstraintType::MustStartOn;
        task->effortDriven = true;
        // The variances are stored here and not computed from the baseline. They are in place even
        // while the task has no baseline, which lets the tests tell a hidden value from a missing
        // one.
        task->startVariance = Duration(-28800);
        task->finishVariance = Duration(3600);
        task->workVariance = Duration(7200);
        task->costVariance = 234.5;
        task->totalSlack = Duration(-3600);

        Calendar::CalendarLookup lookup = [this](const DBOID &id) { return project.GetCalendar(id); };
        auto *standard = new Calendar(lookup);
        standard->setID(DBOID(1));
        standard->setName(QStringLiteral("Standard"));
        auto *projectCalendar = new Calendar(lookup);
        projectCalendar->setID(DBOID(2));
        // Calendar 2 refers to its base by ID, and the lookup finds calendar 1 in the project.
        // Field 0x6007 shows that base's name.
        projectCalendar->assignBaseCalendarID(DBOID(1));
        projectCalendar->setName(QStringLiteral("Plan calendar"));
        project.calendars().add(standard);
        project.calendars().add(projectCalendar);
        project.setCalendarID(DBOID(2));

        document.project = &project;
        document.config = &config;
    }

    // The project gets the same object that is returned, so later changes through the pointer show
    // up in what the project's tasks say.
    CFieldTask *addTask(int id, int number) {
        auto *t = new CFieldTask;
        t->id = DBOID(id);
        t->number = number;
        t->name = QStringLiteral("Task %1").arg(number);
        project.tasks().add(t);
        return t;
    }

    // The figures fit the values from SetUp(): 144000 - 136800 is the work variance of 7200 s, and
    // 1234.5 - 1000 is the cost variance of 234.5.
    void giveBaseline() {
        task->baselineStart = utc(2024, 3, 1, 9);
        task->baselineFinish = utc(2024, 3, 7, 18);
        task->baselineWork = Duration(136800);
        task->baselineCost = 1000;
    }

    // The default option is an invalid QVariant, which stands for "no option". Its address is
    // valid for the length of the call.
    QString text(int field, bool hideUnset = true, bool raw = false, const QVariant &option = {}) {
        return taskFieldText(field, task, &document, hideUnset, &option, raw);
    }
    // Expected amounts go through the same formatter and configuration, so a test pins down which
    // amount is shown and not how a currency looks.
    QString money(double value) { return FormatCurrencyValue(&config, value); }

    CProject project{nullptr};
    CMapConfig config;
    CFakeDocument document;
    CFieldTask *summary = nullptr;
    // Index 0 stays null; the index equals the number given in SetUp().
    CFieldTask *tasks[5] = {};
    CFieldTask *task = nullptr;
};

TEST_F(TaskFieldTextTest, NullTaskAndUnhandledFieldsAreEmpty) {
    const QVariant none;
    // ASSERT ends the test at the first wrong field instead of reporting thousands of them.
    for (int field = 0; field <= 0x8000; ++field)
        ASSERT_TRUE(taskFieldText(field, nullptr, &document, false, &none, false).isEmpty()) << field;
    // Hiding is switched off, so an empty text here means that the number has no text at all, not
    // that its value was suppressed.
    for (int field : {0, 2, 20, 21, 28, 4096, 4149, 8193, 8194, 8210, 12289, 12296, 0x5000, 0x501D, 0x6009, 0x7003})
        EXPECT_TRUE(text(field, false).isEmpty()) << field;
}

// Every task field, read as a sheet reads it, for a task without and with a baseline.
TEST_F(TaskFieldTextTest, SheetTextsWithoutAndWithBaseline) {
    // A row with two equal texts states that the field does not depend on the baseline; an empty
    // first text states that the field is hidden without one.
    struct Row {
        int field;
        QString noBaseline, withBaseline;
    };
    // Dates without a format of their own take the document's (its default without a setting).
    const QString start = task->start.toString(QStringLiteral("dd.MM.yyyy h:mm:ss"));
    const QString baselineStart = utc(2024, 3, 1, 9).toString(QStringLiteral("dd.MM.yyyy h:mm:ss"));
    const QString baselineFinish = utc(2024, 3, 7, 18).toString(QStringLiteral("dd.MM.yyyy h:mm:ss"));
    // Durations are divided by their unit: 28800 s of actual work are 8 h, 5 * 28800 s of duration
    // are 5 days, and a baseline work of 136800 s is 136800 / 28800 = 4.75 days.
    const QList<Row> rows = {
        {1, "1", "1"},
        {3, "Design", "Design"},
        {4, money(1234.5), money(1234.5)},
        {5, money(100), money(100)},
        {6, "", ""},  // zero cost hidden
        {7, "8 Hr(s)", "8 Hr(s)"},
        {12, "0 Hr(s)", "0 Hr(s)"},  // zero work is a value
        {17, "0 Day(s)", "0 Day(s)"},
        {19, "Prorated", "Prorated"},
        {22, start, start},
        {24, "5 Day(s)", "5 Day(s)"},
        {26, "40 Hr(s)", "40 Hr(s)"},
        {4097, "Yes", "Yes"},
        {4098, "Must start on", "Must start on"},
        {4099, "", ""},
        {4100, "500", "500"},
        {4101, "No", "No"},
        {4103, "0", "0"},
        {4106, money(50), money(50)},
        {4107, "", baselineStart},
        {4108, "", baselineFinish},
        {4109, "", "-1 Day(s)"},  // ahead of the baseline: a negative variance, shown
        {4110, "", "1 Hr(s)"},
        {4111, "", "4.75 Day(s)"},
        {4112, "", "2 Hr(s)"},
        {4113, "", money(1000)},
        {4114, "", money(234.5)},
        {4117, "0", "0"},
        {4121, "Yes", "Yes"},
        {4133, "", ""},
        {4136, "", ""},
        {4138, "", ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(text(row.field), row.noBaseline) << row.field;
    // Must stay between the two loops, because the first one needs the task without a baseline.
    giveBaseline();
    for (const Row &row : rows)
        EXPECT_EQ(text(row.field), row.withBaseline) << row.field;
}

// With hiding off, the stored variances appear without a baseline. Baseline work and cost that
// were never set read as -1 and are shown as such, and the negative slack of -3600 s appears as -1
// hour.
TEST_F(TaskFieldTextTest, WithoutHideUnsetTheGettersShow) {
    EXPECT_EQ(text(4109, false), QStringLiteral("-1 Day(s)"));
    EXPECT_EQ(text(4110, false), QStringLiteral("1 Hr(s)"));
    EXPECT_EQ(text(4112, false), QStringLiteral("2 Hr(s)"));
    EXPECT_EQ(text(4111, false), QStringLiteral("-1 Sec(s)"));
    EXPECT_EQ(text(4113, false), money(-1));
    EXPECT_EQ(text(4114, false), money(234.5));
    EXPECT_EQ(text(6, false), money(0));
    EXPECT_EQ(text(4133, false), QStringLiteral("-1 Hr(s)"));
}

TEST_F(TaskFieldTextTest, ADatelessStartOrFinishConstraintShowsAsSoonAsPossible) {
    // Such a constraint constrains nothing: the text says what the schedule does; the raw form
    // keeps the stored code.
    for (const ETaskConstraintType type :
         {ETaskConstraintType::StartNoEarlierThan, ETaskConstraintType::StartNoLaterThan,
          ETaskConstraintType::FinishNoEarlierThan, ETaskConstraintType::FinishNoLaterThan}) {
        // The same assertions run for four types, so the trace names the type that failed.
        SCOPED_TRACE(int(type));
        task->constraintType = type;
        task->constraintDate = QDateTime();
        EXPECT_EQ(text(4098, false), QStringLiteral("As Soon As Possible"));
        EXPECT_EQ(text(4098, false, true), QString::number(int(type)));
        // With a date the constraint takes effect and gets a text of its own; the test asks only
        // that it differs.
        task->constraintDate = utc(2024, 3, 4, 9);
        EXPECT_NE(text(4098, false), QStringLiteral("As Soon As Possible"));
    }
    // The fallback covers the four "no earlier" and "no later" types. Other types keep their own
    // text without a date.
    task->constraintDate = QDateTime();
    task->constraintType = ETaskConstraintType::MustFinishOn;
    EXPECT_EQ(text(4098, false), QStringLiteral("Must finish on"));
    task->constraintType = ETaskConstraintType::AsLateAsPossible;
    EXPECT_EQ(text(4098, false), QStringLiteral("As Late As Possible"));
}

TEST_F(TaskFieldTextTest, RawForms) {
    task->accrual = EAccrueAtType::Prorated;
    EXPECT_EQ(text(19, false, true), QStringLiteral("3"));
    // A code with no known text gives an empty string, while the raw form still shows the number.
    task->constraintType = static_cast<ETaskConstraintType>(9);
    EXPECT_EQ(text(4098, false, false), QString());
    EXPECT_EQ(text(4098, false, true), QStringLiteral("9"));
    task->accrual = static_cast<EAccrueAtType>(0);
    EXPECT_EQ(text(19, false, false), QString());
    EXPECT_EQ(text(24, false, true), QStringLiteral("144000"));
    // The raw cost is a plain number without currency, just as the raw duration above is in
    // seconds.
    EXPECT_EQ(text(4, false, true), FormatNumber(&config, 1234.5));
    EXPECT_EQ(text(22, false, true), task->start.toString(Qt::TextDate));
    // A format option has no effect on the raw form of a date.
    EXPECT_EQ(text(22, false, true, QStringLiteral("yyyy")), task->start.toString(Qt::TextDate));
}

TEST_F(TaskFieldTextTest, OptionsSumCostsHideZerosAndFormatDates) {
    // The option's meaning depends on the field: true hides a zero for 4117, sums the subtree for
    // cost field 4, and a string is a date format for 22.
    task->percentComplete = 0;
    EXPECT_EQ(text(4117, true, false, true), QString());
    EXPECT_EQ(text(4117, true, false, false), QStringLiteral("0"));
    EXPECT_EQ(text(22, true, false, QStringLiteral("yyyy-MM-dd hh:mm")), QStringLiteral("2024-03-04 09:00"));

    // Costs summed over the subtree: task 1 holds tasks 2 and 3, and task 3 holds task 4.
    tasks[2]->cost = 10;
    tasks[3]->cost = 20;
    tasks[4]->cost = 0.25;
    task->children = {tasks[2], tasks[3]};
    // Task 4 sits two levels down, so the sum has to descend past the direct children: 1234.5 + 10
    // + 20 + 0.25 = 1264.75.
    tasks[3]->children = {tasks[4]};
    EXPECT_EQ(text(4, true, false, true), money(1264.75));
    EXPECT_EQ(text(4, true, false), money(1234.5));
}

TEST_F(TaskFieldTextTest, EstimatedTasksMarkTheirDurationsAndWork) {
    task->estimated = true;
    EXPECT_EQ(text(24), QStringLiteral("5 Day(s)?"));
    EXPECT_EQ(text(26), QStringLiteral("40 Hr(s)?"));
    // An elapsed day has 24 hours instead of 8, so 144000 / 86400 gives 1.67. The question mark
    // stays behind the unit.
    task->durationFormat = DurationType(EDurationType::ElapsedDay);
    EXPECT_EQ(text(24), QStringLiteral("1.67 EDay(s)?"));
}

TEST_F(TaskFieldTextTest, LinkFields) {
    TaskLink toTwelve, toThree, toFive, toThreeAgain, unknown;
    // New numbers make ID and number differ: ID 3 now shows as 12 and ID 4 as 3. The names keep
    // the old numbers, hence "Task 2" below.
    tasks[2]->number = 12;
    tasks[3]->number = 3;
    tasks[4]->number = 5;
    toTwelve.PredecessorID = DBOID(3);
    toTwelve.LinkType = TaskLink::StartToStart;
    toTwelve.Lag = -3600;
    toThree.PredecessorID = DBOID(4);
    toFive.PredecessorID = DBOID(5);
    toThreeAgain.PredecessorID = DBOID(4);
    unknown.PredecessorID = DBOID(99);  // a dangling link shows nothing rather than failing
    task->predecessors = {&toTwelve, &toThree, nullptr, &toFive, &toThreeAgain, &unknown};
    // Numbers are sorted by value, since as text "12" would come first. The second link to 3 is
    // merged, and the null entry is skipped.
    EXPECT_EQ(text(4136), QStringLiteral("3;5;12"));
    // Fields 4139 to 4142 describe the first predecessor in list order, which is the link to 12,
    // not the lowest number.
    EXPECT_EQ(text(4139), QStringLiteral("12"));
    EXPECT_EQ(text(4140), QStringLiteral("Task 2"));
    EXPECT_EQ(text(4141), QStringLiteral("Start-to-Start (SS)"));
    EXPECT_EQ(text(4141, true, true), QStringLiteral("2"));
    // A negative lag counts as unset when hiding is on.
    EXPECT_EQ(text(4142), QString());
    EXPECT_EQ(text(4142, false), QStringLiteral("-1 Hr(s)"));
    EXPECT_EQ(text(4142, false, true), QStringLiteral("-3600"));

    TaskLink successor;
    successor.SuccessorID = DBOID(99);
    task->successors = {&successor};
    EXPECT_EQ(text(4137), QString());
    EXPECT_EQ(text(4143), QString());
    // The task holds a pointer to this link, so changing it in place is enough for the next read.
    successor.SuccessorID = DBOID(5);
    successor.Lag = 2 * 28800;
    EXPECT_EQ(text(4137), QStringLiteral("5"));
    EXPECT_EQ(text(4144), QStringLiteral("Task 4"));
    EXPECT_EQ(text(4145), QStringLiteral("Finish-to-Start (FS)"));
    EXPECT_EQ(text(4146), QStringLiteral("2 Day(s)"));

    task->successors = {nullptr};
    EXPECT_EQ(text(4143), QString());
    // Without a project the IDs cannot be resolved to tasks, so the list is empty although the
    // links are still there.
    document.project = nullptr;
    EXPECT_EQ(text(4136), QString());
}

TEST_F(TaskFieldTextTest, ResourceNames) {
    CFakeResource placeholder(1, QStringLiteral("Unassigned"), EResourceType::Work);
    CFakeResource welder(2, QStringLiteral("Welder"), EResourceType::Work);
    CFakeResource crane(3, QStringLiteral("Crane"), EResourceType::Work);
    CFakeResource cement(4, QStringLiteral("Cement"), EResourceType::Material, QStringLiteral("t"));
    CFakeResource sand(5, QStringLiteral("Sand"), EResourceType::Material);
    CFakeAssignment a1(&placeholder, 100), a2(&welder, 49.6), a3(&crane, 100), a4(&cement, 250), a5(&sand, 1000);
    task->assignments = {&a1, &a2, &a3, &a4, &a5};
    // Names are sorted and the placeholder is left out. Work units are rounded percentages that
    // vanish at 100, so 49.6 gives 50%. Material units are divided by 100 and followed by the
    // label if there is one: 250 gives "2.5 t", 1000 gives "10".
    EXPECT_EQ(text(4138), QStringLiteral("Cement [2.5 t];Crane;Sand [10];Welder [50%]"));
}

TEST_F(TaskFieldTextTest, DocumentLinksAreRewrittenByTheRegisteredRewrite) {
    task->hyperlink = QStringLiteral("#{1234}");
    EXPECT_EQ(text(13), QStringLiteral("#{1234}"));
    setDocumentLinkRewrite([](const QString &link) { return link.startsWith(QLatin1Char('#')) ? QStringLiteral("#Gantt") : link; });
    EXPECT_EQ(text(13), QStringLiteral("#Gantt"));
    EXPECT_EQ(text(14), QString());  // empty texts are not rewritten
    // The rewrite is registered outside the fixture and would carry over into later tests, so it
    // is taken back here. The checks above are EXPECTs, so a failure does not skip this line.
    setDocumentLinkRewrite({});
}

TEST_F(TaskFieldTextTest, MissingDocumentGivesEmptyCosts) {
    const QVariant none;
    // Calls the function directly because text() passes the fixture's document.
    EXPECT_EQ(taskFieldText(4, task, nullptr, false, &none, false), QString());
    document.config = nullptr;
    EXPECT_EQ(text(4, false), QString());
    EXPECT_EQ(text(3, false), QStringLiteral("Design"));  // plain fields need no document
}

TEST_F(TaskFieldTextTest, ProjectValues) {
    EXPECT_EQ(text(0x6000, false), QString());
    EXPECT_EQ(text(0x6003, false), summary->start.toString(QStringLiteral("dd.MM.yyyy h:mm:ss")));
    // The setting is read on each call, so inserting it changes the very next text, for project
    // dates and task dates alike.
    config.values.insert(QStringLiteral("date_time_format"), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(text(0x6003, false), summary->start.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(text(22, false), task->start.toString(QStringLiteral("yyyy-MM-dd")));
    // An empty format counts as no setting, so the default format returns.
    config.values.insert(QStringLiteral("date_time_format"), QString());
    EXPECT_EQ(text(22, false), task->start.toString(QStringLiteral("dd.MM.yyyy h:mm:ss")));
    config.values.remove(QStringLiteral("date_time_format"));
    // Without a configuration Qt's text form stays.
    {
        IConfig *kept = document.config;
        document.config = nullptr;
        EXPECT_EQ(text(22, false), task->start.toString(Qt::TextDate));
        // The checks further down need the configuration again.
        document.config = kept;
    }
    EXPECT_EQ(text(0x6004, false, false, QStringLiteral("dd.MM.yyyy")), QStringLiteral("26.04.2024"));
    // The project holds five tasks; the project summary is not counted.
    EXPECT_EQ(text(0x6006, false), QStringLiteral("4"));
    EXPECT_EQ(text(0x6005, false), QStringLiteral("0"));  // no resources, not even the placeholder
    EXPECT_EQ(text(0x6007, false), QStringLiteral("Standard"));
    EXPECT_EQ(text(0x6008, false), QStringLiteral("Plan"));
    EXPECT_EQ(text(0x7001, false), QStringLiteral("1440"));
    EXPECT_EQ(text(0x7002, false), QStringLiteral("10080"));
    EXPECT_EQ(text(0x7000, false, false, QStringLiteral("yyyy")), QString::number(QDate::currentDate().year()));
    // Quoted text in a Qt date format is copied literally, so this result does not depend on the
    // clock.
    config.values.insert(QStringLiteral("date_time_format"), QStringLiteral("'now'"));
    EXPECT_EQ(text(0x7000, false), QStringLiteral("now"));

    project.setCalendarID(DBOID(1));  // a base calendar has no base of its own
    EXPECT_EQ(text(0x6007, false), QString());
    document.project = nullptr;
    for (int field : {0x6001, 0x6002, 0x6003, 0x6004, 0x6005, 0x6006, 0x6007})
        EXPECT_EQ(text(field, false), QString()) << field;
    EXPECT_EQ(projectValueText(0x6008, nullptr, false, nullptr, false), QString());
    // 3 is a task field number, which is not a project value.
    EXPECT_EQ(projectValueText(3, &document, false, nullptr, false), QString());
}

}  // namespace

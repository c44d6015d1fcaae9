// The three grid edits on an imported plan: typed work, actual work and actual overtime of an
// assignment in one day column write the period, are one undo step each, undo and redo, and
// survive a save and reopen; refused texts write nothing.

#include "UsageGridFixture.h"

#include "model/ICalendar.h"
#include "views/timephased/TaskUsageTimesModel.h"

using namespace kvt::test;

namespace {

class UsageGridEdits : public UsageGridDocument {
protected:
    // Finds a 100 % assignment of a plain task without actual work, with a working day column
    // after its first day that has a full day of work, and binds a day grid of Work, Act. Work
    // and Actual Over.Work to its row; false when the plan has none.
    bool bindAssignmentGrid() {
        for (int number = 1; number <= project().GetLastTaskNumber(); ++number) {
            const ITask *task = project().GetTaskByNumber(number);
            if (!task || task->IsSummary() || task->IsMilestone())
                continue;
            for (const IAssignment *a : task->GetAssignments()) {
                if (a->GetUnits() != 100 || a->GetActualWork().value() != 0 ||
                    a->GetResource()->GetType() == EResourceType::Material || a->GetResourceID() == DBOID(1))
                    continue;
                const ICalendar *calendar = a->GetCalendar();
                for (QDate day = a->GetStart().date().addDays(1); day < a->GetFinish().date(); day = day.addDays(1)) {
                    const Duration hours = calendar->workTimeBetween(day.startOfDay(Qt::UTC), day.addDays(1).startOfDay(Qt::UTC));
                    if (hours.value() >= 6 * 3600 &&
                        a->GetWorkInRange(day.startOfDay(Qt::UTC), day.addDays(1).startOfDay(Qt::UTC)) == double(hours.value())) {
                        assignmentId = a->GetID();
                        firstDay = a->GetStart().date();
                        column = int(firstDay.daysTo(day));
                        dayHours = hours.value();
                        makeModel();
                        return true;
                    }
                }
            }
        }
        return false;
    }
    void makeModel() {
        model = std::make_unique<CTaskUsageTimesModel>(nullptr, document.get(), firstDay, 40);
        for (int kind : {WorkSection, ActualWorkSection, ActualOvertimeWorkSection})
            model->addDetailSection(kind, true);
        bind(*model, {{UsageAssignmentRow, assignmentId}});
    }
    QModelIndex cell(int kind, int at) { return model->index(kind == WorkSection ? 0 : kind == ActualWorkSection ? 1 : 2, at); }
    QString text(int kind, int at) {
        settle();
        return model->data(cell(kind, at)).toString();
    }
    IAssignment *assignment() { return project().GetAssignment(assignmentId); }

    DBOID assignmentId;
    QDate firstDay;
    int column = 0;
    qint64 dayHours = 0;
    std::unique_ptr<CTaskUsageTimesModel> model;
};

#define SKIP_WITHOUT_PLAN()                                                                                    \
    if (!importPlan(QStringLiteral("mspdi/mspditimephased.xml")))                                              \
        GTEST_SKIP() << testDataSkipReason(testDataDir() + QLatin1Char('/') + QStringLiteral("mspdi/mspditimephased.xml"));       \
    ASSERT_TRUE(bindAssignmentGrid()) << "no plain 100 % assignment with a full working day"

TEST_F(UsageGridEdits, TypedWorkIsOneUndoStepAndSurvivesReopening) {
    SKIP_WITHOUT_PLAN();
    const QString before = text(WorkSection, column);
    ASSERT_EQ(before, CBaseUsageTimesModel::hoursText(double(dayHours)).toString());
    const double total = double(assignment()->GetWork().value());

    // The current value and refused texts write nothing.
    for (const char *refused : {"abc", "-1", "inf", "nan", "", "1e400"}) {
        EXPECT_FALSE(model->setData(cell(WorkSection, column), QString::fromUtf8(refused))) << refused;
        EXPECT_EQ(undoStack().count(), 0) << refused;
    }
    EXPECT_FALSE(model->setData(cell(WorkSection, column), before));
    EXPECT_EQ(undoStack().count(), 0);

    ASSERT_TRUE(model->setData(cell(WorkSection, column), QStringLiteral("4h")));
    EXPECT_EQ(undoStack().count(), 1);
    EXPECT_EQ(text(WorkSection, column), QStringLiteral("4.00h"));
    EXPECT_NEAR(double(assignment()->GetWork().value()), total - double(dayHours - 4 * 3600), 1.0);
    undoStack().undo();
    EXPECT_EQ(text(WorkSection, column), before);
    undoStack().redo();
    EXPECT_EQ(text(WorkSection, column), QStringLiteral("4.00h"));

    // 0 removes the period's work: one more step.
    ASSERT_TRUE(model->setData(cell(WorkSection, column + 0), QStringLiteral("0")));
    EXPECT_EQ(undoStack().count(), 2);
    EXPECT_EQ(text(WorkSection, column), QString());
    undoStack().undo();
    EXPECT_EQ(text(WorkSection, column), QStringLiteral("4.00h"));

    saveAndReopen();
    makeModel();
    EXPECT_EQ(text(WorkSection, column), QStringLiteral("4.00h"));
}

// Each way a typed Work value changes the period is one undo step: less work, more within the
// day, more than the day holds (the day is filled), and more on the last day (the assignment
// finishes later).
TEST_F(UsageGridEdits, EveryWorkEditIsOneStep) {
    SKIP_WITHOUT_PLAN();
    struct Step {
        const char *typed;
        qint64 shownSeconds;  // -1: the whole working day
    } const steps[] = {{"3", 3 * 3600}, {"6h", 6 * 3600}, {"20", -1}, {"1", 3600}};
    int count = 0;
    for (const Step &step : steps) {
        ASSERT_TRUE(model->setData(cell(WorkSection, column), QString::fromUtf8(step.typed))) << step.typed;
        EXPECT_EQ(undoStack().count(), ++count) << step.typed;
        const double shown = step.shownSeconds < 0 ? double(dayHours) : double(step.shownSeconds);
        EXPECT_EQ(text(WorkSection, column), CBaseUsageTimesModel::hoursText(shown).toString()) << step.typed;
        // More than the day holds fills it and says how much it holds.
        EXPECT_EQ(model->takeRefusal().contains(QStringLiteral("holds at most")), step.shownSeconds < 0) << step.typed;
    }
    // The day full already: the same amount again says so and adds no step.
    ASSERT_TRUE(model->setData(cell(WorkSection, column), QStringLiteral("20")));
    EXPECT_EQ(text(WorkSection, column), CBaseUsageTimesModel::hoursText(double(dayHours)).toString());
    EXPECT_FALSE(model->setData(cell(WorkSection, column), QStringLiteral("20")));
    EXPECT_TRUE(model->takeRefusal().contains(QStringLiteral("holds at most")));
    EXPECT_EQ(undoStack().count(), ++count);
    ASSERT_TRUE(model->setData(cell(WorkSection, column), QStringLiteral("1")));
    EXPECT_EQ(undoStack().count(), ++count);
    EXPECT_EQ(text(WorkSection, column), QStringLiteral("1.00h"));
    // The last working day: more than it holds now moves the finish later.
    const QDateTime finish = assignment()->GetFinish();
    const int last = int(firstDay.daysTo(finish.date()));
    ASSERT_LT(last, 40);
    const double lastDay = secondsOf(model->data(cell(WorkSection, last)));
    const ICalendar *calendar = assignment()->GetCalendar();
    const double dayTime = double(calendar->workTimeBetween(finish.date().startOfDay(Qt::UTC),
                                                             finish.date().addDays(1).startOfDay(Qt::UTC)).value());
    ASSERT_LE(lastDay + 3600, dayTime) << "the last day is full";
    const QString typed = QString::number((lastDay + 3600) / 3600.0);
    ASSERT_TRUE(model->setData(cell(WorkSection, last), typed));
    EXPECT_EQ(undoStack().count(), ++count);
    EXPECT_NEAR(secondsOf(QVariant(text(WorkSection, last))), lastDay + 3600, 37.0);
    EXPECT_GT(assignment()->GetFinish(), finish);
    for (int i = 0; i < count; ++i)
        undoStack().undo();
    EXPECT_EQ(text(WorkSection, column), CBaseUsageTimesModel::hoursText(double(dayHours)).toString());
    EXPECT_EQ(assignment()->GetFinish(), finish);
}

TEST_F(UsageGridEdits, TypedActualWorkAndOvertimeAreOneStepEachAndSurviveReopening) {
    SKIP_WITHOUT_PLAN();
    ASSERT_EQ(text(ActualWorkSection, 0), QString());
    // Actual work on the first day: the progress moves two working hours into it.
    ASSERT_TRUE(model->setData(cell(ActualWorkSection, 0), QStringLiteral("2")));
    EXPECT_EQ(undoStack().count(), 1);
    EXPECT_EQ(text(ActualWorkSection, 0), QStringLiteral("2.00h"));
    EXPECT_EQ(assignment()->GetActualWork().value(), 2 * 3600);
    for (const char *refused : {"x", "-3", "inf"})
        EXPECT_FALSE(model->setData(cell(ActualWorkSection, 0), QString::fromUtf8(refused))) << refused;
    EXPECT_EQ(undoStack().count(), 1);

    // Actual overtime: stored as typed, and cut to the period's working time.
    ASSERT_TRUE(model->setData(cell(ActualOvertimeWorkSection, column), QStringLiteral("1.5h")));
    EXPECT_EQ(undoStack().count(), 2);
    EXPECT_EQ(text(ActualOvertimeWorkSection, column), QStringLiteral("1.50h"));
    ASSERT_TRUE(model->setData(cell(ActualOvertimeWorkSection, column + 1 < 40 ? column : column), QStringLiteral("30")));
    EXPECT_EQ(undoStack().count(), 3);
    EXPECT_EQ(text(ActualOvertimeWorkSection, column), CBaseUsageTimesModel::hoursText(double(dayHours)).toString());
    EXPECT_FALSE(model->setData(cell(ActualOvertimeWorkSection, column), QStringLiteral("-1")));
    EXPECT_EQ(undoStack().count(), 3);
    undoStack().undo();
    EXPECT_EQ(text(ActualOvertimeWorkSection, column), QStringLiteral("1.50h"));

    saveAndReopen();
    makeModel();
    EXPECT_EQ(text(ActualWorkSection, 0), QStringLiteral("2.00h"));
    EXPECT_EQ(text(ActualOvertimeWorkSection, column), QStringLiteral("1.50h"));
}

TEST_F(UsageGridEdits, OnlyAssignmentRowsOfEditableKindsAreWritten) {
    SKIP_WITHOUT_PLAN();
    model->addDetailSection(CostSection, true);
    bind(*model, {{UsageAssignmentRow, assignmentId}, {UsageTaskRow, assignment()->GetTaskID()},
                  {UsageAssignmentRow, DBOID(99999)}});
    const int n = model->visibleDetailCount();
    EXPECT_FALSE(model->setData(model->index(2, column), QStringLiteral("5")));      // Cost
    EXPECT_FALSE(model->setData(model->index(n, column), QStringLiteral("5")));      // task row
    EXPECT_FALSE(model->setData(model->index(2 * n, column), QStringLiteral("5")));  // gone assignment
    EXPECT_FALSE(model->setData(model->index(0, column), QStringLiteral("5"), Qt::DisplayRole));
    EXPECT_EQ(undoStack().count(), 0);
}

}  // namespace

// The Gantt chart's bar labels show what the plan holds as soon as it changes: a percent complete
// typed in Task Information shows beside the task's bar and, rolled up, beside its summary's bar
// after OK, without saving and opening the plan again (the chart drawn again, as a chart made afresh
// draws it); Ctrl+Z and Ctrl+Shift+Z show the labels back and forth. A chart that shows the plan's
// start keeps showing it when a new label left of the first bars widens the chart: the labels are
// in sight at once, where the same plan saved and opened again shows them.

#include "tests/app/PlanSession.h"

#include "dialogs/objects/TaskInformationDlg.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttAbstractItem.h"
#include "views/gantt/GanttItemTypes.h"
#include "views/gantt/GanttTaskTextItem.h"
#include "views/gantt/IBaseGanttSceneUnit.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include "views/gantt/BaseGanttChartView.h"
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <optional>

#include <string>

using namespace kvt::test;

namespace {

// The chart's shown labels as "task number: text", sorted; labels without text are left out, and
// so are those not wholly within `within` when it is given.
QStringList shownBarLabels(PlanSession &session, const std::optional<QRectF> &within = std::nullopt) {
    QStringList labels;
    for (CBaseGanttAbstractItem *item : session.scene()->getItems()) {
        auto *label = dynamic_cast<CBaseGanttTaskTextItem *>(item);
        if (!label || item->type() != GanttItemType::Label || !label->isVisible() || label->toPlainText().isEmpty() ||
            (within && !within->contains(label->sceneBoundingRect())))
            continue;
        const ITask *task = session.project().GetTask(label->unit()->GetID());
        labels << QStringLiteral("%1: %2").arg(task ? task->GetNumber() : -1).arg(label->toPlainText());
    }
    labels.sort();
    return labels;
}

// The shown labels that lie wholly within the chart's viewport.
QStringList barLabelsInSight(PlanSession &session) {
    return shownBarLabels(session, session.chart()->mapToScene(session.chart()->viewport()->rect()).boundingRect());
}

// Task 1 made the summary of Tasks 2 and 3, as a user indents them.
void indentTasksTwoAndThree(PlanSession &session) {
    const int name = session.columnOf(ColumnType::Name);
    const auto rowOf = [&](int number) { return session.sheet()->modelRowOfTaskId(session.task(number)->GetID()); };
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(rowOf(2), name));
    PlanSession::settle();
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::ShiftModifier, session.cellCenter(rowOf(3), name));
    PlanSession::settle();
    ASSERT_TRUE(session.trigger("action_Outlining_Indent"));
    ASSERT_TRUE(session.task(1)->IsSummary());
}

// Selects the task's row, opens Task Information with its command, types the percent into
// Percent complete as a user reaches it (Tab selects its text) and clicks OK.
bool setPercentInTaskInformation(PlanSession &session, int taskNumber, int percent) {
    session.clickRowHeader(session.sheet()->modelRowOfTaskId(session.task(taskNumber)->GetID()));
    PlanSession::settle();
    QTest::qWait(150);
    bool typed = false;
    // The dialog is modal: the step runs from its own event loop once it is up.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<CTaskInformationDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        if (auto *editor = dialog->findChild<QSpinBox *>(QStringLiteral("spinBox"))) {
            editor->setFocus(Qt::TabFocusReason);
            QTest::qWait(150);
            QTest::keyClicks(editor, QString::number(percent));
            typed = true;
        }
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    poll.start(10);
    if (!session.trigger("action_Task_Information"))
        return false;
    return typed;
}

}  // namespace

TEST(ChartLabelsSession, APercentCompleteFromTaskInformationShowsOnTheBarAndItsSummaryAtOnce) {
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    session.addTasksOfADay(3);
    // Tasks 2 and 3 go under Task 1, which becomes their summary.
    const int name = session.columnOf(ColumnType::Name);
    const auto rowOf = [&](int number) { return session.sheet()->modelRowOfTaskId(session.task(number)->GetID()); };
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(rowOf(2), name));
    PlanSession::settle();
    QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::ShiftModifier, session.cellCenter(rowOf(3), name));
    PlanSession::settle();
    ASSERT_TRUE(session.trigger("action_Outlining_Indent"));
    ASSERT_TRUE(session.task(1)->IsSummary());
    // The plan as the user comes back to it: saved and opened again.
    const QString path = session.dir.file(QStringLiteral("labels.kvt"));
    ASSERT_EQ(session.savedCopyDisagreement(path), "");
    ASSERT_TRUE(session.openPlan(path));
    const QStringList untouched = shownBarLabels(session);
    EXPECT_FALSE(untouched.join(QLatin1Char(',')).contains(QLatin1Char('%'))) << untouched.join(QLatin1Char(',')).toStdString();

    QTest::qWait(QApplication::doubleClickInterval() + 100);
    // The chart's viewport is drawn again once the step is done.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } paints;
    session.chart()->viewport()->installEventFilter(&paints);
    ASSERT_TRUE(setPercentInTaskInformation(session, 2, 50));
    PlanSession::settle();
    EXPECT_GT(paints.count, 0) << "the chart was not drawn again";
    ASSERT_EQ(session.task(2)->GetPercentComplete(), 50);
    const int rolledUp = session.task(1)->GetPercentComplete();
    ASSERT_GT(rolledUp, 0);

    // The labels at once, as the plan holds them and as a chart made afresh draws them.
    const QStringList shown = shownBarLabels(session);
    EXPECT_TRUE(shown.contains(QStringLiteral("2: 50 %"))) << shown.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("1: %1 %").arg(rolledUp))) << shown.join(QLatin1Char(',')).toStdString();
    const QImage live = session.chart()->viewport()->grab().toImage();
    session.scene()->rebuildItems();
    EXPECT_EQ(shownBarLabels(session), shown);
    session.chart()->viewport()->repaint();
    const QImage rebuilt = session.chart()->viewport()->grab().toImage();
    EXPECT_TRUE(live == rebuilt) << "the chart draws otherwise than a chart made afresh";

    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    PlanSession::settle();
    EXPECT_EQ(session.task(2)->GetPercentComplete(), 0);
    EXPECT_EQ(shownBarLabels(session), untouched);
    session.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    PlanSession::settle();
    EXPECT_EQ(shownBarLabels(session), shown);
}


// The ways a user sets a task's percent complete to 50.
struct HalfDoneStep {
    const char *name;
    bool (*run)(PlanSession &session, int taskNumber);
};

const HalfDoneStep kHalfDoneSteps[] = {
    {"Task Information", [](PlanSession &session, int number) { return setPercentInTaskInformation(session, number, 50); }},
    {"the 50 percent command",
     [](PlanSession &session, int number) {
         session.clickRowHeader(session.sheet()->modelRowOfTaskId(session.task(number)->GetID()));
         PlanSession::settle();
         QTest::qWait(150);
         return session.trigger("action_50_percent");
     }},
};

TEST(ChartLabelsSession, NewLabelsLeftOfTheFirstBarsAreInSightAsInThePlanOpenedAgain) {
    for (const HalfDoneStep &step : kHalfDoneSteps) {
        SCOPED_TRACE(step.name);
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        session.addTasksOfADay(3);
        indentTasksTwoAndThree(session);
        PlanSession::settle();
        QScrollBar *across = session.chart()->horizontalScrollBar();
        EXPECT_EQ(across->value(), across->minimum()) << "the chart does not show the plan's start";
        EXPECT_EQ(barLabelsInSight(session).join(QLatin1Char(',')).toStdString(), "");

        QTest::qWait(QApplication::doubleClickInterval() + 100);
        ASSERT_TRUE(step.run(session, 2));
        PlanSession::settle();
        ASSERT_EQ(session.task(2)->GetPercentComplete(), 50);
        const int rolledUp = session.task(1)->GetPercentComplete();
        ASSERT_GT(rolledUp, 0);
        const std::string expected = QStringLiteral("1: %1 %,2: 50 %").arg(rolledUp).toStdString();
        EXPECT_EQ(shownBarLabels(session).join(QLatin1Char(',')).toStdString(), expected);
        EXPECT_EQ(barLabelsInSight(session).join(QLatin1Char(',')).toStdString(), expected)
            << "the chart's start: " << across->minimum() << ", shown from " << across->value();

        const QString path = session.dir.file(QStringLiteral("half-done.kvt"));
        ASSERT_EQ(session.savedCopyDisagreement(path), "");
        ASSERT_TRUE(session.openPlan(path));
        PlanSession::settle();
        EXPECT_EQ(barLabelsInSight(session).join(QLatin1Char(',')).toStdString(), expected);
    }
}

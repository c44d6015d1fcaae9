// Work done stays where it was recorded while working time changes, on the real main window: a
// plan of a finished task, a task half done and its successor not started; then a day off added in
// Change Working Time inside the work done and one inside the work still to do, the project
// calendar chosen in Tools > Options, a resource's base calendar chosen in Resource Information,
// and a task's calendar chosen in Task Information. Each time the actual dates, the percentages,
// the actual work and the progress date the bar shows stay; the work still to do follows the new
// working time; one undo takes the change back; the sheet, the chart and a fresh load of the saved
// file agree with the plan. Progress recorded afterwards lets what was written down for it go.

#include "tests/app/ProgressSession.h"
#include "tests/dialogs/fields/DialogDriver.h"
#include "tests/support/DamagedDocuments.h"

#include "dialogs/objects/ResourceInformationDlg.h"
#include "dialogs/objects/TaskInformationDlg.h"
#include "dialogs/settings/OptionsDialogEx.h"
#include "fields/ColumnTypes.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/Task.h"
#include "ui/ViewIds.h"
#include "views/framework/document/MdiChild.h"
#include "views/gantt/BaseGanttChartView.h"
#include "views/gantt/BaseGanttScene.h"
#include "views/gantt/GanttChunkItem.h"
#include "views/gantt/GanttTaskItemEx.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/resource/ResourceSheetView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

using namespace kvt::test;

namespace {

constexpr int kDig = 1, kPour = 2, kCure = 3;

// Picks the entry of a list with the keys, as a user does: Home, then Down until it shows.
void pickWithKeys(QComboBox *list, const QString &entry) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int tries = 0; tries < list->count() && list->currentText() != entry; ++tries)
        QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentText(), entry);
}

class ProgressThroughWorkingTime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        path = session.dir.file(QStringLiteral("progress.kvt"));
    }

    // Dig, Pour and Cure of four days each, Cure linked after Pour, each worked by the resource
    // typed (none: nobody); Dig done, Pour half done.
    void typePlan(const QString &resource) {
        int row = 1;
        for (const char *name : {"Dig", "Pour", "Cure"}) {
            typeTask(session, row, QString::fromLatin1(name), QStringLiteral("4"));
            if (!resource.isEmpty())
                session.typeInto(row, session.columnOf(kResourceNamesColumn), resource, Qt::Key_Return);
            ++row;
        }
        ASSERT_NE(session.task(kCure), nullptr) << session.planRows().join(QLatin1Char(' ')).toStdString();
        ASSERT_GE(session.columnOf(kPredecessorsColumn), 0);
        session.typeInto(kCure, session.columnOf(kPredecessorsColumn), QStringLiteral("2"), Qt::Key_Return);
        ASSERT_EQ(session.task(kCure)->GetPredecessors().size(), 1);
        recordProgress(session, kDig, "action_100_percent");
        recordProgress(session, kPour, "action_50_percent");
        ASSERT_EQ(session.task(kDig)->GetPercentComplete(), 100);
        ASSERT_EQ(session.task(kPour)->GetPercentComplete(), 50);
        check("recorded");
        recorded = doneText();
        plan = PlanSession::planText(session.project()) + progressText(session.project());
        pourFinish = session.task(kPour)->GetFinish();
        cureStart = session.task(kCure)->GetStart();
        steps = session.undoStack().index();
    }

    // The recorded progress of Dig and Pour: percentages, actual dates, progress date, actual work.
    QStringList doneText() const { return progressText(session.project()).mid(0, 2); }

    // What was done stays: percentages, actual dates and work, and the date the bar shows progress to.
    void expectDoneKept(const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(doneText().join(QLatin1Char('\n')).toStdString(), recorded.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(session.task(kPour)->GetPercentComplete(), 50);
    }

    // The sheet, the chart and a fresh load agree with the plan.
    void check(const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(savedProgressDisagreement(session, path), "");
    }

    // One undo step for the change; Ctrl+Z brings the plan back as it was.
    void expectOneUndoRestores() {
        EXPECT_EQ(session.undoStack().index(), steps + 1) << "one step";
        session.sheet()->setFocus();
        while (session.undoStack().index() > steps)
            session.key(Qt::Key_Z, Qt::ControlModifier);
        PlanSession::settle();
        EXPECT_EQ((PlanSession::planText(session.project()) + progressText(session.project()))
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  plan.join(QLatin1Char('\n')).toStdString());
        check("undone");
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    }

    PlanSession session;
    QString path;
    QStringList recorded, plan;
    QDateTime pourFinish, cureStart;
    int steps = 0;
};

}  // namespace

TEST_F(ProgressThroughWorkingTime, ADayOffInsideTheWorkDoneOfATaskInProgressLeavesItsProgressWhereItWas) {
    typePlan(QStringLiteral("Ann"));
    ITask *pour = session.task(kPour);
    const QDateTime through = pour->GetProgressDate();
    const QDate inside = nextWeekday(pour->GetStart().date());
    ASSERT_LE(inside, through.date()) << "Pour's work done runs into a second working day";

    // Tools > Change Working Time: the day made nonworking.
    ASSERT_TRUE(addDayOff(session, QStringLiteral("Flood"), inside));
    ASSERT_TRUE(session.project().GetProjectCalendar()->isDayOff(inside));
    expectDoneKept("day off in the work done");
    // Nothing still to do lay on that day: Pour and its successor keep their dates.
    EXPECT_EQ(session.task(kPour)->GetFinish(), pourFinish);
    EXPECT_EQ(session.task(kCure)->GetStart(), cureStart);
    check("day off in the work done");

    // A day off in the work still to do moves only that work, and the successor with it.
    const QDate ahead = nextWeekday(through.date());
    ASSERT_LT(ahead, pourFinish.date());
    ASSERT_TRUE(addDayOff(session, QStringLiteral("Storm"), ahead));
    expectDoneKept("day off in the work to do");
    EXPECT_EQ(session.task(kPour)->GetFinish(), session.project().GetProjectCalendar()->addWorkTimeSpan(
                                                    pourFinish, Duration(8 * 3600), false))
        << "a working day later";
    EXPECT_GT(session.task(kCure)->GetStart(), cureStart);
    check("day off in the work to do");

    // Both days off undone at once brings the plan back; each was one step.
    EXPECT_EQ(session.undoStack().index(), steps + 2);
    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session.task(kPour)->GetFinish(), pourFinish);
    expectDoneKept("the second day off undone");
    expectOneUndoRestores();
}

TEST_F(ProgressThroughWorkingTime, AnotherProjectCalendarChosenInOptionsLeavesTheWorkDoneWhereItWas) {
    typePlan(QString());
    const QDateTime digFinish = session.task(kDig)->GetFinish();

    // Tools > Options, the Calendar tab: the project calendar "24Hours" picked from its list, OK.
    whenModal<COptionsDialogEx>([](COptionsDialogEx *dialog) {
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tbMainWidget"));
        QWidget *calendarTab = dialog->findChild<QWidget *>(QStringLiteral("tbCalendar"));
        auto *calendars = dialog->findChild<QComboBox *>(QStringLiteral("cbProjectCalendar"));
        auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!tabs || !calendarTab || !calendars || !box) {
            ADD_FAILURE() << "the Options dialog lacks its calendar tab";
            dialog->reject();
            return;
        }
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                          tabs->tabBar()->tabRect(tabs->indexOf(calendarTab)).center());
        EXPECT_EQ(tabs->currentWidget(), calendarTab);
        pickWithKeys(calendars, QStringLiteral("24Hours"));
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QAction *options = session.action("action_Tools_Options");
    ASSERT_TRUE(options && options->isEnabled());
    options->trigger();
    PlanSession::settle();
    ASSERT_EQ(session.project().GetProjectCalendar()->GetName(), QStringLiteral("24Hours"));

    // Dig stays done where it was; Pour's work to do runs round the clock from where it stopped.
    expectDoneKept("project calendar");
    EXPECT_EQ(session.task(kDig)->GetFinish(), digFinish);
    const QDateTime through = session.task(kPour)->GetProgressDate();
    EXPECT_EQ(session.task(kPour)->GetFinish(), through.addSecs(16 * 3600));
    EXPECT_LT(session.task(kCure)->GetStart(), cureStart);
    check("project calendar");
    expectOneUndoRestores();
}

TEST_F(ProgressThroughWorkingTime, AnotherBaseCalendarOfTheResourceLeavesTheWorkDoneWhereItWas) {
    typePlan(QStringLiteral("Ann"));
    const QDateTime digFinish = session.task(kDig)->GetFinish();

    // The resource sheet below the Gantt view: a double click on Ann's row opens Resource
    // Information, where "24Hours" is picked as her base calendar, OK.
    session.child()->showView(ViewId::ResourceSheetView, false);
    PlanSession::settle();
    auto *resources = session.child()->findChild<CResourceSheetView *>();
    ASSERT_NE(resources, nullptr);
    const CBaseTableModel *model = resources->tableModel();
    ASSERT_NE(model, nullptr);
    QModelIndex ann;
    for (int column = 0; column < resources->model()->columnCount() && !ann.isValid(); ++column)
        if (model->columnType(column) == ColumnType::Name && !resources->isColumnHidden(column))
            for (int row = 0; row < resources->model()->rowCount() && !ann.isValid(); ++row)
                if (resources->model()->index(row, column).data().toString() == QStringLiteral("Ann"))
                    ann = resources->model()->index(row, column);
    ASSERT_TRUE(ann.isValid());
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(ann).center());
    PlanSession::settle();
    bool shown = false;
    whenModal<CResourceInformationDlg>([&](CResourceInformationDlg *dialog) {
        shown = true;
        auto *calendars = dialog->findChild<QComboBox *>(QStringLiteral("calendarEditor"));
        auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!calendars || !box) {
            ADD_FAILURE() << "Resource Information lacks its calendar list";
            dialog->reject();
            return;
        }
        pickWithKeys(calendars, QStringLiteral("24Hours"));
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseDClick(resources->viewport(), Qt::LeftButton, Qt::NoModifier, resources->visualRect(ann).center());
    PlanSession::settle();
    ASSERT_TRUE(shown);

    expectDoneKept("base calendar");
    EXPECT_EQ(session.task(kDig)->GetFinish(), digFinish);
    const QDateTime through = session.task(kPour)->GetProgressDate();
    EXPECT_EQ(session.task(kPour)->GetFinish(), through.addSecs(16 * 3600));
    EXPECT_LT(session.task(kCure)->GetStart(), cureStart);
    check("base calendar");
    expectOneUndoRestores();
}

TEST_F(ProgressThroughWorkingTime, AnotherCalendarOfTheTaskLeavesItsWorkDoneWhereItWas) {
    typePlan(QString());

    // Pour's row selected, Project > Task Information, the Advanced page: "24Hours" picked as the
    // task's calendar, OK.
    session.clickRowHeader(session.sheet()->modelRowOfTaskId(session.task(kPour)->GetID()));
    bool shown = false;
    whenModal<CTaskInformationDlg>([&](CTaskInformationDlg *dialog) {
        shown = true;
        QTabBar *pages = dialog->tabWidget()->tabBar();
        auto *calendars = dialog->findChild<QComboBox *>(QStringLiteral("cbTaskCalendar"));
        auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!calendars || !box) {
            ADD_FAILURE() << "Task Information lacks its calendar list";
            dialog->reject();
            return;
        }
        QTest::mouseClick(pages, Qt::LeftButton, Qt::NoModifier,
                          pages->tabRect(CTaskInformationDlg::AdvancedPage).center());
        EXPECT_EQ(dialog->tabWidget()->currentIndex(), CTaskInformationDlg::AdvancedPage);
        pickWithKeys(calendars, QStringLiteral("24Hours"));
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QAction *information = session.action("action_Task_Information");
    ASSERT_TRUE(information && information->isEnabled());
    information->trigger();
    PlanSession::settle();
    ASSERT_TRUE(shown);
    ASSERT_EQ(session.task(kPour)->GetCalendar()->GetName(), QStringLiteral("24Hours"));

    expectDoneKept("task calendar");
    const QDateTime through = session.task(kPour)->GetProgressDate();
    EXPECT_EQ(session.task(kPour)->GetFinish(), through.addSecs(16 * 3600));
    EXPECT_LT(session.task(kCure)->GetStart(), cureStart);
    check("task calendar");
    expectOneUndoRestores();
}

TEST_F(ProgressThroughWorkingTime, ProgressRecordedAfterADayOffCarriesTheWrittenDownStopAlong) {
    typePlan(QStringLiteral("Ann"));
    const QDateTime through = session.task(kPour)->GetProgressDate();
    ASSERT_TRUE(addDayOff(session, QStringLiteral("Flood"), nextWeekday(session.task(kPour)->GetStart().date())));
    const auto *pour = static_cast<const CTask *>(session.task(kPour));
    EXPECT_EQ(pour->GetRecordedActualStop(), through) << "written down with the day off";
    expectDoneKept("day off");
    const QDateTime start = pour->GetStart();
    const QDateTime finish = pour->GetFinish();

    // Pour at 75 %: its work done reaches further, the stop with it; start and finish stay.
    const int dayOff = session.undoStack().index();
    recordProgress(session, kPour, "action_75_percent");
    pour = static_cast<const CTask *>(session.task(kPour));
    EXPECT_EQ(pour->GetPercentComplete(), 75);
    EXPECT_GT(pour->GetProgressDate(), through);
    EXPECT_EQ(pour->GetRecordedActualStop(), pour->GetProgressDate());
    EXPECT_EQ(pour->GetStart(), start);
    EXPECT_EQ(pour->GetFinish(), finish);
    check("75 percent");

    // Pour done: it finishes where it was to finish, nothing left to stop.
    recordProgress(session, kPour, "action_100_percent");
    pour = static_cast<const CTask *>(session.task(kPour));
    EXPECT_EQ(pour->GetPercentComplete(), 100);
    EXPECT_EQ(pour->GetFinish(), finish);
    EXPECT_EQ(pour->GetActualFinish(), finish);
    EXPECT_EQ(pour->GetRecordedActualStop(), QDateTime());
    check("done");

    // Undone, the stop is back and with it the work done where it was.
    session.sheet()->setFocus();
    while (session.undoStack().index() > dayOff)
        session.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(static_cast<const CTask *>(session.task(kPour))->GetRecordedActualStop(), through);
    expectDoneKept("progress undone");
    check("progress undone");
}

// A plan saved with a stop written down but no actual start (earlier builds left such files):
// Pour's progress dragged on the chart past the end of its bar lands, without a box. Its finish is
// stored with the start the task shows as its actual start, as a typed finish is, and the stop
// goes; the sheet, the chart and a fresh load of the saved file agree, and Ctrl+Z brings back the
// plan as opened.
TEST_F(ProgressThroughWorkingTime, ProgressDraggedToTheEndOfATaskWithAStopAndNoActualStartLands) {
    typePlan(QStringLiteral("Ann"));
    ASSERT_TRUE(addDayOff(session, QStringLiteral("Flood"), nextWeekday(session.task(kPour)->GetStart().date())));
    ASSERT_TRUE(static_cast<const CTask *>(session.task(kPour))->GetRecordedActualStop().isValid());
    const QString earlier = session.dir.file(QStringLiteral("earlier.kvt"));
    ASSERT_TRUE(session.child()->saveTo(earlier));
    editDocumentImage(earlier, QStringLiteral("UPDATE Tasks SET Actual_Start = NULL WHERE Task_Name = 'Pour';"));
    ASSERT_TRUE(session.openPlan(earlier));
    const auto *pour = static_cast<const CTask *>(session.task(kPour));
    ASSERT_FALSE(pour->GetRecordedActualStart().isValid());
    const QDateTime stop = pour->GetRecordedActualStop();
    ASSERT_TRUE(stop.isValid());
    const QDateTime start = pour->GetStart();
    const QDateTime finish = pour->GetFinish();
    const QString opened = (PlanSession::planText(session.project()) + progressText(session.project())).join(u'\n');

    // Pressed on the end of the work done the bar shows, dragged past the bar's right end.
    session.showBar(kPour);
    const QRect bar = session.barRect(kPour);
    ASSERT_FALSE(bar.isEmpty());
    const CBaseGanttTaskItemEx *item = session.scene()->getTaskItemByTaskId(pour->GetID());
    ASSERT_NE(item, nullptr);
    QRectF handle;
    for (const CBaseGanttChunkItemEx *segment : item->segments())
        if (!segment->progressHandle().isEmpty())
            handle = segment->progressHandle();
    ASSERT_FALSE(handle.isEmpty()) << "no end of the work done to press";
    const QPoint from = session.chart()->mapFromScene(handle.center());
    ASSERT_LT(from.x() + 4, bar.right());
    session.dragInChart(from, QPoint(bar.right() + 4, from.y()));
    PlanSession::settle();
    pour = static_cast<const CTask *>(session.task(kPour));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    EXPECT_EQ(pour->GetPercentComplete(), 100);
    EXPECT_EQ(pour->GetRecordedActualStart(), start);
    EXPECT_EQ(pour->GetRecordedActualFinish(), finish);
    EXPECT_EQ(pour->GetStart(), start);
    EXPECT_EQ(pour->GetFinish(), finish);
    EXPECT_FALSE(pour->GetRecordedActualStop().isValid());
    check("dragged to the end");

    session.sheet()->setFocus();
    session.key(Qt::Key_Z, Qt::ControlModifier);
    PlanSession::settle();
    pour = static_cast<const CTask *>(session.task(kPour));
    EXPECT_FALSE(pour->GetRecordedActualStart().isValid());
    EXPECT_EQ(pour->GetRecordedActualStop(), stop);
    EXPECT_EQ((PlanSession::planText(session.project()) + progressText(session.project())).join(u'\n').toStdString(),
              opened.toStdString());
}

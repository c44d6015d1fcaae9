// The first hour with a plan that records progress, played on the main window as a person plays
// it: tasks typed with their durations after Tab and their resources, progress set with the
// Tracking commands, a resource replaced in the Assign Resources window, a day off added in
// Change Working Time, the plan saved with Ctrl+S and opened again. After every step the sheet,
// the chart (against a full rebuild) and a fresh load of the saved file agree with the plan, and
// the work recorded stays as it was recorded.

#include "tests/app/ProgressSession.h"
#include "tests/app/UsageGridSession.h"

#include "fields/ColumnTypes.h"
#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/network/INetworkTaskItemModelTemplate.h"
#include "views/network/NetworkBoxTable.h"
#include "views/network/NetworkGraphTaskItem.h"
#include "views/network/NetworkTaskItemModel.h"
#include "views/network/NetworkTaskScene.h"
#include "views/network/NetworkTaskView.h"
#include "views/sheet/editing/BaseDelegate.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/timephased/BaseUsageTimesModel.h"
#include "views/timephased/BaseUsageTimesView.h"
#include "views/timephased/BaseUsageView.h"
#include "views/timephased/IUsageModelInterface.h"
#include "views/framework/document/MdiChild.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <optional>

using namespace kvt::test;

namespace {

constexpr std::int64_t kFirstHourDay = 8 * 3600;  // a working day in seconds

class ScriptedFirstHour : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        path = session.dir.file(QStringLiteral("first-hour.kvt"));
    }
    void check(const char *step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(savedProgressDisagreement(session, path), "");
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    }
    // The actual work each resource did on the task, as "name=seconds", sorted.
    QStringList workDone(int taskNumber) const {
        QStringList done;
        for (const IAssignment *assignment : session.task(taskNumber)->GetAssignments())
            if (assignment && assignment->GetResource() && assignment->GetActualWork() > Duration(0))
                done << QStringLiteral("%1=%2").arg(assignment->GetResource()->GetName()).arg(assignment->GetActualWork().value());
        done.sort();
        return done;
    }

    PlanSession session;
    QString path;
};

}  // namespace

TEST_F(ScriptedFirstHour, ProgressRecordedOnANewPlanStaysThroughReplacingAndADayOff) {
    // Three tasks, each duration typed straight after Tab, each with its resource.
    struct Typed {
        const char *name;
        const char *duration;
        const char *resource;
    };
    const Typed typed[] = {{"Survey", "2", "Ann"}, {"Trench", "4", "Ann"}, {"Pipe", "3", "Bob"}};
    int row = 1;
    for (const Typed &task : typed) {
        session.typeInto(row, session.columnOf(ColumnType::Name), QString::fromLatin1(task.name), Qt::Key_Tab);
        session.typeHere(QString::fromLatin1(task.duration), Qt::Key_Return);
        session.typeInto(row, session.columnOf(kResourceNamesColumn), QString::fromLatin1(task.resource), Qt::Key_Return);
        ++row;
    }
    ASSERT_EQ(session.project().GetLastTaskNumber(), 3);
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(session.task(number)->GetDuration().value(), QByteArray(typed[number - 1].duration).toInt() * kFirstHourDay)
            << typed[number - 1].name;
    check("typed");

    // Survey done, Trench half done.
    recordProgress(session, 1, "action_100_percent");
    recordProgress(session, 2, "action_50_percent");
    ASSERT_EQ(session.task(1)->GetPercentComplete(), 100);
    ASSERT_EQ(session.task(2)->GetPercentComplete(), 50);
    const QStringList surveyDone = workDone(1);
    const QStringList trenchDone = workDone(2);
    const QDateTime surveyStart = session.task(1)->GetStart();
    const QDateTime surveyFinish = session.task(1)->GetFinish();
    const QDateTime trenchThrough = session.task(2)->GetProgressDate();
    check("progress recorded");

    // Ann hands Trench over to Bob: what she did stays hers, the task stays half done.
    ASSERT_TRUE(replaceResource(session, 2, QStringLiteral("Ann"), QStringLiteral("Bob")));
    EXPECT_EQ(session.task(2)->GetPercentComplete(), 50);
    EXPECT_EQ(session.task(2)->GetProgressDate(), trenchThrough);
    EXPECT_EQ(workDone(2), trenchDone);
    EXPECT_EQ(sheetText(session, 2, kResourceNamesColumn), QStringLiteral("Ann;Bob"));
    check("resource replaced");

    // A day off on Survey's second day: Survey's work stays where it was done.
    const QDate dayOff = nextWeekday(surveyStart.date());
    ASSERT_LE(dayOff.dayOfWeek(), 5);
    const QDateTime pipeFinish = session.task(3)->GetFinish();
    ASSERT_TRUE(addDayOff(session, QStringLiteral("Inspection"), dayOff));
    ASSERT_TRUE(session.project().GetProjectCalendar()->isDayOff(dayOff));
    EXPECT_EQ(session.task(1)->GetStart(), surveyStart);
    EXPECT_EQ(session.task(1)->GetFinish(), surveyFinish);
    EXPECT_EQ(session.task(1)->GetPercentComplete(), 100);
    EXPECT_EQ(workDone(1), surveyDone);
    EXPECT_EQ(workDone(2), trenchDone);
    EXPECT_GT(session.task(3)->GetFinish(), pipeFinish) << "work not started follows the calendar";
    check("day off");

    // Saved with the keyboard (to the file the checks saved it to) and opened again in a window of
    // its own: the same plan and progress.
    const QStringList edited = PlanSession::planText(session.project()) + progressText(session.project());
    QFile::remove(path);
    session.files->answers << path;
    session.key(Qt::Key_S, Qt::ControlModifier);
    PlanSession::settle();
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(session.openPlan(path));
    EXPECT_EQ((PlanSession::planText(session.project()) + progressText(session.project())).join(QLatin1Char('\n')).toStdString(),
              edited.join(QLatin1Char('\n')).toStdString());
    check("reopened");
}

namespace {

// Keys as a person types them: each to the widget with the focus when it comes; the program gets
// only the events already waiting between two keys.
void typeWithoutPause(PlanSession &session, const QString &text) {
    for (const QChar c : text) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : session.sheet(), c.toLatin1());
        QCoreApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : session.sheet(), Qt::Key_Return);
}

// Answers the next modal dialog (Go To) with the ID typed into its "id" field and OK.
void answerGoTo(int id, bool &answered) {
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, id, &answered] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("id"))) {
            QTest::keyClicks(field, QString::number(id));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            answered = true;
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

}  // namespace

// The same first hour's edits in the other views: resource names typed without a pause, Go To and
// a duration typed into a box of the network diagram; each lands in the plan, the sheet, the chart
// and the saved file.
TEST_F(ScriptedFirstHour, EditsInTheOtherViewsLandToo) {
    const char *names[] = {"Survey", "Trench", "Pipe"};
    for (int row = 1; row <= 3; ++row)
        typeTask(session, row, QString::fromLatin1(names[row - 1]), QString::number(row + 1));
    const int resources = session.columnOf(kResourceNamesColumn);
    session.typeInto(1, resources, QStringLiteral("Cara"), Qt::Key_unknown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    for (const auto &[row, name] : {std::pair{2, "Ann"}, std::pair{3, "Bob"}}) {
        // Return moved to this row's cell: the click lands on the current cell, the keys follow.
        PlanSession::settle();
        ASSERT_EQ(session.sheet()->currentIndex(), session.sheet()->model()->index(row, resources));
        QTest::mouseClick(session.sheet()->viewport(), Qt::LeftButton, Qt::NoModifier, session.cellCenter(row, resources));
        typeWithoutPause(session, QString::fromLatin1(name));
    }
    PlanSession::settle();
    EXPECT_EQ(sheetText(session, 1, kResourceNamesColumn), QStringLiteral("Cara"));
    EXPECT_EQ(sheetText(session, 2, kResourceNamesColumn), QStringLiteral("Ann"));
    EXPECT_EQ(sheetText(session, 3, kResourceNamesColumn), QStringLiteral("Bob"));
    EXPECT_EQ(session.project().GetResourcesList().size(), 4) << "Cara, Ann, Bob and the placeholder";
    check("resources typed without a pause");

    // Go To task 3.
    bool answered = false;
    answerGoTo(3, answered);
    session.sheet()->setFocus();
    session.key(Qt::Key_G, Qt::ControlModifier);
    PlanSession::settle();
    ASSERT_TRUE(answered);
    EXPECT_EQ(session.sheet()->model()->headerData(session.sheet()->currentIndex().row(), Qt::Vertical).toString(),
              QStringLiteral("3"));
    check("go to");

    // Pipe's duration typed into its box: 5 days, the finish moves at once.
    const QDateTime pipeFinish = session.task(3)->GetFinish();
    ASSERT_TRUE(clickViewButton(session, ViewId::NetworkTaskView));
    auto *diagram = session.child()->findChild<CNetworkTaskView *>();
    ASSERT_NE(diagram, nullptr);
    QGraphicsView *view = diagram->graphicsView();
    CBaseNetworkGraphTaskItem *box = diagram->scene()->findItemByNumber(3);
    ASSERT_NE(box, nullptr);
    auto pointOf = [&](const QPointF &inside) {
        view->ensureVisible(QRectF(inside, QSizeF(1, 1)));
        return view->mapFromScene(inside);
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pointOf(box->pos() + box->outline().boundingRect().center()));
    PlanSession::settle();
    std::optional<QPoint> durationCell;
    for (const CBaseNetworkGraphTaskItem::Cell &cell : box->cells())
        if (box->itemTemplate() && box->itemTemplate()->cellField(cell.row, cell.column) == ColumnType::Duration)
            durationCell = pointOf(box->pos() + box->tableRect().topLeft() + QRectF(cell.rect).center());
    ASSERT_TRUE(durationCell.has_value());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, *durationCell);
    PlanSession::settle();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, *durationCell);
    auto *delegate = dynamic_cast<CBaseDelegate *>(diagram->scene()->boxTable()->delegate());
    ASSERT_NE(delegate, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate->currentEditor() != nullptr; }, 3000));
    // The editor opens with its text selected, as in the sheet: the keys replace it.
    auto *typing = qobject_cast<QLineEdit *>(delegate->currentEditor());
    if (!typing)
        typing = delegate->currentEditor()->findChild<QLineEdit *>();
    ASSERT_NE(typing, nullptr);
    EXPECT_FALSE(typing->text().isEmpty());
    EXPECT_EQ(typing->selectedText(), typing->text());
    QTest::keyClicks(delegate->currentEditor(), QStringLiteral("5d"));
    QTest::keyClick(delegate->currentEditor(), Qt::Key_Return);
    PlanSession::settle();
    EXPECT_EQ(session.task(3)->GetDuration().value(), 5 * kFirstHourDay);
    EXPECT_EQ(session.task(3)->GetCalendar()->workTimeBetween(session.task(3)->GetStart(), session.task(3)->GetFinish()).value(),
              5 * kFirstHourDay);
    EXPECT_GT(session.task(3)->GetFinish(), pipeFinish);
    ASSERT_NE(openViewGroup(session, ViewId::GanttSheetViewGroup), nullptr);
    ASSERT_TRUE(session.rebindViews());
    check("box edit");

    // Trench's second working day in Task Usage: 4h typed into Ann's Work cell, Return. One undo
    // step; the grid's assignment and task rows, the Gantt view and a fresh load hold 4 hours less.
    const DBOID trenchId = session.task(2)->GetID();
    ASSERT_EQ(session.task(2)->GetAssignments().size(), 1);
    const DBOID annOnTrench = session.task(2)->GetAssignments().first()->GetID();
    const std::int64_t trenchWork = session.task(2)->GetWork().value();
    const QDateTime trenchFinish = session.task(2)->GetFinish();
    QDate secondDay = session.task(2)->GetStart().date().addDays(1);
    while (session.task(2)->GetCalendar()->isDayOff(secondDay))
        secondDay = secondDay.addDays(1);
    auto trenchDay = [&](IProject &project) {
        const QDateTime from(secondDay, QTime(0, 0), Qt::UTC);
        QStringList lines;
        for (const IAssignment *assignment : project.GetTask(trenchId)->GetAssignments())
            lines << QString::number(assignment->GetWorkInRange(from, from.addDays(1)));
        return lines;
    };
    // The window is the active one again, as a click on it makes it after the dialogs.
    session.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&session.window()));
    CViewGroup *usage = openViewGroup(session, ViewId::TaskUsageViewGroup);
    ASSERT_NE(usage, nullptr);
    auto *usageSheet = dynamic_cast<CBaseUsageView *>(usage->firstView());
    auto *usageGrid = dynamic_cast<CBaseUsageTimesView *>(usage->secondView());
    ASSERT_TRUE(usageSheet && usageGrid);
    auto taskDayText = [&] {
        for (int row = 0; row < usageSheet->model()->rowCount(); ++row)
            if (usageSheet->rowKind(row) == UsageTaskRow && usageSheet->rowObjectId(row) == trenchId)
                return workCellOf(*usageSheet, *usageGrid, annOnTrench, secondDay)
                    .siblingAtRow(row * usageGrid->usageModel()->visibleDetailCount())
                    .data()
                    .toString();
        return QString();
    };
    const QModelIndex dayCell = workCellOf(*usageSheet, *usageGrid, annOnTrench, secondDay);
    ASSERT_TRUE(dayCell.isValid());
    EXPECT_EQ(dayCell.data().toString(), QStringLiteral("8.00h"));
    EXPECT_EQ(taskDayText(), QStringLiteral("8.00h"));
    const int steps = session.undoStack().index();
    typeIntoGridCell(*usageGrid, dayCell, QStringLiteral("4h"));
    EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().value(0).text.toStdString();
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Edit Work"));
    EXPECT_EQ(workCellOf(*usageSheet, *usageGrid, annOnTrench, secondDay).data().toString(), QStringLiteral("4.00h"));
    EXPECT_EQ(taskDayText(), QStringLiteral("4.00h"));
    EXPECT_EQ(session.task(2)->GetWork().value(), trenchWork - 4 * 3600);
    EXPECT_EQ(session.task(2)->GetFinish(), trenchFinish) << "the other days keep their work";
    EXPECT_EQ(trenchDay(session.project()), QStringList{QString::number(4 * 3600)});
    EXPECT_EQ(savedTextDisagreement(session, path, trenchDay), "");

    // Trench's first day cleared: the work begins there, so it is refused with a message and
    // nothing changes (the task keeps its start, its work and its undo history).
    const QStringList planBefore = PlanSession::planText(session.project());
    const QModelIndex firstCell = workCellOf(*usageSheet, *usageGrid, annOnTrench, session.task(2)->GetStart().date());
    ASSERT_TRUE(firstCell.isValid());
    typeIntoGridCell(*usageGrid, firstCell, QStringLiteral("0"));
    ASSERT_EQ(session.boxes.shown().size(), 1);
    EXPECT_TRUE(session.boxes.shown().first().text.contains(QStringLiteral("move its task's start")))
        << session.boxes.shown().first().text.toStdString();
    session.boxes.sink->shown.clear();
    EXPECT_EQ(session.undoStack().index(), steps + 1);
    EXPECT_EQ(workCellOf(*usageSheet, *usageGrid, annOnTrench, session.task(2)->GetStart().date()).data().toString(),
              QStringLiteral("8.00h"));
    EXPECT_EQ(session.task(2)->GetWork().value(), trenchWork - 4 * 3600);
    EXPECT_FALSE(session.task(2)->IsMilestone());
    EXPECT_EQ(PlanSession::planText(session.project()), planBefore);
    EXPECT_EQ(savedTextDisagreement(session, path, trenchDay), "");
    ASSERT_NE(openViewGroup(session, ViewId::GanttSheetViewGroup), nullptr);
    ASSERT_TRUE(session.rebindViews());
    check("usage grid edits");
}

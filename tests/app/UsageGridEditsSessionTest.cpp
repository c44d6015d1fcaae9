// Work typed into one day of an assignment in the time-phased grids of Task Usage and Resource
// Usage, in a plan typed in the program: a three-day task with one resource. Each case starts from
// that plan, clicks the day's Work cell, types the amount and presses Return, then compares the
// grid, the usage sheet, the Gantt view and a fresh load of the saved file with what the amount
// means: that day's work, one undo step; or a message and nothing changed.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/PlanSession.h"
#include "tests/app/ProgressSession.h"
#include "tests/app/UsageGridSession.h"

#include "model/IAssignment.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "views/timephased/BaseUsageTimesModel.h"
#include "views/timephased/BaseUsageTimesView.h"
#include "views/timephased/BaseUsageView.h"
#include "views/timephased/IUsageModelInterface.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QUndoStack>
#include <QUuid>

using namespace kvt::test;

namespace {

// The assignment's work on each of the task's first five working days, its total and its finish.
QStringList annDaysText(IProject &project) {
    QStringList lines;
    for (ITask *task : project.GetTasks())
        for (const IAssignment *assignment : task->GetAssignments()) {
            if (assignment->GetResourceID().value() == 1)
                continue;
            QStringList days;
            for (int n = 0; n < 5; ++n) {
                const QDateTime from(workingDayOf(*task, n), QTime(0, 0), Qt::UTC);
                days << QString::number(assignment->GetWorkInRange(from, from.addDays(1)) / 3600);
            }
            lines << QStringLiteral("%1/%2 days=%3 work=%4 finish=%5")
                         .arg(task->GetName(), assignment->GetResource() ? assignment->GetResource()->GetName() : QString(),
                              days.join(QLatin1Char(',')))
                         .arg(assignment->GetWork().value() / 3600.0)
                         .arg(assignment->GetFinish().toString(Qt::ISODate));
        }
    return lines;
}

// The usage sheet's text in the "Work" column on the row of the object; empty without one.
QString sheetWork(CBaseUsageView &sheet, int kind, const DBOID &id) {
    QAbstractItemModel *model = sheet.model();
    int column = -1;
    for (int c = 0; c < model->columnCount() && column < 0; ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Work"))
            column = c;
    for (int row = 0; row < model->rowCount() && column >= 0; ++row)
        if (sheet.rowKind(row) == kind && sheet.rowObjectId(row) == id)
            return model->index(row, column).data().toString();
    return {};
}

struct DayEdit {
    const char *name;
    bool afterHalfDay;  // the task follows a half-day task: its first day holds 4 hours
    int day;            // the task's working day, from 0
    const char *typed;
    const char *days;   // the assignment's hours on days 0..4 afterwards
    double work;        // its work afterwards, in hours
    const char *refused;  // a part of the message said instead, nothing changed, no undo step; or null
};

const DayEdit kDayEdits[] = {
    {"first day 4h", false, 0, "4h", "4,8,8,0,0", 20, nullptr},
    {"first day 6", false, 0, "6", "6,8,8,0,0", 22, nullptr},
    {"middle day 4h", false, 1, "4h", "8,4,8,0,0", 20, nullptr},
    {"last day 4h", false, 2, "4h", "8,8,4,0,0", 20, nullptr},
    {"middle day 0h", false, 1, "0h", "8,0,8,0,0", 16, nullptr},
    {"last day 0", false, 2, "0", "8,8,0,0,0", 16, nullptr},
    {"first day 0h", false, 0, "0h", "8,8,8,0,0", 24, "move its task's start"},
    {"first day 12h", false, 0, "12h", "8,8,8,0,0", 24, "at most 8.00h"},
    {"middle day 9h", false, 1, "9h", "8,8,8,0,0", 24, "at most 8.00h"},
    {"first day 8h again", false, 0, "8h", "8,8,8,0,0", 24, nullptr},
    {"first half day 8h", true, 0, "8h", "4,8,8,4,0", 24, "at most 4.00h"},
    {"first half day 2h", true, 0, "2h", "2,8,8,4,0", 22, nullptr},
    {"first half day 4h again", true, 0, "4h", "4,8,8,4,0", 24, nullptr},
    {"last half day 0h", true, 3, "0h", "4,8,8,0,0", 20, nullptr},
};

struct UsageGroup {
    const char *name;
    QUuid id;
};

// With modal boxes, every message runs as a real box does, with its own event loop.
void runDayEdit(const UsageGroup &group, const DayEdit &edit, bool modalBoxes = false) {
    SCOPED_TRACE(std::string(group.name) + ": " + edit.name + (modalBoxes ? " (modal box)" : ""));
    PlanSession session;
    ASSERT_TRUE(session.newPlan());
    const int number = edit.afterHalfDay ? 2 : 1;
    if (edit.afterHalfDay)
        typeTask(session, 1, QStringLiteral("Plan"), QStringLiteral("4h"));
    typeTask(session, number, QStringLiteral("Dig"), QStringLiteral("3"));
    if (edit.afterHalfDay)
        session.typeInto(number, session.columnOf(kPredecessorsColumn), QStringLiteral("1"), Qt::Key_Return);
    session.typeInto(number, session.columnOf(kResourceNamesColumn), QStringLiteral("Ann"), Qt::Key_Return);
    ITask *dig = session.task(number);
    ASSERT_NE(dig, nullptr);
    ASSERT_EQ(dig->GetAssignments().size(), 1);
    const DBOID assignmentId = dig->GetAssignments().first()->GetID();
    const DBOID resourceId = dig->GetAssignments().first()->GetResourceID();
    ASSERT_EQ(annDaysText(session.project()).join(QString()),
              QStringLiteral("Dig/Ann days=%1 work=24 finish=%2")
                  .arg(edit.afterHalfDay ? QStringLiteral("4,8,8,4,0") : QStringLiteral("8,8,8,0,0"),
                       dig->GetAssignments().first()->GetFinish().toString(Qt::ISODate)));
    const QStringList before = annDaysText(session.project());
    const QDateTime finishBefore = dig->GetFinish();
    const QString saved = session.dir.file(QStringLiteral("copy.kvt"));

    auto *views = openViewGroup(session, group.id);
    ASSERT_NE(views, nullptr);
    auto *sheet = dynamic_cast<CBaseUsageView *>(views->firstView());
    auto *grid = dynamic_cast<CBaseUsageTimesView *>(views->secondView());
    ASSERT_TRUE(sheet && grid);
    const QDate day = workingDayOf(*dig, edit.day);
    QModelIndex cell = workCellOf(*sheet, *grid, assignmentId, day);
    ASSERT_TRUE(cell.isValid());
    const QString dayBefore = cell.data().toString();
    ASSERT_EQ(dayBefore, edit.afterHalfDay && (edit.day == 0 || edit.day == 3) ? QStringLiteral("4.00h")
                                                                                 : QStringLiteral("8.00h"));
    const int steps = session.undoStack().index();

    session.boxes.sink->modal = modalBoxes;
    typeIntoGridCell(*grid, cell, QString::fromLatin1(edit.typed));
    for (QWidget *child : grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(child->isVisible()) << "the cell editor is closed";
    const QStringList days = QString::fromLatin1(edit.days).split(QLatin1Char(','));
    const QString dayHours = days.at(edit.day) == QStringLiteral("0")
                                 ? QString()
                                 : QString::number(days.at(edit.day).toDouble(), 'f', 2) + QLatin1Char('h');
    if (edit.refused) {
        ASSERT_EQ(session.boxes.shown().size(), 1) << "the refusal is said";
        EXPECT_EQ(session.boxes.sink->nestedLoops, modalBoxes ? 1 : 0) << "the box ran its own event loop";
        EXPECT_TRUE(session.boxes.shown().first().text.contains(QString::fromLatin1(edit.refused)))
            << session.boxes.shown().first().text.toStdString();
        EXPECT_EQ(session.undoStack().index(), steps) << "no undo step";
    } else {
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << session.boxes.shown().first().text.toStdString();
        const bool changed = QString::fromLatin1(edit.days) != QStringLiteral("8,8,8,0,0") &&
                             QString::fromLatin1(edit.days) != QStringLiteral("4,8,8,4,0");
        EXPECT_EQ(session.undoStack().index(), steps + (changed ? 1 : 0));
        if (changed) {
            EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Edit Work"));
        }
    }

    // The grid, the assignment, the usage sheet.
    cell = workCellOf(*sheet, *grid, assignmentId, day);
    EXPECT_EQ(cell.data().toString(), dayHours);
    const QStringList after = annDaysText(session.project());
    ASSERT_EQ(after.size(), 1);
    EXPECT_TRUE(after.first().startsWith(QStringLiteral("Dig/Ann days=%1 work=%2 ").arg(QString::fromLatin1(edit.days)).arg(edit.work)))
        << after.first().toStdString();
    const QString sheetText = sheetWork(*sheet, UsageAssignmentRow, assignmentId);
    EXPECT_TRUE(sheetText.startsWith(QString::number(edit.work))) << sheetText.toStdString();
    const DBOID rowObject = group.id == ViewId::TaskUsageViewGroup ? dig->GetID() : resourceId;
    EXPECT_EQ(sheetWork(*sheet, group.id == ViewId::TaskUsageViewGroup ? UsageTaskRow : UsageResourceRow, rowObject),
              sheetText);
    EXPECT_EQ(savedTextDisagreement(session, saved, annDaysText), "");

    // The Gantt view's sheet and chart agree with the plan; the bar ends where the work ends.
    ASSERT_TRUE(clickViewButton(session, ViewId::GanttSheetViewGroup));
    ASSERT_TRUE(session.rebindViews());
    EXPECT_EQ(session.disagreement(), "");
    if (edit.day == (edit.afterHalfDay ? 3 : 2) && !edit.refused)
        EXPECT_LT(dig->GetFinish(), finishBefore);
    else
        EXPECT_EQ(dig->GetFinish(), finishBefore);
    EXPECT_EQ(savedTextDisagreement(session, saved, annDaysText), "");

    // Ctrl+Z takes the view switch back, then in the grid the edit: the day shows its 8 hours
    // again, and so do the Gantt view and a fresh load.
    if (session.undoStack().index() > steps + 1) {
        session.sheet()->setFocus();
        session.key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(session.child()->activeViewId(), group.id);
        grid->setFocus();
        session.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(session.undoStack().index(), steps);
        EXPECT_EQ(workCellOf(*sheet, *grid, assignmentId, day).data().toString(), dayBefore);
        EXPECT_EQ(annDaysText(session.project()), before);
        ASSERT_TRUE(clickViewButton(session, ViewId::GanttSheetViewGroup));
        ASSERT_TRUE(session.rebindViews());
        EXPECT_EQ(dig->GetFinish(), finishBefore);
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(savedTextDisagreement(session, saved, annDaysText), "");
    }
}

}  // namespace

TEST(UsageGridEditsSession, WorkTypedIntoADayOfAnAssignmentTypedInTheProgram) {
    for (const UsageGroup group : {UsageGroup{"Task Usage", ViewId::TaskUsageViewGroup},
                                   UsageGroup{"Resource Usage", ViewId::ResourceUsageViewGroup}})
        for (const DayEdit &edit : kDayEdits)
            runDayEdit(group, edit);
}

// A refusal said by a real box (a modal window with its own event loop, into which the cell
// editor loses focus) is said once; the grid, the plan and the undo steps are as above.
TEST(UsageGridEditsSession, ARefusalInARealBoxIsSaidOnce) {
    for (const UsageGroup group : {UsageGroup{"Task Usage", ViewId::TaskUsageViewGroup},
                                   UsageGroup{"Resource Usage", ViewId::ResourceUsageViewGroup}})
        for (const DayEdit &edit : kDayEdits)
            if (edit.refused)
                runDayEdit(group, edit, true);
}

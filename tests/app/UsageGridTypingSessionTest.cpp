// Typing into the time-phased grids of Task Usage and Resource Usage on the real main window, at a
// user's size, with a project XML plan with time-phased work: a refusal is said by a real modal
// box (its own event loop, focus leaving the cell editor) exactly once, the program goes on and
// Ctrl+Z takes the edit back; typing into a grey cell that takes no edit moves nothing, and the
// grid stays beside the sheet through wheel scrolling and scroll-bar drags.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/PlanSession.h"
#include "tests/app/UsageGridSession.h"

#include "model/IAssignment.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/ViewIds.h"
#include "views/framework/ViewGroup.h"
#include "views/timephased/BaseUsageTimesModel.h"
#include "views/timephased/BaseUsageTimesView.h"
#include "views/timephased/BaseUsageView.h"
#include "views/timephased/IUsageModelInterface.h"
#include "views/timephased/ModelSection.h"
#include "views/timephased/UsageTimesViewVHeader.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

using namespace kvt::test;

namespace {

const QString kUsagePlan = QStringLiteral("/mspdi/mspditimephased.xml");

struct TypingUsageGroup {
    const char *name;
    QUuid id;
};

const TypingUsageGroup kTypingGroups[] = {{"Task Usage", ViewId::TaskUsageViewGroup},
                              {"Resource Usage", ViewId::ResourceUsageViewGroup}};

// The assignment of the resource to the task, both by name.
IAssignment *assignmentOf(IProject &project, const QString &taskName, const QString &resourceName) {
    for (ITask *task : project.GetTasks())
        if (task->GetName() == taskName)
            for (IAssignment *assignment : task->GetAssignments())
                if (assignment->GetResource() && assignment->GetResource()->GetName() == resourceName)
                    return assignment;
    return nullptr;
}

// The grid cell of a detail kind of the sheet row in the column that starts on the day.
QModelIndex detailCellOf(CBaseUsageTimesView &grid, int sheetRow, int kind, const QDate &day) {
    CBaseUsageTimesModel &times = *grid.usageModel();
    for (int c = 0; c < times.columnCount(); ++c)
        if (times.columnStart(c).date() == day)
            for (int row = 0; row < times.rowCount(); ++row)
                if (times.sheetRowOfRow(row) == sheetRow && times.detailKindOfRow(row) == kind)
                    return times.index(row, c);
    return {};
}

// Cell editors open in the view's viewport.
int openEditors(QAbstractItemView &view) {
    int open = 0;
    for (QWidget *child : view.viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        open += child->isVisible() ? 1 : 0;
    return open;
}

std::string boxTexts(PlanSession &session) {
    QStringList texts;
    for (const CMessageBoxRequest &box : session.boxes.shown())
        texts << box.text;
    return texts.join(QLatin1Char('\n')).toStdString();
}

// Empty when every grid row on screen faces the row of its own sheet row, and the scroll values
// say the same; else where it does not.
std::string misalignment(CBaseUsageView &sheet, CBaseUsageTimesView &grid) {
    CBaseUsageTimesModel &times = *grid.usageModel();
    const int n = times.visibleDetailCount();
    if (grid.verticalScrollBar()->value() != sheet.verticalScrollBar()->value() * n)
        return "grid at " + std::to_string(grid.verticalScrollBar()->value()) + ", sheet at " +
               std::to_string(sheet.verticalScrollBar()->value()) + " with " + std::to_string(n) + " details";
    const int height = std::min(grid.viewport()->height(), sheet.viewport()->height());
    for (int y = 1; y < height; y += 5) {
        const QPoint global = grid.viewport()->mapToGlobal(QPoint(5, y));
        const int gridRow = grid.rowAt(y);
        const int sheetRow = sheet.rowAt(sheet.viewport()->mapFromGlobal(global).y());
        if (gridRow < 0 || sheetRow < 0)
            continue;
        if (times.sheetRowOfRow(gridRow) != sheetRow)
            return "at y " + std::to_string(y) + " grid row " + std::to_string(gridRow) + " (of sheet row " +
                   std::to_string(times.sheetRowOfRow(gridRow)) + ") faces sheet row " + std::to_string(sheetRow);
    }
    return "";
}

void wheel(QWidget *viewport, int delta) {
    const QPoint at(viewport->width() / 2, viewport->height() / 2);
    QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    PlanSession::settle();
}

// The middle of the scroll bar's slider.
QPoint sliderCenter(QScrollBar &bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).center();
}

void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

// 30h typed into a day of an assignment: the message says how much the day holds, once, in a
// real modal box, and the day is filled to it (a full day stays as it is); the program goes on and
// Ctrl+Z takes the work back. 0 typed into the assignment's first day of work is refused with a
// message, once, and changes nothing. Afterwards the grid takes the next edit.
TEST(UsageGridTypingSession, WorkBeyondADayIsSaidOnceByAModalBox) {
    const QString path = testDataDir() + kUsagePlan;
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    const QDate firstDay(2008, 11, 20), fullDay(2008, 11, 21), lastDay(2008, 11, 26);
    const QString most = QStringLiteral("This period holds at most 8.00h of this assignment's work.");
    for (const TypingUsageGroup &group : kTypingGroups) {
        SCOPED_TRACE(group.name);
        PlanSession session;
        session.window().resize(1440, 900);
        ASSERT_TRUE(session.openImportedPlan(path));
        session.boxes.sink->modal = true;
        IAssignment *one = assignmentOf(session.project(), QStringLiteral("Task 1"), QStringLiteral("Resource 1"));
        IAssignment *five = assignmentOf(session.project(), QStringLiteral("Task 5"), QStringLiteral("Resource 5"));
        ASSERT_TRUE(one && five);
        const DBOID oneId = one->GetID(), fiveId = five->GetID();
        ASSERT_EQ(one->GetStart().date(), firstDay);
        CViewGroup *views = openViewGroup(session, group.id);
        ASSERT_NE(views, nullptr);
        auto *sheet = dynamic_cast<CBaseUsageView *>(views->firstView());
        auto *grid = dynamic_cast<CBaseUsageTimesView *>(views->secondView());
        ASSERT_TRUE(sheet && grid);
        auto text = [&](const DBOID &assignment, const QDate &day) {
            return workCellOf(*sheet, *grid, assignment, day).data().toString();
        };
        ASSERT_EQ(text(oneId, firstDay), QStringLiteral("7.00h"));
        ASSERT_EQ(text(oneId, fullDay), QStringLiteral("8.00h"));
        ASSERT_EQ(text(fiveId, lastDay), QStringLiteral("1.00h"));
        const int steps = session.undoStack().index();
        auto type = [&](const DBOID &assignment, const QDate &day, const QString &typed) {
            session.boxes.sink->shown.clear();
            session.boxes.sink->nestedLoops = 0;
            // The window manager gives the window its activation back once a box has gone.
            QApplication::setActiveWindow(&session.window());
            const QModelIndex cell = workCellOf(*sheet, *grid, assignment, day);
            ASSERT_TRUE(cell.isValid());
            typeIntoGridCell(*grid, cell, typed);
            EXPECT_EQ(openEditors(*grid), 0) << "the editor is closed";
        };

        // A full day: said once, nothing changes.
        type(oneId, fullDay, QStringLiteral("30h"));
        ASSERT_EQ(session.boxes.shown().size(), 1) << boxTexts(session);
        EXPECT_EQ(session.boxes.sink->nestedLoops, 1);
        EXPECT_EQ(session.boxes.shown().first().text, most);
        EXPECT_EQ(text(oneId, fullDay), QStringLiteral("8.00h"));
        EXPECT_EQ(session.undoStack().index(), steps);

        // A day of one hour: filled to eight, said once, one undo step.
        type(fiveId, lastDay, QStringLiteral("30h"));
        ASSERT_EQ(session.boxes.shown().size(), 1) << boxTexts(session);
        EXPECT_EQ(session.boxes.sink->nestedLoops, 1);
        EXPECT_EQ(session.boxes.shown().first().text, most);
        EXPECT_EQ(text(fiveId, lastDay), QStringLiteral("8.00h"));
        ASSERT_EQ(session.undoStack().index(), steps + 1);
        EXPECT_EQ(session.undoStack().undoText(), QStringLiteral("Edit Work"));
        // The program goes on: Ctrl+Z in the grid takes the work back.
        grid->setFocus();
        session.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(session.undoStack().index(), steps);
        EXPECT_EQ(text(fiveId, lastDay), QStringLiteral("1.00h"));

        // 0 on the first day of its work: refused once, nothing changes.
        type(oneId, firstDay, QStringLiteral("0"));
        ASSERT_EQ(session.boxes.shown().size(), 1) << boxTexts(session);
        EXPECT_EQ(session.boxes.sink->nestedLoops, 1);
        EXPECT_TRUE(session.boxes.shown().first().text.contains(QStringLiteral("move its task's start")))
            << boxTexts(session);
        EXPECT_EQ(text(oneId, firstDay), QStringLiteral("7.00h"));
        EXPECT_EQ(session.undoStack().index(), steps);

        // And the grid takes the next edit.
        type(oneId, fullDay, QStringLiteral("4"));
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << boxTexts(session);
        EXPECT_EQ(text(oneId, fullDay), QStringLiteral("4.00h"));
        EXPECT_EQ(session.undoStack().index(), steps + 1);
    }
}

// With Overtime Work shown, "2h" typed into an assignment's grey Overtime Work cell changes
// nothing and moves nothing; afterwards wheel scrolling and dragging the grid's scroll bar keep
// every grid row beside its own sheet row.
TEST(UsageGridTypingSession, TypingIntoAGreyCellKeepsTheGridBesideTheSheet) {
    const QString path = testDataDir() + kUsagePlan;
    if (!QFileInfo::exists(path)) GTEST_SKIP() << testDataSkipReason(path);
    for (const TypingUsageGroup &group : kTypingGroups) {
        SCOPED_TRACE(group.name);
        PlanSession session;
        session.window().resize(1440, 900);
        ASSERT_TRUE(session.openImportedPlan(path));
        const QDate day(2008, 11, 21);
        IAssignment *assignment = assignmentOf(session.project(), QStringLiteral("Task 1"), QStringLiteral("Resource 1"));
        ASSERT_NE(assignment, nullptr);
        const DBOID assignmentId = assignment->GetID();
        CViewGroup *views = openViewGroup(session, group.id);
        ASSERT_NE(views, nullptr);
        auto *sheet = dynamic_cast<CBaseUsageView *>(views->firstView());
        auto *grid = dynamic_cast<CBaseUsageTimesView *>(views->secondView());
        ASSERT_TRUE(sheet && grid);
        // The detail menu's Overtime Work.
        QAction *overtime = grid->detailHeader()->actionOfKind(PlannedOvertimeShareSection);
        ASSERT_NE(overtime, nullptr);
        overtime->trigger();
        PlanSession::settle();
        ASSERT_EQ(grid->usageModel()->visibleDetailCount(), 3);
        EXPECT_EQ(misalignment(*sheet, *grid), "");

        // The assignment's grey Overtime Work cell on the day, on screen.
        int sheetRow = -1;
        for (int row = 0; row < sheet->model()->rowCount() && sheetRow < 0; ++row)
            if (sheet->rowKind(row) == UsageAssignmentRow && sheet->rowObjectId(row) == assignmentId)
                sheetRow = row;
        ASSERT_GE(sheetRow, 0);
        const QModelIndex cell = detailCellOf(*grid, sheetRow, PlannedOvertimeShareSection, day);
        ASSERT_TRUE(cell.isValid());
        ASSERT_FALSE(cell.flags() & Qt::ItemIsEditable);
        grid->scrollTo(cell);
        PlanSession::settle();
        ASSERT_TRUE(grid->viewport()->rect().contains(grid->visualRect(cell).center()));
        EXPECT_EQ(misalignment(*sheet, *grid), "");
        const QString before = cell.data().toString();
        const int gridTop = grid->verticalScrollBar()->value();
        const int sheetTop = sheet->verticalScrollBar()->value();
        const int steps = session.undoStack().index();

        typeIntoGridCell(*grid, cell, QStringLiteral("2h"));
        EXPECT_TRUE(session.boxes.shown().isEmpty()) << boxTexts(session);
        EXPECT_EQ(session.undoStack().index(), steps);
        EXPECT_EQ(cell.data().toString(), before);
        EXPECT_EQ(grid->verticalScrollBar()->value(), gridTop) << "the grid stays where it was";
        EXPECT_EQ(sheet->verticalScrollBar()->value(), sheetTop) << "the sheet stays where it was";
        EXPECT_EQ(misalignment(*sheet, *grid), "");

        // The wheel on the grid, down and up.
        for (int delta : {-120, -120, -120, 120, -120, 120, 120}) {
            wheel(grid->viewport(), delta);
            EXPECT_EQ(misalignment(*sheet, *grid), "") << "wheel " << delta;
        }
        // The grid's scroll bar dragged down and back up a few pixels at a time.
        QScrollBar &bar = *grid->verticalScrollBar();
        ASSERT_TRUE(bar.isVisible());
        const QPoint grip = sliderCenter(bar);
        mouse(&bar, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        for (int dy : {3, 7, 12, 20, 33, 41, 28, 15, 9}) {
            mouse(&bar, QEvent::MouseMove, grip + QPoint(0, dy), Qt::LeftButton);
            PlanSession::settle();
            EXPECT_EQ(misalignment(*sheet, *grid), "") << "dragged " << dy;
        }
        mouse(&bar, QEvent::MouseButtonRelease, grip + QPoint(0, 9), Qt::NoButton);
        PlanSession::settle();
        EXPECT_EQ(misalignment(*sheet, *grid), "");
        EXPECT_GT(bar.value(), 0) << "the drag moved the grid";
    }
}

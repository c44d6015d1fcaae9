// Every task of a plan deleted in the Gantt view and brought back, as a person does it: a cell
// clicked, Ctrl+A, Delete, Yes in the box that asks whether the summaries' subtasks go too (a
// modal box with its own event loop), then Ctrl+Z, Ctrl+Shift+Z and Ctrl+Z again. After each step
// the sheet, the chart and a fresh load of the saved file agree with the plan, and the undo gives
// back the plan as it was. With every step counted as long (the progress dialog's threshold for
// tests), the delete, the undo and the redo each show the dialog centred over the window at its own
// size (its window is made so, never first at a corner, 100 by 30), its bar moving forward while
// the step runs, and the dialog goes with the step.

#include "tests/app/LongStepSession.h"
#include "tests/app/PlanSession.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/IResource.h"
#include "model/ITask.h"
#include "ui/LongStepProgress.h"
#include "views/framework/document/MdiChild.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPlatformSurfaceEvent>
#include <QProgressBar>
#include <QRect>
#include <QTest>
#include <QUndoStack>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using namespace kvt::test;

namespace {

constexpr int kTasks = 300;
constexpr int kGroup = 50;  // a summary task and its 49 subtasks

// The progress dialog's bar values, each as it was painted, and where the dialog stood when the
// window system was given its window and when it was shown, while it lives.
class ProgressPaints : public QObject {
public:
    ProgressPaints() { qApp->installEventFilter(this); }
    ~ProgressPaints() override { qApp->removeEventFilter(this); }
    ProgressPaints(const ProgressPaints &) = delete;
    ProgressPaints &operator=(const ProgressPaints &) = delete;

    // The values painted since the last call, and the dialog's text then.
    std::vector<int> take() { return std::exchange(values, {}); }
    QString text;
    // The dialog's geometries since the last call: as its window was made, and as it was shown.
    std::vector<QRect> takeMade() { return std::exchange(made, {}); }
    std::vector<QRect> takeShown() { return std::exchange(shown, {}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::PlatformSurface && watched->isWindowType() &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String(CLongStepProgress::kDialogName) &&
                    widget->windowHandle() == watched)
                    made.push_back(static_cast<QWindow *>(watched)->geometry());
            return false;
        }
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String(CLongStepProgress::kDialogName)) {
            shown.push_back(static_cast<QWidget *>(watched)->geometry());
            return false;
        }
        if (event->type() != QEvent::Paint || watched->objectName() != QLatin1String(CLongStepProgress::kBarName))
            return false;
        values.push_back(static_cast<QProgressBar *>(watched)->value());
        if (const auto *label = watched->parent()->findChild<QLabel *>())
            text = label->text();
        return false;
    }

private:
    std::vector<int> values;
    std::vector<QRect> made, shown;
};

// Every step counts as long and paints each move of its bar, while it lives.
class EveryStepLong {
public:
    EveryStepLong()
        : m_longFrom(CLongStepProgress::setLongFrom(1)), m_interval(CLongStepProgress::setPaintInterval(0)) {}
    ~EveryStepLong() {
        CLongStepProgress::setLongFrom(m_longFrom);
        CLongStepProgress::setPaintInterval(m_interval);
    }
    EveryStepLong(const EveryStepLong &) = delete;
    EveryStepLong &operator=(const EveryStepLong &) = delete;

private:
    std::optional<std::int64_t> m_longFrom;
    int m_interval;
};

// Where a step's dialog stood: laid out at its own size from the moment the window system was
// given its window, and shown there, centred over the main window.
void expectDialogOverWindow(ProgressPaints &paints, const QWidget &mainWindow, const char *step) {
    SCOPED_TRACE(step);
    const std::vector<QRect> made = paints.takeMade();
    const std::vector<QRect> shown = paints.takeShown();
    ASSERT_EQ(shown.size(), 1u) << "the dialog was shown once";
    const QRect dialog = shown.front();
    EXPECT_GE(dialog.width(), 300) << "shown " << dialog.width() << "x" << dialog.height();
    EXPECT_GE(dialog.height(), 50) << "shown " << dialog.width() << "x" << dialog.height();
    const QPoint offCentre = dialog.center() - mainWindow.frameGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 40)
        << "shown at " << dialog.x() << "," << dialog.y() << " over a window at " << mainWindow.x() << ","
        << mainWindow.y() << " of " << mainWindow.width() << "x" << mainWindow.height();
    // The window's place leaves out the frame the window system adds around it.
    for (const QRect &atMaking : made)
        EXPECT_TRUE(atMaking.size() == dialog.size() && (atMaking.topLeft() - dialog.topLeft()).manhattanLength() <= 20)
            << "its window was made " << atMaking.width() << "x" << atMaking.height() << " at " << atMaking.x() << ","
            << atMaking.y();
}

// The values a step's dialog painted: from the start, never back, up to near the end.
void expectMovingBar(const std::vector<int> &values, const char *step) {
    SCOPED_TRACE(step);
    ASSERT_FALSE(values.empty()) << "no progress was shown";
    QStringList painted;
    for (int value : values)
        painted << QString::number(value);
    EXPECT_EQ(values.front(), 0) << painted.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(std::is_sorted(values.cbegin(), values.cend())) << painted.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(values.back(), 80) << painted.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(progressDialogLeft());
}

}  // namespace

TEST(DeleteUndoSession, UndoingTheDeletionOfEveryTaskBringsThePlanBackWithItsProgressShown) {
    EveryStepLong everyStepLong;
    PlanSession session;
    session.boxes.sink->answer = QMessageBox::Yes;
    session.boxes.sink->modal = true;
    ASSERT_TRUE(session.newPlan());
    session.addTasksOfADay(kTasks);
    // Summaries over groups of tasks, a chain of links in each group, a resource on every third
    // task: what the deletion takes away and the undo must bring back.
    IScheduleEngine &engine = *session.child()->document()->GetScheduleEngine();
    const auto id = [&](int number) { return session.task(number)->GetID(); };
    IResource *resource = engine.addResource(-1);
    engine.editResourceName(resource->GetID(), QStringLiteral("Crew"));
    for (int number = 1; number <= kTasks; ++number) {
        if (number % kGroup == 1)
            continue;
        engine.editTaskParent(id(number), id(number - (number - 1) % kGroup));
        if (number % kGroup > 2) {
            TaskLink link(id(number - 1), id(number));
            link.LinkType = TaskLink::FinishToStart;
            engine.addTaskPredecessors(id(number), {link});
        }
        if (number % 3 == 0)
            engine.assignResourceWithUnits(id(number), resource->GetID(), QString(), 100.0, true);
    }
    PlanSession::settle();
    const QString saved = session.dir.file(QStringLiteral("plan.kvt"));
    ASSERT_EQ(session.disagreement(), "");
    ASSERT_EQ(session.savedCopyDisagreement(saved), "");
    const QStringList plan = PlanSession::planText(session.project());
    const QStringList rows = session.sheetRows();
    const QStringList chart = session.chartItems();
    ASSERT_EQ(rows.size(), kTasks);
    const int steps = session.undoStack().index();

    ProgressPaints paints;
    CBaseGanttSheetView &sheet = *session.sheet();
    QTest::mouseClick(sheet.viewport(), Qt::LeftButton, Qt::NoModifier,
                      session.cellCenter(sheet.modelRowOfTaskId(id(1)), session.columnOf(ColumnType::Name)));
    PlanSession::settle();
    session.key(Qt::Key_A, Qt::ControlModifier);
    session.key(Qt::Key_Delete);
    ASSERT_EQ(session.boxes.shown().size(), 1) << "the question whether the subtasks go too";
    expectMovingBar(paints.take(), "delete");
    expectDialogOverWindow(paints, session.window(), "delete");
    EXPECT_EQ(session.project().GetTasksList().size(), 1) << "the project's own summary task stays";
    EXPECT_EQ(session.sheetRows(), QStringList());
    EXPECT_EQ(session.chartItems(), QStringList());
    EXPECT_EQ(session.disagreement(), "");
    EXPECT_EQ(session.savedCopyDisagreement(saved), "");
    EXPECT_EQ(session.undoStack().index(), steps + 1) << "the deletion is one undo step";

    struct Step {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool tasksBack;
    };
    const Step undoAndRedo[] = {
        {"undo", Qt::Key_Z, Qt::ControlModifier, true},
        {"redo", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"undo again", Qt::Key_Z, Qt::ControlModifier, true},
    };
    for (const Step &step : undoAndRedo) {
        SCOPED_TRACE(step.name);
        session.key(step.key, step.modifiers);
        expectMovingBar(paints.take(), step.name);
        expectDialogOverWindow(paints, session.window(), step.name);
        EXPECT_TRUE(paints.text.contains(QLatin1String("Delete Task(s)"))) << paints.text.toStdString();
        EXPECT_EQ(PlanSession::planText(session.project()), step.tasksBack ? plan : QStringList());
        EXPECT_EQ(session.sheetRows(), step.tasksBack ? rows : QStringList());
        EXPECT_EQ(session.chartItems(), step.tasksBack ? chart : QStringList());
        EXPECT_EQ(session.disagreement(), "");
        EXPECT_EQ(session.savedCopyDisagreement(saved), "");
    }
    EXPECT_EQ(session.boxes.shown().size(), 1) << "nothing else was said";
}

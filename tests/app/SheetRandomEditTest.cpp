// Random edits through the task sheet of the main window, as a person makes them: names typed into
// rows (ended with Tab or Return), rows inserted, deleted, indented, outdented, cut and pasted,
// undo and redo from the keyboard. After every step the sheet's rows, the plan and the chart
// (against a chart rebuilt from scratch) agree. A fixed seed per run keeps a failure repeatable.

#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"

#include <gtest/gtest.h>

#include <QUndoStack>

#include <random>

using namespace kvt::test;

namespace {

class SheetRandomEdits : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.newPlan());
        // The row question of deleting a summary task: its subtasks go with it.
        session.boxes.sink->answer = QMessageBox::Yes;
    }
    int taskCount() const { return int(session.project().GetTasksList().size()) - 1; }
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }

    // A row with a task, or 1 in an empty plan.
    int taskRow() {
        const int last = session.project().GetLastTaskNumber();
        return last < 1 ? 1 : 1 + pick(last);
    }
    void selectRows(int first, int count) {
        session.clickRowHeader(first);
        if (count > 1)
            session.clickRowHeader(first + count - 1, Qt::ShiftModifier);
    }

    // One step; its name for the failure message.
    QString step(int serial) {
        const int name = session.columnOf(ColumnType::Name);
        switch (pick(taskCount() < 3 ? 3 : 11)) {
        case 0:
        case 1:
        case 2: {  // a name typed into a row with a task or the first empty one
            const int row = pick(3) == 0 ? session.project().GetLastTaskNumber() + 1 : taskRow();
            const bool tab = pick(2) == 0;
            session.typeInto(row, name, QStringLiteral("T%1").arg(serial), tab ? Qt::Key_Tab : Qt::Key_Return);
            if (tab && pick(2) == 0)  // and sometimes the next cell's editor left open
                session.typeHere(QString(), Qt::Key_Escape);
            return QStringLiteral("type into %1 with %2").arg(row).arg(tab ? "Tab" : "Return");
        }
        case 3: {
            const int row = taskRow();
            selectRows(row, 1 + pick(2));
            session.key(Qt::Key_Insert);
            return QStringLiteral("insert at %1").arg(row);
        }
        case 4: {
            const int row = taskRow();
            selectRows(row, 1);
            session.key(Qt::Key_Delete);
            return QStringLiteral("delete %1").arg(row);
        }
        case 5:
        case 6: {
            const int row = taskRow();
            const bool indent = pick(3) != 0;
            selectRows(row, 1 + pick(2));
            session.action(indent ? "action_Outlining_Indent" : "action_Outlining_Outdent")->trigger();
            PlanSession::settle();
            return QStringLiteral("%1 %2").arg(indent ? "indent" : "outdent").arg(row);
        }
        case 7: {
            const int row = taskRow();
            selectRows(row, 1);
            session.key(Qt::Key_X, Qt::ControlModifier);
            const int to = taskRow();
            selectRows(to, 1);
            session.key(Qt::Key_V, Qt::ControlModifier);
            return QStringLiteral("cut %1 paste at %2").arg(row).arg(to);
        }
        case 8:
        case 9:
            session.key(Qt::Key_Z, Qt::ControlModifier);
            return QStringLiteral("undo");
        default:
            session.key(Qt::Key_Y, Qt::ControlModifier);
            return QStringLiteral("redo");
        }
    }

    PlanSession session;
    std::mt19937 random{GetParam()};
};

TEST_P(SheetRandomEdits, SheetPlanAndChartAgreeAfterEveryStep) {
    QStringList steps;
    for (int serial = 1; serial <= 40; ++serial) {
        steps << step(serial);
        const std::string difference = session.disagreement();
        ASSERT_EQ(difference, "") << "after " << steps.join(QStringLiteral(", ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SheetRandomEdits, ::testing::Values(7u, 64u, 2026u));

}  // namespace

// A value typed into the sheet of a large plan is a long step: the plan is scheduled and shown anew
// after it. Its progress dialog, the one deleting many tasks shows, comes up over the window while
// the step runs and goes with it; on a small plan nothing shows. The size from which a plan counts
// as large is lowered for the test (the progress dialog's threshold for tests), so that a plan of a
// few dozen tasks stands in for one of tens of thousands.

#include <QEvent>  // PlanSession.h names QEvent::Type

#include "tests/app/LongStepSession.h"
#include "tests/app/PlanSession.h"

#include "fields/ColumnTypes.h"
#include "model/ITask.h"
#include "views/sheet/gantt/BaseGanttSheetView.h"
#include "ui/LongStepProgress.h"

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace kvt::test;

namespace {

// Counts the times the long step's dialog is shown.
class ProgressDialogShows : public QObject {
public:
    ProgressDialogShows() { qApp->installEventFilter(this); }
    ~ProgressDialogShows() override { qApp->removeEventFilter(this); }
    ProgressDialogShows(const ProgressDialogShows &) = delete;
    ProgressDialogShows &operator=(const ProgressDialogShows &) = delete;
    int shows = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String(CLongStepProgress::kDialogName))
            ++shows;
        return false;
    }
};

// A plan counts as large from this many tasks while a case runs.
class LargePlanFrom {
public:
    explicit LargePlanFrom(std::int64_t tasks) : m_before(CLongStepProgress::setLongFrom(tasks)) {}
    ~LargePlanFrom() { CLongStepProgress::setLongFrom(m_before); }
    LargePlanFrom(const LargePlanFrom &) = delete;
    LargePlanFrom &operator=(const LargePlanFrom &) = delete;

private:
    std::optional<std::int64_t> m_before;
};

// A plan of fewer tasks than a large one has here (50 for an edit, the same weight for an undo
// step) and one of more: the dialog shows only for the second.
struct PlanSize {
    int tasks;
    bool dialog;
};
const PlanSize kPlanSizes[] = {{40, false}, {60, true}};

}  // namespace

TEST(LongEditProgressSession, ADurationTypedIntoALargePlanShowsTheProgressDialogAndASmallOneNothing) {
    for (const PlanSize &test : kPlanSizes) {
        SCOPED_TRACE(test.tasks);
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        session.addTasksOfADay(test.tasks);
        const LargePlanFrom large(50);
        ProgressDialogShows progress;
        session.typeInto(1, session.columnOf(ColumnType::Duration), QStringLiteral("3"));
        PlanSession::settle();
        EXPECT_EQ(session.task(1)->GetDuration().value(), 3 * 8 * 3600);
        EXPECT_EQ(progress.shows > 0, test.dialog) << progress.shows << " shows";
        EXPECT_FALSE(progressDialogLeft());
        EXPECT_EQ(session.disagreement(), "");
    }
}

// Ctrl+Z and Ctrl+Shift+Z of that edit read the plan back and schedule it anew: on a large plan
// they show the dialog too, however few undo log rows they replay. A plan counts as large for an
// undo step from 20 tasks on here (a plan of 50,000 tasks weighs as much as 20,000 rows).
TEST(LongEditProgressSession, UndoAndRedoOfAnEditInALargePlanShowTheProgressDialog) {
    for (const PlanSize &test : kPlanSizes) {
        SCOPED_TRACE(test.tasks);
        PlanSession session;
        ASSERT_TRUE(session.newPlan());
        session.addTasksOfADay(test.tasks);
        session.typeInto(1, session.columnOf(ColumnType::Duration), QStringLiteral("3"));
        PlanSession::settle();
        const LargePlanFrom large(20);
        for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                                 Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
            ProgressDialogShows progress;
            session.sheet()->setFocus();
            session.key(Qt::Key_Z, keys);
            PlanSession::settle();
            EXPECT_EQ(progress.shows > 0, test.dialog) << progress.shows << " shows";
            EXPECT_FALSE(progressDialogLeft());
        }
        EXPECT_EQ(session.task(1)->GetDuration().value(), 3 * 8 * 3600);
        EXPECT_EQ(session.disagreement(), "");
    }
}

// Overtime entered for one assignment: the assignment's and the task's work stay, the regular work
// and the working time give up what the overtime takes, one undo step; more overtime than regular
// work still to do, or all of it, is refused with nothing changed.

#include "TaskEditFixture.h"
#include "storage/MessageError.h"

using namespace kvt::test;

namespace {

class OvertimeEntryTest : public ::testing::Test, public TaskEditFixture {
protected:
    static Duration hours(double h) { return Duration(std::int64_t(h * kHour)); }
    IAssignment *assignment(int id) { return engine->getAssignment(DBOID(id)); }
    // "type:duration" of the assignment's chunks, in chain order.
    QStringList chunks(int id) {
        return rows(*storage, QStringLiteral("SELECT Time_Type, Duration FROM Time_Phased WHERE Assignment_ID = %1 "
                                             "ORDER BY ID")
                                  .arg(id));
    }
    // Regular work, overtime and work of the assignment in hours, as "regular+overtime=work".
    QString split(int id) {
        IAssignment *a = assignment(id);
        const auto h = [](const Duration &d) { return QString::number(double(d.value()) / kHour); };
        return h(a->GetWork()) + "+" + h(a->GetTotalOvertimeWork()) + "=" +
               h(a->GetWork() + a->GetTotalOvertimeWork());
    }
    QString enter(int id, const Duration &overtime) {
        try {
            engine->enterAssignmentOvertimeWork(DBOID(id), overtime);
        } catch (const CMessageError &error) {
            return error.message();
        }
        return {};
    }
};

TEST_F(OvertimeEntryTest, TheWorkStaysAndTheRegularWorkGivesWay) {
    struct Case {
        const char *name;
        ETaskType type;
        double units, overtime;
        const char *split;  // of the edited assignment after the edit
        std::int64_t taskHours;
    };
    // Ann 16 h of work on each task; at 50 % the same work takes 32 h of working time.
    const Case cases[] = {
        {"fixed units", ETaskType::FixedUnits, 100.0, 4, "12+4=16", 12},
        {"fixed duration", ETaskType::FixedDuration, 100.0, 4, "12+4=16", 12},
        {"fixed work", ETaskType::FixedWork, 100.0, 6, "10+6=16", 10},
        {"half-time", ETaskType::FixedUnitsEffortDriven, 50.0, 4, "12+4=16", 24},
    };
    int id = 2;
    for (const Case &c : cases) {
        addTask(id, c.type, 0);
        assign(id, id, 2, c.units, 16 * 100.0 / c.units);
        ++id;
    }
    start();
    id = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(split(id), "16+0=16");
        const QStringList before = chunks(id);
        const Duration duration = task(id)->GetDuration();
        const QString stored = QStringLiteral("SELECT Overtime_Work FROM Assignments WHERE ID = %1").arg(id);
        const int steps = undoStack.index();

        EXPECT_EQ(enter(id, hours(c.overtime)), "");
        EXPECT_EQ(split(id), c.split);
        EXPECT_EQ(task(id)->GetWork(), hours(16)) << "the task keeps its work";
        EXPECT_EQ(task(id)->GetDuration(), hours(double(c.taskHours)));
        EXPECT_EQ(rows(*storage, stored), QStringList{QString::number(c.overtime * kHour)});
        ASSERT_EQ(undoStack.index(), steps + 1) << "one step";
        EXPECT_EQ(undoStack.undoText(), "Edit Assignment overtime work");

        undoStack.undo();
        EXPECT_EQ(chunks(id), before);
        EXPECT_EQ(split(id), "16+0=16");
        EXPECT_EQ(task(id)->GetDuration(), duration);
        EXPECT_EQ(rows(*storage, stored), QStringList{"0"});
        undoStack.redo();
        EXPECT_EQ(split(id), c.split);
        ++id;
    }
}

TEST_F(OvertimeEntryTest, LessOvertimeGivesTheRegularWorkBack) {
    addTask(2, ETaskType::FixedUnits, 0);
    assign(2, 2, 2, 100.0, 16);
    assign(20, 2, 3, 100.0, 16);
    start();
    ASSERT_EQ(enter(2, hours(6)), "");
    ASSERT_EQ(split(2), "10+6=16");
    EXPECT_EQ(enter(2, hours(2)), "");
    EXPECT_EQ(split(2), "14+2=16");
    EXPECT_EQ(enter(2, Duration(0)), "");
    EXPECT_EQ(split(2), "16+0=16");
    EXPECT_EQ(split(20), "16+0=16") << "the other assignment is left alone";
    EXPECT_EQ(task(2)->GetWork(), hours(32));
    EXPECT_EQ(undoStack.count(), 3);
    // The same overtime again changes nothing.
    EXPECT_EQ(enter(2, Duration(0)), "");
    EXPECT_EQ(undoStack.count(), 3);
}

TEST_F(OvertimeEntryTest, MoreOvertimeThanRegularWorkStillToDoIsRefused) {
    addTask(2, ETaskType::FixedUnits, 0);
    assign(2, 2, 2, 100.0, 0);
    addChunk(2, ETimePhaseType::ActualWork, 8);  // 8 h done, 8 h to do
    addChunk(2, ETimePhaseType::RemainingWork, 8);
    addTask(3, ETaskType::FixedUnits, 0);
    assign(3, 3, 3, 100.0, 16);
    start();
    const QStringList before = chunks(2);
    const QString refused = "The overtime work must be less than the regular work this assignment still has to do "
                            "(%1 h).";
    EXPECT_EQ(enter(2, hours(9)), refused.arg(8)) << "the work done stays done";
    EXPECT_EQ(enter(3, hours(17)), refused.arg(16));
    // All of it in overtime would leave the assignment without working time to lay the work on.
    EXPECT_EQ(enter(3, hours(16)), refused.arg(16));
    EXPECT_EQ(chunks(2), before);
    EXPECT_EQ(split(2), "16+0=16");
    EXPECT_EQ(split(3), "16+0=16");
    EXPECT_EQ(rows(*storage, "SELECT Overtime_Work FROM Assignments WHERE ID IN (2, 3)"), (QStringList{"0", "0"}));
    EXPECT_EQ(undoStack.count(), 0);

    // Within what is still to do: the remaining work shortens, the work done stays.
    EXPECT_EQ(enter(2, hours(5)), "");
    EXPECT_EQ(split(2), "11+5=16");
    EXPECT_EQ(assignment(2)->GetActualWork(), hours(8));
}

TEST_F(OvertimeEntryTest, WithoutAnUndoStackARefusalLeavesTheOvertimeAsItWas) {
    addTask(2, ETaskType::FixedUnits, 0);
    assign(2, 2, 2, 100.0, 16);
    start(false);
    EXPECT_EQ(enter(2, hours(4)), "");
    ASSERT_EQ(split(2), "12+4=16");
    EXPECT_FALSE(enter(2, hours(16)).isEmpty()) << "12 h more would leave no regular work";
    EXPECT_EQ(split(2), "12+4=16");
    EXPECT_EQ(rows(*storage, "SELECT Overtime_Work FROM Assignments WHERE ID = 2"), QStringList{"14400"});
}

TEST_F(OvertimeEntryTest, MaterialsTakeTheOvertimeAsEnteredAndTheTaskSplitIsUnchanged) {
    addTask(2, ETaskType::FixedUnits, 0);
    assign(2, 2, 5, 100.0, 16);  // material
    addTask(3, ETaskType::FixedUnits, 0);
    assign(3, 3, 2, 100.0, 16);
    assign(30, 3, 3, 100.0, 16);
    start();
    const QStringList before = chunks(2);
    EXPECT_EQ(enter(2, hours(4)), "");
    EXPECT_EQ(chunks(2), before);
    // The task's overtime still lowers the task's regular work by the whole amount.
    engine->setTaskOvertimeWork(DBOID(3), hours(8));
    EXPECT_EQ(task(3)->GetPlannedOvertimeWork(), hours(8));
    EXPECT_EQ(rows(*storage, "SELECT Overtime_Work FROM Assignments WHERE Task_ID = 3 ORDER BY ID"),
              (QStringList{"14400", "14400"}));
    EXPECT_EQ(task(3)->GetRegularWork(), hours(24));
    EXPECT_EQ(task(3)->GetWork(), hours(32));
}

}  // namespace

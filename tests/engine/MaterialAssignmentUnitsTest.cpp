// A material assignment's units are a quantity (stored x 100), not a share of a resource's working
// time. What the task information dialog's Resources grid writes for it is what gets stored, on
// every task type, through undo, redo, a reload and a save; units edits of the work resource on
// the same task share the task's work as they always did and leave the quantity alone.

#include "LiveDocumentFixture.h"
#include "TestSupport.h"

#include "commands/UndoStackMacroGuard.h"
#include "model/IAssignment.h"
#include "model/IResource.h"
#include "model/ITask.h"

#include <functional>

namespace {

using kvt::test::LiveDocument;

constexpr std::int64_t kHour = 3600;

// One task ("A", 8 h) of the given type with a work resource W and a material resource B.
struct MaterialTask {
    LiveDocument d;
    DBOID task, work, material;

    explicit MaterialTask(ETaskType type) {
        d.addTasks(1);
        task = d.id(1);
        d.engine().editTaskType(task, type);
        work = addResource(QStringLiteral("W"), EResourceType::Work);
        material = addResource(QStringLiteral("B"), EResourceType::Material);
        d.settle();
    }

    DBOID addResource(const QString &name, EResourceType type) {
        IResource *resource = d.engine().addResource(-1);
        const DBOID id = resource->GetID();
        d.engine().getResource(id)->SetName(name);
        if (type != EResourceType::Work)
            d.engine().getResource(id)->SetType(type);
        return id;
    }

    // As the grid does: one "Assign Resource(s)" step around the model's setters.
    void inGridStep(const std::function<void()> &edit) {
        {
            CUndoStackMacroGuard macro(&d.undoStack(), QStringLiteral("Assign Resource(s)"));
            edit();
        }
        d.settle();
    }
    ITask &taskObject() { return *d.engine().getTask(task); }
    IAssignment *assignment(const DBOID &resource) { return d.engine().getAssignment(task, resource); }
    // The resource name cell "W;B[50]": new assignments, a material's quantity x 100.
    void assignBoth(double quantity) {
        inGridStep([&] {
            taskObject().AssignResource(work, QString(), 100.0);
            taskObject().AssignResource(material, QString(), quantity * 100.0);
        });
    }
    // The Units cell of an assigned resource (a material's quantity already x 100).
    void setUnits(const DBOID &resource, double units) {
        inGridStep([&] { assignment(resource)->SetUnits(units); });
    }
    double storedUnits(const DBOID &resource) {
        CSqlQueryPtr query = d.storage().GetQuery(QStringLiteral(
            "SELECT Units FROM Assignments WHERE Task_ID = :task AND Resource_ID = :resource;"));
        query->bindValue(QStringLiteral(":task"), task.value());
        query->bindValue(QStringLiteral(":resource"), resource.value());
        query->execute();
        return query->next() ? query->value(0).toDouble() : -1.0;
    }
    double modelUnits(const DBOID &resource) {
        const IAssignment *found = assignment(resource);
        return found ? found->GetUnits() : -1.0;
    }
    // The units of the material in the table and in the model, the work resource's units, the
    // task's work and duration, as one line to compare.
    std::string state() {
        d.settle();
        ITask &t = taskObject();
        return QStringLiteral("B %1/%2 W %3/%4 work %5h duration %6h")
            .arg(storedUnits(material))
            .arg(modelUnits(material))
            .arg(storedUnits(work))
            .arg(modelUnits(work))
            .arg(double(t.GetWork().value()) / kHour)
            .arg(double(t.GetDuration().value()) / kHour)
            .toStdString();
    }
};

struct MaterialUnitsCase {
    ETaskType type;
    const char *afterHalf;  // after W goes from 100 % to 50 %
    const char *afterZero;  // then from 50 % to 0 %
};

// The work resource's share follows the task type exactly as before; B keeps the 75 typed (7500).
const MaterialUnitsCase kCases[] = {
    {ETaskType::FixedDuration,  //
     "B 7500/7500 W 50/50 work 4h duration 8h", "B 7500/7500 W 0/0 work 0h duration 8h"},
    {ETaskType::FixedDurationEffortDriven,  // one work resource carries the work: back to 100 %
     "B 7500/7500 W 100/100 work 8h duration 8h", "B 7500/7500 W 100/100 work 8h duration 8h"},
    {ETaskType::FixedUnits,  //
     "B 7500/7500 W 50/50 work 4h duration 8h", "B 7500/7500 W 0/0 work 0h duration 8h"},
    {ETaskType::FixedUnitsEffortDriven,  // the work stays, the duration follows the units
     "B 7500/7500 W 50/50 work 8h duration 16h", "B 7500/7500 W 100/100 work 8h duration 8h"},
    {ETaskType::FixedWork,  // duration = work x 100 / the work units
     "B 7500/7500 W 50/50 work 8h duration 16h", "B 7500/7500 W 0/0 work 0h duration 16h"},
};

TEST(MaterialAssignmentUnits, GridQuantityIsStoredAsTypedOnEveryTaskType) {
    for (const MaterialUnitsCase &c : kCases) {
        SCOPED_TRACE(int(c.type));
        MaterialTask f(c.type);
        const int empty = f.d.undoStack().index();

        // "W;B[50]" in the resource name cell.
        f.assignBoth(50);
        EXPECT_EQ(f.state(), "B 5000/5000 W 100/100 work 8h duration 8h");
        // 75 in B's Units cell.
        f.setUnits(f.material, 7500);
        const std::string typed = f.state();
        EXPECT_EQ(typed, "B 7500/7500 W 100/100 work 8h duration 8h");
        const int afterTyping = f.d.undoStack().index();
        f.d.undoStack().undo();
        f.d.settle();
        EXPECT_EQ(f.state(), "B 5000/5000 W 100/100 work 8h duration 8h");
        f.d.undoStack().redo();
        EXPECT_EQ(f.state(), typed);
        f.d.expectEqualsFreshLoad();

        // The work resource's units: its share of the work as before, the quantity untouched.
        f.setUnits(f.work, 50);
        EXPECT_EQ(f.state(), c.afterHalf);
        f.setUnits(f.work, 0);
        EXPECT_EQ(f.state(), c.afterZero);
        f.d.expectEqualsFreshLoad();
        const std::string last = f.state();

        f.d.undoStack().setIndex(afterTyping);
        EXPECT_EQ(f.state(), typed);
        f.d.undoStack().setIndex(empty);
        f.d.settle();
        EXPECT_EQ(f.assignment(f.material), nullptr);
        f.d.undoStack().setIndex(f.d.undoStack().count());
        EXPECT_EQ(f.state(), last);
        f.d.expectEqualsFreshLoad();

        kvt::test::TempDir dir;
        const QString path = dir.file(QStringLiteral("material.kvt"));
        f.d.document->Save(path);
        LiveDocument reopened(path);
        const IAssignment *saved = reopened.engine().getAssignment(f.task, f.material);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->GetUnits(), 7500.0);
    }
}

// A quantity carries no work: changing it leaves the task's work, its duration and the work
// resources' units and chains as they are, also where those do not follow from the units alone
// (planned overtime; work resources of different lengths on a fixed-work task).
TEST(MaterialAssignmentUnits, QuantityEditLeavesTheWorkSideAlone) {
    for (ETaskType type : {ETaskType::FixedDurationEffortDriven, ETaskType::FixedUnitsEffortDriven,
                           ETaskType::FixedWork}) {
        SCOPED_TRACE(int(type));
        MaterialTask f(type);
        f.assignBoth(50);
        const DBOID other = f.addResource(QStringLiteral("V"), EResourceType::Work);
        f.inGridStep([&] { f.taskObject().AssignResource(other, QString(), 100.0); });
        if (type == ETaskType::FixedWork)
            f.d.engine().editAssignmentDuration(f.assignment(f.work)->GetID(), Duration(6 * kHour));
        else
            f.d.engine().editAssignmentOvertimeWork(f.assignment(f.work)->GetID(), Duration(2 * kHour));
        f.d.settle();
        const auto workSide = [&] {
            f.d.settle();
            ITask &t = f.taskObject();
            QStringList chains;
            for (const DBOID &resource : {f.work, other})
                for (const TimePhasePtr &phase : f.assignment(resource)->GetTimePhases())
                    chains << QStringLiteral("%1:%2").arg(int(phase->timeType)).arg(phase->duration.value());
            return QStringLiteral("W %1 V %2 work %3 duration %4 chains %5")
                .arg(f.modelUnits(f.work))
                .arg(f.modelUnits(other))
                .arg(t.GetWork().value())
                .arg(t.GetDuration().value())
                .arg(chains.join(u','))
                .toStdString();
        };
        const std::string before = workSide();
        f.setUnits(f.material, 12000);
        EXPECT_EQ(f.storedUnits(f.material), 12000.0);
        EXPECT_EQ(workSide(), before);
        f.d.undoStack().undo();
        f.d.settle();
        EXPECT_EQ(f.storedUnits(f.material), 5000.0);
        EXPECT_EQ(workSide(), before);
        f.d.expectEqualsFreshLoad();
    }
}

// Setting a task's work shares it among the work resources: with no work left to scale, they get
// a new share, and the material's quantity is not one of them.
TEST(MaterialAssignmentUnits, TaskWorkSharedOverWorkResourcesOnly) {
    for (ETaskType type : {ETaskType::FixedDuration, ETaskType::FixedDurationEffortDriven, ETaskType::FixedUnits,
                           ETaskType::FixedUnitsEffortDriven}) {
        SCOPED_TRACE(int(type));
        MaterialTask f(type);
        f.assignBoth(50);
        f.setUnits(f.work, 0);
        f.d.engine().setTaskWork(f.task, Duration(4 * kHour));
        f.d.settle();
        EXPECT_EQ(f.storedUnits(f.material), 5000.0);
        EXPECT_EQ(f.modelUnits(f.material), 5000.0);
        EXPECT_GT(f.storedUnits(f.work), 0.0);
        EXPECT_EQ(f.taskObject().GetWork(), Duration(4 * kHour));
        f.d.expectEqualsFreshLoad();
    }
}

// Quantities above ten are no percentage to cap: the sheet and the dialog assign them as typed,
// while a work resource stays capped at 1000 %.
TEST(MaterialAssignmentUnits, LargeQuantitiesAreNotCappedLikePercentages) {
    MaterialTask f(ETaskType::FixedUnitsEffortDriven);
    f.inGridStep([&] {
        f.taskObject().AssignResource(f.work, QString(), 2500.0);
        f.taskObject().AssignResource(f.material, QString(), 1234.5 * 100.0);
    });
    EXPECT_EQ(f.storedUnits(f.material), 123450.0);
    EXPECT_EQ(f.storedUnits(f.work), 1000.0);
}

}  // namespace

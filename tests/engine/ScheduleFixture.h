#pragma once
// A schedule engine on a new document (Standard calendar: weekdays 09:00-13:00 and 14:00-18:00)
// whose tasks are put into the project directly: each plain task gets one assignment to the
// placeholder resource with one remaining-work chunk of the given hours.

#include "../storage/SqlTestSupport.h"

#include "engine/IConflictReporter.h"
#include "engine/ScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/Assignment.h"
#include "model/ICalendar.h"
#include "model/Project.h"
#include "model/Resource.h"
#include "model/Task.h"
#include "storage/ComObject.h"
#include "storage/Config.h"
#include "storage/KvtUndoStack.h"
#include "EngineTestUnits.h"

#include <memory>

namespace kvt::test {

class SchedulingEngine : public CScheduleEngine {
public:
    using CScheduleEngine::CScheduleEngine;
    using CScheduleEngine::calculateSchedule;
    // The constraint edit of a new parent, without its command.
    void editTaskConstraintType(const DBOID &task, ETaskConstraintType type) override {
        static_cast<CTask *>(getTask(task))->setConstraintType(type);
    }
};

struct RecordingReporter : IConflictReporter {
    QStringList tasks;
    void reportConflict(IConfig *, const QString &taskName) override { tasks << taskName; }
};

inline QDateTime at(const char *text) {
    const QDateTime m = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
    return QDateTime(m.date(), m.time(), Qt::UTC);
}


struct ScheduleFixture {
    CKvtUndoStack undoStack;
    std::shared_ptr<CSqlStorage> storage = newDocument(&undoStack);
    std::shared_ptr<CConfig> config = CHeapComObject<CConfig>::Create();
    std::shared_ptr<SchedulingEngine> engine;
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    int nextId = 2;

    // Torn down in the document's order: the commands on the stack refer to the engine.
    ~ScheduleFixture() { undoStack.clear(); }

    explicit ScheduleFixture(bool withUndoStack = false) {
        config->Load(storage.get());
        engine = CHeapComObject<SchedulingEngine>::Create(config.get(), storage.get(),
                                                            withUndoStack ? &undoStack : nullptr);
        engine->initialize(false);
        engine->setConflictReporter(reporter);
        CProject &p = project();
        if (p.resources().objects().isEmpty())
            p.resources().add(new CResource(&p.resources(), engine.get(), DBOID(1), DBOID(2), 0, {}));
        if (p.tasks().objects().isEmpty()) {
            TaskRecord root;
            root.id = DBOID(1);
            root.parentId = DBOID();
            root.constraintType = ETaskConstraintType::AsSoonAsPossible;
            p.tasks().add(new CTask(&p.tasks(), engine.get(), root));
        }
    }

    CProject &project() { return *engine->project(); }
    const ICalendar &standard() { return *project().GetCalendar(DBOID(1)); }

    // A plain task of the given working hours under the parent; without a constraint date it is
    // "as soon as possible".
    CTask *task(double hours, const char *snet = nullptr, int parent = 1) {
        TaskRecord r;
        r.id = DBOID(nextId);
        r.number = nextId - 1;
        r.name = QStringLiteral("T%1").arg(nextId);
        r.parentId = DBOID(parent);
        r.constraintType = snet ? ETaskConstraintType::StartNoEarlierThan : ETaskConstraintType::AsSoonAsPossible;
        if (snet)
            r.constraintDate = at(snet);
        ++nextId;
        auto *t = new CTask(&project().tasks(), engine.get(), r);
        project().tasks().add(t);
        engine->invalidateTaskGraph();  // as the add-task command does
        if (hours >= 0) {
            auto *a = new CAssignment(&project().assignments(), engine.get());
            a->setID(r.id);
            a->setTaskID(r.id);
            a->setResourceID(DBOID(1));
            a->setUnitsField(100.0);
            auto chunk = std::make_shared<TimePhase>();
            chunk->assignmentId = r.id;
            chunk->timeType = ETimePhaseType::RemainingWork;
            chunk->duration = Duration(std::int64_t(hours * H));
            chunk->load = chunk->duration.value();
            a->GetTimePhases().push_back(chunk);
            project().assignments().add(a);
        }
        return t;
    }
    CTask *summary(int parent = 1) { return task(-1, nullptr, parent); }

    // Stores a link in the project's link cache directly (no command).
    void link(const ITask *from, const ITask *to, int type = TaskLink::FinishToStart, double lagHours = 0) {
        TaskLink l(from->GetID(), to->GetID());
        l.ID = DBOID(1000 + int(project().taskLinks().objects().size()));
        l.LinkType = type;
        l.Lag = int(lagHours * H);
        project().taskLinks().AddLinks({l});
        engine->invalidateTaskGraph();
    }

    void schedule() { engine->calculateSchedule(); }
};

}  // namespace kvt::test

#pragma once
// A schedule engine on a new document (Standard calendar: weekdays 09:00-13:00 and 14:00-18:00)
// for resource levelling: work resources with max units, tasks assigned to them (one
// remaining-work chunk per assignment), settings in memory, and recording fakes for the tray and
// the two levelling callbacks.
//
// The engine's task start edit is emulated by default (the start becomes a "start no earlier
// than" constraint on the nearest working moment, without an undo command) and the split edit is
// only recorded; emulateEdits = false hands both to the engine's own edits.

#include "../storage/SqlTestSupport.h"

#include "engine/IConflictReporter.h"
#include "engine/ITrayMessages.h"
#include "engine/ResourceLeveler.h"
#include "engine/ScheduleEngine.h"
#include "engine/TimePhase.h"
#include "model/Assignment.h"
#include "model/ICalendar.h"
#include "model/Project.h"
#include "model/Resource.h"
#include "model/Task.h"
#include "storage/ComObject.h"
#include "storage/IConfig.h"
#include "storage/KvtUndoStack.h"
#include "EngineTestUnits.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <tuple>

namespace kvt::test {

inline QDateTime at(const char *text) {
    const QDateTime m = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
    return QDateTime(m.date(), m.time(), Qt::UTC);
}


// Settings in memory, global names included; every write is logged.
class MemoryConfig : public IConfig {
public:
    QVariant GetProperty(const QString &name, const QVariant &defaultValue) override {
        return values.contains(name) ? values.value(name) : defaultValue;
    }
    void SetProperty(const QString &name, const QVariant &value) override {
        writes << QStringLiteral("%1=%2").arg(name, value.toString());
        values.insert(name, value);
    }
    void EnsureProperty(const QString &name, const QVariant &value) override {
        if (!values.contains(name))
            SetProperty(name, value);
    }
    QHash<QString, QVariant> values;
    QStringList writes;
};

struct RecordingTray : ITrayMessages {
    QStringList messages;
    void showTrayMessage(const QString &text) override { messages << text; }
};

struct SilentReporter : IConflictReporter {
    void reportConflict(IConfig *, const QString &) override {}
};

class LevelingEngine : public CScheduleEngine {
public:
    using CScheduleEngine::CScheduleEngine;
    using CScheduleEngine::calculateSchedule;
    using CScheduleEngine::runAutomaticLeveling;

    bool emulateEdits = true;
    QList<QPair<int, QDateTime>> startEdits;                  // (task, date) asked for
    QList<std::tuple<int, QDateTime, QDateTime>> splitEdits;  // (task, from, to)
    std::function<void(int task)> onStartEdit;                // runs before each start edit
    int dropStartEdits = 0;                                   // start edits recorded but not made

    void editTaskConstraintType(const DBOID &task, ETaskConstraintType type) override {
        if (emulateEdits)
            static_cast<CTask *>(getTask(task))->setConstraintType(type);
        else
            CScheduleEngine::editTaskConstraintType(task, type);
    }
    void editTaskStartDate(const DBOID &task, const QDateTime &start) override {
        startEdits.append({task.value(), start});
        if (onStartEdit)
            onStartEdit(task.value());
        if (dropStartEdits > 0) {
            --dropStartEdits;
            return;
        }
        if (!emulateEdits)
            return CScheduleEngine::editTaskStartDate(task, start);
        auto *t = static_cast<CTask *>(getTask(task));
        t->setConstraintDate(t->GetCalendar()->nearestFutureWorktime(start));
        t->setConstraintType(ETaskConstraintType::StartNoEarlierThan);
    }
    void splitTaskAssignments(const DBOID &task, const QDateTime &from, const QDateTime &to) override {
        splitEdits.append({task.value(), from, to});
        if (!emulateEdits)
            CScheduleEngine::splitTaskAssignments(task, from, to);
    }
};

struct LevelingOptions {
    bool undoStack = false;
    bool exceptionsCallback = false;
    bool manualCallback = false;
};

struct LevelingFixture {
    CKvtUndoStack undoStack;
    std::shared_ptr<CSqlStorage> storage = newDocument(&undoStack);
    MemoryConfig config;
    std::shared_ptr<LevelingEngine> engine;
    std::shared_ptr<RecordingTray> tray = std::make_shared<RecordingTray>();
    // The callbacks' behaviour and what they saw.
    std::function<bool(CResourceLeveler *)> manualDialog = [](CResourceLeveler *) { return true; };
    int exceptionCalls = 0;
    LevelingExceptionMap *exceptionMapSeen = nullptr;
    IConfig *configSeen = nullptr;
    int nextTaskId = 2;
    int nextResourceId = 2;
    int nextAssignmentId = 100;

    // Torn down in the document's order: the commands on the stack refer to the engine.
    ~LevelingFixture() { undoStack.clear(); }

    explicit LevelingFixture(LevelingOptions options = {}) {
        CScheduleEngine::LevelingExceptionsCallback exceptions;
        if (options.exceptionsCallback)
            exceptions = [this](LevelingExceptionMap *map, IConfig *configuration) {
                ++exceptionCalls;
                exceptionMapSeen = map;
                configSeen = configuration;
                return true;
            };
        CScheduleEngine::ManualLevelingCallback manual;
        if (options.manualCallback)
            manual = [this](CResourceLeveler *leveler) { return manualDialog(leveler); };
        engine = CHeapComObject<LevelingEngine>::Create(&config, storage.get(),
                                                        options.undoStack ? &undoStack : nullptr,
                                                        std::move(exceptions), std::move(manual));
        engine->initialize(false);
        engine->setConflictReporter(std::make_shared<SilentReporter>());
        engine->setTrayMessages(tray);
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

    CResource *resource(const QString &name, double maxUnits, EResourceType type = EResourceType::Work) {
        CResource::Fields fields;
        fields.name = name;
        fields.maxUnits = maxUnits;
        fields.type = type;
        const int id = nextResourceId++;
        auto *r = new CResource(&project().resources(), engine.get(), DBOID(id), DBOID(1), id - 1, fields);
        project().resources().add(r);
        return r;
    }

    // A plain task with one assignment per (resource, units) pair, each of the given working
    // hours; with snet it starts no earlier than that moment. No pairs: no assignment at all.
    CTask *task(const QString &name, double hours, const QList<QPair<CResource *, double>> &assignments,
                const char *snet = nullptr, int priority = 500) {
        TaskRecord r;
        r.id = DBOID(nextTaskId);
        r.number = nextTaskId - 1;
        r.name = name;
        r.parentId = DBOID(1);
        r.priority = priority;
        r.constraintType = snet ? ETaskConstraintType::StartNoEarlierThan : ETaskConstraintType::AsSoonAsPossible;
        if (snet)
            r.constraintDate = at(snet);
        ++nextTaskId;
        auto *t = new CTask(&project().tasks(), engine.get(), r);
        project().tasks().add(t);
        engine->invalidateTaskGraph();
        for (const auto &[resource, units] : assignments)
            assign(t, resource, units, hours);
        return t;
    }

    CAssignment *assign(CTask *t, CResource *resource, double units, double hours) {
        auto *a = new CAssignment(&project().assignments(), engine.get());
        a->setID(DBOID(nextAssignmentId++));
        a->setTaskID(t->GetID());
        a->setResourceID(resource->GetID());
        a->setUnitsField(units);
        auto chunk = std::make_shared<TimePhase>();
        chunk->assignmentId = a->GetID();
        chunk->timeType = ETimePhaseType::RemainingWork;
        chunk->duration = Duration(std::int64_t(hours * H));
        chunk->load = chunk->duration.value();
        a->GetTimePhases().push_back(chunk);
        project().assignments().add(a);
        return a;
    }

    void link(const ITask *from, const ITask *to, int type = TaskLink::FinishToStart) {
        TaskLink l(from->GetID(), to->GetID());
        l.ID = DBOID(1000 + int(project().taskLinks().objects().size()));
        l.LinkType = type;
        project().taskLinks().AddLinks({l});
        engine->invalidateTaskGraph();
    }

    void schedule() { engine->calculateSchedule(); }
    void setMode(int mode) { config.values.insert(QStringLiteral("@leveling_calculation"), mode); }
};

}  // namespace kvt::test

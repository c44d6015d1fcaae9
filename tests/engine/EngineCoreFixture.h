#pragma once
// A schedule engine on a new document, wired as a document wires it, with the scheduling pass and
// automatic levelling counted.

#include "../storage/SqlTestSupport.h"

#include "engine/ScheduleEngine.h"
#include "model/Project.h"
#include "storage/ComObject.h"
#include "storage/Config.h"
#include "storage/KvtUndoStack.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace kvt::test {

class CountingEngine : public CScheduleEngine {
public:
    using CScheduleEngine::CScheduleEngine;
    int passes = 0;     // scheduling passes run
    int levelings = 0;  // automatic levelling runs

protected:
    void calculateSchedule() override { ++passes; }
    void runAutomaticLeveling() override { ++levelings; }
};

struct EngineFixture {
    CKvtUndoStack undoStack;
    std::shared_ptr<CSqlStorage> storage = newDocument(&undoStack);
    std::shared_ptr<CConfig> config = CHeapComObject<CConfig>::Create();
    std::shared_ptr<CountingEngine> engine;

    // Torn down in the document's order: the commands on the stack refer to the engine.
    ~EngineFixture() { undoStack.clear(); }

    EngineFixture() {
        config->Load(storage.get());
        engine = newEngine();
    }

    // An engine on the fixture's storage, connected like a document's, initialised.
    std::shared_ptr<CountingEngine> newEngine(bool connect = true) {
        auto created = CHeapComObject<CountingEngine>::Create(config.get(), storage.get(), &undoStack);
        if (connect) {
            QObject::connect(storage.get(), &CSqlStorage::OnStorageModified, created.get(),
                             &CScheduleEngine::onDatabaseModified);
            QObject::connect(&undoStack, &CKvtUndoStack::onBeginMacro, created.get(),
                             &CScheduleEngine::disableProjectUpdate);
            QObject::connect(&undoStack, &CKvtUndoStack::onEndMacro, created.get(),
                             &CScheduleEngine::enableProjectUpdate);
        }
        created->initialize(false);
        return created;
    }

    // Runs the queued flushes.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Runs SQL as one named transaction that notifies the engine, as a compound edit does.
    void namedTransaction(const QString &name, const QString &sql) {
        storage->BeginTransaction(name);
        storage->ExecuteScript(sql);
        storage->EndTransaction(true, true);
    }
};

}  // namespace kvt::test

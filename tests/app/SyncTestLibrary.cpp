// A stand-in for the outside synchronisation library: its engine reports the working mode given
// in the environment variable KVT_TEST_SYNC_MODE (without the variable the export answers null),
// gives the paths the test set in its state and records the operations called.

#include "app/ISyncEngine.h"
#include "tests/app/SyncTestEngine.h"

#include <QtGlobal>

namespace {
class TestSyncEngine final : public ISyncEngine {
public:
    SyncTestEngineState state;

    void reserved() override { state.calls << QStringLiteral("reserved"); }
    int getWorkingMode() override {
        state.calls << QStringLiteral("getWorkingMode");
        return qEnvironmentVariableIntValue("KVT_TEST_SYNC_MODE");
    }
    QString getOpenFilePath(int workingMode) override {
        state.calls << QStringLiteral("getOpenFilePath %1").arg(workingMode);
        return state.openFilePath;
    }
    QString getSaveFilePath() override {
        state.calls << QStringLiteral("getSaveFilePath");
        return state.saveFilePath;
    }
    QString getCacheFolder() override {
        state.calls << QStringLiteral("getCacheFolder");
        return state.cacheFolder;
    }
    void newResource() override { state.calls << QStringLiteral("newResource"); }
    void manageTeam(CXmlNode *members) override {
        state.calls << QStringLiteral("manageTeam");
        if (state.onManageTeam)
            state.onManageTeam(members);
    }
};

TestSyncEngine &testSyncEngine() {
    static TestSyncEngine engine;
    return engine;
}
}  // namespace

extern "C" Q_DECL_EXPORT ISyncEngine *GetQLSyncEngene() {
    return qEnvironmentVariableIsSet("KVT_TEST_SYNC_MODE") ? &testSyncEngine() : nullptr;
}

extern "C" Q_DECL_EXPORT SyncTestEngineState *syncTestEngineState() {
    return &testSyncEngine().state;
}

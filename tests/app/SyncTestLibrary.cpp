// A stand-in for the outside synchronisation library: its engine reports the working mode given
// in the environment variable KVT_TEST_SYNC_MODE; without the variable the export answers null.

#include "app/ISyncEngine.h"

#include <QtGlobal>

namespace {
class TestSyncEngine final : public ISyncEngine {
public:
    void reserved() override {}
    int getWorkingMode() override { return qEnvironmentVariableIntValue("KVT_TEST_SYNC_MODE"); }
    QString getOpenFilePath(int) override { return QString(); }
    QString getSaveFilePath() override { return QString(); }
    QString getCacheFolder() override { return QString(); }
    void newResource() override {}
    void manageTeam(CXmlNode *) override {}
};
}  // namespace

extern "C" Q_DECL_EXPORT ISyncEngine *GetQLSyncEngene() {
    static TestSyncEngine engine;
    return qEnvironmentVariableIsSet("KVT_TEST_SYNC_MODE") ? &engine : nullptr;
}

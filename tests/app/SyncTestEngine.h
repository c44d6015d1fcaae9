#pragma once
// What the stand-in synchronisation library (SyncTestLibrary.cpp) answers and records, reached
// through its export "syncTestEngineState". Its engine reports the working mode given in the
// environment variable KVT_TEST_SYNC_MODE.

#include <QString>
#include <QStringList>

#include <functional>

class CXmlNode;

struct SyncTestEngineState {
    QString openFilePath;   // answer of getOpenFilePath
    QString saveFilePath;   // answer of getSaveFilePath
    QString cacheFolder;    // answer of getCacheFolder
    QStringList calls;      // the operations called, in order; getOpenFilePath with its argument
    std::function<void(CXmlNode *)> onManageTeam;  // sees the member tree during manageTeam
};

using SyncTestEngineStateFunction = SyncTestEngineState *(*)();

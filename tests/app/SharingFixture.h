#pragma once
// What the test module "Resource Sharing" (SharingFixture.cpp) answers and what it saw. The test
// reaches the module's one instance through its export sharingFixtureState.

#include <map>
#include <string>
#include <vector>

class IScheduleEngine;

struct SharingFixtureState {
    // One line per run: the key and the fields of its records, e.g.
    // "Share url=/p.kvt path=/a.kvt engine=set" or "Extract url=/p.kvt precedence=1 engine=null".
    std::vector<std::string> log;
    IScheduleEngine *lastEngine = nullptr;          // the engine the last run received
    std::map<std::string, bool> refuse;             // keys that answer false
    std::vector<std::string> sharedFiles;           // what "EnumerateShared" lists (UTF-8)
    std::map<std::string, IScheduleEngine *> pools; // the pool files "OpenSharedFile" accepts
};

using SharingFixtureStateFunction = SharingFixtureState *(*)();

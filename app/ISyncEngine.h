#pragma once
// ISyncEngine: the engine object of the outside synchronisation library Quillet, returned by its
// export "GetQLSyncEngene" (no arguments). The library owns the object; the program never deletes
// it. The operations keep this order: the library was built against it.

#include <QString>

class CXmlNode;

class ISyncEngine {
public:
    virtual void reserved() = 0;  // never called by the program
    // The working mode the engine wants the program to start in.
    virtual int getWorkingMode() = 0;
    // Path of the project file to open in the given working mode; empty when there is none.
    virtual QString getOpenFilePath(int workingMode) = 0;
    // Path under which the active project is to be saved.
    virtual QString getSaveFilePath() = 0;
    // Absolute path of the folder that holds the engine's project files.
    virtual QString getCacheFolder() = 0;
    virtual void newResource() = 0;
    // members is valid only during the call.
    virtual void manageTeam(CXmlNode *members) = 0;

protected:
    ~ISyncEngine() = default;
};

// The library's export.
using GetQLSyncEngeneFunction = ISyncEngine *(*)();

// The library's file in the program's folder; never searched anywhere else.
QString syncLibraryPath();

#pragma once
// One entry of the project's levelling-exception map: the periods levelling could not solve for a
// resource. The project owns the map; levelling fills it and the levelling dialogs show it.

#include "model/DBOID.h"

#include <QDateTime>
#include <QString>

#include <map>

struct LevelingException {
    QDateTime From;     // earliest start of the unsolved periods; invalid in a new entry
    QDateTime To;       // latest finish of those periods; invalid in a new entry
    QString Name;       // the resource's name, or "Resource: " and its number when it has none
    bool Flag = false;  // false in a new entry
};

// Keyed by resource identifier.
using LevelingExceptionMap = std::map<DBOID, LevelingException>;

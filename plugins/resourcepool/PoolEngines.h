#pragma once
// The pool engines of the resource-pool plug-in: each runs one algorithm on records the
// dispatcher has already checked. Share names arrive as QString; the host project is reached only
// through its schedule engine. Pools and master projects are written atomically and only when
// every step succeeded; a step of the import library that throws leaves every file as it was.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "importlib/ProjectImport.h"
class IScheduleEngine;

namespace sharing {

// Pool documents opened by openSharedFile, by share name.
using OpenPools = std::map<QString, std::unique_ptr<CProjectImport>>;

// Appends the share names in order; true when names is not empty afterwards.
bool enumerateShared(QStringList &names);
// Shares the project's resources with the pool of name, creating pool and link on first use.
bool share(const QString &name, const QString &projectPath, IScheduleEngine *host);
// Copies the pool's resources into the host project; false when name has no link or the pool
// cannot be opened.
bool extract(const QString &name, bool poolTakesPrecedence, IScheduleEngine *host);
bool isShared(const QString &name);
// Brings the pool's copies of the project's tasks up to date; false when name has no link.
bool synchronize(const QString &name, const QString &projectPath, IScheduleEngine *host);
// Copies the pool to masterPath (an existing file is kept) and marks it with the pool's path.
bool createMasterProject(const QString &name, const QString &masterPath);
// Opens the pool of name for reading and keeps it in pools; false when it has no link or the
// file cannot be opened.
bool openSharedFile(OpenPools &pools, const QString &name);
void closeSharedFile(OpenPools &pools, const QString &name);
// The engine of an open pool; null when name is not open.
IScheduleEngine *openPoolEngine(const OpenPools &pools, const QString &name);

}  // namespace sharing

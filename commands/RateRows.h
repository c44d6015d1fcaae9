#pragma once
// The rows of rate groups and rates as the rate commands write them: prepared statements with
// bound values, every result checked (a failure throws CSqlException). They run inside the
// caller's transaction. An open rate date is stored as NULL.

#include "model/DBOID.h"
#include "model/ResourceRate.h"
#include "storage/SqlTypes.h"

#include <QString>

#include <functional>

class ISqlStorage;
class QObject;

namespace kvt::commands {

// Inserts the rate under its own identifier (a new one when it has none); returns the identifier.
DBOID insertRateRow(ISqlStorage *storage, const DBOID &group, const CResourceRate &rate);
void updateRateRow(ISqlStorage *storage, const CResourceRate &rate);
void deleteRateRow(ISqlStorage *storage, const DBOID &rate);
// Inserts the group row under the given identifier (a new one when invalid); returns it.
DBOID insertRateGroupRow(ISqlStorage *storage, const DBOID &group, const DBOID &resource, const QString &name,
                         bool isDefault);
// The schema's trigger takes the group's rates with it.
void deleteRateGroupRow(ISqlStorage *storage, const DBOID &group);

// Runs write in one unnamed transaction and commits it (rolled back when write throws), then runs
// model and reports the tables the transaction changed to the engine, which never reschedules for
// it. Nothing at all happens without a storage.
void applyRateChange(QObject *engine, ISqlStorage *storage, const std::function<void()> &write,
                     const std::function<void()> &model);

}  // namespace kvt::commands

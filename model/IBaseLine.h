#pragma once
// A saved baseline of the project: name, date, comments and per task its start, finish, work and
// cost. Baselines are owned by the project; editing one changes memory only.

#include "model/DBOID.h"
#include "model/Duration.h"
#include "storage/IBase.h"

#include <QDateTime>
#include <QString>

class IBaseLine : public virtual IBase {
public:
    virtual const QString &GetName() const = 0;
    virtual void SetName(const QString &name) = 0;
    virtual const QDateTime &GetDate() const = 0;
    virtual void SetDate(const QDateTime &date) = 0;
    virtual const QString &GetComments() const = 0;
    virtual void SetComments(const QString &comments) = 0;
    // Null date-times, work -1 and cost -1.0 for a task without an entry.
    virtual const QDateTime &GetStart(const DBOID &task) const = 0;
    virtual const QDateTime &GetFinish(const DBOID &task) const = 0;
    virtual const Duration &GetWork(const DBOID &task) const = 0;
    virtual double GetCost(const DBOID &task) const = 0;
};

Q_DECLARE_INTERFACE(IBaseLine, "KVT.IBaseLine/1.0")

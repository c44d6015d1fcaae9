#pragma once
// Named settings of a document. Names that begin with "@" are global: they are passed on to the
// process-wide CGlobalConfig, so callers use one interface for document and global settings.
//
// Values come back as the storage binds them: an int is read back as a 64-bit integer, a bool as
// the text "true" or "false". Convert what you read (toInt, toBool, toDouble).

#include "storage/IBase.h"

#include <QString>
#include <QVariant>

class IConfig : public virtual IBase {
public:
    // The value of name. A document name not stored yet is stored with defaultValue first, so a
    // later read returns that first default whatever default it passes.
    virtual QVariant GetProperty(const QString &name, const QVariant &defaultValue = QVariant()) = 0;
    // Stores value under name and reports the change. Writing the value already stored does
    // nothing. Throws when the value cannot be written; nothing changes then.
    virtual void SetProperty(const QString &name, const QVariant &value) = 0;
    // Stores value under name unless the name exists, and reports the name's value either way.
    virtual void EnsureProperty(const QString &name, const QVariant &value) = 0;
};

Q_DECLARE_INTERFACE(IConfig, "KVT.IConfig/1.0")

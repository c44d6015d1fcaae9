#pragma once
// ICmdUITarget: what the main window asks of the active view for every command identifier
// (mostly a GUID string in braces): whether the command can run now, whether its checkable action
// shows checked, and to run it.

#include "storage/IBase.h"

#include <QString>
#include <QVariant>

class ICmdUITarget : public virtual IBase {
public:
    virtual bool isAcceptable(const QString &commandId) = 0;
    virtual bool isChecked(const QString &commandId) = 0;
    virtual void execute(const QString &commandId, const QVariant &value) = 0;
};

Q_DECLARE_INTERFACE(ICmdUITarget, "KVT.ICmdUITarget/1.0")

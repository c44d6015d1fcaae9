#pragma once
// The root of every interface. Each interface derives virtually from IBase and declares a Qt
// interface identifier "KVT." + name + "/1.0", so qobject_cast finds it on the QObject behind it.
// An object that lives in a CHeapComObject can hand out further shared pointers to itself.

#include <QtPlugin>

#include <memory>

class IBase {
public:
    virtual ~IBase() = default;

    // A shared pointer to this object when it was created in a CHeapComObject; empty otherwise
    // (an object on the stack or a member, or a plain heap object).
    virtual std::shared_ptr<IBase> GetSharedBase() { return {}; }
};

Q_DECLARE_INTERFACE(IBase, "KVT.IBase/1.0")

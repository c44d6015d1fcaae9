#pragma once
// An issue of the project (a row of Issues). The project keeps no issue objects: lookups answer
// with an empty pointer, and issue fields are edited through IIssueAccessor.

#include "model/DBOID.h"
#include "storage/IBase.h"

#include <memory>

class IIssue : public virtual IBase {
public:
    virtual const DBOID &GetID() const = 0;
};

using IIssuePtr = std::shared_ptr<IIssue>;

Q_DECLARE_INTERFACE(IIssue, "KVT.IIssue/1.0")

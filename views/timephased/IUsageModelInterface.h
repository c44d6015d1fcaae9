#pragma once
// IUsageModelInterface: how a usage sheet tells the time-phased grid beside it what a sheet row
// shows: the object's identifier and the kind of row (UsageRowKind).

#include "model/DBOID.h"
#include "storage/IBase.h"

#include <QtPlugin>

enum UsageRowKind : int {
    UsageTaskRow = 0,        // the row object id is a task identifier
    UsageResourceRow = 1,    // a resource identifier
    UsageAssignmentRow = 2,  // an assignment identifier
    UsagePastEndRow = 3,     // a blank row below the model's rows
};

class IUsageModelInterface : public virtual IBase {
public:
    // The task, resource or assignment of a model row; the invalid identifier past the end.
    virtual const DBOID &rowObjectId(int row) = 0;
    // A UsageRowKind.
    virtual int rowKind(int row) = 0;
};

Q_DECLARE_INTERFACE(IUsageModelInterface, "KVT.IUsageModel/1.0")

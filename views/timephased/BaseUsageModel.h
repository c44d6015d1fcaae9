#pragma once
// CBaseUsageModel: the common base of the task usage and resource usage sheet models. Assignment
// rows show the resource's name-like fields under a task (taskSideNames false) or the task's
// under a resource (true). The concrete models tell the object and the kind of each row.

#include "views/sheet/models/BaseAssignmentModelImpl.h"
#include "views/sheet/models/BaseTableModel.h"

class CBaseUsageModel : public CBaseTableModel, public CBaseAssignmentModelImpl {
    Q_OBJECT

public:
    CBaseUsageModel(QObject *parent, IDocument *document, bool taskSideNames);

    IDocument *getDocument() const override { return document(); }

    // The task, resource or assignment of a model row; the invalid identifier past the end.
    virtual const DBOID &rowObjectId(int row) const = 0;
    // A UsageRowKind of the row.
    virtual int rowKind(int row) const = 0;
};

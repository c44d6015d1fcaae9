#pragma once
// The Gantt-like view groups: a task sheet on the left and its chart on the right, printed as one
// printout by the sheet. The Gantt group pairs with itself, the usage groups and the roll-up
// groups; each roll-up group with itself, the Gantt group, the usage groups and the other roll-up
// group.

#include "views/framework/HorizViewGroupSinglePrintable.h"

class CGanttSheetViewGroup : public CHorizViewGroupSinglePrintable {
    Q_OBJECT

public:
    using CHorizViewGroupSinglePrintable::CHorizViewGroupSinglePrintable;
    const QUuid &getViewClassId() override;
    QUuid firstViewClassId() override;
    QUuid secondViewClassId() override;
    bool acceptsLinkedGroup(const QUuid &groupClassId) override;
};

class CMilestoneRollupGroup : public CHorizViewGroupSinglePrintable {
    Q_OBJECT

public:
    using CHorizViewGroupSinglePrintable::CHorizViewGroupSinglePrintable;
    const QUuid &getViewClassId() override;
    QUuid firstViewClassId() override;
    QUuid secondViewClassId() override;
    bool acceptsLinkedGroup(const QUuid &groupClassId) override;
};

class CMilestoneDateRollupGroup : public CHorizViewGroupSinglePrintable {
    Q_OBJECT

public:
    using CHorizViewGroupSinglePrintable::CHorizViewGroupSinglePrintable;
    const QUuid &getViewClassId() override;
    QUuid firstViewClassId() override;
    QUuid secondViewClassId() override;
    bool acceptsLinkedGroup(const QUuid &groupClassId) override;
};

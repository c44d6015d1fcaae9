#pragma once
// The Gantt-like view groups: a task sheet on the left and its chart on the right, printed as one
// printout by the sheet. The Gantt group pairs with itself, the usage groups and the roll-up
// groups; each roll-up group with itself, the Gantt group, the usage groups and the other roll-up
// group. CBaseGanttViewGroup keeps a group's identifiers; the three classes only name them.

#include "views/framework/HorizViewGroupSinglePrintable.h"

class CBaseGanttViewGroup : public CHorizViewGroupSinglePrintable {
    Q_OBJECT

public:
    const QUuid &getViewClassId() override { return m_id; }
    QUuid firstViewClassId() override { return m_sheetId; }
    QUuid secondViewClassId() override { return m_chartId; }
    bool acceptsLinkedGroup(const QUuid &groupClassId) override { return m_partners.contains(groupClassId); }

protected:
    CBaseGanttViewGroup(const QUuid &id, const QUuid &sheetId, const QUuid &chartId, QList<QUuid> partners,
                        QWidget *parent);

private:
    QUuid m_id;               // the group's identifier
    QUuid m_sheetId;          // the sheet on the left
    QUuid m_chartId;          // the chart on the right
    QList<QUuid> m_partners;  // groups this one may be linked with
};

class CGanttSheetViewGroup : public CBaseGanttViewGroup {
    Q_OBJECT

public:
    explicit CGanttSheetViewGroup(QWidget *parent = nullptr);
};

class CMilestoneRollupGroup : public CBaseGanttViewGroup {
    Q_OBJECT

public:
    explicit CMilestoneRollupGroup(QWidget *parent = nullptr);
};

class CMilestoneDateRollupGroup : public CBaseGanttViewGroup {
    Q_OBJECT

public:
    explicit CMilestoneDateRollupGroup(QWidget *parent = nullptr);
};

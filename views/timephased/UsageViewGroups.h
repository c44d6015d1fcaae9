#pragma once
// The task usage and resource usage view groups: a usage sheet on the left, its time-phased grid
// on the right, printed as one printout by the sheet. Each may be linked with itself, the other
// usage group, the Gantt group and the two milestone roll-up groups.

#include "views/framework/HorizViewGroupSinglePrintable.h"

class CUsageViewGroup : public CHorizViewGroupSinglePrintable {
    Q_OBJECT

public:
    const QUuid &getViewClassId() override { return m_id; }
    QUuid firstViewClassId() override { return m_sheetId; }
    QUuid secondViewClassId() override { return m_gridId; }
    bool acceptsLinkedGroup(const QUuid &groupClassId) override;

protected:
    CUsageViewGroup(const QUuid &id, const QUuid &sheetId, const QUuid &gridId, QWidget *parent);

private:
    QUuid m_id;
    QUuid m_sheetId;
    QUuid m_gridId;
};

class CTaskUsageViewGroup : public CUsageViewGroup {
    Q_OBJECT

public:
    explicit CTaskUsageViewGroup(QWidget *parent = nullptr);
};

class CResourceUsageViewGroup : public CUsageViewGroup {
    Q_OBJECT

public:
    explicit CResourceUsageViewGroup(QWidget *parent = nullptr);
};

#pragma once
// The three sheets of the Gantt-like view groups: the Gantt sheet (rows of 25 pixels, the Gantt
// sheet model, scrolling only while it has the focus) and the milestone and milestone date
// roll-up sheets (rows of 50 pixels).

#include "views/sheet/gantt/BaseGanttSheetView.h"

class CViewClassFactory;

class CGanttSheetView : public CBaseGanttSheetView {
    Q_OBJECT

public:
    explicit CGanttSheetView(QWidget *parent = nullptr) : CBaseGanttSheetView(25, parent) {}
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    // Scrolls only while the sheet has the keyboard focus: a selection made from the chart does not
    // move the sheet by itself.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    CTaskSheetModel *newTaskModel() override;
};

class CRollUpSheetView : public CBaseGanttSheetView {
    Q_OBJECT

public:
    explicit CRollUpSheetView(QWidget *parent = nullptr) : CBaseGanttSheetView(50, parent) {}
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
};

class CDateRollUpSheetView : public CBaseGanttSheetView {
    Q_OBJECT

public:
    explicit CDateRollUpSheetView(QWidget *parent = nullptr) : CBaseGanttSheetView(50, parent) {}
    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
};

// Registers the three sheets with a view class factory.
void registerGanttSheetViews(CViewClassFactory &factory);

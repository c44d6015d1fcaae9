#pragma once
// CTaskSheetView: the stand-alone "Task Sheet" view. It shows the vertical scroll bar when asked
// and a tool tip with the task of the row while the scroll bar is dragged.

#include "views/sheet/task/BaseTaskSheetView.h"

class CTaskSheetView : public CBaseTaskSheetView {
public:
    explicit CTaskSheetView(QWidget *parent = nullptr) : CBaseTaskSheetView(parent) {}

    const QUuid &getViewClassId() override;
    const QUuid &getCompanionViewId() override;
    // Printable as a whole (0) and with cells that take formats (1).
    bool isKindOf(int kind) override { return kind == 0 || kind == 1; }

protected:
    void showVerticalScrollBar(bool show) override;
    void showScrollTip(int row) override;
};

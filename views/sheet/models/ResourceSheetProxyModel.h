#pragma once
// CResourceSheetProxyModel: the proxy of the resource sheet. Its filters and groupings (see
// CResourceSheetBaseProxyModel) are commands of the proxy's command target; choosing one pushes
// an undo step "Filter Apply '<name>'" or "Grouping Apply '<name>'" on the document's undo stack,
// and choosing the current one again pushes nothing. The state goes into the sheet's view
// settings as a tag, the grouping and the filter; restoring it pushes no undo step.

#include "views/sheet/models/ResourceSheetBaseProxyModel.h"

class CResourceSheetProxyModel : public CResourceSheetBaseProxyModel {
    Q_OBJECT

public:
    class CResProxyMdlUndoRedoAction;
    class CResFilterUndoRedoAction;
    class CResGroupUndoRedoAction;

    static const char *const StateTag;
    // The translated names (context "CBaseProxyModel"); empty outside the range.
    static QString filterName(int filter);
    static QString groupingName(int grouping);
    // The command identifiers of the filters (0-4) and groupings (0-6); empty outside the range.
    static QString filterCommandId(int filter);
    static QString groupingCommandId(int grouping);

    explicit CResourceSheetProxyModel(QObject *parent = nullptr);

    void saveProxyState(QDataStream &stream) override;
    void restoreProxyState(QDataStream &stream) override;

    // Pushes the undo step that changes the filter or grouping; nothing when it is current or out
    // of range.
    void requestFilter(int filter);
    void requestGrouping(int grouping);

public slots:
    bool isActionEnabled() { return true; }
    bool isAllFilterChecked() { return filter() == 0; }
    bool isOverAllocatedFilterChecked() { return filter() == 1; }
    bool isWorkFilterChecked() { return filter() == 2; }
    bool isMaterialFilterChecked() { return filter() == 3; }
    bool isAttachmentsFilterChecked() { return filter() == 4; }
    bool isAllGroupChecked() { return grouping() == 0; }
    bool isTypeGroupChecked() { return grouping() == 1; }
    bool isGroupGroupChecked() { return grouping() == 2; }
    bool isStdRateGroupChecked() { return grouping() == 3; }
    bool isOvtRateGroupChecked() { return grouping() == 4; }
    bool isCostPerUseGroupChecked() { return grouping() == 5; }
    bool isCalendarsGroupChecked() { return grouping() == 6; }
    void onShowAll() { requestFilter(0); }
    void onShowOverAllocated() { requestFilter(1); }
    void onShowWork() { requestFilter(2); }
    void onShowMaterial() { requestFilter(3); }
    void onShowAttachments() { requestFilter(4); }
    void onNoGroups() { requestGrouping(0); }
    void onTypeGroup() { requestGrouping(1); }
    void onGroupGroup() { requestGrouping(2); }
    void onStdRateGroup() { requestGrouping(3); }
    void onOvtRateGroup() { requestGrouping(4); }
    void onCostPerUseGroup() { requestGrouping(5); }
    void onCalendarsGroup() { requestGrouping(6); }

private:
    // Apply a value at once (the actions' undo and redo, and a restored state).
    void applyFilter(int filter);
    void applyGrouping(int grouping);
};

#pragma once
// CTaskSheetProxyModel: the proxy of the task sheets, with ten task filters and six groupings as
// commands. A filter hides tasks by their visibility flag (set for the whole project by the
// filter, so the charts beside the sheet hide them too); a grouping sorts the tasks by a key.
// Both are undo steps named "Filter Apply '<kind>'" and "Grouping Apply '<kind>'". Empty rows and
// the project summary task always show.
//
// Applying a filter or grouping from its command first expands every summary task, and those
// expansions share the undo step with it. Restoring a stored state (restoreProxyState) applies it
// directly: no undo step, no expansion.

#include "views/sheet/models/BaseProxyModel.h"

#include <QVariant>

class CTaskSheetModel;
class ITask;

class CTaskSheetProxyModel : public CBaseProxyModel {
    Q_OBJECT

public:
    enum GroupKind { GroupCritical = 0, GroupDuration = 1, GroupComplete = 2, GroupMilestones = 3, GroupNone = 4,
                     GroupPriority = 5 };
    static constexpr int FilterKindCount = 10, GroupKindCount = 6;
    static const char *const StateTag;

    class CTaskProxyMdlUndoRedoAction;
    class CTaskFilterUndoRedoAction;
    class CTaskGroupUndoRedoAction;

    // The command identifiers, in filter kind (0-9) and group kind (0-5) order.
    static const QString &filterCommandId(int kind);
    static const QString &groupCommandId(int kind);
    // The translated names of the kinds.
    static QString filterName(int kind);
    static QString groupName(int kind);

    explicit CTaskSheetProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    void restoreProxyState(QDataStream &stream) override;
    void saveProxyState(QDataStream &stream) override;
    bool isFilterApplied() const override { return m_filterKind != 0; }
    bool isGroupApplied() const override { return m_groupKind != GroupNone; }

    CTaskSheetModel *taskModel() const { return m_taskModel; }
    int filterKind() const { return m_filterKind; }
    int groupKind() const { return m_groupKind; }
    const QVariant &firstParameter() const { return m_first; }
    const QVariant &secondParameter() const { return m_second; }

    void applyFilter(int kind);
    void applyGroup(int kind);
    int groupSortColumn(int kind) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &parent) const override;
    bool filterAcceptsColumn(int, const QModelIndex &) const override { return true; }
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private slots:
    void showAll() { applyFilter(0); }
    void showCompleted() { applyFilter(1); }
    void showCritical() { applyFilter(2); }
    void showDateRange() { applyFilter(3); }
    void showIncomplete() { applyFilter(4); }
    void showMilestones() { applyFilter(5); }
    void showParent() { applyFilter(6); }
    void showTaskRange() { applyFilter(7); }
    void showAttachments() { applyFilter(8); }
    void showByResource() { applyFilter(9); }
    void showCompleteIncompleteGroup() { applyGroup(GroupComplete); }
    void showCriticalGroup() { applyGroup(GroupCritical); }
    void showDurationGroup() { applyGroup(GroupDuration); }
    void showMilestoneGroup() { applyGroup(GroupMilestones); }
    void showNoGroup() { applyGroup(GroupNone); }
    void showPriorityGroup() { applyGroup(GroupPriority); }
    bool isFilterAcceptable() { return true; }
    bool isShowCompletedChecked() { return m_filterKind == 1; }
    bool isShowCriticalChecked() { return m_filterKind == 2; }
    bool isShowDateRangeChecked() { return m_filterKind == 3; }
    bool isShowIncompleteChecked() { return m_filterKind == 4; }
    bool isShowMilestonesChecked() { return m_filterKind == 5; }
    bool isShowParentChecked() { return m_filterKind == 6; }
    bool isShowTaskRangeChecked() { return m_filterKind == 7; }
    bool isShowAttachmentsChecked() { return m_filterKind == 8; }
    bool isShowByResourceChecked() { return m_filterKind == 9; }
    bool isCompleteIncompleteGroupChecked() { return m_groupKind == GroupComplete; }
    bool isCriticalGroupChecked() { return m_groupKind == GroupCritical; }
    bool isDurationGroupChecked() { return m_groupKind == GroupDuration; }
    bool isMilestoneGroupChecked() { return m_groupKind == GroupMilestones; }
    bool isPriorityGroupChecked() { return m_groupKind == GroupPriority; }
    bool isShowAllChecked() { return m_filterKind == 0; }
    bool isNoGroupChecked() { return m_groupKind == GroupNone; }

private:
    // Applies a filter to the tasks and stores it; false (nothing stored) when it could not run.
    bool setFilter(int kind, const QVariant &first, const QVariant &second);
    void setGroup(int kind, int sortColumn);
    // Expands every collapsed summary task of the document (each an engine edit).
    void expandAllSummaryTasks();
    // Pushes the action (owned from here on), after expanding the summary tasks in the same step.
    void pushExpanding(IProxyModelUndoRedoActionIf *action);
    ITask *sourceTask(int sourceRow) const;

    CTaskSheetModel *m_taskModel = nullptr;  // the source when it is a task sheet model
    int m_filterKind = 0;
    int m_groupKind = GroupNone;
    QVariant m_first;
    QVariant m_second;
};

/*
 * Turns the filter and grouping commands into undo actions and keeps the setting they lead to. A
 * command slot calls applyFilter or applyGroup, which builds an action from the old and the new
 * setting and hands it to pushExpanding; the action's redo and undo come back through setFilter
 * and setGroup, which store the setting and refresh the proxy. filterAcceptsRow then reads the
 * tasks' visibility flags, while lessThan picks its sort key by m_groupKind. Kinds are plain
 * indexes into the tables below and also go into the saved state, so their order has to stay
 * fixed.
 */
#include "views/sheet/models/TaskSheetProxyModel.h"
#include "fields/ColumnTypes.h"

#include "commands/UndoStackMacroGuard.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "views/sheet/filters/TaskFilterPrompts.h"
#include "views/sheet/filters/TaskFilters.h"
#include "ui/PlainVariantStream.h"
#include "views/sheet/models/TaskProxyActions.h"
#include "views/sheet/models/TaskSheetModel.h"

#include <QCoreApplication>
#include <QDataStream>

#include <memory>

namespace {

// The task with this identifier passes filterAcceptsRow whatever its visibility flag says.
constexpr int kProxySummaryTaskId = 1;

// The index is the filter kind, so the order must match kTaskFilterCommands and the numbers the
// slots in the header pass. The entries stay untranslated here; filterName translates them at each
// call, under the same context string as these marks.
const char *const kTaskFilterNames[] = {
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "All Tasks"),
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Completed Tasks"),
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Critical Tasks"),
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Dates Range"),
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Incompleted Tasks"),
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Milestones"),
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Summary Tasks"),
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Tasks Range"),
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Tasks with Attachments"),
    QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Tasks with Assignments")};

// Indexed by GroupKind: entry 4, "No Group", belongs to GroupNone.
const char *const kGroupNames[] = {QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Critical"),
                                   QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Duration"),
                                   QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Complete and Incomplete"),
                                   QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Milestones"),
                                   QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "No Group"),
                                   QT_TRANSLATE_NOOP("CTaskProxyMdlUndoRedoAction", "Priority")};

// One command: its identifier, the slot that runs it and the slot that tells whether it is
// checked. SLOT() yields plain text, so a slot renamed without its entry here still compiles.
struct TaskFilterCommand {
    const char *id;
    const char *execute;
    const char *checked;
};

// The position is the filter kind: entry 2 runs showCritical(), which calls applyFilter(2), and
// isShowCriticalChecked() compares with 2. A new filter needs its entry here, its name in
// kTaskFilterNames, its two slots and a higher FilterKindCount.
const TaskFilterCommand kTaskFilterCommands[] = {
    {"{348BF988-9643-4c03-AC04-AD3894682D49}", SLOT(showAll()), SLOT(isShowAllChecked())},
    {"{4D2A5338-DB18-40a8-82DA-B0B7E10B4180}", SLOT(showCompleted()), SLOT(isShowCompletedChecked())},
    {"{1AE69EFB-D0EE-4483-84E5-1C0E62740328}", SLOT(showCritical()), SLOT(isShowCriticalChecked())},
    {"{97D505ED-35FD-405f-B956-F1FD144FD7FA}", SLOT(showDateRange()), SLOT(isShowDateRangeChecked())},
    {"{616A2B9F-7202-4c4d-B6EA-61370A6AF596}", SLOT(showIncomplete()), SLOT(isShowIncompleteChecked())},
    {"{80E36D80-AA0A-4e50-BC03-A419A44EF5B8}", SLOT(showMilestones()), SLOT(isShowMilestonesChecked())},
    {"{85BC009C-E98B-4451-857A-F7DA4E47071F}", SLOT(showParent()), SLOT(isShowParentChecked())},
    {"{8C81593E-2CDD-4d40-9192-3CFF9B774693}", SLOT(showTaskRange()), SLOT(isShowTaskRangeChecked())},
    {"{DFF32655-A6BA-46c5-94EA-A60BD751BA0A}", SLOT(showAttachments()), SLOT(isShowAttachmentsChecked())},
    {"{67C13B67-D7ED-4a20-AE7E-13AB5C91A8FA}", SLOT(showByResource()), SLOT(isShowByResourceChecked())}};

// By group kind.
const TaskFilterCommand kGroupCommands[] = {
    {"{C50F143A-1AFA-48db-80B0-B4C6267D9D5C}", SLOT(showCriticalGroup()), SLOT(isCriticalGroupChecked())},
    {"{3C60C855-2D0B-445b-A6EE-308F09E371DA}", SLOT(showDurationGroup()), SLOT(isDurationGroupChecked())},
    {"{BC2DBAA4-BC7A-449d-9A08-FB656787A4AD}", SLOT(showCompleteIncompleteGroup()),
     SLOT(isCompleteIncompleteGroupChecked())},
    {"{FAC763BE-63FB-43fb-80E4-4808E8D27151}", SLOT(showMilestoneGroup()), SLOT(isMilestoneGroupChecked())},
    {"{7AA4631F-D297-48de-9384-3097A6F2B0BE}", SLOT(showNoGroup()), SLOT(isNoGroupChecked())},
    {"{97F40689-01E5-40cc-A45E-D762C1247B4B}", SLOT(showPriorityGroup()), SLOT(isPriorityGroupChecked())}};

// These kinds work on values the user enters, so applyFilter asks for them before it builds an
// action.
bool needsParameters(int kind) {
    return kind == TaskFilterDateRange || kind == TaskFilterTaskRange || kind == TaskFilterByResource;
}

// The project counts only while the document has a schedule engine; otherwise the callers get null
// and leave the tasks alone.
IProject *taskProjectOf(IDocument *document) {
    return document && document->GetScheduleEngine() ? document->GetProject() : nullptr;
}

}  // namespace

// Written ahead of the saved state and compared on restoring. A changed tag makes states stored
// under the old one be ignored.
const char *const CTaskSheetProxyModel::StateTag = "{16952D78-BDFC-4428-BEF6-2BC36095BB56}";

namespace {

// The identifiers of a command table, made once; an empty text outside it.
template <std::size_t N>
const QString &commandId(const TaskFilterCommand (&commands)[N], int kind) {
    // There is one such list per instantiation, that is per table size N: 10 for the filters and 6
    // for the groupings. A second table of the same size would share the list of whichever was
    // asked for first, so the sizes must differ or the template needs another parameter.
    static const QList<QString> ids = [&commands] {
        QList<QString> list;
        for (const TaskFilterCommand &command : commands)
            list << QString::fromLatin1(command.id);
        return list;
    }();
    // Static because the function returns a reference to it.
    static const QString none;
    return kind >= 0 && kind < int(N) ? ids[kind] : none;
}

}  // namespace

const QString &CTaskSheetProxyModel::filterCommandId(int kind) { return commandId(kTaskFilterCommands, kind); }
const QString &CTaskSheetProxyModel::groupCommandId(int kind) { return commandId(kGroupCommands, kind); }

// A kind outside 0 to 9 gives an empty text instead of reading past the table.
QString CTaskSheetProxyModel::filterName(int kind) {
    return kind >= 0 && kind < FilterKindCount
               ? QCoreApplication::translate("CTaskProxyMdlUndoRedoAction", kTaskFilterNames[kind])
               : QString();
}

QString CTaskSheetProxyModel::groupName(int kind) {
    return kind >= 0 && kind < GroupKindCount
               ? QCoreApplication::translate("CTaskProxyMdlUndoRedoAction", kGroupNames[kind])
               : QString();
}

CTaskSheetProxyModel::CTaskSheetProxyModel(QObject *parent) : CBaseProxyModel(parent) {
    // All commands of both tables share this query, which answers true, so none of them is ever
    // refused by it.
    const char *acceptable = SLOT(isFilterAcceptable());
    for (const TaskFilterCommand &command : kTaskFilterCommands)
        registerCommand(QString::fromLatin1(command.id), command.execute, acceptable, command.checked, this);
    for (const TaskFilterCommand &command : kGroupCommands)
        registerCommand(QString::fromLatin1(command.id), command.execute, acceptable, command.checked, this);
}

// The typed pointer is set before the base class switches models, because rows may be asked for
// during the switch and filterAcceptsRow and lessThan already need the new model then. A model of
// another type leaves it null, and filterAcceptsRow then rejects every row.
void CTaskSheetProxyModel::setSourceModel(QAbstractItemModel *model) {
    m_taskModel = qobject_cast<CTaskSheetModel *>(model);
    CBaseProxyModel::setSourceModel(model);
}

// Takes a row of the source model, not of the proxy. Null means an empty row or no task model.
ITask *CTaskSheetProxyModel::sourceTask(int sourceRow) const {
    return m_taskModel ? m_taskModel->taskAtRow(sourceRow) : nullptr;
}

// Gives the column to pass to sort(). It only tells Qt what to sort on; the grouping keys
// themselves are read from the tasks in lessThan. GroupNone yields -1, with which Qt's sort goes
// back to the source order.
int CTaskSheetProxyModel::groupSortColumn(int kind) const {
    switch (kind) {
    // A fixed column needs no lookup, so applyGroup lets these two kinds through without a task
    // model.
    case GroupCritical:
    case GroupPriority:
        return 1;
    case GroupDuration:
        return m_taskModel ? m_taskModel->columns().positionOf(ColumnType::Duration) : -1;
    case GroupComplete:
        return m_taskModel ? m_taskModel->columns().positionOf(ColumnType::PercentComplete) : -1;
    case GroupMilestones:
        return m_taskModel ? m_taskModel->columns().positionOf(ColumnType::Milestone) : -1;
    default:
        return -1;
    }
}

void CTaskSheetProxyModel::expandAllSummaryTasks() {
    IProject *project = taskProjectOf(document());
    if (!project)
        return;
    // Copy: each expansion is an engine edit.
    const QList<ITask *> tasks = project->GetTasksList();
    for (ITask *task : tasks)
        if (task && task->IsSummary() && !task->IsExpanded())
            task->SetExpanded(true);
}

namespace {

// Stops at the first collapsed summary task. A null project answers false, which sends
// pushExpanding down its path without a macro.
bool hasCollapsedSummaryTask(IProject *project) {
    if (!project)
        return false;
    for (ITask *task : project->GetTasksList())
        if (task && task->IsSummary() && !task->IsExpanded())
            return true;
    return false;
}

}  // namespace

void CTaskSheetProxyModel::applyFilter(int kind) {
    if (!document())
        return;
    // Both parameters start empty and stay so for kinds that need none. When the prompt answers
    // false, nothing is pushed and the current filter stays.
    CTaskFilterUndoRedoAction::Setting next{kind, {}, {}};
    if (needsParameters(kind) && !askTaskFilterParameters(document(), kind, next.first, next.second))
        return;
    // The old setting is copied from the members now, before the action changes them. Going from
    // kind 0 to kind 2, undo sets 0 with its old parameters and redo sets 2.
    pushExpanding(new CTaskFilterUndoRedoAction(this, {m_filterKind, m_first, m_second}, std::move(next)));
}

void CTaskSheetProxyModel::applyGroup(int kind) {
    if (!document())
        return;
    // The sort column of these kinds is looked up in the task model's columns; without the model
    // it would be -1.
    if ((kind == GroupDuration || kind == GroupComplete || kind == GroupMilestones) && !m_taskModel)
        return;
    pushExpanding(new CTaskGroupUndoRedoAction(this, m_groupKind, kind));
}

void CTaskSheetProxyModel::pushExpanding(IProxyModelUndoRedoActionIf *action) {
    // Held here until it is handed on, so the action is freed if opening the macro or an expansion
    // throws.
    std::unique_ptr<IProxyModelUndoRedoActionIf> owned(action);
    if (!hasCollapsedSummaryTask(taskProjectOf(document()))) {
        pushUndoAction(owned.release());
        return;
    }
    // The expansions of the summary tasks and the action are one undo step.
    CUndoStackMacroGuard macro(document()->GetUndoStack(), owned->text());
    // The expansions come before the action, so undoing the step takes back the filter or grouping
    // first and collapses the tasks after it.
    expandAllSummaryTasks();
    pushUndoAction(owned.release());
}

bool CTaskSheetProxyModel::setFilter(int kind, const QVariant &first, const QVariant &second) {
    // The filter runs on the document first, and the members follow only when it succeeded, so the
    // checked command and the saved state keep naming the filter last applied.
    if (!applyTaskFilter(document(), kind, first, second))
        return false;
    m_filterKind = kind;
    m_first = first;
    m_second = second;
    // The visibility flags changed in the tasks, not in the source model's data, so the proxy has
    // to be told to ask filterAcceptsRow again.
    invalidate();
    return true;
}

void CTaskSheetProxyModel::setGroup(int kind, int sortColumn) {
    // Must be set before sort(), since lessThan chooses its key by it.
    m_groupKind = kind;
    sort(sortColumn, Qt::AscendingOrder);
    emit sortByGroupChanged();
}

bool CTaskSheetProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    if (!m_taskModel)
        return false;
    ITask *task = sourceTask(sourceRow);
    // An empty row has no task to hide and stays available for typing.
    if (!task)
        return true;
    return task->GetID().value() == kProxySummaryTaskId || task->IsVisible();
}

bool CTaskSheetProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const {
    if (!left.isValid() || !right.isValid())
        return false;
    // Without a grouping, or with a kind outside the enum, the order of the base class applies.
    if (m_groupKind < 0 || m_groupKind == GroupNone || m_groupKind > GroupPriority || !m_taskModel)
        return CBaseProxyModel::lessThan(left, right);
    ITask *l = sourceTask(left.row());
    ITask *r = sourceTask(right.row());
    // An empty row is never less than anything and a task is less than any empty row, so in
    // ascending order the tasks come first. Two empty rows compare as equal, which keeps the
    // ordering consistent.
    if (!l)
        return false;
    if (!r)
        return true;
    switch (m_groupKind) {
    case GroupCritical:
        // Critical tasks come first; within each half, where the flags are equal, the base class
        // decides. Milestones work the same way below.
        if (l->IsCritical() == r->IsCritical())
            return CBaseProxyModel::lessThan(left, right);
        return l->IsCritical();
    case GroupDuration:
        return l->GetDuration() < r->GetDuration();
    case GroupComplete:
        return l->GetPercentComplete() < r->GetPercentComplete();
    case GroupMilestones:
        if (l->IsMilestone() == r->IsMilestone())
            return CBaseProxyModel::lessThan(left, right);
        return l->IsMilestone();
    case GroupPriority:
        return l->GetPriority() < r->GetPriority();
    default:
        return false;
    }
}

// The order is tag, grouping, filter, first and second parameter, and restoreProxyState has to
// read the same. The casts fix the width of the kinds at 32 bits.
void CTaskSheetProxyModel::saveProxyState(QDataStream &stream) {
    stream << QString::fromLatin1(StateTag) << qint32(m_groupKind) << qint32(m_filterKind) << m_first << m_second;
}

void CTaskSheetProxyModel::restoreProxyState(QDataStream &stream) {
    QString tag;
    stream >> tag;
    // A foreign tag leaves the setting unchanged, but the tag has been taken from the stream by
    // then.
    if (tag != QLatin1String(StateTag))
        return;
    qint32 group = GroupNone, filter = 0;
    QVariant first, second;
    stream >> group >> filter;
    readPlainVariant(stream, first);
    readPlainVariant(stream, second);
    // Checked after the last read and before anything is applied, so a truncated state changes
    // nothing.
    if (stream.status() != QDataStream::Ok)
        return;
    // A stored GroupNone, like filter kind 0 below, is skipped and not applied: the current
    // setting stays, which suits a proxy still at its defaults.
    if (group != GroupNone && group >= 0 && group < GroupKindCount)
        CTaskGroupUndoRedoAction(this, m_groupKind, group).redo();
    // A temporary action is used only for its redo and never reaches the undo stack.
    if (filter != 0)
        CTaskFilterUndoRedoAction(this, {m_filterKind, m_first, m_second}, {filter, first, second}).redo();
}

// --- the actions -----------------------------------------------------------------------------------

QString CTaskSheetProxyModel::CTaskFilterUndoRedoAction::text() const {
    return QCoreApplication::translate("CTaskProxyMdlUndoRedoAction", "Filter Apply") + QStringLiteral(" '") +
           filterName(m_new.kind) + QLatin1Char('\'');
}

void CTaskSheetProxyModel::CTaskFilterUndoRedoAction::redo() {
    // Without a proxy the action does nothing, though it may still sit on the undo stack.
    if (m_proxy)
        m_proxy->setFilter(m_new.kind, m_new.first, m_new.second);
}
void CTaskSheetProxyModel::CTaskFilterUndoRedoAction::undo() {
    if (m_proxy)
        m_proxy->setFilter(m_old.kind, m_old.first, m_old.second);
}

QString CTaskSheetProxyModel::CTaskGroupUndoRedoAction::text() const {
    return QCoreApplication::translate("CTaskProxyMdlUndoRedoAction", "Grouping Apply") + QStringLiteral(" '") +
           groupName(m_newKind) + QLatin1Char('\'');
}

// The column travels with the kind, as setGroup does not look it up itself.
void CTaskSheetProxyModel::CTaskGroupUndoRedoAction::redo() {
    if (m_proxy)
        m_proxy->setGroup(m_newKind, m_newColumn);
}
void CTaskSheetProxyModel::CTaskGroupUndoRedoAction::undo() {
    if (m_proxy)
        m_proxy->setGroup(m_oldKind, m_oldColumn);
}

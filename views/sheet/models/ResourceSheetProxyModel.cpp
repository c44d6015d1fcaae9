/*
 * Offers the filters and groupings of the resource table as commands, makes each choice undoable
 * and stores the current choice in a stream. A command runs a slot that calls requestFilter or
 * requestGrouping, which pushes an action holding the old and new value. The action's redo and
 * undo call applyFilter or applyGrouping, where the value is stored and the rows are filtered or
 * sorted. A restored state calls the apply methods directly. The name and command tables are
 * indexed by the filter or grouping value, so their order must stay in step with those numbers.
 */
#include "views/sheet/models/ResourceSheetProxyModel.h"

#include "views/sheet/models/ResourceProxyActions.h"

#include <QCoreApplication>
#include <QDataStream>

namespace {

// The position is the filter value: entry 2 names the filter that onShowWork requests. Reordering
// needs the same change in kFilterCommands and the slots.
const char *const kFilterNames[] = {QT_TRANSLATE_NOOP("CBaseProxyModel", "All Resources"),
                                    QT_TRANSLATE_NOOP("CBaseProxyModel", "OverAllocated Resources"),
                                    QT_TRANSLATE_NOOP("CBaseProxyModel", "Work Type Resources"),
                                    QT_TRANSLATE_NOOP("CBaseProxyModel", "Material Type Resources"),
                                    QT_TRANSLATE_NOOP("CBaseProxyModel", "Resources with Attachments")};

const char *const kGroupingNames[] = {QT_TRANSLATE_NOOP("CBaseProxyModel", "No Group"),
                                      QT_TRANSLATE_NOOP("CBaseProxyModel", "Resource Type"),
                                      QT_TRANSLATE_NOOP("CBaseProxyModel", "Resource Group"),
                                      QT_TRANSLATE_NOOP("CBaseProxyModel", "Resource Standard Rate"),
                                      QT_TRANSLATE_NOOP("CBaseProxyModel", "Resource Overtime Rate"),
                                      QT_TRANSLATE_NOOP("CBaseProxyModel", "Resource Cost Per Use"),
                                      QT_TRANSLATE_NOOP("CBaseProxyModel", "Resource Calendar")};

// The two slots are kept as the strings that SLOT makes, which Qt resolves by name at run time; a
// misspelled name still compiles.
struct Command {
    const char *id;
    const char *execute;
    const char *checked;
};

const Command kFilterCommands[] = {
    {"{2B7AD89E-4E70-4fcd-86AA-C69A6B6647E8}", SLOT(onShowAll()), SLOT(isAllFilterChecked())},
    {"{0B2653F9-7832-4199-98FC-1D458EF0BC7C}", SLOT(onShowOverAllocated()), SLOT(isOverAllocatedFilterChecked())},
    {"{4A2D0146-2077-4c86-92D8-1E1AED65A03C}", SLOT(onShowWork()), SLOT(isWorkFilterChecked())},
    {"{7520AA2F-F3CB-4ad1-9A33-2214B01392E9}", SLOT(onShowMaterial()), SLOT(isMaterialFilterChecked())},
    {"{C3551D36-A496-48c8-9FAB-E41D18CD5903}", SLOT(onShowAttachments()), SLOT(isAttachmentsFilterChecked())}};

const Command kGroupingCommands[] = {
    {"{9559646F-E0C0-4f1f-BCD5-F6F79C386D1A}", SLOT(onNoGroups()), SLOT(isAllGroupChecked())},
    {"{9C0EF842-EC22-4df2-8A35-0EB983144C76}", SLOT(onTypeGroup()), SLOT(isTypeGroupChecked())},
    {"{1DFA7AE8-77F6-4866-87F1-8E1CB52E8A3A}", SLOT(onGroupGroup()), SLOT(isGroupGroupChecked())},
    {"{0407007E-72EE-4e32-B362-C145FECA09A2}", SLOT(onStdRateGroup()), SLOT(isStdRateGroupChecked())},
    {"{C30D43AF-FE0F-4cc1-8D96-DBC3AE911DDD}", SLOT(onOvtRateGroup()), SLOT(isOvtRateGroupChecked())},
    {"{166157F8-1ED9-4504-AA36-FE70817AD632}", SLOT(onCostPerUseGroup()), SLOT(isCostPerUseGroupChecked())},
    {"{63673444-3EF7-439e-BFD6-561B4604E36C}", SLOT(onCalendarsGroup()), SLOT(isCalendarsGroupChecked())}};

// N comes from the table itself, so the range check follows its size: with five filter names, 4
// gives a name, while 5 and -1 give an empty string. The cast to int keeps the comparison signed.
template <std::size_t N>
QString nameAt(const char *const (&names)[N], int value) {
    return value >= 0 && value < int(N) ? QCoreApplication::translate("CBaseProxyModel", names[value]) : QString();
}

template <std::size_t N>
QString commandAt(const Command (&commands)[N], int value) {
    return value >= 0 && value < int(N) ? QString::fromLatin1(commands[value].id) : QString();
}

}  // namespace

// Written first by saveProxyState and compared by restoreProxyState; after a change of this text,
// states saved earlier are ignored.
const char *const CResourceSheetProxyModel::StateTag = "{FCC2DD39-7AB2-4c07-B83B-E210DB9A3F1F}";

QString CResourceSheetProxyModel::filterName(int filter) { return nameAt(kFilterNames, filter); }
QString CResourceSheetProxyModel::groupingName(int grouping) { return nameAt(kGroupingNames, grouping); }
QString CResourceSheetProxyModel::filterCommandId(int filter) { return commandAt(kFilterCommands, filter); }
QString CResourceSheetProxyModel::groupingCommandId(int grouping) { return commandAt(kGroupingCommands, grouping); }

// Every command shares isActionEnabled as its enabled check and has this proxy as its target; only
// the identifier, the execute slot and the checked slot differ.
CResourceSheetProxyModel::CResourceSheetProxyModel(QObject *parent) : CResourceSheetBaseProxyModel(parent) {
    const char *acceptable = SLOT(isActionEnabled());
    for (const Command &command : kFilterCommands)
        registerCommand(QString::fromLatin1(command.id), command.execute, acceptable, command.checked, this);
    for (const Command &command : kGroupingCommands)
        registerCommand(QString::fromLatin1(command.id), command.execute, acceptable, command.checked, this);
}

void CResourceSheetProxyModel::requestFilter(int value) {
    if (value == filter() || value < 0 || value >= FilterCount)
        return;
    // The current value is recorded as the one to go back to; the change itself is left to the
    // action's redo.
    pushUndoAction(new CResFilterUndoRedoAction(this, filter(), value));
}

void CResourceSheetProxyModel::requestGrouping(int value) {
    if (value == grouping() || value < 0 || value >= GroupingCount)
        return;
    pushUndoAction(new CResGroupUndoRedoAction(this, grouping(), value));
}

// The value is stored first because invalidate makes the proxy filter and sort again, and that
// pass must see the new filter.
void CResourceSheetProxyModel::applyFilter(int value) {
    setFilterValue(value);
    invalidate();
}

void CResourceSheetProxyModel::applyGrouping(int value) {
    setGroupingValue(value);
    // Column -1 returns a sort proxy to its source order, which is what grouping 0 means. The
    // other groupings use column 0 ascending, with lessThan supplying the order.
    sort(value != 0 ? 0 : -1, Qt::AscendingOrder);
    emit sortByGroupChanged();
}

// Tag, grouping, filter: restoreProxyState reads them in this order. The fixed 32-bit type keeps
// the stored size the same on every platform.
void CResourceSheetProxyModel::saveProxyState(QDataStream &stream) {
    stream << QString::fromLatin1(StateTag) << qint32(grouping()) << qint32(filter());
}

void CResourceSheetProxyModel::restoreProxyState(QDataStream &stream) {
    QString tag;
    stream >> tag;
    if (tag != QLatin1String(StateTag))
        return;
    qint32 storedGrouping = 0, storedFilter = 0;
    // Both numbers are read and checked before either is applied, so grouping 3 with filter 9
    // changes nothing, not even the grouping.
    stream >> storedGrouping >> storedFilter;
    // A damaged or foreign state keeps what the proxy shows.
    if (stream.status() != QDataStream::Ok || storedGrouping < 0 || storedGrouping >= GroupingCount ||
        storedFilter < 0 || storedFilter >= FilterCount)
        return;
    // Grouping goes first; the invalidate in applyFilter then runs with both restored values in
    // place.
    applyGrouping(storedGrouping);
    applyFilter(storedFilter);
}

// --- the actions -----------------------------------------------------------------------------------

QString CResourceSheetProxyModel::CResFilterUndoRedoAction::text() const {
    // Built from the new value, so the step keeps the same text for undo and redo; for value 2 the
    // untranslated text is Filter Apply 'Work Type Resources'.
    return QCoreApplication::translate("CResProxyMdlUndoRedoAction", "Filter Apply") + QStringLiteral(" '") +
           filterName(m_new) + QLatin1Char('\'');
}

// Uses applyFilter, since requestFilter would push a further undo step from inside this one.
// Without a proxy the step does nothing.
void CResourceSheetProxyModel::CResFilterUndoRedoAction::redo() {
    if (m_proxy)
        m_proxy->applyFilter(m_new);
}

void CResourceSheetProxyModel::CResFilterUndoRedoAction::undo() {
    if (m_proxy)
        m_proxy->applyFilter(m_old);
}

QString CResourceSheetProxyModel::CResGroupUndoRedoAction::text() const {
    return QCoreApplication::translate("CResProxyMdlUndoRedoAction", "Grouping Apply") + QStringLiteral(" '") +
           groupingName(m_new) + QLatin1Char('\'');
}

void CResourceSheetProxyModel::CResGroupUndoRedoAction::redo() {
    if (m_proxy)
        m_proxy->applyGrouping(m_new);
}

// Goes back to the grouping that was current at the request; an old value of 0 restores the source
// order.
void CResourceSheetProxyModel::CResGroupUndoRedoAction::undo() {
    if (m_proxy)
        m_proxy->applyGrouping(m_old);
}

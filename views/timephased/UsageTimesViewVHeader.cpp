/*
 * Keeps the detail kinds a time-phased grid can show, each with a shown flag, and mirrors them in
 * a checkable context menu. A click goes through OnActionTrigered, which pushes an undo command;
 * setSectionShown changes the flag, syncs the menu entry and emits HideShowRow. Kinds are added
 * before buildMenu, since the menu is filled from the list as it stands then. The choice is read
 * from and written to one View_Settings row keyed by the view id, which attachToDocument creates
 * when missing.
 */
#include "views/timephased/UsageTimesViewVHeader.h"

#include "engine/IDocument.h"
#include "storage/ISqlStorage.h"
#include "storage/SqlException.h"
#include "storage/SqlQuery.h"
#include "views/timephased/ModelSection.h"
#include "views/timephased/ShowHideSectionCmd.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QUndoStack>

#include <algorithm>

namespace {
const QString kInsertSql = QStringLiteral("INSERT INTO View_Settings (View_ID) VALUES (:View_ID);");
// Settings stored as they are now are not written again: the window stores them before every
// save and auto-save, and each write is logged for undo.
const QString kUpdateSql = QStringLiteral(
    "UPDATE View_Settings SET Vertical_Header = :Vertical_Header, Horizontal_Header = :Horizontal_Header, "
    "Hidden_Objects = :Hidden_Objects WHERE View_ID = :View_ID AND (Vertical_Header IS NOT :Vertical_Header OR "
    "Horizontal_Header IS NOT :Horizontal_Header OR Hidden_Objects IS NOT :Hidden_Objects);");
const QString kSelectSql = QStringLiteral(
    "SELECT Vertical_Header, Horizontal_Header, Hidden_Objects FROM View_Settings WHERE (View_ID = :View_ID);");
}  // namespace

CUsageTimesViewVHeader::CUsageTimesViewVHeader(const QUuid &viewId, IBaseTableView *view, QWidget *parent)
    : CBaseViewVerticalHeader(view, parent), m_viewId(viewId) {
    setSectionsClickable(true);
}

CUsageTimesViewVHeader::~CUsageTimesViewVHeader() = default;

void CUsageTimesViewVHeader::attachToDocument(IMainFrame *frame, IDocument *document) {
    CBaseViewVerticalHeader::attachToDocument(frame, document);
    // saveSections only updates, and an UPDATE without a matching row stores nothing, so the row
    // has to exist first.
    ensureViewSettingsRow();
}

ISqlStorage *CUsageTimesViewVHeader::storage() const { return document() ? document()->GetStorage() : nullptr; }

// Keeps each kind once in m_sections; the lookups by kind stop at the first match and rely on
// that.
void CUsageTimesViewVHeader::addSection(bool shown, int kind) {
    for (auto &[k, flag] : m_sections)
        if (k == kind) {
            flag = shown;
            return;
        }
    m_sections.emplace_back(kind, shown);
}

int CUsageTimesViewVHeader::shownCount() const {
    return int(std::count_if(m_sections.begin(), m_sections.end(), [](const auto &s) { return s.second; }));
}

QAction *CUsageTimesViewVHeader::actionOfKind(int kind) const {
    if (!m_menu)
        return nullptr;
    for (QAction *action : m_menu->actions())
        if (action->data().toInt() == kind)
            return action;
    return nullptr;
}

void CUsageTimesViewVHeader::buildMenu() {
    // The remembered entry belongs to the menu being replaced, so it is forgotten before the new
    // entries are examined.
    m_lastEnabledAction = nullptr;
    m_menu = std::make_shared<QMenu>(QString());
    for (const auto &[kind, shown] : m_sections) {
        const char *name = modelSectionName(kind);
        QAction *action = m_menu->addAction(QCoreApplication::translate("", name ? name : ""));
        action->setCheckable(true);
        action->setChecked(shown);
        action->setData(kind);
        const int mapped = kind;
        // triggered comes from a click, not from setChecked, so syncing an entry in code does not
        // push another undo step.
        connect(action, &QAction::triggered, this, [this, mapped] { OnActionTrigered(mapped); });
    }
    updateLastEnabledAction();
}

// Disables the only checked entry so that it cannot be unchecked, and enables it again once the
// count changes. With Work and Cost checked, unchecking Cost disables Work; checking Cost again
// makes two and enables Work.
void CUsageTimesViewVHeader::updateLastEnabledAction() {
    if (!m_menu)
        return;
    QList<QAction *> checked;
    for (QAction *action : m_menu->actions())
        if (action->isChecked())
            checked.append(action);
    if (checked.size() == 1) {
        if (m_lastEnabledAction && m_lastEnabledAction != checked.first())
            m_lastEnabledAction->setEnabled(true);
        m_lastEnabledAction = checked.first();
        m_lastEnabledAction->setEnabled(false);
    } else if (m_lastEnabledAction) {
        m_lastEnabledAction->setEnabled(true);
        m_lastEnabledAction = nullptr;
    }
}

void CUsageTimesViewVHeader::setSectionShown(bool shown, int kind) {
    if (!shown && shownCount() == 1)
        return;
    for (auto &[k, flag] : m_sections) {
        if (k != kind)
            continue;
        if (flag == shown)
            return;
        flag = shown;
        if (QAction *action = actionOfKind(kind))
            action->setChecked(shown);
        // Counts checked entries, so it has to follow setChecked.
        updateLastEnabledAction();
        emit HideShowRow(kind, shown);
        return;
    }
}

void CUsageTimesViewVHeader::OnActionTrigered(int kind) {
    QUndoStack *stack = undoStack();
    QAction *action = actionOfKind(kind);
    if (!stack || !action)
        return;
    // Qt has already toggled the entry while m_sections still holds the old flag, so for a real
    // change the two differ.
    const bool shown = action->isChecked();
    const auto found = std::find_if(m_sections.begin(), m_sections.end(), [kind](const auto &s) { return s.first == kind; });
    if (found == m_sections.end() || found->second == shown || (!shown && shownCount() == 1)) {
        // Nothing to do (the last shown kind stays): the entry shows the flag again.
        action->setChecked(found != m_sections.end() && found->second);
        return;
    }
    // push runs the command's redo at once. The flag is not set here beforehand, because
    // setSectionShown would then find it equal and return without emitting HideShowRow.
    stack->push(new CShowHideSectionCmd(this, kind, shown));
    updateLastEnabledAction();
}

void CUsageTimesViewVHeader::contextMenuEvent(QContextMenuEvent *event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
    // Accepted even without a menu, so the event does not go on to the parent widget.
    event->accept();
}

void CUsageTimesViewVHeader::ensureViewSettingsRow() {
    ISqlStorage *store = storage();
    if (!store || m_viewId.isNull())
        return;
    try {
        CSqlQueryPtr select = store->GetQuery(kSelectSql);
        select->bindValue(QStringLiteral(":View_ID"), m_viewId.toString());
        if (select->exec() && select->next())
            return;
        CSqlQueryPtr insert = store->GetQuery(kInsertSql);
        insert->bindValue(QStringLiteral(":View_ID"), m_viewId.toString());
        insert->execute();
    } catch (const CSqlException &) {
        // The settings row is a convenience: the grid works without it.
    } catch (const std::exception &) {
    }
}

// Nothing is caught here, unlike in ensureViewSettingsRow, so an exception from the storage
// reaches the caller.
void CUsageTimesViewVHeader::saveSections() {
    ISqlStorage *store = storage();
    if (!store || m_viewId.isNull())
        return;
    CSqlQueryPtr query = store->GetQuery(kUpdateSql);
    query->bindValue(QStringLiteral(":View_ID"), m_viewId.toString());
    query->bindValue(QStringLiteral(":Vertical_Header"), writeDetailSections(m_sections));
    // This column and Hidden_Objects are set to null. IS NOT in the update counts two nulls as
    // equal and a null as different from a new blob, where <> would yield null and skip the write.
    query->bindValue(QStringLiteral(":Horizontal_Header"), QVariant());
    query->bindValue(QStringLiteral(":Hidden_Objects"), QVariant());
    query->execute();
}

void CUsageTimesViewVHeader::restoreSections() {
    ISqlStorage *store = storage();
    if (!store || m_viewId.isNull())
        return;
    QVariant stored;
    try {
        CSqlQueryPtr query = store->GetQuery(kSelectSql);
        query->bindValue(QStringLiteral(":View_ID"), m_viewId.toString());
        if (!query->exec() || !query->next())
            return;
        stored = query->value(0);
    } catch (const std::exception &) {
        return;
    }
    if (stored.isNull())
        return;
    DetailSections read;
    if (!readDetailSections(stored.toByteArray(), read))
        return;
    for (const auto &[kind, shown] : read)
        setSectionShown(shown, kind);
    buildMenu();
}

/*
 * Carries out the undo steps behind the column header's menu by changing the container's active
 * table, the header's sections and the checked state of the menu action together. Showing and
 * hiding are mirror images, so each command uses one for redo and the other for undo. Either does
 * nothing and returns false when the column is already in the wanted state. View, header,
 * container and action are held by guarded pointers, because a step can outlive them on the undo
 * stack.
 */
#include "views/sheet/table/ColumnHeaderCommands.h"

#include "views/sheet/TablesColumnContainerEx.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMetaObject>

CSwitchViewTableCmd::CSwitchViewTableCmd(QWidget *tableView, CTablesColumnContainerEx *container,
                                         const QString &newName, const QString &oldName)
    : QUndoCommand(QCoreApplication::translate("", "Switch Table")), m_tableView(tableView), m_container(container),
      m_newName(newName), m_oldName(oldName) {}

// Serves redo and undo alike. An empty name, the table already active or a deleted container
// leaves everything as it is, menus included.
void CSwitchViewTableCmd::apply(const QString &name) {
    if (!m_container || name.isEmpty() || name == m_container->activeTableName())
        return;
    m_container->setActiveTable(name);
    // The switch is a step of the undo stack, whose clean state marks the document: undone back
    // to where it was saved, the document counts as saved again.
    if (m_tableView) {
        // Queued: the switch may come from an entry of the very menu the update replaces, which
        // must outlive the entry's own signal.
        QMetaObject::invokeMethod(m_tableView, "OnUpdateDynamicMenus", Qt::QueuedConnection);
    }
}

namespace {
// An action with the text "Start" turns "Column Show" into "Column Show [Start]"; without an
// action or text the base stays alone.
QString commandText(const QString &base, QAction *action) {
    QString text = QCoreApplication::translate("", base.toUtf8().constData());
    if (action && !action->text().isEmpty())
        text += QStringLiteral(" [%1]").arg(action->text());
    return text;
}
}  // namespace

CShowHideColumnCmd::CShowHideColumnCmd(const QString &baseText, QHeaderView *header,
                                       CTablesColumnContainerEx *container, int columnType, QAction *action)
    : QUndoCommand(commandText(baseText, action)), m_header(header), m_container(container), m_columnType(columnType),
      m_action(action) {}

// A position the header does not have yet counts as missing too: 7 in a header of 5 sections gives
// -1. Callers can therefore pass any other result straight to the header.
int CShowHideColumnCmd::logicalSection() const {
    if (!m_container || !m_header)
        return -1;
    const int section = m_container->positionOf(m_columnType);
    return section < m_header->count() ? section : -1;
}

bool CShowHideColumnCmd::hideColumn() {
    const int section = logicalSection();
    if (section == -1 || m_header->isSectionHidden(section))
        return false;
    // The section was looked up above, before the table's list changes.
    if (CTableModelColumnsCollection *table = m_container->activeTable())
        table->removeColumn(m_columnType);
    m_header->hideSection(section);
    m_header->update();
    if (m_action)
        m_action->setChecked(false);
    return true;
}

bool CShowHideColumnCmd::showColumn() {
    const int section = logicalSection();
    if (section == -1 || !m_header->isSectionHidden(section))
        return false;
    CTableModelColumnsCollection *table = m_container->activeTable();
    // The test keeps a column from being listed twice in the table.
    if (table && !table->containsColumn(m_columnType))
        table->addColumn(m_columnType);
    m_header->showSection(section);
    // A section shown with size 0 would still be invisible, so it gets the default width.
    if (m_header->sectionSize(section) == 0)
        m_header->resizeSection(section, m_header->defaultSectionSize());
    m_header->update();
    if (m_action)
        m_action->setChecked(true);
    return true;
}

CShowColumnCmd::CShowColumnCmd(QHeaderView *header, CTablesColumnContainerEx *container, int columnType,
                               QAction *action, const QPoint &pressPosition)
    : CShowHideColumnCmd(QStringLiteral("Column Show"), header, container, columnType, action),
      m_pressPosition(pressPosition) {}

void CShowColumnCmd::redo() {
    const bool shown = showColumn();
    if (!m_moveToPress)
        return;
    // Cleared even when nothing was shown, so a later redo never moves the column.
    m_moveToPress = false;
    if (!shown)
        return;
    const int section = logicalSection();
    int target = m_header->logicalIndexAt(m_pressPosition);
    if (target == -1 || target == section)
        target = m_header->count() - m_header->hiddenSectionCount() - 1;
    if (target < 0 || target >= m_header->count() || target == section)
        return;
    const int from = m_header->visualIndex(section);
    int to = m_header->visualIndex(target);
    // Taking the column out shifts those to its right back by one. From 2 to a target at 6 it
    // moves to 5, from 8 to a target at 3 it moves to 3; both times it lands directly before the
    // target.
    if (from < to)
        --to;
    if (from != -1 && to != -1 && from != to)
        m_header->moveSection(from, to);
}

CHideColumnCmd::CHideColumnCmd(QHeaderView *header, CTablesColumnContainerEx *container, int columnType,
                               QAction *action)
    : CShowHideColumnCmd(QStringLiteral("Column Hide"), header, container, columnType, action) {}

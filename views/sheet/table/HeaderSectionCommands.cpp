/*
 * Undo steps that drive a QHeaderView directly; each holds the header weakly and does nothing once
 * it is gone.
 */
#include "views/sheet/table/HeaderSectionCommands.h"

#include <QHeaderView>

CHdrSectionCmd::CHdrSectionCmd(QHeaderView *header, int section, int first, int second, const QString &text)
    : QUndoCommand(text), m_header(header), m_section(section), m_first(first), m_second(second) {}

CHdrSectionSizeCmd::CHdrSectionSizeCmd(QHeaderView *header, int section, int oldSize, int newSize)
    : CHdrSectionCmd(header, section, oldSize, newSize,
                     header && header->orientation() == Qt::Vertical
                         ? QHeaderView::tr("Row Height")
                         : QHeaderView::tr("Column Width")) {}

void CHdrSectionSizeCmd::apply(int size) {
    // Equal sizes are skipped, so the redo that QUndoStack::push runs right after a drag changes
    // nothing. The section is checked again because rows or columns may have gone since.
    if (m_header && m_section >= 0 && m_section < m_header->count() && m_header->sectionSize(m_section) != size)
        m_header->resizeSection(m_section, size);
}

void CHdrSectionSizeCmd::redo() { apply(m_second); }

void CHdrSectionSizeCmd::undo() { apply(m_first); }

CHdrSectionMoveCmd::CHdrSectionMoveCmd(QHeaderView *header, int from, int to)
    : CHdrSectionCmd(header, -1, from, to, QHeaderView::tr("Column Position")) {}

void CHdrSectionMoveCmd::redo() {
    // QUndoStack::push calls redo at once; moving 2 to 5 again would displace another column.
    if (m_skipFirstRedo) {
        m_skipFirstRedo = false;
        return;
    }
    if (m_header)
        m_header->moveSection(m_first, m_second);
}

void CHdrSectionMoveCmd::undo() {
    if (m_header)
        m_header->moveSection(m_second, m_first);
}

#include "views/timephased/ShowHideSectionCmd.h"

#include "views/timephased/UsageTimesViewVHeader.h"

#include <QCoreApplication>

CShowHideSectionCmd::CShowHideSectionCmd(CUsageTimesViewVHeader *header, int kind, bool shown)
    : QUndoCommand(shown ? QCoreApplication::translate("CUsageTimesViewVHeader", "Show Detail")
                         : QCoreApplication::translate("CUsageTimesViewVHeader", "Hide Detail")),
      m_header(header), m_kind(kind), m_shown(shown) {}

void CShowHideSectionCmd::redo() { apply(m_shown); }

void CShowHideSectionCmd::undo() { apply(!m_shown); }

void CShowHideSectionCmd::apply(bool shown) {
    if (!m_header)
        return;
    m_header->setSectionShown(shown, m_kind);
    // Grid and sheet lay out their rows now; user input waits, so no click lands in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

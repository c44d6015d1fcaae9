#include "views/framework/document/ActivateViewUndoCommand.h"

#include "views/framework/document/DocumentWindowHost.h"
#include "views/framework/document/MdiChild.h"

CActivateViewUndoCommand::CActivateViewUndoCommand(const QUuid &newView, const QUuid &oldView, CMdiChild *window)
    : m_upperPaneActive(window && window->activePane() == 0), m_window(window), m_newView(newView),
      m_oldView(oldView) {}

void CActivateViewUndoCommand::redo() {
    if (!m_window || !m_window->activeDocker())
        return;
    m_window->showView(m_newView, m_window->activePane() == 0);
    m_window->host()->checkViewButton(m_newView);
}

void CActivateViewUndoCommand::undo() {
    if (!m_window)
        return;
    m_window->showView(m_oldView, m_upperPaneActive);
    m_window->host()->checkViewButton(m_oldView);
}

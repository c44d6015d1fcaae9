#include "app/mainwindow/ActivateViewUndoCommand.h"

#include "app/mainwindow/DocumentWindow.h"

CActivateViewUndoCommand::CActivateViewUndoCommand(const QUuid &newViewId, const QUuid &previousViewId,
                                                   CMdiChild *window)
    : m_newViewId(newViewId), m_previousViewId(previousViewId), m_window(window) {}

void CActivateViewUndoCommand::redo() {
    show(m_newViewId);
}

void CActivateViewUndoCommand::undo() {
    show(m_previousViewId);
}

void CActivateViewUndoCommand::show(const QUuid &viewId) {
    if (m_window && !viewId.isNull())
        m_window->showView(viewId, m_window->activePane() == 0);
}

#pragma once
// CActivateViewUndoCommand: switching a document window's active pane to another view as an
// entry of the document's undo history. Redo shows the new view, undo the previous one.

#include <QPointer>
#include <QUndoCommand>
#include <QUuid>

class CMdiChild;

class CActivateViewUndoCommand : public QUndoCommand {
public:
    CActivateViewUndoCommand(const QUuid &newViewId, const QUuid &previousViewId, CMdiChild *window);

    void redo() override;
    void undo() override;

private:
    void show(const QUuid &viewId);

    QUuid m_newViewId;
    QUuid m_previousViewId;
    QPointer<CMdiChild> m_window;  // not owned; the command does nothing once it is gone
};

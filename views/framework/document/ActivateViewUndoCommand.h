#pragma once
// CActivateViewUndoCommand: the undoable switch of a document window's active pane to another
// view. Redo shows the new view in the pane that is active at redo time; undo shows the old view
// in the pane that was active when the command was built. The main window gives it its text
// ("View apply '%1'") and pushes it when the user picks a view kind for the active pane.

#include <QPointer>
#include <QUndoCommand>
#include <QUuid>

class CMdiChild;

class CActivateViewUndoCommand : public QUndoCommand {
public:
    static constexpr int CommandId = 894165198;

    CActivateViewUndoCommand(const QUuid &newView, const QUuid &oldView, CMdiChild *window);

    void redo() override;
    void undo() override;
    int id() const override { return CommandId; }
    bool mergeWith(const QUndoCommand *) override { return false; }
    const QUuid &newView() const { return m_newView; }

private:
    bool m_upperPaneActive;        // the upper pane was active when the command was built
    QPointer<CMdiChild> m_window;  // cleared when the window goes
    QUuid m_newView;
    QUuid m_oldView;
};

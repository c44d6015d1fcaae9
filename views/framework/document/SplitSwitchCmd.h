#pragma once
// CSplitSwitchCmd: the undoable split of a document window. Redo and undo both switch the split
// state ("Split Window" halves an unsplit window, "Remove Split Window" collapses the lower pane),
// so the command is its own inverse; the main window's split action is checked exactly while the
// window is split.

#include <QPointer>
#include <QUndoCommand>

class CMdiChild;
class QAction;

class CSplitSwitchCmd : public QUndoCommand {
public:
    // action: the main window's split action, may be null.
    CSplitSwitchCmd(CMdiChild *window, QAction *action);

    void redo() override { switchSplit(); }
    void undo() override { switchSplit(); }

private:
    void switchSplit();

    QPointer<CMdiChild> m_window;  // cleared when the window goes
    QPointer<QAction> m_action;    // may be null
};
